#pragma once
// Small helpers shared by the verifiers of the predefined field types.
#include <limits>
#include <string>

#include "values/Regex.h"

namespace pellorrules_49_0::feldtyp_hilfen {

inline bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Reads the whole text as a decimal integer: an optional sign, then at least one digit and
// nothing else (no blanks). False for anything else or a value beyond the range of T.
template <typename T>
bool leseGanzeZahl(const std::string& text, T& wert) {
  std::size_t i = 0;
  bool negativ = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negativ = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  // Accumulated negatively so that the smallest value fits as well.
  T ergebnis = 0;
  for (; i < text.size(); ++i) {
    if (!istZiffer(text[i])) return false;
    const T z = static_cast<T>(text[i] - '0');
    if (ergebnis < (std::numeric_limits<T>::min() + z) / 10) return false;
    ergebnis = static_cast<T>(ergebnis * 10 - z);
  }
  if (!negativ) {
    if (ergebnis == std::numeric_limits<T>::min()) return false;
    ergebnis = static_cast<T>(-ergebnis);
  }
  wert = ergebnis;
  return true;
}

// The value of a text of digits only (the caller has checked them; at most nine digits).
inline int ziffernWert(const std::string& ziffern) {
  int wert = 0;
  for (char c : ziffern) wert = wert * 10 + (c - '0');
  return wert;
}

// Whether the whole text matches the pattern.
inline bool passt(const RegexPattern& muster, const std::string& wert) {
  RegexMatcher m(muster, wert);
  return m.matches();
}

}  // namespace pellorrules_49_0::feldtyp_hilfen
