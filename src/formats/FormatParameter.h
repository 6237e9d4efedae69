#pragma once
// The parameter blocks of the field formats, one layout per field-type code, as emitted into the
// generated field table. Texts are NUL-terminated UTF-8; text lists are arrays of text pointers
// ended by a null pointer.
#include <cstdint>

namespace pellorrules_49_0 {

using TextListe = const char* const*;

// Code 0.
struct FormatParameterZahl {
  bool nurMinusVorzeichen;  // negative values allowed
  bool nullErlaubt;
  bool fuehrendeNullenErlaubt;
  std::int32_t vorkommastellen;      // -1 none
  std::int32_t nachkommastellen;     // -1 none
  std::int32_t nachkommastellenBis;  // -1 none
  std::int32_t minLaenge;            // -1 none
  std::int32_t minLaengeMeta;
  std::int32_t maxLaenge;  // -1 none
  std::int32_t maxLaengeMeta;
  bool geldbetrag;
  const char* minWert;  // empty: none
  const char* maxWert;  // empty: none
};

// Code 1 ("String").
struct FormatParameterString {
  std::int32_t minLaenge;  // -1 none
  std::int32_t maxLaenge;  // -1 none
  std::int32_t minLaengeMeta;
  std::int32_t maxLaengeMeta;
  const char* muster;      // empty: none
  const char* fehlertext;  // empty: none
  bool mehrzeilig;
  bool ohneKonvertierung;
};

// Code 2.
struct FormatParameterDatum {
  const char* muster;  // for example "yyyyMMdd"
  bool zusatzpruefung;
  std::int32_t teilbekanntheit;  // 0 Bekannt, 1 TagOptional, 2 MonatOptional, 3 JahrOptional
};

// Code 3.
struct FormatParameterDatumBereich {
  const char* muster;
  bool zusatzpruefung;
  const char* trenner;
  std::int32_t jahresergaenzung;  // 0 none, 1 end date into the next year, 2 begin date into the previous year
};

// Code 4.
struct FormatParameterJa {
  const char* wahrWert;
};

// Code 5.
struct FormatParameterJaNein {
  const char* wahrWert;
  const char* falschWert;
};

// Code 6.
struct FormatParameterVordefiniert {
  std::int32_t minLaenge;
  std::int32_t maxLaenge;
  const char* typName;
};

// Code 7 ("Enumeration").
struct FormatParameterEnumeration {
  const char* fehlertext;
  TextListe werte;              // must not be null
  TextListe oberflaechenwerte;  // may be null
  TextListe kategorien;         // may be null
  TextListe kategorieMatrix;    // row-major, one row per value, one column per category
  const char* sValue;
};

// Code 8 ("NichtAbgeschlosseneEnumeration").
struct FormatParameterNichtAbgeschlosseneEnumeration {
  std::int32_t maxLaenge;
  TextListe werte;  // may be null
};

// Code 9 ("Enumeration" over a display table of the table cache).
struct FormatParameterAnzeigeTabelle {
  const char* fehlertext;
  const char* tabellenName;
  const char* schluesselSpalte;
  TextListe kategorieSpalten;  // may be null
};

// One parameter block; the field's type code tells which member is meant.
union FormatParameter {
  FormatParameterZahl zahl;
  FormatParameterString string;
  FormatParameterDatum datum;
  FormatParameterDatumBereich datumBereich;
  FormatParameterJa ja;
  FormatParameterJaNein jaNein;
  FormatParameterVordefiniert vordefiniert;
  FormatParameterEnumeration enumeration;
  FormatParameterNichtAbgeschlosseneEnumeration nichtAbgeschlosseneEnumeration;
  FormatParameterAnzeigeTabelle anzeigeTabelle;
};

}  // namespace pellorrules_49_0
