#pragma once
// Short random texts over a fixed alphabet of 34 characters (digits 1-9 and the capital letters
// without O) that avoid a caller's unwanted substrings, and random integers. Each generator owns
// a 32-bit Mersenne Twister seeded from an MD5 digest over the current time, the process id and
// the processor clock. Not synchronised: each user owns its own generator.
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace vemo::util {

class RandomIdGenerator {
 public:
  static constexpr const char* kAlphabet = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
  static constexpr std::size_t kAlphabetSize = 34;

  RandomIdGenerator();
  // A generator with a given seed (reproducible sequences).
  explicit RandomIdGenerator(std::uint32_t seed);

  std::string randomText(std::size_t length);
  // A random text containing none of the texts of `avoid`. Throws std::runtime_error when the
  // set leaves no way to build such a text.
  std::string randomText(std::size_t length, const std::set<std::string>& avoid);
  // Uniform in [min, max); throws std::range_error when min >= max.
  int uniformInt(int min, int max);
  // One engine output shifted right by one: 0 to 2^31 - 1.
  int nextInt();

  // The seed a default-constructed generator uses, from the clock, process id and processor time.
  static std::uint32_t makeSeed();

 private:
  std::uint32_t boundedIndex(std::uint32_t n);

  std::mt19937 engine;
};

// A random code of 3 characters containing none of the given texts (a new generator per call).
std::string newRandomCode(const std::set<std::string>& avoid);

}  // namespace vemo::util
