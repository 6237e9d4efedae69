/*
 * Decides whether a VAT number without its country prefix fits the rules of its country, with one
 * pruefe per country. Length and characters are tested before the arithmetic, because summe, d and
 * mod11_10 index the text without bounds checks. The computed check character is then compared
 * with the given one. Where a country has several kinds of number they are tried in turn, and a
 * kind that does not fit may fall through to the next. The check for ten-digit Czech numbers also
 * reads the current year.
 */
#include "formats/verifiers/UStIdNrValidator.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/FeldtypVordefiniertHilfen.h"
#include "values/DatePatterns.h"

namespace pellorrules_49_0 {

namespace {

bool ziffer(char c) { return c >= '0' && c <= '9'; }
bool gross(char c) { return c >= 'A' && c <= 'Z'; }

// All characters of [von, bis) are digits (and the range lies inside the text).
bool ziffern(const std::string& s, std::size_t von, std::size_t bis) {
  // The bounds test comes first, so a caller may pass fixed positions for a text that could be too
  // short and simply gets false.
  if (bis > s.size() || von > bis) return false;
  for (std::size_t i = von; i < bis; ++i)
    if (!ziffer(s[i])) return false;
  return true;
}
bool ziffern(const std::string& s) { return ziffern(s, 0, s.size()); }

int d(const std::string& s, std::size_t i) { return s[i] - '0'; }

template <typename T>
bool alsZahl(const std::string& text, T& wert) {
  return feldtyp_hilfen::leseGanzeZahl(text, wert);
}

bool teilAlsInt(const std::string& s, std::size_t von, std::size_t anzahl, int& wert) {
  if (von + anzahl > s.size()) return false;
  return alsZahl<int>(s.substr(von, anzahl), wert);
}

// Weighted sum of the digits from position von on (the caller has checked them).
int summe(const std::string& s, std::initializer_list<int> gewichte, std::size_t von = 0) {
  // Reads one digit per weight, so the text must hold at least von plus the number of weights
  // characters.
  int sum = 0;
  std::size_t i = von;
  for (int g : gewichte) sum += g * d(s, i++);
  return sum;
}

// Digit sum of twice x (x a digit).
int L(int x) { return (2 * x) % 10 + x / 5; }

// ISO 7064 MOD 11,10 check digit of the digits [von, bis).
int mod11_10(const std::string& s, std::size_t von, std::size_t bis) {
  int p = 10;
  for (std::size_t i = von; i < bis; ++i) {
    int t = (d(s, i) + p) % 10;
    if (t == 0) t = 10;
    // t lies in 1..10, so p is never 0 here and stays in 1..10.
    p = (2 * t) % 11;
  }
  // p = 1 would give the two-digit result 10, which is written as 0.
  return p == 1 ? 0 : 11 - p;
}

std::string zweistellig(int n) {
  std::string t = std::to_string(n);
  return t.size() < 2 ? "0" + t : t;
}

// Checks the date made of the year digits, a computed month and the day digits.
bool datumJJMMTT(const std::string& s, int monat) {
  // The computed month can be negative, as for a Czech month field of 13 to 49 less 50. It has to
  // be stopped before it is turned into text; the upper limit keeps the month at two digits.
  if (monat < 0 || monat > 99) return false;
  return isValidDateText(s.substr(0, 2) + zweistellig(monat) + s.substr(4, 2), "yyMMdd");
}

}  // namespace

bool AustriaValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || n[0] != 'U' || !ziffern(n, 1, 9)) return false;
  auto e = [&](int i) { return d(n, 1 + i); };
  const int s = e(0) + L(e(1)) + e(2) + L(e(3)) + e(4) + L(e(5)) + e(6);
  // The last modulo turns 10 into 0. For U12345675 the sum s is 1+4+3+8+5+3+7 = 31, 31 + 4 ends in
  // 5, and 10 - 5 matches the final 5.
  return e(7) == (10 - (s + 4) % 10) % 10;
}

