// Generated constant tables of the declaration "Tesk" 2024.

#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"

namespace vemo_tesk_2024 {

// ---------------------------------------------------------------------------------------------
// Format parameter blocks.

constinit const FormatParameter kDatumJahrMonatTag = {.datum = {"yyyyMMdd", true, 0}};
// Only field 49, Jahr, points here. It has type code 2, the same code as the full date in field 0,
// so the code alone does not tell a year from a date; the pattern in the block does. Under "yyyy"
// the value is "2024", while "yyyyMMdd" describes "20240131". Because of constinit the compiler
// rejects a block that cannot be initialised before the program runs, so code that reads it during
// start-up finds it filled.
constinit const FormatParameter kDatumJahr = {.datum = {"yyyy", true, 0}};

// Five fields share this block under type code 4: Kz10, Kz21, Kz23, Kz26 and Kz29. The value is
// the text "1", not a number or a bool, and a change to it reaches all five at once.
// Kz23_Begruendung sits right after Kz23 in the table but is a text field with its own block and
// must not be moved to this one.
constinit const FormatParameter kJa = {.ja = {"1"}};

// Field 51 is the only one with type code 6 and the only user of the vordefiniert member. The text
// "Steuernummer" in this block and the UniqueName of field 51 are spelled alike but are separate
// literals: renaming the field in the table does not change the text here, and changing the text
// here does not rename the field.
constinit const FormatParameter kSteuernummer = {.vordefiniert = {13, 13, "Steuernummer"}};

// Shared by the 64 consecutive fields 59 to 122, from Kz33 to Kz83, so an edit here changes all of
// them. The parts ending in _Vorjahr, _lfdJahr and _Folgejahr use the same block as the field they
// belong to: Kz42 and its three parts all point here. The values are positional, so swapping two
// neighbouring integers, for example 11 and 2, still compiles and would go unnoticed; compare
// against the member order of the struct before editing.
constinit const FormatParameter kBetrag = {.zahl = {true, true, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""}};
// Used by Kz86 and Kz90, fields 123 and 124. They have type code 0 just like the kBetrag fields,
// so only the block separates the two kinds. Compared with kBetrag, the first and the last flag
// are false instead of true, 11 becomes 7, the pair 2 and 2 becomes 0 and 0, 4 becomes 1, and both
// 15s become 7. A field switched between the two blocks keeps its type code.
constinit const FormatParameter kGanzzahl = {.zahl = {false, true, false, 7, 0, 0, -1, 1, 7, 7, false, "", ""}};

// First of fifteen text blocks that differ in one number only. It stands in the second and the
// fourth position and is repeated in the constant's name, here 10; the other values are the same
// in all fifteen. When a number changes, both positions and the name have to follow, or the name
// misleads whoever picks a block for a new field. This one serves Postfach in the Berater and
// Unternehmer groups, fields 21 and 44.
constinit const FormatParameter kText10 = {.string = {-1, 10, 1, 10, "", "", false, false}};
// Serves one field, the PLZ of DatenLieferant, number 3. The PLZ fields of Berater and Unternehmer
// point to kTextPostleitzahl instead and so carry its five-digit pattern, which this field does
// not. The same element name therefore has different rules depending on its group, and the XPath,
// not the name, decides which block is right.
constinit const FormatParameter kText12 = {.string = {-1, 12, 1, 12, "", "", false, false}};
// Serves AuslandsPLZ in the Berater and Unternehmer groups, fields 18 and 41. Each of those groups
// also has a separate PLZ field on kTextPostleitzahl. A postal code with letters, such as "SW1A
// 1AA", cannot match the digit pattern there, which is why the two kinds need separate fields and
// separate blocks.
constinit const FormatParameter kText13 = {.string = {-1, 13, 1, 13, "", "", false, false}};
// Serves HNrZusatz, fields 14 and 37, each directly after a Hausnummer field that takes digits
// only. A house number such as "12a" is therefore split: "12" goes into Hausnummer and "a" into
// this text field. Widening or narrowing this block leaves the digit rule of kTextZiffern
// untouched.
constinit const FormatParameter kText15 = {.string = {-1, 15, 1, 15, "", "", false, false}};
// The most widely shared of the text blocks, with ten fields in four groups: Telefon in three of
// them, Namensvorsatz, Namenszusatz and Land in Berater and Unternehmer, and Bearbeiterkennzeichen
// in Mandant. These have little in common beyond the number, so if just one of them needs another
// size, point its table row to a different block instead of editing this one.
constinit const FormatParameter kText20 = {.string = {-1, 20, 1, 20, "", "", false, false}};
// Five fields use it: Strasse and Ort of DatenLieferant and the three Vorname fields. The street
// and town of Berater and Unternehmer are on kText33 and kText34 instead, so the numbers for an
// address differ between groups. A change meant for addresses in general has to touch all three
// blocks, and a change here also affects the first names.
constinit const FormatParameter kText30 = {.string = {-1, 30, 1, 30, "", "", false, false}};
// Serves Str in the Berater and Unternehmer groups, fields 12 and 35. The corresponding field of
// DatenLieferant is called Strasse and uses kText30, so it does not follow a change made here.
constinit const FormatParameter kText33 = {.string = {-1, 33, 1, 33, "", "", false, false}};
// Used by four fields, Ort and PostfachOrt in both the Berater and the Unternehmer group, so the
// town of a street address and the town of a post office box stay alike. It is only one apart from
// kText33, and as both have the same type the compiler does not notice if a row points to the
// wrong one.
constinit const FormatParameter kText34 = {.string = {-1, 34, 1, 34, "", "", false, false}};
// Serves AnschriftenZusatz in the Berater and Unternehmer groups, fields 15 and 38. The two groups
// have the same sequence of address fields with the same blocks, so sharing one constant keeps
// them in step.
constinit const FormatParameter kText40 = {.string = {-1, 40, 1, 40, "", "", false, false}};
// Serves only Name_0, the name of DatenLieferant; Name_1, Name_2 and Name_3 use kText60. The
// suffix comes from the table order: the element Name occurs in four groups, and its fields are
// numbered 0 to 3 from top to bottom to keep the UniqueName distinct. A suffix therefore says
// nothing about the format, and the block has to be looked up per row.
constinit const FormatParameter kText45 = {.string = {-1, 45, 1, 45, "", "", false, false}};
// Serves Bezeichnung in the Berater and Unternehmer groups, fields 7 and 30. It is separate from
// kText60, which the Name fields of the same groups use, so the two can be changed independently.
constinit const FormatParameter kText50 = {.string = {-1, 50, 1, 50, "", "", false, false}};
// Used by the Name fields of Berater, Mandant and Unternehmer and by MandantenNr, field 28.
// Despite its name MandantenNr is a text field with type code 1 and does not carry the digit
// pattern of kTextZiffern. An edit made for the names changes it as well.
constinit const FormatParameter kText60 = {.string = {-1, 60, 1, 60, "", "", false, false}};
// Serves the three Email fields, numbers 6, 25 and 48, in DatenLieferant, Berater and Unternehmer;
// the Mandant group has no such field. No other kind of field points here, so this block can be
// changed for e-mail addresses without side effects on names or streets.
constinit const FormatParameter kText70 = {.string = {-1, 70, 1, 70, "", "", false, false}};
// Serves only Transferaufgabe, field 125, which is the last field before the end row and the only
// one below /Anmeldungssteuern/QTP. It is also the only field whose EingefuegtKennzeichen is "J".
// The block itself is an ordinary member of the text family, so what sets the field apart is in
// its table row and not here.
constinit const FormatParameter kText89 = {.string = {-1, 89, 1, 89, "", "", false, false}};
// Largest of the text family, used only by Kz23_Begruendung, field 56. That field shares form line
// "37" with Kz23, but the two are checked by different blocks: Kz23 holds the text "1" through
// kJa, while its companion holds free text. The companion also has no SbKz record, whereas Kz23
// has one.
constinit const FormatParameter kText180 = {.string = {-1, 180, 1, 180, "", "", false, false}};

// Six fields use it: PLZ, PostfachPLZ and GKPLZ in the Berater and Unternehmer groups. The value
// is handled as text under type code 1, so a leading zero counts: "01067" has the five digits the
// pattern asks for, while "1067" has only four and does not match. The three 5s repeat the length
// that the pattern fixes, so pattern, numbers and the wording "fünfstellige" in the message have
// to change together.
constinit const FormatParameter kTextPostleitzahl = {.string = {
    -1, 5, 5, 5, "[0-9]{5}",
    "Das Feld '$Feld$' muss eine fünfstellige Zahl sein. Es sind nur die Ziffern (0-9) erlaubt.",
    false, false}};

// Serves Hausnummer, fields 13 and 36. The doubled backslash is C++ escaping, so the regular
// expression itself is \d+. As a whole match it accepts "12" and "007" but neither "12a" nor an
// empty value. The pattern has no upper length, so ten digits would satisfy it; the 9 appears only
// in the numbers in front and cannot be derived from the pattern.
constinit const FormatParameter kTextZiffern = {.string = {
    -1, 9, 1, 9, "\\d+", "Das Feld '$Feld$' darf nur Ziffern enthalten.", false, false}};

// Kz09: five digits, optionally followed by five parts that each begin with "*" and hold up to 85
// further characters.
constinit const FormatParameter kTextKz09 = {.string = {
    5, 95, 5, 95,
    "([0-9]{5})|([0-9]{5}\\*.{0,85}\\*.{0,85}\\*.{0,85}\\*.{0,85}\\*.{0,85})",
    "Die Eingaben im Feld '$Feld$' entsprechen nicht den Vorgaben.", false, false}};

namespace {

// Seventeen values followed by a null pointer: twelve months, "19" for the year and "41" to "44"
// for the quarters. kEnumerationZeitraum receives just the address without a count, so the null
// entry is the only mark of the end and must stay last. The values are two-character texts, so
// January is "01" and a plain "1" is not in the list. The position matters as well, because
// kZeitraumOberflaechenwerte follows the same order.
const char* const kZeitraumWerte[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12",
    "19", "41", "42", "43", "44", nullptr};

// Display texts for kZeitraumWerte, matched by position: index 0 pairs "01" with "Januar", index
// 12 pairs "19" with "Kalenderjahr" and index 13 pairs "41" with "I. Kalendervierteljahr". Both
// arrays hold seventeen texts and then a null pointer. Nothing makes the compiler compare their
// lengths or order, so an entry added, removed or moved in one has to be treated the same way in
// the other, or every later value gets the wrong text.
const char* const kZeitraumOberflaechenwerte[] = {
    "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
    "Oktober", "November", "Dezember", "Kalenderjahr", "I. Kalendervierteljahr",
    "II. Kalendervierteljahr", "III. Kalendervierteljahr", "IV. Kalendervierteljahr", nullptr};

} // namespace

// Used by field 50, Zeitraum, the only one with type code 7. The block stores the addresses of the
// two arrays, which is why they are defined before it. The message is one string, since the
// compiler joins adjacent literals; the space at the end of the first two pieces keeps the words
// apart. The permitted values are written out by hand in that message, so a change to
// kZeitraumWerte does not update the text shown for a wrong entry.
constinit const FormatParameter kEnumerationZeitraum = {.enumeration = {
    "Die im Feld '$Feld$' getätigte Eingabe ist ungültig. Gültige Eingaben sind: 01, 02, 03...12 "
    "bei monatlicher Abgabe, 41, 42, 43, 44 bei vierteljährlicher Abgabe bzw. 19 bei jährlicher "
    "Abgabe.",
    kZeitraumWerte, kZeitraumOberflaechenwerte, nullptr, nullptr, ""}};

// ---------------------------------------------------------------------------------------------
// SbKz records: one per Kennzahl field. The indices are never consumed (every level of these
// fields has at most one occurrence).

namespace {

// The field table refers to these records by subscript, so their order is part of the contract.
// Kz09 takes [0], Kz42 takes [8] and Kz90 takes [29], the last of the thirty. A record inserted
// before "33" would move that one from [6] to [7], and Kz33 would silently get the new record
// unless all later subscripts are raised too; appending at the end avoids this. Parts such as
// Kz42_Vorjahr have no record, with count 0 and a null pointer in their row. Kz09 is written "9"
// here, without its leading zero.
constinit const SbKzEintrag kSbKz[] = {
    {{-1, -1, -1, -1, -1}, "11", "9"},
    {{-1, -1, -1, -1, -1}, "11", "10"},
    {{-1, -1, -1, -1, -1}, "11", "21"},
    {{-1, -1, -1, -1, -1}, "11", "23"},
    {{-1, -1, -1, -1, -1}, "11", "26"},
    {{-1, -1, -1, -1, -1}, "11", "29"},
    {{-1, -1, -1, -1, -1}, "11", "33"},
    {{-1, -1, -1, -1, -1}, "11", "41"},
    {{-1, -1, -1, -1, -1}, "11", "42"},
    {{-1, -1, -1, -1, -1}, "11", "44"},
    {{-1, -1, -1, -1, -1}, "11", "45"},
    {{-1, -1, -1, -1, -1}, "11", "47"},
    {{-1, -1, -1, -1, -1}, "11", "48"},
    {{-1, -1, -1, -1, -1}, "11", "49"},
    {{-1, -1, -1, -1, -1}, "11", "61"},
    {{-1, -1, -1, -1, -1}, "11", "62"},
    {{-1, -1, -1, -1, -1}, "11", "63"},
    {{-1, -1, -1, -1, -1}, "11", "64"},
    {{-1, -1, -1, -1, -1}, "11", "65"},
    {{-1, -1, -1, -1, -1}, "11", "66"},
    {{-1, -1, -1, -1, -1}, "11", "67"},
    {{-1, -1, -1, -1, -1}, "11", "68"},
    {{-1, -1, -1, -1, -1}, "11", "70"},
    {{-1, -1, -1, -1, -1}, "11", "72"},
    {{-1, -1, -1, -1, -1}, "11", "73"},
    {{-1, -1, -1, -1, -1}, "11", "74"},
    {{-1, -1, -1, -1, -1}, "11", "78"},
    {{-1, -1, -1, -1, -1}, "11", "83"},
    {{-1, -1, -1, -1, -1}, "11", "86"},
    {{-1, -1, -1, -1, -1}, "11", "90"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Field-meta table. Columns: internal number, UniqueName, XPath, MaxZeile, type code, format
// block, FormatKennzeichen, Sonderdruck, EingefuegtKennzeichen, ErsteSeiteFeld,
// VordruckZeilennummer, TransientField, ExplicitlyMandatory, IndexFieldRequired4SbKzQuery,
// IndexField, HierarchyLevel4UsbMapping, SbKzRepetition1 count and list, SbKz count and records,
// annotations.

constinit const FeldMetaEintrag kFeldMetaTabelle[kFeldAnzahl + 1] = {
    {0, "Erstellungsdatum", "/Anmeldungssteuern/Erstellungsdatum", 1, 2, &kDatumJahrMonatTag, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {1, "Name_0", "/Anmeldungssteuern/DatenLieferant/Name", 1, 1, &kText45, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {2, "Strasse", "/Anmeldungssteuern/DatenLieferant/Strasse", 1, 1, &kText30, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {3, "PLZ_0", "/Anmeldungssteuern/DatenLieferant/PLZ", 1, 1, &kText12, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {4, "Ort_0", "/Anmeldungssteuern/DatenLieferant/Ort", 1, 1, &kText30, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {5, "Telefon_0", "/Anmeldungssteuern/DatenLieferant/Telefon", 1, 1, &kText20, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {6, "Email_0", "/Anmeldungssteuern/DatenLieferant/Email", 1, 1, &kText70, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {7, "Bezeichnung_0", "/Anmeldungssteuern/Steuerfall/Berater/Bezeichnung", 1, 1, &kText50, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {8, "Name_1", "/Anmeldungssteuern/Steuerfall/Berater/Name", 1, 1, &kText60, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {9, "Vorname_0", "/Anmeldungssteuern/Steuerfall/Berater/Vorname", 1, 1, &kText30, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {10, "Namensvorsatz_0", "/Anmeldungssteuern/Steuerfall/Berater/Namensvorsatz", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {11, "Namenszusatz_0", "/Anmeldungssteuern/Steuerfall/Berater/Namenszusatz", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {12, "Str_0", "/Anmeldungssteuern/Steuerfall/Berater/Str", 1, 1, &kText33, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {13, "Hausnummer_0", "/Anmeldungssteuern/Steuerfall/Berater/Hausnummer", 1, 1, &kTextZiffern, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {14, "HNrZusatz_0", "/Anmeldungssteuern/Steuerfall/Berater/HNrZusatz", 1, 1, &kText15, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {15, "AnschriftenZusatz_0", "/Anmeldungssteuern/Steuerfall/Berater/AnschriftenZusatz", 1, 1, &kText40, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {16, "Ort_1", "/Anmeldungssteuern/Steuerfall/Berater/Ort", 1, 1, &kText34, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {17, "PLZ_1", "/Anmeldungssteuern/Steuerfall/Berater/PLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {18, "AuslandsPLZ_0", "/Anmeldungssteuern/Steuerfall/Berater/AuslandsPLZ", 1, 1, &kText13, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {19, "Land_0", "/Anmeldungssteuern/Steuerfall/Berater/Land", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {20, "PostfachOrt_0", "/Anmeldungssteuern/Steuerfall/Berater/PostfachOrt", 1, 1, &kText34, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {21, "Postfach_0", "/Anmeldungssteuern/Steuerfall/Berater/Postfach", 1, 1, &kText10, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {22, "PostfachPLZ_0", "/Anmeldungssteuern/Steuerfall/Berater/PostfachPLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {23, "GKPLZ_0", "/Anmeldungssteuern/Steuerfall/Berater/GKPLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {24, "Telefon_1", "/Anmeldungssteuern/Steuerfall/Berater/Telefon", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {25, "Email_1", "/Anmeldungssteuern/Steuerfall/Berater/Email", 1, 1, &kText70, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {26, "Name_2", "/Anmeldungssteuern/Steuerfall/Mandant/Name", 1, 1, &kText60, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {27, "Vorname_1", "/Anmeldungssteuern/Steuerfall/Mandant/Vorname", 1, 1, &kText30, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {28, "MandantenNr", "/Anmeldungssteuern/Steuerfall/Mandant/MandantenNr", 1, 1, &kText60, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {29, "Bearbeiterkennzeichen", "/Anmeldungssteuern/Steuerfall/Mandant/Bearbeiterkennzeichen", 1, 1, &kText20, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {30, "Bezeichnung_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Bezeichnung", 1, 1, &kText50, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {31, "Name_3", "/Anmeldungssteuern/Steuerfall/Unternehmer/Name", 1, 1, &kText60, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {32, "Vorname_2", "/Anmeldungssteuern/Steuerfall/Unternehmer/Vorname", 1, 1, &kText30, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {33, "Namensvorsatz_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Namensvorsatz", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {34, "Namenszusatz_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Namenszusatz", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {35, "Str_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Str", 1, 1, &kText33, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {36, "Hausnummer_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Hausnummer", 1, 1, &kTextZiffern, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {37, "HNrZusatz_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/HNrZusatz", 1, 1, &kText15, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {38, "AnschriftenZusatz_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/AnschriftenZusatz", 1, 1, &kText40, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {39, "Ort_2", "/Anmeldungssteuern/Steuerfall/Unternehmer/Ort", 1, 1, &kText34, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {40, "PLZ_2", "/Anmeldungssteuern/Steuerfall/Unternehmer/PLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {41, "AuslandsPLZ_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/AuslandsPLZ", 1, 1, &kText13, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {42, "Land_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Land", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {43, "PostfachOrt_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/PostfachOrt", 1, 1, &kText34, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {44, "Postfach_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/Postfach", 1, 1, &kText10, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {45, "PostfachPLZ_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/PostfachPLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {46, "GKPLZ_1", "/Anmeldungssteuern/Steuerfall/Unternehmer/GKPLZ", 1, 1, &kTextPostleitzahl, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {47, "Telefon_2", "/Anmeldungssteuern/Steuerfall/Unternehmer/Telefon", 1, 1, &kText20, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {48, "Email_2", "/Anmeldungssteuern/Steuerfall/Unternehmer/Email", 1, 1, &kText70, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {49, "Jahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr", 1, 2, &kDatumJahr, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {50, "Zeitraum", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Zeitraum", 1, 7, &kEnumerationZeitraum, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {51, "Steuernummer", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer", 1, 6, &kSteuernummer, "", "", "", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {52, "Kz09", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09", 1, 1, &kTextKz09, "", "", "E", false, "", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[0], nullptr},
    {53, "Kz10", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz10", 1, 4, &kJa, "", "", "S", false, "1", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[1], nullptr},
    {54, "Kz21", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz21", 1, 4, &kJa, "", "", "", false, "36a", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[2], nullptr},
    {55, "Kz23", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz23", 1, 4, &kJa, "", "", "", false, "37", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[3], nullptr},
    {56, "Kz23_Begruendung", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz23_Begruendung", 1, 1, &kText180, "", "", "", false, "37", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {57, "Kz26", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz26", 1, 4, &kJa, "", "", "", false, "36", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[4], nullptr},
    {58, "Kz29", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz29", 1, 4, &kJa, "", "", "", false, "35", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[5], nullptr},
    {59, "Kz33", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz33", 1, 0, &kBetrag, "", "", "", false, "21", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[6], nullptr},
    {60, "Kz41", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz41", 1, 0, &kBetrag, "", "", "", false, "19", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[7], nullptr},
    {61, "Kz42_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "18", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {62, "Kz42_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "18", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {63, "Kz42_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "18", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {64, "Kz42", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42", 1, 0, &kBetrag, "", "", "", false, "18", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[8], nullptr},
    {65, "Kz44", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz44", 1, 0, &kBetrag, "", "", "", false, "20", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[9], nullptr},
    {66, "Kz45", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz45", 1, 0, &kBetrag, "", "", "", false, "22", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[10], nullptr},
    {67, "Kz47", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz47", 1, 0, &kBetrag, "", "", "", false, "25", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[11], nullptr},
    {68, "Kz48", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz48", 1, 0, &kBetrag, "", "", "", false, "23", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[12], nullptr},
    {69, "Kz49_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz49_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "24", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {70, "Kz49_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz49_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "24", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {71, "Kz49_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz49_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "24", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {72, "Kz49", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz49", 1, 0, &kBetrag, "", "", "", false, "24", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[13], nullptr},
    {73, "Kz61_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz61_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "26", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {74, "Kz61_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz61_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "26", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {75, "Kz61_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz61_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "26", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {76, "Kz61", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz61", 1, 0, &kBetrag, "", "", "", false, "26", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[14], nullptr},
    {77, "Kz62_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz62_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "27", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {78, "Kz62_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz62_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "27", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {79, "Kz62_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz62_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "27", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {80, "Kz62", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz62", 1, 0, &kBetrag, "", "", "", false, "27", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[15], nullptr},
    {81, "Kz63_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz63_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {82, "Kz63_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz63_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {83, "Kz63_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz63_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {84, "Kz63", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz63", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[16], nullptr},
    {85, "Kz64_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz64_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {86, "Kz64_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz64_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {87, "Kz64_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz64_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {88, "Kz64", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz64", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[17], nullptr},
    {89, "Kz65_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz65_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {90, "Kz65_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz65_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {91, "Kz65_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz65_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {92, "Kz65", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz65", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[18], nullptr},
    {93, "Kz66_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz66_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {94, "Kz66_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz66_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {95, "Kz66_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz66_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {96, "Kz66", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz66", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[19], nullptr},
    {97, "Kz67_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz67_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {98, "Kz67_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz67_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {99, "Kz67_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz67_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {100, "Kz67", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz67", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[20], nullptr},
    {101, "Kz68_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz68_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {102, "Kz68_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz68_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {103, "Kz68_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz68_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {104, "Kz68", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz68", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[21], nullptr},
    {105, "Kz70", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz70", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[22], nullptr},
    {106, "Kz72_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz72_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {107, "Kz72_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz72_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {108, "Kz72_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz72_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {109, "Kz72", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz72", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[23], nullptr},
    {110, "Kz73_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz73_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {111, "Kz73_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz73_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {112, "Kz73_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz73_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {113, "Kz73", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz73", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[24], nullptr},
    {114, "Kz74_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz74_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {115, "Kz74_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz74_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {116, "Kz74_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz74_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {117, "Kz74", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz74", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[25], nullptr},
    {118, "Kz78_Vorjahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz78_Vorjahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {119, "Kz78_lfdJahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz78_lfdJahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {120, "Kz78_Folgejahr", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz78_Folgejahr", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    {121, "Kz78", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz78", 1, 0, &kBetrag, "", "", "", false, "28", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[26], nullptr},
    {122, "Kz83", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", 1, 0, &kBetrag, "", "", "", false, "33", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[27], nullptr},
    {123, "Kz86", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", 1, 0, &kGanzzahl, "", "", "S", false, "2", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[28], nullptr},
    {124, "Kz90", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz90", 1, 0, &kGanzzahl, "", "", "S", false, "2", false, false, nullptr, false, -1, 0, nullptr, 1, &kSbKz[29], nullptr},
    {125, "Transferaufgabe", "/Anmeldungssteuern/QTP/Transferaufgabe", 1, 1, &kText89, "", "", "J", false, "", false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
    // end row
    {0, nullptr, nullptr, 0, 10, nullptr, nullptr, nullptr, nullptr, false, nullptr, false, false, nullptr, false, -1, 0, nullptr, 0, nullptr, nullptr},
};

// ---------------------------------------------------------------------------------------------
// Group table.

constinit const GruppenEintrag kGruppenTabelle[kGruppenAnzahl + 1] = {
    {"/Anmeldungssteuern", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/DatenLieferant", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/Steuerfall", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/Steuerfall/Berater", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/Steuerfall/Mandant", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/Steuerfall/Unternehmer", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/Steuerfall/Quivelbogen", 1, "", -1, "", nullptr},
    {"/Anmeldungssteuern/QTP", 1, "", -1, "", nullptr},
    // end row
    {nullptr, 0, nullptr, -1, nullptr, nullptr},
};

// ---------------------------------------------------------------------------------------------
// Declaration descriptor.

constinit const DatenartDeskriptor kDeskriptor = {
    "49.3.0",            // generator version
    '.',                 // decimal separator
    "Tesk",              // Datenart
    2024,                // VZ year
    2024,                // period year
    "2024",              // AppVersion
    "vemo",              // Anwendung
    "4.0",               // Version
    "",                  // BranchUrsprung
    true,                // VZbasiert
    true,                // zXMLRootGroupLevelAsRoot
    "Anmeldungssteuern", // zXMLRootElementName
    "2.0",               // zXMLSchemaSpecificationVersion
    kDvlNamespace,       // DVLNamespace
    "1",                 // AnhaengeVersion
    kAnhaengeNamespace,  // AnhaengeNamespace
    true,                // A12DV
    nullptr,             // no annotations
    0,                   // reserved
};

// ---------------------------------------------------------------------------------------------
// Permitted characters.

constinit const TabZeichenBereich kErlaubteZeichen[kErlaubteZeichenBereiche] = {
    {0x000A, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x007E},
    {0x00A1, 0x00A3}, {0x00A5, 0x00A5}, {0x00A7, 0x00A7},
    {0x00AA, 0x00AC}, {0x00AE, 0x00B3}, {0x00B5, 0x00B5},
    {0x00B9, 0x00BB}, {0x00BF, 0x00FF}, {0x0152, 0x0153},
    {0x0160, 0x0161}, {0x0178, 0x0178}, {0x017D, 0x017E},
    {0x20AC, 0x20AC},
};

} // namespace vemo_tesk_2024
