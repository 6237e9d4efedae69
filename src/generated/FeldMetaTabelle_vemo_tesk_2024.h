#pragma once

// Generated constant tables of the declaration "Tesk" 2024: the declaration descriptor, the group
// table, the field-meta table with its format parameter blocks and SbKz records, and the
// permitted character set.
//
// Everything here is constant data in the runtime's table records (engine/meta/MetaTabellen.h,
// formats/FormatParameter.h), initialised at compile time; the declaration metadata builds its
// metadata object from it.

#include <cstddef>
#include <cstdint>

#include "engine/meta/MetaTabellen.h"
#include "formats/FormatParameter.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::DatenartDeskriptor;
using pellorrules_49_0::FeldMetaEintrag;
using pellorrules_49_0::FormatParameter;
using pellorrules_49_0::GruppenEintrag;
using pellorrules_49_0::SbKzEintrag;

// ---------------------------------------------------------------------------------------------
// Field-meta table.

// Number of fields of the declaration (rows 0..125; the end row follows them).
inline constexpr std::size_t kFeldAnzahl = 126;

// The field-meta table: kFeldAnzahl rows followed by the end row.
extern const FeldMetaEintrag kFeldMetaTabelle[kFeldAnzahl + 1];

// The shared format parameter blocks of the table.
extern const FormatParameter kDatumJahrMonatTag;  // "yyyyMMdd"
extern const FormatParameter kDatumJahr;          // "yyyy"
extern const FormatParameter kJa;                 // yes value "1"
extern const FormatParameter kSteuernummer;       // tax number, 13 characters
extern const FormatParameter kBetrag;             // money with cents
extern const FormatParameter kGanzzahl;           // integer up to seven digits
extern const FormatParameter kText10, kText12, kText13, kText15, kText20, kText30, kText33, kText34, kText40, kText45,
    kText50, kText60, kText70, kText89, kText180;
extern const FormatParameter kTextPostleitzahl;  // five digits
extern const FormatParameter kTextZiffern;       // up to nine digits
extern const FormatParameter kTextKz09;          // Kz09: five digits with optional parts
extern const FormatParameter kEnumerationZeitraum;

// ---------------------------------------------------------------------------------------------
// Group table.

inline constexpr std::size_t kGruppenAnzahl = 8;

// The group table: kGruppenAnzahl rows (parents before their children) followed by the end row.
extern const GruppenEintrag kGruppenTabelle[kGruppenAnzahl + 1];

// ---------------------------------------------------------------------------------------------
// Declaration descriptor.

extern const DatenartDeskriptor kDeskriptor;

// XML namespaces of the payload and of the attachments part (descriptor fields dvlNamespace and
// anhaengeNamespace).
inline constexpr const char* kDvlNamespace = "http://www.pellor.example/pellor/pelloranmeldung/tesk/v2024";
inline constexpr const char* kAnhaengeNamespace = "http://www.pellor.example/pellor/anhaenge/simple/v1";

// ---------------------------------------------------------------------------------------------
// Permitted characters: ranges of UTF-16 code units, both ends included.

struct TabZeichenBereich {
  char16_t von;
  char16_t bis;
};

inline constexpr std::size_t kErlaubteZeichenBereiche = 16;
extern const TabZeichenBereich kErlaubteZeichen[kErlaubteZeichenBereiche];

// Number of code units in kErlaubteZeichen.
inline constexpr std::size_t kErlaubteZeichenAnzahl = 188;

}  // namespace vemo_tesk_2024