bool BelgienValidator::pruefe(const std::string& n) const {
  if (n.size() != 10 || (n[0] != '0' && n[0] != '1')) return false;
  int zahl = 0, k = 0;
  if (!teilAlsInt(n, 0, 8, zahl) || !teilAlsInt(n, 8, 2, k)) return false;
  // The check number runs from 1 to 97, so a multiple of 97 needs 97 and not 00. Example: 01234567
  // leaves 48, so the number ends in 49.
  return k == 97 - (zahl % 97);
}

bool BritannienValidator::pruefe(const std::string& n) const {
  // Five-character numbers carry no check digits: the letters GD go with values below 500 and HA
  // with 500 to 999.
  if (n.size() == 5) {
    int z = 0;
    if (!teilAlsInt(n, 2, 3, z)) return false;
    if (n.compare(0, 2, "GD") == 0) return z < 500;
    if (n.compare(0, 2, "HA") == 0) return z >= 500 && z <= 999;
    return false;
  }
  if (n.size() != 9 && n.size() != 12) return false;
  int z = 0;
  // The twelve-character form adds three characters to the nine-digit number; they must not be 000
  // and take no part in the checksum.
  if (n.size() == 12 && (!teilAlsInt(n, 9, 3, z) || z == 0)) return false;
  if (!teilAlsInt(n, 0, 9, z) || z == 0) return false;
  if (!ziffern(n, 0, 9)) return false;
  // Weights 10 and 1 read the last two digits as one two-digit check number.
  const int s = summe(n, {8, 7, 6, 5, 4, 3, 2, 10, 1});
  int m = 0;
  teilAlsInt(n, 0, 7, m);
  // Two checksum variants exist, each with its own barred ranges for the first seven digits. With
  // 1000000 in front the weighted sum is 8, so 89 satisfies the first (97) and 34 the second (8 +
  // 34 + 55 = 97).
  if (s % 97 == 0)
    return !((m >= 100000 && m <= 999999) || (m >= 9490001 && m <= 9700000) || (m >= 9990001 && m <= 9999999));
  if ((s + 55) % 97 == 0) return !(m >= 1 && m <= 999999);
  return false;
}

