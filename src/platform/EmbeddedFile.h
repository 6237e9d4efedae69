#pragma once
// A document compiled into the module: a zlib stream with its compressed and inflated sizes.
#include <cstddef>
#include <string>

namespace platform {

struct EmbeddedFile {
  const unsigned char* data;
  std::size_t compressedSize;
  std::size_t inflatedSize;
};

// Inflates the whole document. Throws std::runtime_error when the stream is damaged or its
// inflated size differs from the recorded one.
std::string inflate(const EmbeddedFile& file);

}  // namespace platform
