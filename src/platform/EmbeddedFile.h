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

// The document compiled from data/<path> ("schemas/Tesk-2024.xsd"), or null when the build
// found no such file. Names are matched exactly.
const EmbeddedFile* findEmbeddedFile(const std::string& path);

}  // namespace platform