bool BulgarienValidator::pruefe(const std::string& n) const {
  if (!ziffern(n)) return false;
  if (n.size() == 9) {
    const int r = summe(n, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
    // A remainder of 10 cannot be a single digit, so only then does the second set of weights
    // decide.
    if (r != 10) return d(n, 8) == r;
    int r2 = summe(n, {3, 4, 5, 6, 7, 8, 9, 10}) % 11;
    if (r2 == 10) r2 = 0;
    return d(n, 8) == r2;
  }
  if (n.size() != 10) return false;
  // (a) a person's number with the birth date in its first six digits
  const int m = 10 * d(n, 2) + d(n, 3);
  if ((m >= 1 && m <= 12) || (m >= 21 && m <= 32) || (m >= 41 && m <= 52)) {
    // The month field may be raised by 20 or 40; this maps it back to 1..12, for example 45 to (24
    // % 20) + 1 = 5.
    const int monat = m < 21 ? m : ((m - 21) % 20) + 1;
    if (datumJJMMTT(n, monat)) {
      int r = summe(n, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11;
      if (r == 10) r = 0;
      // A wrong date or check digit is no rejection yet, since the same ten digits may still pass
      // as kind (b) or (c).
      if (d(n, 9) == r) return true;
    }
  }
  // (b) a foreigner's number
  if (d(n, 9) == summe(n, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10) return true;
  // (c) any other number
  const int r = summe(n, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
  return r != 1 && d(n, 9) == (r == 0 ? 0 : 11 - r);
}

bool ZypernValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n, 0, 8)) return false;
  if (n[0] == '7' || n[0] == '8' || n.compare(0, 2, "12") == 0) return false;
  static constexpr int T[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
  const int s = T[d(n, 0)] + T[d(n, 2)] + T[d(n, 4)] + T[d(n, 6)] + d(n, 1) + d(n, 3) + d(n, 5) + d(n, 7);
  // Digits at even indexes go through the table, the others count as they are, and the remainder
  // picks a letter from A to Z. Eight zeros give 4 * T[0] = 4, hence E.
  return n[8] == 'A' + s % 26;
}

bool TschechienValidator::pruefe(const std::string& n) const {
  if (n.size() == 8) {
    if (!ziffern(n) || n[0] == '9') return false;
    const int r = summe(n, {8, 7, 6, 5, 4, 3, 2}) % 11;
    // Remainder 0 gives 11 and so 1; remainder 1 gives 10 and so 0.
    return d(n, 7) == (11 - r) % 10;
  }
  if (n.size() == 9) {
    // (a) a birth number of the old nine-digit kind
    int y = 0, m = 0, rest = 0;
    if (teilAlsInt(n, 0, 2, y) && y >= 0 && y <= 53 && teilAlsInt(n, 2, 2, m) && teilAlsInt(n, 6, 3, rest)) {
      // Month fields from 13 up are taken as raised by 50, so 62 becomes 12. Values from 13 to 49
      // turn negative and fail in datumJJMMTT.
      const int monat = m < 13 ? m : m - 50;
      if (datumJJMMTT(n, monat)) return true;
    }
    // (b) a special number beginning with 6
    if (n[0] != '6' || !ziffern(n, 1, 9)) return false;
    // The leading 6 is left out of the sum, which starts at index 1.
    const int r = summe(n, {8, 7, 6, 5, 4, 3, 2}, 1) % 11;
    const int e7 = d(n, 8);
    if (r == 0) return e7 == 8;
    if (r == 1) return e7 == 9;
    return e7 == r - 2;
  }
  if (n.size() != 10 || !ziffern(n)) return false;
  // Ten digits can exceed the range of a 32-bit int.
  std::int64_t zahl = 0;
  alsZahl<std::int64_t>(n, zahl);
  if (zahl % 11 != 0) return false;
  const int y = d(n, 0) * 10 + d(n, 1);
  const int m = d(n, 2) * 10 + d(n, 3);
  const int jahr = currentLocalYear() % 100;
  // Years after the current one up to 53 are refused for ten digits. If the current year ends in
  // 25, fields 26 to 53 fail, while 54 to 99 and 00 to 25 go on.
  if (jahr < y && y <= 53) return false;
  if (!((m >= 1 && m <= 12) || (m >= 21 && m <= 32) || (m >= 51 && m <= 62) || (m >= 71 && m <= 82))) return false;
  // Removes the offsets 20, 50 and 70 allowed above: 32, 62 and 82 all become 12.
  if (!datumJJMMTT(n, (m % 50) % 20)) return false;
  int s = 0;
  for (std::size_t i = 0; i < 10; i += 2) s += d(n, i) * 10 + d(n, i + 1);
  return s % 11 == 0;
}

bool DeutschlandValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n)) return false;
  if (n[0] == '0' && !fuehrendeNullErlaubt_) return false;
  return d(n, 8) == mod11_10(n, 0, 8);
}

bool DaenemarkValidator::pruefe(const std::string& n) const {
  if (n.size() != 8 || !ziffern(n) || n[0] == '0') return false;
  // The check digit is part of the sum with weight 1, so a valid number makes the whole sum
  // divisible by 11.
  return summe(n, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0;
}

bool EstlandValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n) || n[0] != '1' || n[1] != '0') return false;
  return d(n, 8) == (10 - summe(n, {3, 7, 1, 3, 7, 1, 3, 7}) % 10) % 10;
}

bool GriechenlandValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n)) return false;
  // The weights are falling powers of two; a remainder of 10 counts as 0.
  return d(n, 8) == (summe(n, {256, 128, 64, 32, 16, 8, 4, 2}) % 11) % 10;
}

