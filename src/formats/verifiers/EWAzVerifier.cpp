/*
 * Validates and converts assessment file numbers from a table with one row per state: display
 * layout, digit counts, fixed fifth digit and check digit procedure. An internal value is the
 * four-digit tax office, the fifth digit and the rest, and the state is read from its leading
 * digits. The display form drops the fifth digit and part of the office and names the state after
 * "@". Conversion to the internal form tests layout and state but not the check digit, while
 * conversion to the display form runs pruefe first.
 */
#include "formats/verifiers/EWAzVerifier.h"

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "formats/FehlerLookup.h"
#include "formats/Fehlerschluessel.h"
#include "engine/iface/IDefdatenSteuernummer.h"
#include "formats/verifiers/SteuernummerVerifier.h"

namespace pellorrules_49_0 {

const std::string EWAzVerifier::FEHLERTEXT = "Sie haben ein ungültiges Aktenzeichen angegeben.";

namespace {

const char* const KEINE_DEFDATEN = "Der Parameter IDefdatenSteuernummer ist nullptr.";
const std::string NUR_GUELTIGE = "Konvertiere nur gültige Aktenzeichen. ";

// Internally a value has L + 1 digits: four for the tax office, the fifth digit, then the rest.
// The display form shows the last k office digits, and the first 4 - k come from landesnummer. For
// BE (11, k = 2, L = 12) the ten displayed digits 27 12345678 become the 13 digits 1127 0
// 12345678.
struct Landesdaten {
  const char* kuerzel;
  int landesnummer;
  const char* layout;
  int stellenErsterBlock;  // k
  int fuenfteZiffer;
  int laenge;  // L
  int verfahren;
};

// The alternatives within one layout hold the same number of digits and differ in their separators
// and fixed digits, so a single L serves a state. L is 4 - k plus the digits of the layout: P1 has
// 17, which with k = 3 gives 18.
const char* const P1 = "ZZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZZ-ZZZ-9ZZ-ZZZZ-ZZZ-Z@BB";
const char* const P2 = "ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-9ZZ-ZZZZ-ZZZ-Z@BB";
const char* const P3 = "ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-7-ZZZZZ-ZZZZ-Z@BB";
const char* const P4 = "ZZ-ZZZ-ZZZZZ@BB";
const char* const P5 = "ZZZ-ZZZ-Z-ZZZZZ-Z@BB";
const char* const P6 = "ZZ-ZZZ-9-ZZZZZZ-ZZZ-Z@BB|ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-7-ZZZZZ-ZZZZ-Z@BB";

const Landesdaten LAENDER[] = {
    {"BW", 28, P6, 2, 4, 18, 1}, {"BY", 9, P1, 3, 4, 18, 0},  {"BE", 11, P4, 2, 0, 12, 3},
    {"BB", 30, P1, 3, 4, 18, 0}, {"HB", 24, P4, 2, 0, 12, 3}, {"HH", 22, P4, 2, 0, 12, 3},
    {"HE", 26, P3, 2, 4, 18, 1}, {"MV", 40, P1, 3, 4, 18, 0}, {"NI", 23, P2, 2, 4, 18, 2},
    {"NW", 5, P5, 3, 5, 14, 4},  {"RP", 27, P1, 3, 4, 18, 0}, {"SL", 10, P1, 3, 4, 18, 0},
    {"SN", 32, P1, 3, 4, 18, 0}, {"ST", 31, P1, 3, 4, 18, 0}, {"SH", 21, P4, 2, 0, 12, 3},
    {"TH", 41, P1, 3, 4, 18, 0},
};

const Landesdaten* landVonNummer(int n) {
  for (const auto& l : LAENDER)
    if (l.landesnummer == n) return &l;
  return nullptr;
}

const Landesdaten* landVonKuerzel(const std::string& k) {
  for (const auto& l : LAENDER)
    if (k == l.kuerzel) return &l;
  return nullptr;
}

// The compiled layout of a state, built once.
const RegexPattern& layoutVon(const Landesdaten& land) {
  // All states are compiled together, and compileStatePattern throws on an unknown layout
  // character, so a bad table entry shows on the first conversion whichever state it belongs to.
  static const std::map<int, RegexPattern> layouts = [] {
    std::map<int, RegexPattern> m;
    for (const auto& l : LAENDER) m.emplace(l.landesnummer, EWAzVerifier::compileStatePattern(l.layout));
    return m;
  }();
  return layouts.at(land.landesnummer);
}

// The built-in tax offices (every office begins with its two-digit prefix).
const std::set<int>& eingebauteFinanzaemter() {
  static const std::set<int> aemter = [] {
    struct Bereich {
      int von, bis;
    };
    static const Bereich bereiche[] = {
        {1010, 1010}, {1055, 1055}, {1060, 1060},
        {1100, 1114}, {1116, 1127}, {1129, 1137}, {1139, 1190}, {1192, 1199},
        {2171, 2192},
        {2216, 2216},
        {2313, 2323}, {2326, 2331}, {2333, 2336}, {2338, 2338}, {2340, 2341}, {2343, 2361}, {2363, 2370},
        {2375, 2376}, {2378, 2379}, {2388, 2388},
        {2457, 2457}, {2477, 2477},
        {2601, 2647},
        {2701, 2702}, {2706, 2706}, {2708, 2710}, {2719, 2719}, {2722, 2724}, {2726, 2727}, {2729, 2732},
        {2735, 2735}, {2740, 2744},
        {2801, 2801}, {2804, 2812}, {2814, 2816}, {2818, 2823}, {2830, 2859}, {2861, 2865}, {2869, 2871},
        {2874, 2874}, {2876, 2891}, {2899, 2899},
        {3046, 3046}, {3048, 3053}, {3056, 3057}, {3061, 3062}, {3064, 3065},
        {3102, 3103}, {3105, 3108}, {3110, 3110}, {3112, 3112}, {3114, 3119},
        {3202, 3202}, {3204, 3204}, {3207, 3210}, {3213, 3214}, {3217, 3218}, {3220, 3220}, {3222, 3224},
        {3227, 3228}, {3232, 3232}, {3236, 3239},
        {4072, 4072}, {4075, 4075}, {4079, 4082}, {4084, 4084}, {4086, 4087}, {4090, 4090},
        {4151, 4151}, {4154, 4157}, {4159, 4159}, {4161, 4162}, {4165, 4166}, {4171, 4171},
        {5101, 5183},
        {5201, 5283},
        {5301, 5384},
        {9102, 9115}, {9117, 9117}, {9119, 9119}, {9121, 9121}, {9123, 9127}, {9131, 9132}, {9134, 9134},
        {9138, 9142}, {9151, 9154}, {9156, 9157}, {9159, 9159}, {9161, 9163}, {9168, 9171},
        {9201, 9208}, {9211, 9212}, {9216, 9218}, {9220, 9223}, {9227, 9231}, {9235, 9235}, {9241, 9241},
        {9244, 9244}, {9247, 9249}, {9252, 9252}, {9254, 9255}, {9257, 9259},
    };
    std::set<int> s;
    for (const auto& b : bereiche)
      for (int fa = b.von; fa <= b.bis; ++fa) s.insert(fa);
    return s;
  }();
  return aemter;
}

const RegexPattern& internesMuster() {
  // Groups 1 and 2 make up the tax office and group 3 is the fifth digit. The length is loose
  // here, 13 to 19 digits; pruefe compares it with the state's L + 1.
  static const RegexPattern muster("([0-9]{2})([0-9]{2})([045])[0-9]{8,14}", 0);
  return muster;
}

// The state number of an internal value; false when none can be read. The leading "5" and "9"
// stand for the one-digit numbers of Nordrhein-Westfalen and Bayern. The tax office number begins
// with the state number's decimal text, so "05" and "09" name no state: read as 5 and 9, their
// office 05xx or 09xx could not be told apart from 55xx or 95xx in the display form, which
// carries only the office's last three digits for these two states.
bool leseLandesnummer(const std::string& wert, int& n) {
  if (!wert.empty() && wert[0] == '5') {
    n = 5;
    return true;
  }
  if (!wert.empty() && wert[0] == '9') {
    n = 9;
    return true;
  }
  try {
    n = std::stoi(wert.substr(0, 2));
  } catch (const std::exception&) {
    return false;
  }
  return wert.compare(0, 2, std::to_string(n)) == 0;
}

}  // namespace

EWAzVerifier& EWAzVerifier::instance() {
  static EWAzVerifier verifier;
  return verifier;
}

RegexPattern EWAzVerifier::compileStatePattern(const std::string& pseudoMuster) {
  std::string regex;
  for (char c : pseudoMuster) {
    if (c == '-')
      regex += "[ \\/\\.-]{0,1}";
    else if (c == 'Z')
      regex += "\\d";
    else if (c == 'B')
      regex += "[A-Z]";
    else if ((c >= '0' && c <= '9') || c == '@' || c == '|')
      regex += c;
    else
      throw std::domain_error(std::string("Unhandled character in pseudo-regex encountered: '") + c + "'");
  }
  return RegexPattern(regex, 0);
}

// Expects r to hold digits only, since each character is turned into a number without a test;
// pruefe ensures this through internesMuster().
bool EWAzVerifier::ewazCheckDigit(const std::string& r, int laenge, int verfahren) {
  // Each row has L - 1 weights, 17 for procedures 0 to 2 and 13 for procedure 4, one for each
  // digit before the check digit. The leading zeros leave out the first digit, or the first two
  // under procedures 1 and 2.
  static const std::map<int, std::vector<int>> gewichte = {
      {0, {0, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2}},
      {1, {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
      {2, {0, 0, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7}},
      {4, {0, 1, 2, 3, 4, 7, 8, 9, 2, 3, 4, 7, 8}},
  };
  const auto it = gewichte.find(verfahren);
  if (it == gewichte.end())
    throw std::runtime_error("Es wird kein Prüfziffernverfahren mit der Bezeichnung \"" + std::to_string(verfahren) +
                             "\" unterstützt.");
  const std::vector<int>& g = it->second;
  if (laenge < 1 || r.size() != static_cast<std::size_t>(laenge) || g.size() != static_cast<std::size_t>(laenge - 1))
    return false;
  const int pz = r[static_cast<std::size_t>(laenge - 1)] - '0';
  int s = 0;
  for (std::size_t i = 0; i < g.size(); ++i) {
    int p = (r[i] - '0') * g[i];
    // Products count by their digit sum: 7 * 2 = 14 adds 1 + 4 = 5. The weights here are at most
    // 2, so a product never exceeds 18 and one pass is enough.
    if (verfahren == 1) p = p / 10 + p % 10;
    s += p;
  }
  // A sum of 23 calls for check digit 7 under procedure 1 and for 3 under the others.
  if (verfahren == 1) return pz == (s % 10 == 0 ? 0 : 10 - s % 10);
  return pz == s % 10;
}

int EWAzVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  if (!defdaten) throw std::invalid_argument(KEINE_DEFDATEN);
  int n = 0;
  if (!leseLandesnummer(wert, n)) return 1601;
  const Landesdaten* land = landVonNummer(n);
  if (!land) return 1601;
  RegexMatcher m(internesMuster(), wert);
  if (!m.matches() || wert.size() != static_cast<std::size_t>(land->laenge + 1)) return 1601;
  // From here on the value is known to be digits of the state's exact length, which the fixed
  // positions and stoi calls below rely on.
  if (n == 21) {
    const int stellen = std::stoi(wert.substr(5, 3));
    if (stellen < 1 || stellen > 898) return 1601;
  }
  // Index 8 is the single digit that stands alone as the third block of layout P5.
  if (n == 5 && wert[8] != '1' && wert[8] != '3') return 1601;
  const int finanzamt = std::stoi(m.group(1) + m.group(2));
  if (!eingebauteFinanzaemter().count(finanzamt) && !defdaten->istGueltigesAktenzeichenFinanzamt(finanzamt))
    return 1602;
  if (m.group(3) != std::to_string(land->fuenfteZiffer)) return 1606;
  if (land->verfahren == 3) {
    // These states share the tax number check. The office was settled above, hence true, and any
    // code other than 0 from there, even one for a zero district, is reported as 1603.
    SteuernummerVerifier& stnr = SteuernummerVerifier::instance();
    return stnr.steuernummerCheckDigit(wert, defdaten, SteuernummerVerifier::internesMuster(), true) != 0 ? 1603 : 0;
  }
  // The fifth digit takes no part in the check digit, and removing it leaves exactly L digits.
  const std::string ohneFuenfte = wert.substr(0, 4) + wert.substr(5);
  return ewazCheckDigit(ohneFuenfte, land->laenge, land->verfahren) ? 0 : 1603;
}

KonvertierungsErgebnis EWAzVerifier::konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  if (!defdaten) throw std::invalid_argument(KEINE_DEFDATEN);
  const auto at = wert.find('@');
  if (wert.empty() || (at != std::string::npos && at + 1 == wert.size())) return {wert, FEHLERTEXT};
  // Without "@" the whole text is tried as an abbreviation; even a known one then fails the
  // layout, which demands "@".
  const std::string kuerzel = at == std::string::npos ? wert : wert.substr(at + 1);
  const Landesdaten* land = landVonKuerzel(kuerzel);
  const bool bekannt = defdaten->istGueltigesLaenderkuerzel(kuerzel);
  if (!land || !bekannt) return {wert, FEHLERTEXT};
  RegexMatcher m(layoutVon(*land), wert);
  if (!m.matches()) return {wert, FEHLERTEXT};
  std::string ziffern;
  for (char c : wert.substr(0, at)) {
    if (c != ' ' && c != '/' && c != '.' && c != '-') ziffern += c;
  }
  const auto k = static_cast<std::size_t>(land->stellenErsterBlock);
  const std::string nummer = std::to_string(land->landesnummer);
  const std::string finanzamt = nummer.substr(0, 4 - k) + ziffern.substr(0, k);
  // With k = 3 the second digit of a two-digit state number comes from the input. For BB (30),
  // "048" gives 3048 and passes, while "148" gives 3148 and is refused.
  if (finanzamt.compare(0, nummer.size(), nummer) != 0) return {wert, FEHLERTEXT};
  return {finanzamt + std::to_string(land->fuenfteZiffer) + ziffern.substr(k), ""};
}

KonvertierungsErgebnis EWAzVerifier::konvertiereNachOberflaeche(const std::string& wert,
                                                               IDefdatenSteuernummer* defdaten) {
  if (!defdaten) throw std::invalid_argument(KEINE_DEFDATEN);
  const int id = pruefe(wert, defdaten);
  const std::string text = UtilFehlerLookup().getFehlertext(fehlerschluessel::ungueltigesEinheitswertAktenzeichen, id);
  if (!text.empty()) return {wert, NUR_GUELTIGE + text};
  int n = 0;
  leseLandesnummer(wert, n);
  const Landesdaten* land = landVonNummer(n);
  const auto k = static_cast<std::size_t>(land->stellenErsterBlock);
  // Drops the 4 - k leading digits and the fifth digit and sets no separators, which the layouts
  // accept: 1127012345678 becomes 2712345678@BE.
  return {wert.substr(4 - k, k) + wert.substr(5) + "@" + land->kuerzel, ""};
}

}  // namespace pellorrules_49_0
