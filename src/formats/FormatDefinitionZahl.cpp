/*
 * Checks, converts and compares decimal numbers held as text, for plain numbers and money amounts.
 * The constructor turns the parameters into limits, patterns and the zero digits of a fixed number
 * of decimals. validate first secures the basic form of the text, then applies the rules one after
 * another and stops at the first one broken. Each broken rule has an internal code from 1 to 14,
 * from which melde derives the error key (schluessel) and the text number (textNummer). The later
 * checks rely on the form established by the earlier ones, so their order matters.
 */
#include "formats/FormatDefinitionZahl.h"

#include "engine/iface/IMetaDataValidierung.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/Fehlerschluessel.h"
#include "formats/FeldWertKontext.h"
#include "util/Conversion.h"
#include "values/Regex.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

// Separators as regex fragments, indexed by k; the dot is escaped because a bare one matches any
// character. The pattern pairs follow the same order: first for ".", second for ",".
const char* const kSep[2] = {"\\.", ","};

// The two fixed forms of a number, matched on the whole text without the regex engine:
// mitPlus "[+][0-9]+(S[0-9]+)?", else "[-]?[0-9]+(S[0-9]+)?", with the separator S "." for
// k = 0 and "," for k = 1.
bool passtZahlForm(const std::string& w, bool mitPlus, int k) {
  const char trenner = k == 0 ? '.' : ',';
  std::size_t i = 0;
  if (mitPlus) {
    if (w.empty() || w[0] != '+') return false;
    i = 1;
  } else if (!w.empty() && w[0] == '-') {
    i = 1;
  }
  // Moves i past a run of digits and returns false if there was none.
  const auto ziffern = [&w, &i]() {
    const std::size_t start = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
    return i > start;
  };
  if (!ziffern()) return false;
  if (i == w.size()) return true;
  if (w[i] != trenner) return false;
  ++i;
  return ziffern() && i == w.size();
}