bool SpanienValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n, 1, 8)) return false;
  const char c0 = n[0];
  const char c8 = n[8];
  auto gewichtet = [&](std::size_t von) {
    auto e = [&](int i) { return d(n, von + i); };
    return L(e(0)) + e(1) + L(e(2)) + e(3) + L(e(4)) + e(5) + L(e(6));
  };
  if (gross(c8)) {
    if ((c0 >= 'A' && c0 <= 'H') || c0 == 'N' || c0 == 'P' || c0 == 'Q' || c0 == 'R' || c0 == 'S' || c0 == 'W') {
      // k lies in 1..10 and selects A to J; a sum ending in 0 gives k = 10 and therefore J.
      const int k = 10 - gewichtet(1) % 10;
      return c8 == 'A' + k - 1;
    }
    if (c0 == 'K' || c0 == 'L' || c0 == 'M' || c0 == 'X' || c0 == 'Y' || c0 == 'Z' || ziffer(c0)) {
      std::string text;
      // The number to divide is built from the first character: a digit stays in front, Y becomes
      // 1, Z becomes 2, and K, L, M and X are dropped.
      if (ziffer(c0))
        text = n.substr(0, 8);
      else
        text = std::string(c0 == 'Y' ? "1" : c0 == 'Z' ? "2" : "") + n.substr(1, 7);
      int zahl = 0;
      if (!alsZahl<int>(text, zahl)) return false;
      static const char buchstaben[] = "TRWAGMYFPDXBNJZSQVHLCKE";
      return c8 == buchstaben[zahl % 23];
    }
    return false;
  }
  // First letters A to H are accepted with a check letter above as well as with a check digit
  // here.
  if (ziffer(c8) && ((c0 >= 'A' && c0 <= 'H') || c0 == 'J' || c0 == 'U' || c0 == 'V')) {
    const int e7 = d(n, 8);
    return e7 == (10 - gewichtet(1) % 10) % 10;
  }
  return false;
}

bool FinnlandValidator::pruefe(const std::string& n) const {
  if (n.size() != 8 || !ziffern(n)) return false;
  const int r = summe(n, {7, 9, 10, 5, 8, 4, 2}) % 11;
  return r != 1 && d(n, 7) == (r == 0 ? 0 : 11 - r);
}

namespace {

// Value of a character in the letter-key rule of French numbers; -1 for none.
int franzoesischerWert(char c) {
  if (ziffer(c)) return c - '0';
  if (c >= 'A' && c <= 'H') return 10 + (c - 'A');
  if (c >= 'J' && c <= 'N') return 18 + (c - 'J');
  if (c >= 'P' && c <= 'Z') return 23 + (c - 'P');
  return -1;
}

}  // namespace

bool FrankreichValidator::pruefe(const std::string& n) const {
  if (n.size() != 11) return false;
  // Digit key.
  if (ziffern(n, 2, 11)) {
    int k = 0;
    std::int64_t s = 0;
    // 100 * s needs 64 bits for nine digits. Example: s = 1 gives 112 % 97 = 15, so 15000000001 is
    // valid.
    if (teilAlsInt(n, 0, 2, k) && alsZahl<std::int64_t>(n.substr(2), s) && k == (100 * s + 12) % 97) return true;
  }
  // Letter key.
  const int a = franzoesischerWert(n[0]);
  const int b = franzoesischerWert(n[1]);
  if (a < 0 || b < 0) return false;
  const bool c0Ziffer = ziffer(n[0]);
  // At least one of the two key characters must be a letter, so a failed all-digit key ends here.
  if (c0Ziffer ? !gross(n[1]) : !gross(n[0])) return false;
  int s = 0;
  if (!alsZahl<int>(n.substr(2), s)) return false;
  // The offsets keep S from going negative: the smallest key 0A gives 0 + 10 - 10 = 0. It then
  // needs s % 11 = 10, as in 0A000000010.
  const int S = c0Ziffer ? 24 * a + b - 10 : 34 * a + b - 100;
  return S % 11 == (s + S / 11 + 1) % 11;
}

bool KroatienValidator::pruefe(const std::string& n) const {
  if (n.size() != 11 || !ziffern(n)) return false;
  return d(n, 10) == mod11_10(n, 0, 10);
}

bool UngarnValidator::pruefe(const std::string& n) const {
  if (n.size() != 8 || !ziffern(n)) return false;
  const int r = summe(n, {9, 7, 3, 1, 9, 7, 3}) % 10;
  return d(n, 7) == (r == 0 ? 0 : 10 - r);
}

