/*
 * Maps key numbers of the tax data to German display texts: legal forms, religions and the labels
 * of church-tax and chamber fields. The legal-form and label tables share one search with a
 * fallback, while religion texts also depend on the year and change in 2012. Two helpers prepare
 * input for such lookups: freieReligionSegment finds the path segment of a free-text religion, and
 * landesNummer derives the number by which kirchensteuerLabel chooses a label. Results depend only
 * on the arguments and constant tables, so no order of calls is needed.
 */
#include "print/attendant/CodeTexts.h"

#include <algorithm>
#include <iterator>

#include "util/Conversion.h"
#include "util/TextUtil.h"

namespace vemo::print2 {

namespace {

struct CodeText {
  int code;
  const char* text;
};

// Searches from the front and takes the first match. Rows therefore need no sorting (kKz64Texte
// has 26 after 56), but a second row with the same code would never be found. The table size is
// deduced, so a new row needs no count.
template <std::size_t N>
std::string lookup(const CodeText (&table)[N], int code, const char* fallback) {
  const auto row = std::find_if(std::begin(table), std::end(table),
                                [code](const CodeText& entry) { return entry.code == code; });
  return row == std::end(table) ? fallback : row->text;
}

// The numbering has gaps, for instance 17, 18 and 30; rechtsformText answers those with the
// unknown-key text.
const CodeText kRechtsformen[] = {
    {11, "Hausgewerbetreibende oder gleichgestellte Person nach dem Heimarbeitergesetz"},
    {12, "Sonstige(r) Einzelgewerbetreibende(r) (außer Hausgewerbetreibende oder gleichgestellte "
         "Person nach dem Heimarbeitergesetz)"},
    {13, "Land- oder Forstwirt"},
    {14, "Angehörige(r) der freien Berufe"},
    {15, "Sonstige selbstständig tätige Person"},
    {16, "Person mit Beteiligungen an gewerbl. Personengesellschaften"},
    {19, "Sonstige natürliche Person"},
    {20, "Atypische stille Gesellschaft"},
    {21, "Offene Handelsgesellschaft"},
    {22, "Kommanditgesellschaft"},
    {23, "GmbH u. Co. KG"},
    {24, "GmbH u. Co. OHG"},
    {25, "Aktiengesellschaft u. Co. KG"},
    {26, "Aktiengesellschaft u. Co. OHG"},
    {27, "Gesellschaft des bürgerlichen Rechts"},
    {28, "Europäische wirtschaftliche Interessenvereinigung"},
    {29, "Sonstige Personengesellschaft (z.B. Grundstücksgemeinschaft o.Ä.)"},
    {31, "Aktiengesellschaft"},
    {32, "Kommanditgesellschaft auf Aktien"},
    {33, "Kolonialgesellschaft"},
    {34, "Bergrechtliche Gewerkschaft"},
    {35, "Gesellschaft mit beschränkter Haftung"},
    {36, "Europäische Aktiengesellschaft"},
    {37, "Unternehmergesellschaft (haftungsbeschränkt)"},
    {39, "Sonstige Kapitalgesellschaft"},
    {41, "Kreditgenossenschaft, die Kredite ausschließlich an ihre Mitglieder gewährt"},
    {42, "Zentralkasse, die Kredite ausschließlich an ihre Mitglieder gewährt und sich auf "
         "genossenschaftl. Aufgaben beschränkt"},
    {43, "Landwirtschaftl. Nutzungs- oder Verwaltungsgenossenschaft"},
    {44, "Realgemeinde"},
    {45, "SCE Europäische Genossenschaft"},
    {49, "Andere Erwerbs- oder Wirtschaftsgenossenschaft"},
    {51, "Versicherungsverein auf Gegenseitigkeit"},
    {59, "Sonstige juristische Person des privaten Rechts"},
    {61, "Nichtrechtsfähiger Verein, Anstalt, Stiftung oder anderes Zweckvermögen"},
    {71, "Staatsbank"},
    {72, "Öffentliche oder unter Staatsaufsicht stehende Sparkasse"},
    {73, "Sonstige Kreditanstalt des öffentlichen Rechts"},
    {74, "Öffentl.-rechtl. Versorgungs-, Verkehrs- oder Hafenbetrieb"},
    {79, "Sonstiger Betrieb gewerblicher Art von jur. Personen des öffentlichen Rechts"},
    {81, "Gebietskörperschaft"},
    {82, "Öffentl.-rechtl. Religionsgemeinschaft"},
    {83, "Sonstige juristische Personen des öffentlichen Rechts"},
    {91, "Ausländische Körperschaft"},
    {92, "Ausländische Personengesellschaft"},
    {99, "Sonstige ausländische Rechtsform"},
};

// Keyed by the result of landesNummer. A number without a row gives an empty label, not an
// unknown-key text.
const CodeText kKz64Texte[] = {
    {10, "Israelitische Kultussteuer"},
    {21, "Jüdische Kultussteuer"},
    {22, "Jüdische Kultussteuer"},
    {27, "Jüdische Kultussteuer"},
    {51, "Jüdische Kultussteuer"},
    {52, "Jüdische Kultussteuer"},
    {53, "Jüdische Kultussteuer"},
    {54, "Jüdische Kultussteuer"},
    {55, "Jüdische Kultussteuer"},
    {56, "Jüdische Kultussteuer"},
    {26, "Israelitische Kultussteuer Frankfurt"},
    {30, "Israelitische / Jüdische Kultussteuer"},
    {41, "Jüdische Gemeindesteuer"},
    {91, "Israelitische Bekenntnissteuer"},
    {92, "Israelitische Bekenntnissteuer"},
};

// Number 27 is also in the Kz64 table with a different text, so the tables cannot be merged.
const CodeText kKz68Texte[] = {
    {24, "Beiträge zur Arbeitnehmerkammer"},
    {27, "Freireligiöse Landesgemeinde Pfalz"},
};

// Number 24 is worded differently here than in the Kz68 table.
const CodeText kKz70Texte[] = {
    {10, "Beiträge zur Arbeitskammer"},
    {24, "Arbeiterkammerbeiträge"},
};

// Religion keys: the text from 2012 on, the older text before 2012, which applies only from
// `olderFrom` on ("Schlüssel unbekannt" before).
struct ReligionText {
  // Compared as text, so the leading zero matters: "01" is found, "1" is not.
  const char* key;
  const char* current;
  const char* older;
  // First year of the older text; 0 sets no practical lower limit. Example for key "24" with 2006:
  // 2005 gives the unknown-key text, 2006 to 2011 the older text, 2012 and later the current one.
  int olderFrom;
};

// kSchluesselUnbekannt in a text column marks a key without a text for that period: "06" has one
// only before 2012, "25" only from 2012 on. Key "10" has no row, because religionText treats it
// separately.
const ReligionText kReligionen[] = {
    {"01", "Evangelisch-lutherisch", "evangelisch-lutherisch", 0},
    {"02", "Evangelisch", "evangelisch", 0},
    {"03", "Römisch-katholisch", "römisch-katholisch", 0},
    {"04", "Altkatholisch", "altkatholisch", 0},
    {"05", "Evangelisch-reformiert", "evangelisch-reformiert", 0},
    {"06", kSchluesselUnbekannt, "evangelisch-uniert", 0},
    {"07", "Französisch-reformiert", "franz. reformiert", 0},
    {"08", kSchluesselUnbekannt, "israelitisch", 0},
    {"09", kSchluesselUnbekannt, "jüdisch", 0},
    {"11", "nicht kirchensteuerpflichtig", "keine Religion", 0},
    {"12", "Israelitische Religionsgemeinschaft Württemberg", "israelitisch-württembergisch", 0},
    {"13", "Freireligiöse Landesgemeinde Baden", "freireligiös - badisch", 0},
    {"14", "Freireligiöse Landesgemeinde Pfalz", "freireligiös - Pfalz", 0},
    {"15", "Freireligiöse Gemeinde Mainz", "freireligiös - Mainz", 0},
    {"16", "Freie Religionsgemeinschaft Alzey", "freie Religionsgemeinschaft Alzey", 0},
    {"17", "Freireligiöse Gemeinde Offenbach", "freireligiöse Gemeinde Offenbach", 0},
    {"18", "Jüdische Gemeinde Frankfurt (Hessen)", "israelitische Kultussteuer Frankfurt", 0},
    {"19", "Jüdische Gemeinden im Landesverband Hessen", "israelitische Kultussteuer Land Hessen",
     0},
    {"20", "Evangelisch-reformierte Kirche Bückeburg", "evangelisch-reformierte Kirche Bückeburg",
     2000},
    {"21", "Evangelisch-reformierte Kirche Stadthagen",
     "evangelisch-reformierte Kirche Stadthagen", 2000},
    {"22", "Evangelisch-reformierte Gemeinde Göttingen",
     "evangelisch-reformierte Gemeinde Göttingen", 2000},
    {"23", "Jüdische Gemeinde Hannover", "jüdische Gemeinde Hannover", 2000},
    {"24", "Jüdische Gemeinde Hamburg", "jüdische Gemeinde Hamburg", 2006},
    {"25", "Israelitische Religionsgemeinschaft Baden", kSchluesselUnbekannt, 0},
    {"26", "Landesverband der israelitischen Kultusgemeinden in Bayern", kSchluesselUnbekannt, 0},
    {"27", "Jüdische Kultusgemeinden Bad Kreuznach und Koblenz", kSchluesselUnbekannt, 0},
    {"28", "Israelitisch (Saarland)", kSchluesselUnbekannt, 0},
    {"29", "Nordrhein-Westfalen: Israelitisch (jüdisch)", kSchluesselUnbekannt, 0},
};

// Both religionText and sonstigeReligionText compare with this year, so their wording changes
// together.
constexpr int kCurrentReligionTexts = 2012;
// Ends in "/" so that the field name can be appended directly.
constexpr const char* kQuivelbogen = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

// ": Vorjahr", ": laufendes Jahr" or ": Folgejahr" by the field's name, else nothing.
std::string yearSuffix(const std::string& identifier, const std::string& field) {
  // The name may stand anywhere in the identifier, and the first match decides.
  if (util::contains(identifier, field + "_Vorjahr")) return ": Vorjahr";
  if (util::contains(identifier, field + "_lfdJahr")) return ": laufendes Jahr";
  if (util::contains(identifier, field + "_Folgejahr")) return ": Folgejahr";
  return "";
}

// The free-text segment of a religion segment `base` + 2 or `base` + 10 ... `base` + 21.
bool freeSegmentOf(int number, int base, int& freeNumber) {
  // Accepts base + 2 and the twelve numbers from base + 10 to base + 21; each has its free text 20
  // higher. With base 100400, 100402 gives 100422 and 100421 gives 100441, while 100403 is refused
  // and leaves freeNumber untouched.
  if (number == base + 2 || (number >= base + 10 && number <= base + 21)) {
    freeNumber = number + 20;
    return true;
  }
  return false;
}

}  // namespace

// Example: "35" gives "Gesellschaft mit beschränkter Haftung", while "17" and "abc" give the
// unknown-key text. The conversion's fallback 0 has no row either, so a failed conversion ends in
// the same text.
std::string rechtsformText(const std::string& value) {
  if (!util::isIntegerText(value)) return kSchluesselUnbekannt;
  return lookup(kRechtsformen, util::lexicalCastOr(value, std::int32_t{0}), kSchluesselUnbekannt);
}

std::string religionText(const std::string& key, int year) {
  const auto row = std::find_if(std::begin(kReligionen), std::end(kReligionen),
                                [&key](const ReligionText& entry) { return key == entry.key; });
  // Key "10" gets an empty text instead of the unknown-key text, since its wording comes from a
  // free-text field that getReligionText reads.
  if (row == std::end(kReligionen)) return key == "10" ? "" : kSchluesselUnbekannt;
  if (year >= kCurrentReligionTexts) return row->current;
  return year >= row->olderFrom ? row->older : kSchluesselUnbekannt;
}

// Fallback for key "10" without a free text; only the capital letter changes with the year.
std::string sonstigeReligionText(int year) {
  return year >= kCurrentReligionTexts ? "Sonstige" : "sonstige";
}

// Gives the segment of the free-text field that belongs to a religion segment, or an empty string
// if there is none. Example: "0101012" is read as 101012, lies between 101010 and 101021, becomes
// 101032 and is returned as "0101032".
std::string freieReligionSegment(const std::string& segment) {
  // Exactly seven digits are required, which also keeps the number well within the range of
  // int32_t.
  if (segment.size() != 7 || util::digitsOnly(segment) != segment) return "";
  const int number = util::lexicalCastOr(segment, std::int32_t{0});
  int freeNumber = 0;
  // The two number ranges do not overlap, so at most one of the calls can match.
  if (!freeSegmentOf(number, 100400, freeNumber) && !freeSegmentOf(number, 101000, freeNumber)) {
    return "";
  }
  // Reading the segment as a number dropped its leading zero. Every possible result has six
  // digits, so a single "0" restores the seven.
  return "0" + util::toString(freeNumber);
}

// Drops the last two digits of the receiver number, for example "2701" gives 27. Receiver kinds
// other than "F" and unreadable numbers give 0, which is in none of the label tables and so leads
// to an empty label.
int landesNummer(const std::string& receiverKind, const std::string& receiver) {
  if (util::trimCopy(receiverKind) != "F") return 0;
  return util::lexicalCastOr(util::trimCopy(receiver), std::int32_t{0}) / 100;
}

// Chooses the table by the field's path and the row by landesNummer; other paths give an empty
// label. Example: the Kz64 path with "_Vorjahr" appended and number 26 gives "Israelitische
// Kultussteuer Frankfurt: Vorjahr".
std::string kirchensteuerLabel(const std::string& identifier, int landesNummer) {
  const std::string kz64 = std::string(kQuivelbogen) + "Kz64";
  const std::string kz68 = std::string(kQuivelbogen) + "Kz68";
  const std::string kz70 = std::string(kQuivelbogen) + "Kz70";
  // Compared by prefix so that the names with a year ending are covered too.
  if (util::startsWith(identifier, kz64)) {
    const std::string label = lookup(kKz64Texte, landesNummer, "");
    // An empty label stays empty; otherwise a bare ": Vorjahr" would be printed for a number
    // without a row.
    return label.empty() ? label : label + yearSuffix(identifier, "Kz64");
  }
  // Needs the exact path, unlike the other two: a Kz70 path with an ending falls through to the
  // empty result.
  if (identifier == kz70) return lookup(kKz70Texte, landesNummer, "");
  if (util::startsWith(identifier, kz68)) {
    const std::string label = lookup(kKz68Texte, landesNummer, "");
    return label.empty() ? label : label + yearSuffix(identifier, "Kz68");
  }
  return "";
}

}  // namespace vemo::print2
