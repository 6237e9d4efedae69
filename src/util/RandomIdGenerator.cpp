/*
 * Builds random texts by drawing characters one at a time, erasing unwanted substrings and
 * refilling until a full-length text survives. All draws advance the single engine, so with a
 * fixed seed the results depend on the order of the calls. Rejected draws use up engine outputs
 * too.
 */
#include "util/RandomIdGenerator.h"

#include <stdexcept>

#include "platform/Process.h"
#include "platform/Time.h"
#include "util/MD5.h"
#include "util/TextUtil.h"
#include "util/VemoDate.h"

namespace vemo::util {

namespace {

// Shifting instead of copying memory gives the same byte order on every host.
void putLittleEndian(std::uint8_t* out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Characters drawn per requested character before giving up: an avoid set that still admits
// texts lets one through long before this.
constexpr std::size_t kDrawsPerCharacter = 100000;

}  // namespace

std::uint32_t RandomIdGenerator::makeSeed() {
  // One MD5 object is used throughout because digest does not reset it: each call continues from
  // the state left by the earlier ones, so the last result depends on all three inputs.
  digest::MD5 md5;
  std::uint8_t bytes[8];
  putLittleEndian(bytes, static_cast<std::uint64_t>(VemoDate().getTotalMilliseconds()), 8);
  md5.digest(bytes, 0, 8);
  putLittleEndian(bytes, static_cast<std::uint32_t>(platform::_getpid()), 4);
  md5.digest(bytes, 0, 4);
  putLittleEndian(bytes, static_cast<std::uint32_t>(platform::clock()), 4);
  md5.digest(bytes, 0, 4);
  const std::uint8_t* d = md5.finalise();
  return static_cast<std::uint32_t>(d[0]) | (static_cast<std::uint32_t>(d[1]) << 8) |
         (static_cast<std::uint32_t>(d[2]) << 16) | (static_cast<std::uint32_t>(d[3]) << 24);
}

RandomIdGenerator::RandomIdGenerator() : engine(makeSeed()) {}

RandomIdGenerator::RandomIdGenerator(std::uint32_t seed) : engine(seed) {}

// Takes the high half of a 32 by 32 bit product as the index, redrawing where the low half would
// favour some indexes. For n = 34 the threshold is 2^32 mod 34 = 18, so a draw of 0 is repeated,
// while 2^31 + 1 gives low half 34 and index 17.
std::uint32_t RandomIdGenerator::boundedIndex(std::uint32_t n) {
  std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(0u - n) % n;  // (2^32 - n) mod n
    while (low < threshold) {
      product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::string RandomIdGenerator::randomText(std::size_t length) { return randomText(length, {}); }

std::string RandomIdGenerator::randomText(std::size_t length, const std::set<std::string>& avoid) {
  std::string text;
  if (length == 0) return text;
  text.reserve(length);
  const std::size_t maxDraws =
      length > SIZE_MAX / kDrawsPerCharacter ? SIZE_MAX : length * kDrawsPerCharacter;
  for (std::size_t draws = 0; draws < maxDraws; ++draws) {
    text.push_back(kAlphabet[boundedIndex(kAlphabetSize)]);
    if (text.size() < length) continue;
    for (const std::string& unwanted : avoid) {
      if (!unwanted.empty() && unwanted.size() <= length) text = eraseAll(text, unwanted);
    }
    // Full length here means nothing was erased in this pass. Erasing can join the remaining
    // pieces into another unwanted text, but the text is then short and is searched again once
    // refilled. With length 3 and "AB" avoided, "1AB" shrinks to "1" and two more characters are
    // drawn.
    if (text.size() == length) return text;
  }
  throw std::runtime_error(
      "Zufallstext nicht erzeugbar: die auszuschliessenden Texte lassen keinen Text der Laenge " +
      std::to_string(length) + " zu");
}

int RandomIdGenerator::uniformInt(int min, int max) {
  if (min >= max) {
    throw std::range_error(
        "Zufallszahl im ungueltigen Intervall angefordert: min ist nicht kleiner max");
  }
  // The distribution includes both ends, hence max - 1, which cannot underflow because min is
  // smaller than max.
  std::uniform_int_distribution<int> distribution(min, max - 1);
  return distribution(engine);
}

int RandomIdGenerator::nextInt() { return static_cast<int>(engine() >> 1); }

std::string newRandomCode(const std::set<std::string>& avoid) {
  RandomIdGenerator generator;
  return generator.randomText(3, avoid);
}

}  // namespace vemo::util