namespace {

// Value of the check letter of Irish numbers: A..V 1..22, W 0, -1 for anything else.
int irischerWert(char c) {
  if (c >= 'A' && c <= 'V') return 1 + (c - 'A');
  if (c == 'W') return 0;
  return -1;
}

}  // namespace

bool IrlandValidator::pruefe(const std::string& n) const {
  std::string e;
  int zusatz = 0;
  if (n.size() == 8 && gross(n[1])) {
    // Rearranges the form with a letter in second place so that the common weights fit: 1A23456
    // becomes 0234561, and the letter itself is not counted.
    e = "0" + n.substr(2, 5) + n.substr(0, 1);
  } else if (n.size() == 8 && ziffer(n[1])) {
    e = n.substr(0, 7);
  } else if (n.size() == 9) {
    e = n.substr(0, 7);
    if (n[8] < 'A' || n[8] > 'I') return false;
    // The ninth character counts with weight 9, from A = 9 to I = 81.
    zusatz = 9 * (1 + (n[8] - 'A'));
  } else {
    return false;
  }
  if (!ziffern(e)) return false;
  const int w = irischerWert(n[7]);
  if (w < 0) return false;
  return (summe(e, {8, 7, 6, 5, 4, 3, 2}) + zusatz) % 23 == w;
}

bool ItalienValidator::pruefe(const std::string& n) const {
  if (n.size() != 11) return false;
  int o = 0;
  // The three digits before the check digit must hold one of the permitted codes, 1 to 100 or one
  // of four single values.
  if (!teilAlsInt(n, 7, 3, o)) return false;
  if (o == 0 || !(o <= 100 || o == 120 || o == 121 || o == 888 || o == 999)) return false;
  if (!ziffern(n)) return false;
  int s = 0;
  for (int i = 0; i < 10; ++i) s += (i % 2 == 0) ? d(n, i) : L(d(n, i));
  return d(n, 10) == (10 - s % 10) % 10;
}

bool LitauenValidator::pruefe(const std::string& n) const {
  if (!ziffern(n)) return false;
  if (n.size() == 9) {
    if (n[7] != '1') return false;
    const int r1 = summe(n, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
    const int r2 = summe(n, {3, 4, 5, 6, 7, 8, 9, 1}) % 11;
    // A first remainder of 10 equals no digit, while a second remainder of 10 counts as 0.
    return d(n, 8) == r1 || d(n, 8) == r2 % 10;
  }
  if (n.size() == 12) {
    if (n[10] != '1') return false;
    const int r1 = summe(n, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}) % 11;
    const int r2 = summe(n, {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}) % 11;
    return d(n, 11) == r1 || d(n, 11) == r2 % 10;
  }
  return false;
}

bool LuxemburgValidator::pruefe(const std::string& n) const {
  if (n.size() != 8) return false;
  int zahl = 0, k = 0;
  if (!teilAlsInt(n, 0, 6, zahl) || !teilAlsInt(n, 6, 2, k)) return false;
  return k == zahl % 89;
}

bool LettlandValidator::pruefe(const std::string& n) const {
  if (n.size() != 11 || !ziffern(n)) return false;
  const int r = summe(n, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6}) % 11;
  // For r from 0 to 3 the digit is 3 - r, for r from 5 to 10 it is 14 - r. A mismatch is not
  // final, because the first six digits may instead form a date.
  if (r != 4 && (d(n, 10) == 3 - r || d(n, 10) == 14 - r)) return true;
  return isValidDateText(n.substr(0, 6), "ddMMyy");
}

bool MaltaValidator::pruefe(const std::string& n) const {
  if (n.size() != 8) return false;
  int zahl = 0, k = 0;
  if (!teilAlsInt(n, 0, 6, zahl) || zahl < 100001 || !teilAlsInt(n, 6, 2, k)) return false;
  if (!ziffern(n, 0, 6)) return false;
  // The check number runs from 1 to 37. Example: 100001 sums to 3 + 9 = 12, so it ends in 25.
  return k == 37 - summe(n, {3, 4, 6, 7, 8, 9}) % 37;
}

