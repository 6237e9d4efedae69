#pragma once
// The static records from which the metadata of a declaration type is built: the declaration
// descriptor, the group table and the field-meta table with its SbKz records. Texts are
// NUL-terminated UTF-8; annotation lists are name/value text pairs laid out flat and ended by a
// null name (a null value reads as the empty text).
#include <cstdint>

namespace pellorrules_49_0 {

union FormatParameter;

// One SbKz record: five occurrence indices, then the two texts.
struct SbKzEintrag {
  int32_t indices[5];
  const char* sbKz;
  const char* sbKzText;
};

// One row of the field-meta table; a row whose XPath is null ends the table.
struct FeldMetaEintrag {
  int32_t interneNr;
  const char* uniqueName;
  const char* xpath;
  int32_t maxZeile;
  int32_t typCode;
  const FormatParameter* formatParameter;  // layout given by typCode
  const char* formatKennzeichen;
  const char* sonderdruck;
  const char* eingefuegtKennzeichen;
  bool ersteSeiteFeld;
  const char* vordruckZeilennummer;
  bool transientField;
  bool explicitlyMandatory;
  const char* indexFieldRequired4SbKzQuery;  // or null
  bool indexField;
  int32_t hierarchyLevel4UsbMapping;
  int32_t sbKzRepetition1Anzahl;
  const int32_t* sbKzRepetition1;  // null: no list
  int32_t sbKzAnzahl;
  const SbKzEintrag* sbKz;
  const char* const* annotationen;  // or null
};

// One row of the group table; a row whose path is null ends the table. Parents precede their
// children.
struct GruppenEintrag {
  const char* pfad;
  int32_t maxIndex;
  const char* indexFields;       // comma-separated names; empty: none
  int32_t maxUsb;                // -1: none
  const char* usbIndexFeldPfad;  // empty: none
  const char* const* annotationen;
};

// The descriptor of a declaration type.
struct DatenartDeskriptor {
  const char* generatorVersion;
  char dezimaltrenner;
  const char* datenart;
  int32_t vzJahr;
  int32_t zeitraumJahr;  // start of the assessment period: 1 January of this year
  const char* appVersion;
  const char* anwendung;
  const char* version;
  const char* branchUrsprung;
  bool vzBasiert;
  bool zXmlRootGroupLevelAsRoot;
  const char* zXmlRootElementName;
  const char* zXmlSchemaSpecificationVersion;
  const char* dvlNamespace;
  const char* anhaengeVersion;
  const char* anhaengeNamespace;
  bool a12dv;
  const char* const* annotationen;
  int32_t reserviert;
};

}  // namespace pellorrules_49_0
