// The metadata of the declaration "Tesk" 2024.

#include "generated/Meta_vemo_tesk_2024.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include "engine/zxml/ZXMLReader.h"
#include "engine/zxml/ZXMLWriter.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"

namespace vemo_tesk_2024 {

namespace {

// The field-meta tables of the declaration, ended by a null pointer.
const FeldMetaEintrag* const kFeldMetaTabellen[] = {kFeldMetaTabelle, nullptr};

// A new stream takes over the global locale, which may group digits, so that 2024 could come out
// as "2.024". The classic locale keeps the plain digits.
std::string jahrAlsText(int32_t jahr) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << jahr;
  return out.str();
}

}  // namespace

// Expands the inclusive ranges into single code units. The counter is wider than char16_t on
// purpose: with a 16-bit counter a range ending at 0xFFFF would wrap to 0 and never finish.
pellorrules_49_0::ErlaubteZeichen erlaubteZeichen() {
  pellorrules_49_0::ErlaubteZeichen zeichen;
  zeichen.reserve(kErlaubteZeichenAnzahl);
  for (const TabZeichenBereich& bereich : kErlaubteZeichen) {
    for (char32_t c = bereich.von; c <= bereich.bis; ++c) {
      zeichen.insert(static_cast<std::uint16_t>(c));
    }
  }
  return zeichen;
}

Meta_vemo_tesk_2024& Meta_vemo_tesk_2024::instance() {
  static Meta_vemo_tesk_2024 meta;
  return meta;
}

// The app is built from the constant tables first, because the writer receives its address. That
// address stays valid since app_ is a member of an object that cannot be copied.
Meta_vemo_tesk_2024::Meta_vemo_tesk_2024() : app_(&kDeskriptor, kFeldMetaTabellen, kGruppenTabelle, nullptr) {
  // The app owns the writer and the reader from here on.
  app_.setXMLWriter(new pellorrules_49_0::ZXMLWriter(&app_));
  app_.setXMLReader(
      new pellorrules_49_0::ZXMLReader("Tesk", "Anmeldungssteuern", true, "Anmeldungssteuern", false, false));
  app_.setErlaubteZeichen(erlaubteZeichen());
}

Meta_vemo_tesk_2024::~Meta_vemo_tesk_2024() = default;

const std::set<std::string>& Meta_vemo_tesk_2024::getAnnotations() const { return app_.getAnnotations(); }

const std::string& Meta_vemo_tesk_2024::getName() const { return app_.getName(); }

const boost::any& Meta_vemo_tesk_2024::getWert(const std::string& key) const { return app_.getWert(key); }

boost::any Meta_vemo_tesk_2024::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
  return app_.getWertParams(key, params);
}

pellorrules_49_0::IMetaDataValidierung* Meta_vemo_tesk_2024::getMetaDataValidierung() const {
  return app_.getMetaDataValidierung();
}

// Keys are compared exactly, including case. The text constants are wrapped in std::string so that
// the any holds a string and not a bare pointer, which matters to a caller's any_cast. "VZ" gives
// the year as text, while "Dezimaltrenner", "VZbasiert" and "A12DV" keep the type of their
// descriptor field.
boost::any Meta_vemo_tesk_2024::validatorInfo(const std::string& key) {
  if (key == "Datenart") return std::string(kDeskriptor.datenart);
  if (key == "AppVersion") return std::string(kDeskriptor.appVersion);
  if (key == "Version") return std::string(kDeskriptor.version);
  if (key == "Anwendung") return std::string(kDeskriptor.anwendung);
  if (key == "BranchUrsprung") return std::string(kDeskriptor.branchUrsprung);
  if (key == "Dezimaltrenner") return kDeskriptor.dezimaltrenner;
  if (key == "VZbasiert") return kDeskriptor.vzBasiert;
  if (key == "A12DV") return kDeskriptor.a12dv;
  if (key == "VZ") return jahrAlsText(kDeskriptor.vzJahr);
  throw std::runtime_error("Der Schlüssel wird nicht unterstützt!");
}

}  // namespace vemo_tesk_2024