bool NiederlandeValidator::pruefe(const std::string& n) const {
  if (n.size() != 12) return false;
  int k = 0;
  if (!teilAlsInt(n, 10, 2, k) || k == 0) return false;
  const bool suffixOk = k >= 2 && k <= 98;
  const bool mitB = n[9] == 'B';
  if (ziffern(n, 0, 9)) {
    const int r = summe(n, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    if (r != 10 && r == d(n, 8) && mitB) return true;
  }
  // The ISO 7064 MOD 97-10 form of the newer numbers.
  int rest = 0;
  // Keeps only the remainder modulo 97 while digits are appended, since the full number would be
  // too long for an int. A two-digit letter value is appended as two digits: N and L (23, 21)
  // leave 90.
  auto ziffernAnhaengen = [&rest](int wert) {
    if (wert >= 10) rest = (rest * 10 + wert / 10) % 97;
    rest = (rest * 10 + wert % 10) % 97;
  };
  // The country prefix belongs to the number that is checked, though the caller has cut it off.
  const std::string t = "NL" + n;
  for (char c : t) {
    if (ziffer(c))
      ziffernAnhaengen(c - '0');
    else if (gross(c))
      ziffernAnhaengen(c - 55);
    else if (c == '+')
      ziffernAnhaengen(36);
    else if (c == '*')
      ziffernAnhaengen(37);
    else
      return false;
  }
  // The suffix range 02 to 98 binds only this form; the older one above accepts any suffix but 00.
  return rest == 1 && suffixOk;
}

bool PolenValidator::pruefe(const std::string& n) const {
  if (n.size() != 10 || !ziffern(n)) return false;
  const int r = summe(n, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
  return r != 10 && d(n, 9) == r;
}

bool PortugalValidator::pruefe(const std::string& n) const {
  if (n.size() != 9 || !ziffern(n)) return false;
  const int r = summe(n, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  // Remainders 0 and 1 would give 11 and 10, so both map to 0.
  return d(n, 8) == (r <= 1 ? 0 : 11 - r);
}

bool RumaenienValidator::pruefe(const std::string& n) const {
  if (n.size() < 5 || n.size() > 10) return false;
  // Leading zeros bring short numbers to ten digits so that each weight meets its place: 12345
  // becomes 0000012345. The length test above keeps the subtraction from wrapping around.
  const std::string z = std::string(10 - n.size(), '0') + n;
  if (!ziffern(z)) return false;
  int r = (10 * summe(z, {7, 5, 3, 2, 1, 7, 5, 3, 2})) % 11;
  if (r == 10) r = 0;
  return d(z, 9) == r;
}

bool SchwedenValidator::pruefe(const std::string& n) const {
  if (n.size() != 12 || !ziffern(n, 0, 10)) return false;
  int s = 0;
  for (int i = 0; i < 9; ++i) s += (i % 2 == 0) ? L(d(n, i)) : d(n, i);
  // Digits at even indexes are doubled and reduced to their digit sum; the tenth digit fills the
  // total up to a multiple of ten.
  if (d(n, 9) != (10 - s % 10) % 10) return false;
  int suffix = 0;
  return teilAlsInt(n, 10, 2, suffix) && suffix == 1;
}

bool SlowenienValidator::pruefe(const std::string& n) const {
  if (n.size() != 8 || !ziffern(n) || n[0] == '0') return false;
  const int r = summe(n, {8, 7, 6, 5, 4, 3, 2}) % 11;
  // Remainder 0 has no check digit and is refused, while remainder 1 stands for 0.
  if (r == 0) return false;
  if (r == 1) return d(n, 7) == 0;
  return d(n, 7) == 11 - r;
}

bool SlowakeiValidator::pruefe(const std::string& n) const {
  if (n.size() != 10) return false;
  const char c2 = n[2];
  if (c2 != '2' && c2 != '3' && c2 != '4' && c2 != '7' && c2 != '8' && c2 != '9') return false;
  if (!ziffern(n)) return false;
  std::int64_t zahl = 0;
  alsZahl<std::int64_t>(n, zahl);
  // The lower limit excludes a leading zero; the check digit is contained in the divisibility by
  // 11.
  return zahl >= 1000000000 && zahl % 11 == 0;
}

}  // namespace pellorrules_49_0
