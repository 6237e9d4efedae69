#include "engine/meta/TextIndex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

using pellorrules_49_0::TextIndex;

// Entered texts answer their value, an entered text again the same slot; texts that share a
// prefix, the empty text and unknown texts stay apart; one text more than the capacity throws.
TEST(TextIndex, EntersFindsAndKeepsItsCapacity) {
  const std::string texte[] = {"/A", "/A/B", "/A/B/C", "", "Kz09", "Kz90", "Kz9", "/A/B/C/D"};
  TextIndex<int> index(std::size(texte));
  for (std::size_t i = 0; i < std::size(texte); ++i) index[texte[i]] = static_cast<int>(i) + 1;
  index["/A/B"] += 10;
  EXPECT_EQ(index.size(), std::size(texte));
  for (std::size_t i = 0; i < std::size(texte); ++i) {
    ASSERT_NE(index.find(texte[i]), nullptr) << texte[i];
    EXPECT_EQ(*index.find(texte[i]), static_cast<int>(i) + 1 + (texte[i] == "/A/B" ? 10 : 0)) << texte[i];
  }
  for (std::string_view fremd : {"/A/", "Kz", "/a", "Kz900"}) EXPECT_EQ(index.find(fremd), nullptr) << fremd;
  EXPECT_THROW(index["neu"], std::length_error);

  const TextIndex<int> leer;
  EXPECT_EQ(leer.find(""), nullptr);
  TextIndex<int> ohneKapazitaet;
  EXPECT_THROW(ohneKapazitaet["x"], std::length_error);
}
