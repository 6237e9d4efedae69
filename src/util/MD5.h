#pragma once
// The MD5 message digest (RFC 1321). Finalising does not reset the object: the chaining values,
// the length count and the buffer keep their padded state, so a later digest() continues the
// message from there. On a fresh object one digest() call gives the RFC 1321 digest of the data.
#include <cstddef>
#include <cstdint>

namespace vemo::digest {

class MD5 {
 public:
  static constexpr std::size_t kDigestSize = 16;

  MD5();
  virtual ~MD5() = default;
  MD5(const MD5&) = default;
  MD5& operator=(const MD5&) = default;

  // Adds `length` bytes at data + offset to the message, then finalises; returns the 16 digest
  // bytes, valid until the next call on this object. A null `data` adds nothing.
  const std::uint8_t* digest(const std::uint8_t* data, std::size_t offset, std::size_t length);
  // Finalises without adding data.
  const std::uint8_t* finalise();

  // Bytewise comparison of two digests: negative, 0 or positive at the first differing byte.
  static int compare(const std::uint8_t* a, const std::uint8_t* b);

 private:
  void update(const std::uint8_t* input, std::size_t length);
  void transform(const std::uint8_t block[64]);

  std::uint32_t count[2];  // message length in bits, low and high half
  std::uint32_t state[4];  // chaining values
  std::uint8_t buffer[64];
  std::uint8_t digestBytes[kDigestSize];
};

}  // namespace vemo::digest
