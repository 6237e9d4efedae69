#include "platform/EmbeddedFile.h"

#include <zlib.h>

#include <stdexcept>

namespace platform {

std::string inflate(const EmbeddedFile& file) {
  std::string out(file.inflatedSize, '\0');
  uLongf outLen = static_cast<uLongf>(file.inflatedSize);
  // uncompress refuses a zero-sized destination buffer; an empty document inflates trivially.
  if (file.inflatedSize == 0) return out;
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, file.data,
                            static_cast<uLong>(file.compressedSize));
  if (rc != Z_OK || outLen != file.inflatedSize) {
    throw std::runtime_error("embedded document damaged");
  }
  return out;
}

}  // namespace platform
