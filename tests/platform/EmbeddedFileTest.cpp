/*
 * Checks that embedded data inflates to the exact bytes of its source file and that a broken
 * stream throws.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "embedded/embed_probe_txt.h"
#include "platform/EmbeddedFile.h"

TEST(EmbeddedFile, InflatesToTheSourceFileWithItsRecordedSizes) {
  std::ifstream in(TESK_SOURCE_DIR "/data/test/embed_probe.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened also reads as empty, so the test stops here before comparing
  // anything.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(embedded::embed_probe_txt.inflatedSize, source.size());
  EXPECT_GT(embedded::embed_probe_txt.compressedSize, 0u);
  EXPECT_EQ(platform::inflate(embedded::embed_probe_txt), source);
}

TEST(EmbeddedFile, DamagedStreamIsRefused) {
  const unsigned char junk[] = {1, 2, 3, 4};
  const platform::EmbeddedFile bad{junk, sizeof junk, 10};
  EXPECT_THROW(platform::inflate(bad), std::runtime_error);
}
