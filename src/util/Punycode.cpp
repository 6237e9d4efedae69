/*
 * Encoder and decoder run the same arithmetic in mirror image: a code point n that only grows, a
 * running delta that counts skipped insertion positions, and a bias recomputed by adapt after each
 * inserted character. Both must feed threshold and adapt the same values in the same order, or the
 * digit boundaries no longer match. On top of this, encodeIdn and decodeIdn pass an address
 * through mapIdnLabels with a label converter and turn a PunycodeException into a false result.
 */
#include "util/Punycode.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "util/CharacterTable.h"
#include "util/TextUtil.h"

namespace vemo::util::utf8str {

namespace {

constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;
constexpr char kDelimiter = '-';
constexpr std::uint32_t kMaxUint = std::numeric_limits<std::uint32_t>::max();

const char* const kEncodeOverflow = "Punycode encoding: Overflow";
const char* const kDecodeNonBasic = "Punycode decoding: Non-basic code points in source string";
const char* const kDecodeInvalid = "Punycode decoding: Invalid source string";
const char* const kDecodeOverflow = "Punycode decoding: Overflow";
const char* const kDecodeUnsupported =
    "Punycode decoding: Code point outside the Basic Multilingual Plane or in the surrogate range";

// The loop also stops when nextCodePoint leaves pos negative; the value returned by that last call
// is still in the result.
std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  std::ptrdiff_t pos = 0;
  while (pos >= 0 && pos < static_cast<std::ptrdiff_t>(text.size())) {
    out.push_back(nextCodePoint(pos, text));
  }
  return out;
}

char encodeDigit(std::uint32_t d) {
  return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// The digit value of a character, or kBase when it is no digit.
std::uint32_t decodeDigit(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0') + 26;
  return kBase;
}

// Clamps k - bias to the range kTMin to kTMax. A digit below this threshold ends a number, so
// numbers need no separator. With bias 72, k = 36 and k = 72 give 1, and k = 108 gives 26.
std::uint32_t threshold(std::uint32_t k, std::uint32_t bias) {
  if (k <= bias + kTMin) return kTMin;
  if (k >= bias + kTMax) return kTMax;
  return k - bias;
}

// Scales delta down, more strongly for the first character, and adds a share for the text having
// grown to count characters. Each division by 35 in the loop stands for one more digit and raises
// the bias by 36. Example: delta 2000, count 10, not first: 1000 + 100 = 1100, one division gives
// 31, and 36 + 36 * 31 / 69 = 52.
std::uint32_t adapt(std::uint32_t delta, std::uint32_t count, bool first) {
  delta = first ? delta / kDamp : delta / 2;
  delta += delta / count;
  std::uint32_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

bool isRepresentable(std::uint32_t cp) { return cp <= 0xFFFF && (cp < 0xD800 || cp > 0xDFFF); }

}  // namespace

std::string punycodeEncode(const std::string& text) {
  const std::vector<std::uint32_t> input = decodeUtf8(text);
  std::string output;
  for (std::uint32_t cp : input) {
    if (cp < 0x80) output.push_back(static_cast<char>(cp));
  }
  // Counted before the delimiter is added, because the delimiter is not a character of the text
  // and must not enter the position arithmetic.
  const auto basicCount = static_cast<std::uint32_t>(output.size());
  std::uint32_t handled = basicCount;
  if (basicCount > 0) output.push_back(kDelimiter);

  std::uint32_t n = kInitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = kInitialBias;
  while (handled < input.size()) {
    std::uint32_t m = kMaxUint;
    // Finds the smallest code point not yet handled; those below n are already in the output.
    for (std::uint32_t cp : input) {
      if (cp >= n && cp < m) m = cp;
    }
    // The product is formed in 64 bits so that the test itself cannot wrap. Each step of n costs
    // handled + 1 positions, one for each place where a character could be inserted.
    if (static_cast<std::uint64_t>(m - n) * (handled + 1) > kMaxUint - delta) {
      throw PunycodeException(kEncodeOverflow);
    }
    delta += (m - n) * (handled + 1);
    n = m;
    for (std::uint32_t cp : input) {
      if (cp < n) {
        if (delta == kMaxUint) throw PunycodeException(kEncodeOverflow);
        ++delta;
      }
      // Writes delta as a variable-length number, lowest digit first. For a lone U+00FC delta is
      // 252 - 128 = 124: k = 36 writes digit 19 (t) and leaves 3, k = 72 writes digit 3 (d) and
      // leaves 0, and 0 is below the threshold 26, so "a" ends the number: "tda".
      if (cp == n) {
        std::uint32_t q = delta;
        for (std::uint32_t k = kBase;; k += kBase) {
          const std::uint32_t t = threshold(k, bias);
          if (q < t) break;
          output.push_back(encodeDigit(t + (q - t) % (kBase - t)));
          q = (q - t) / (kBase - t);
        }
        output.push_back(encodeDigit(q));
        bias = adapt(delta, handled + 1, handled == basicCount);
        delta = 0;
        ++handled;
      }
    }
    if (delta == kMaxUint) throw PunycodeException(kEncodeOverflow);
    ++delta;
    ++n;
  }
  return output;
}

std::string punycodeDecode(const std::string& punycode) {
  std::vector<std::uint32_t> output;
  // The last hyphen separates the parts: the ASCII part may hold hyphens itself, while the digits
  // behind it are letters and numerals only.
  const std::size_t delimiter = punycode.rfind(kDelimiter);
  std::size_t in = 0;
  if (delimiter != std::string::npos) {
    for (std::size_t j = 0; j < delimiter; ++j) {
      const auto c = static_cast<unsigned char>(punycode[j]);
      if (c >= 0x80) throw PunycodeException(kDecodeNonBasic);
      output.push_back(c);
    }
    in = delimiter + 1;
  }

  std::uint32_t n = kInitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = kInitialBias;
  while (in < punycode.size()) {
    const std::uint32_t oldi = i;
    std::uint32_t w = 1;
    for (std::uint32_t k = kBase;; k += kBase) {
      if (in >= punycode.size()) throw PunycodeException(kDecodeInvalid);
      const std::uint32_t digit = decodeDigit(punycode[in++]);
      if (digit >= kBase) throw PunycodeException(kDecodeInvalid);
      // Tested by division before the multiplication, so that i + digit * w cannot wrap.
      if (digit > (kMaxUint - i) / w) throw PunycodeException(kDecodeOverflow);
      i += digit * w;
      const std::uint32_t t = threshold(k, bias);
      if (digit < t) break;
      if (w > kMaxUint / (kBase - t)) throw PunycodeException(kDecodeOverflow);
      w *= kBase - t;
    }
    const auto length = static_cast<std::uint32_t>(output.size() + 1);
    // i is at least 1 after every insertion, so oldi is 0 only in the first round, which matches
    // the encoder's handled == basicCount.
    bias = adapt(i - oldi, length, oldi == 0);
    if (i / length > kMaxUint - n) throw PunycodeException(kDecodeOverflow);
    // One number carries both values: the quotient advances n, the remainder is the insertion
    // position. For "tda" i is 19 + 3 * 35 = 124 and length is 1, so n becomes 252 at position 0.
    n += i / length;
    i %= length;
    // Must precede the insertion, since the output loop narrows each value to 16 bits.
    if (!isRepresentable(n)) throw PunycodeException(kDecodeUnsupported);
    output.insert(output.begin() + i, n);
    ++i;
  }

  std::string text;
  text.reserve(output.size());
  for (std::uint32_t cp : output) appendUtf8(text, static_cast<std::uint16_t>(cp));
  return text;
}

// A pure ASCII label keeps its case and skips punycodeEncode, which would add a trailing hyphen to
// it.
std::string encodeIdnLabel(const std::string& label) {
  for (std::uint32_t cp : decodeUtf8(label)) {
    if (cp >= 0x80) return "xn--" + punycodeEncode(utf8ToLower(label));
  }
  return label;
}

std::string decodeIdnLabel(const std::string& label) {
  if (startsWith(label, "xn--")) return punycodeDecode(label.substr(4));
  return label;
}

std::string mapIdnLabels(const std::string& text,
                         const std::function<std::string(const std::string&)>& convertLabel) {
  std::string output;
  std::string domain = text;
  const std::size_t at = text.rfind('@');
  if (at != std::string::npos) {
    output = text.substr(0, at + 1);
    domain = text.substr(at + 1);
  }
  bool first = true;
  for (const std::string& label : splitText(domain, ".")) {
    if (!first) output.push_back('.');
    output += convertLabel(label);
    first = false;
  }
  return output;
}

bool encodeIdn(const std::string& text, std::string& out) {
  if (!isValidUtf8(text)) {
    out.clear();
    return false;
  }
  try {
    out = mapIdnLabels(text, encodeIdnLabel);
    return true;
  } catch (const PunycodeException&) {
    out.clear();
    return false;
  }
}

// The arguments must be two different strings: the fallback copies text after out may have been
// overwritten. The final UTF-8 check is needed because the local part and labels without the
// prefix are copied without a look at their bytes.
bool decodeIdn(const std::string& text, std::string& out) {
  try {
    out = mapIdnLabels(text, decodeIdnLabel);
  } catch (const PunycodeException&) {
    out = text;
    return false;
  }
  if (isValidUtf8(out)) return true;
  out = text;
  return false;
}

}  // namespace vemo::util::utf8str