// The pattern "[-]?[0-9]{1,v}" (v > 0) on the whole text, without the regex engine.
bool passtVorkomma(const std::string& t, int v) {
  // v must be positive, as the cast below would turn a negative value into a huge limit. With v =
  // 3, "-123" has n = 3 and passes, "-1234" has n = 4 and fails.
  const std::size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
  const std::size_t n = t.size() - start;
  if (n < 1 || n > static_cast<std::size_t>(v)) return false;
  for (std::size_t i = start; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// The digits after the separator of k ("." or ",") in a text of the number form; -1 without one.
long nachkommaZiffern(const std::string& w, int k) {
  // "12,50" with k = 1 has size 5 and the comma at 2, which gives 5 - 2 - 1 = 2.
  const std::size_t pos = w.find(k == 0 ? '.' : ',');
  return pos == std::string::npos ? -1 : static_cast<long>(w.size() - pos - 1);
}

// Longest digit sequence (sign and separator not counted) that a number may have.
constexpr std::size_t kMaxStellen = 15;

std::string dezimal(long long n) { return vemo::util::toString(n); }

// The whole value must match, not just a part of it.
bool passt(const std::string& muster, const std::string& wert) {
  RegexMatcher matcher(RegexCache::get(muster), wert);
  return matcher.matches();
}

const std::string& waehle(const std::pair<std::string, std::string>& muster, int k) {
  return k == 0 ? muster.first : muster.second;
}

// Maps the codes of melde to error keys. The default branch serves code 14, so a new code needs
// its own case or it is reported as too large.
const std::string& schluessel(int code) {
  using namespace fehlerschluessel;
  switch (code) {
    case 1: return zahlHatUngueltigeZeichen;
    case 2: return zahlZuLang;
    case 3: return zahlMitVorzeichen;
    case 4: return zahlMitPlus;
    case 5: return zahlIstNull;
    case 6: return zahlHatFuehrendeNullen;
    case 7: return zahlHatDezimalTrenner;
    case 8: return zahlOhneDezimalTrenner;
    case 9: return zahlZuvieleVorkommastellen;
    case 10: return zahlFalscheAnzahlNachkommastellen;
    case 11: return zahlNullEnthaeltVorzeichen;
    case 12: return zahlZuKurz;
    case 13: return zahlZuKlein;
    default: return zahlZuGross;
  }
}

}  // namespace

// Null limits become empty texts, and an empty text means "no limit" throughout the class.
FormatDefinitionZahl::FormatDefinitionZahl(const FormatParameterZahl& p)
    : nurMinusVorzeichen(p.nurMinusVorzeichen),
      vorkommastellen(p.vorkommastellen),
      nachkommastellen(p.nachkommastellen),
      nachkommastellenBis(p.nachkommastellenBis),
      minLaenge(p.minLaenge),
      minLaengeWert(static_cast<int>(p.minLaengeMeta)),
      maxLaenge(p.maxLaenge),
      maxLaengeWert(static_cast<int>(p.maxLaengeMeta)),
      fuehrendeNullenErlaubt(p.fuehrendeNullenErlaubt),
      nullErlaubt(p.nullErlaubt),
      geldbetrag(p.geldbetrag),
      minWert(p.minWert != nullptr ? p.minWert : ""),
      maxWert(p.maxWert != nullptr ? p.maxWert : "") {
  // d and m keep the parameters as given, while the member nachkommastellen may be changed below.
  const int d = nachkommastellen;
  const int m = nachkommastellenBis;
  if (!geldbetrag) {
    feldtyp = std::string("Zahl");
  } else {
    // Any d other than 0 counts as "with cents", including -1.
    feldtyp = std::string(d != 0 ? "GeldBetragMitCent" : "GeldBetragOhneCent");
  }
  // Callers of getWert see 0 in place of -1.
  nachkommastellenWert = d == -1 ? 0 : d;
  if (d > 0 && (m == d || m == -1)) {
    festeNachkommastellenMuster.first = std::string("[-]?[0-9]+") + kSep[0] + "[0-9]{" + dezimal(d) + "}";
    festeNachkommastellenMuster.second = std::string("[-]?[0-9]+") + kSep[1] + "[0-9]{" + dezimal(d) + "}";
    // Filled just for a fixed number of decimals: d = 2 with m = -1 gives "00". getNullwert and
    // the <zeros> placeholder use it.
    nullen.assign(static_cast<std::size_t>(d), '0');
  }
  if (m > 0) {
    if (nachkommastellen == 0 || nachkommastellen == -1) {
      // With an upper limit, -1 is treated as "from 0 decimals". validate needs this: its limit
      // check handles d == 0 and d > 0, so a remaining -1 would let any number of decimals
      // through.
      nachkommastellen = 0;
      const std::string bis = "[0-9]{" + dezimal(nachkommastellen) + "," + dezimal(m) + "})?";
      optionaleNachkommastellenMuster.first = std::string("[-]?[0-9]+(") + kSep[0] + bis;
      optionaleNachkommastellenMuster.second = std::string("[-]?[0-9]+(") + kSep[1] + bis;
    }
    if (nachkommastellen > 0) {
      const std::string bereich = "[0-9]{" + dezimal(nachkommastellen) + "," + dezimal(m) + "}";
      bereichNachkommastellenMuster.first = std::string("[-]?[0-9]+") + kSep[0] + bereich;
      bereichNachkommastellenMuster.second = std::string("[-]?[0-9]+") + kSep[1] + bereich;
    }
  }
  if (vorkommastellen > 0) vorkommastellenMuster = "[-]?[0-9]{1," + dezimal(vorkommastellen) + "}";
  if (!minWert.empty()) minWertZahl = RationalNumber(minWert);
  if (!maxWert.empty()) maxWertZahl = RationalNumber(maxWert);
}

FormatDefinitionZahl::~FormatDefinitionZahl() = default;

const boost::any* FormatDefinitionZahl::getWert(const std::string& key) const {
  if (key == "MinLaenge") return &minLaengeWert;
  if (key == "MaxLaenge") return &maxLaengeWert;
  if (key == "Feldtyp") return &feldtyp;
  if (key == "Nachkommastellen") return &nachkommastellenWert;
  return &leererWert;
}

int FormatDefinitionZahl::validate(FeldWertKontext& kontext, const IMetaDataValidierung*) const {
  const std::string& w = kontext.getWert();
  const DarstellungsEinstellungen* darstellung = kontext.getDarstellung();
  const char sep = darstellung != nullptr ? darstellung->getDezimalTrenner() : '.';
  // Every separator other than "." selects the comma forms.
  const int k = sep != '.' ? 1 : 0;
  const int d = nachkommastellen;
  const int m = nachkommastellenBis;

  // Has to come before the general form check, which rejects a plus sign too and would report code
  // 1 instead of the specific code 4.
  if (passtZahlForm(w, true, k)) return melde(4, sep, kontext);
  if (!passtZahlForm(w, false, k)) return melde(1, sep, kontext);

  // The form is [-]digits[sep digits]; count the digits before the value is read as a number.
  const bool hatMinus = w.find('-') != std::string::npos;
  const std::size_t sepPos = w.find(sep);
  const bool hatSep = sepPos != std::string::npos;
  // Sign and separator are taken off the length: "-1234.50" has 8 characters and 6 digits.
  const std::size_t stellen = w.size() - (hatMinus ? 1 : 0) - (hatSep ? 1 : 0);
  // Leading zeros count towards this limit as well. The error has its own key and text and so
  // bypasses melde.
  if (stellen > kMaxStellen) {
    std::string text = formalErrorText(6);
    text = StringUtil::replaceAll(text, "<maxLength>", dezimal(static_cast<long long>(kMaxStellen)));
    return reportFieldFormalError(fehlerschluessel::stelligkeitZuLang, text, kontext);
  }
  const RationalNumber v(w);
  const bool istNull = v == RationalNumber::ZERO;

  // Negative zero, such as "-0", in a field that permits both a minus sign and zero.
  if (istNull && nullErlaubt && nurMinusVorzeichen && hatMinus) return melde(11, sep, kontext);
  if (!nurMinusVorzeichen && hatMinus) {
    // In a money field without zero, "-0" is reported as a forbidden zero (5) rather than as a
    // forbidden sign (3).
    return melde(istNull && !nullErlaubt && geldbetrag ? 5 : 3, sep, kontext);
  }
  // With d and m both -1 neither of these two rules applies, and the separator is optional.
  if (d == 0 && m < 1 && hatSep) return melde(7, sep, kontext);
  if (d > 0 && !hatSep) return melde(8, sep, kontext);
  // The text has the number form here, so "exactly d digits after the separator" is a count.
  if (d > 0 && m == -1 && nachkommaZiffern(w, k) != d) return melde(10, sep, kontext);
  if (m >= 1) {
    // The patterns "[-]?[0-9]+(S[0-9]{0,m})?" and "[-]?[0-9]+S[0-9]{d,m}" on a text of the number
    // form come down to counting the digits after the separator (-1 without one).
    const long nachkomma = nachkommaZiffern(w, k);
    // A text without a separator yields -1 and passes; with m = 2, "1.234" yields 3 and fails.
    if (d == 0 && nachkomma > m) return melde(10, sep, kontext);
    if (d > 0) {
      const bool passend = d <= m ? nachkomma >= d && nachkomma <= m
                                  : passt(waehle(bereichNachkommastellenMuster, k), w);  // a pattern PCRE2 refuses
      if (!passend) return melde(10, sep, kontext);
    }
  }
  // A negative value switches the check off. With 3 places, "-1234.5" is cut to "-1234", whose
  // four digits give code 9.
  if (vorkommastellen >= 0) {
    const std::string vorKomma = hatSep ? w.substr(0, sepPos) : w;
    const bool passend = vorkommastellen > 0 ? passtVorkomma(vorKomma, vorkommastellen)
                                             : passt(vorkommastellenMuster, vorKomma);
    if (!passend) return melde(9, sep, kontext);
  }
  if (istNull && !nullErlaubt) return melde(5, sep, kontext);
  if (!fuehrendeNullenErlaubt) {
    const std::size_t s = (!w.empty() && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
    // The zero must be followed by something other than the separator: "-05" fails, while "0" and
    // "0.5" pass.
    if (w.size() > s + 1 && w[s] == '0' && w[s + 1] != sep) return melde(6, sep, kontext);
  }
  // Unlike the digit count above, this length includes sign and separator, so "-1.50" counts as 5.
  // A limit of -1 is switched off.
  const long long laenge = static_cast<long long>(w.size());
  if (minLaenge != -1 && laenge < minLaenge) return melde(12, sep, kontext);
  if (maxLaenge != -1 && laenge > maxLaenge) return melde(2, sep, kontext);
  // Both limits are inclusive. The text is tested first because the number is set from it only
  // when it is not empty.
  if (!minWert.empty() && minWertZahl > v) return melde(13, sep, kontext);
  if (!maxWert.empty() && maxWertZahl < v) return melde(14, sep, kontext);
  return 0;
}

// Chooses among three groups of texts: plain numbers, money with two decimals and other money.
// Within a group, f selects the variant for fields that permit a minus sign.
int FormatDefinitionZahl::textNummer(int code) const {
  const bool f = nurMinusVorzeichen;
  const int d = nachkommastellen;
  const int m = nachkommastellenBis;
  if (!geldbetrag) {
    switch (code) {
      case 1: case 8: case 10:
        // Codes 1, 8 and 10 share a text that describes the expected form: d = 0 with m = -1 gives
        // 1, d = 1 with m = 3 gives 4, d = m = 2 gives 2 or 3, and d = m = -1 gives 5.
        if (d == 0 && (m == 0 || m == -1)) return 1;
        if (m > 0 && d != m) return 4;
        if (d > 0 && (m == d || m == -1)) return f ? 3 : 2;
        return 5;
      case 2: return 19;
      case 3: return 7;
      // Where no minus is permitted, a plus sign gets the same text as a minus sign.
      case 4: return f ? 8 : 7;
      case 5: return f ? 16 : 15;
      case 6: return 17;
      case 7: return 9;
      case 9: return (d == 0 && m < 1) ? (f ? 14 : 13) : (f ? 12 : 11);
      case 11: return 10;
      case 12: return 18;
      case 13: return 20;
      default: return 21;
    }
  }
  if (d == 2) {
    switch (code) {
      case 1: case 8: case 10: return f ? 35 : 34;
      case 2: return 43;
      case 3: return 36;
      case 4: return f ? 37 : 36;
      case 5: return f ? 16 : 15;
      case 6: return 41;
      case 7: return 34;
      case 9: return f ? 40 : 39;
      case 11: return 38;
      case 12: return 42;
      case 13: return 44;
      default: return 45;
    }
  }
  switch (code) {
    case 1: case 8: case 10: return f ? 23 : 22;
    case 2: return 31;
    case 3: return 24;
    case 4: return f ? 25 : 24;
    case 5: return f ? 16 : 15;
    case 6: return 29;
    case 7: return f ? 23 : 22;
    case 9: return f ? 28 : 27;
    case 11: return 26;
    case 12: return 30;
    case 13: return 32;
    default: return 33;
  }
}

// Fills all placeholders whatever the code; those that the chosen text lacks have no effect.
int FormatDefinitionZahl::melde(int code, char sep, const FeldWertKontext& kontext) const {
  const std::string sepText(1, sep);
  std::string t = formalErrorText(textNummer(code));
  t = StringUtil::replaceAll(t, "<decimalSeparator>", sepText);
  // Names the separator that is not accepted: commas when the field uses ".", otherwise points.
  t = StringUtil::replaceAll(t, "<decimalSeparatorInvalid>", sep == '.' ? "Kommata" : "Punkte");
  t = StringUtil::replaceAll(t, "<zeros>", nullen);
  t = StringUtil::replaceAll(t, "<numberOfDecimalPlaces>", dezimal(nachkommastellen));
  t = StringUtil::replaceAll(t, "<maxNumberOfDecimalPlaces>", dezimal(nachkommastellenBis));
  t = StringUtil::replaceAll(t, "<numberOfDigitsBeforeDecimalPoint>", dezimal(vorkommastellen));
  t = StringUtil::replaceAll(t, "<minLength>", dezimal(minLaenge));
  t = StringUtil::replaceAll(t, "<maxLength>", dezimal(maxLaenge));
  // The limits are kept with "." and are shown with the separator of the display: "-10.5" becomes
  // "-10,5".
  const std::string minText = sep != '.' ? StringUtil::replaceChar(minWert, '.', sep) : minWert;
  const std::string maxText = sep != '.' ? StringUtil::replaceChar(maxWert, '.', sep) : maxWert;
  t = StringUtil::replaceAll(t, "<minValue>", minText);
  t = StringUtil::replaceAll(t, "<maxValue>", maxText);
  return reportFieldFormalError(schluessel(code), t, kontext);
}

std::string FormatDefinitionZahl::konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                              bool zurAnzeige, IDefdatenSteuernummer*) const {
  // Without an explicitly set separator the text stays as it is.
  if (wert.empty() || darstellung == nullptr || !darstellung->isDezimalTrennerGesetzt()) return wert;
  const char intern = darstellung->getInternerDezimalTrenner();
  const char anzeige = darstellung->getDezimalTrenner();
  // Swaps one character and checks nothing: with "." inside and "," on display, "1.5" becomes
  // "1,5" and the reverse call restores it.
  return zurAnzeige ? StringUtil::replaceChar(wert, intern, anzeige) : StringUtil::replaceChar(wert, anzeige, intern);
}

int FormatDefinitionZahl::vergleiche(const std::string& a, const std::string& b) const {
  // Compares by numeric value, so "2" sorts before "10", which a text comparison would reverse.
  const RationalNumber za(a);
  const RationalNumber zb(b);
  if (za < zb) return -1;
  if (zb < za) return 1;
  return 0;
}

std::string FormatDefinitionZahl::getNullwert(const IMetaDataValidierung* metaDaten,
                                              const DarstellungsInformation* darstellungsInformation) const {
  const DarstellungsInformation leer;
  // Without metadata the separator passed in is ".", and without display information an empty one
  // stands in.
  const DarstellungsEinstellungen darstellung(metaDaten != nullptr ? metaDaten->getDezimaltrenner() : '.',
                                              darstellungsInformation != nullptr ? *darstellungsInformation : leer,
                                              jahrOderStandard(metaDaten));
  // Fields without a fixed number of decimals get a plain "0"; two fixed decimals and a comma give
  // "0,00".
  if (nullen.empty()) return "0";
  return "0" + std::string(1, darstellung.getDezimalTrenner()) + nullen;
}

}  // namespace pellorrules_49_0
