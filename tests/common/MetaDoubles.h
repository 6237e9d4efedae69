/*
 * Serves metadata queries from public tables that a test fills before handing the object on. Field
 * lookups go through the name-to-path map, containers stand for themselves by path, and the limits
 * and formats sit in separate maps keyed on their own. A name missing from the field and container
 * tables makes the path and name lookups throw, while the limit and format lookups fall back to a
 * neutral value.
 */
#pragma once
// A configurable metadata query object for tests and fuzz targets: fields and containers are
// looked up in the tables below, everything else answers a fixed value. With empty tables it
// serves code that reads only the year and the decimal separator (the formats).

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "formats/IFormatDefinition.h"

namespace test_common {

using namespace pellorrules_49_0;

// Several getters hand out references into the members, so this object must outlive its users, and
// an entry must not be erased while a reference to it is held. Adding further entries is harmless,
// since map and set nodes stay in place.
class FakeMeta : public IMetaDataValidierung {
 public:
  // unique name -> path of the fields
  std::map<std::string, std::string> fieldPaths;
  // Full paths; a container's path is also its unique name, so both lookups return the stored
  // element itself.
  std::set<std::string> containers;
  std::map<std::string, std::vector<long>> maxIndicesFeld;
  std::map<std::string, std::vector<long>> maxIndicesContainer;
  // Not owned: the formats must live as long as they can be queried here.
  std::map<std::string, IFormatDefinition*> formats;
  std::map<std::string, int> maxZeile;
  std::map<std::string, int> maxUsb;
  bool nichtA12DV = false;
  // Independent of jahr and of the text getVZ returns; changing one leaves the others as they are.
  boost::posix_time::ptime vz{boost::gregorian::date(2024, 1, 1)};
  char separator = ',';
  int jahr = 2024;

  void setErlaubteZeichen(const ErlaubteZeichen& z) override { zeichen_ = z; }
  const ErlaubteZeichen& getErlaubteZeichen() const override { return zeichen_; }
  const std::vector<std::string>& getUsbIndexFeldNamen() const override { return usbNames_; }
  const boost::posix_time::ptime& getVeranlagungszeitraum() const override { return vz; }
  const std::string& getAnwendung() const override { return anwendung_; }
  const std::string& getDatenart() const override { return datenart_; }
  bool isVZbasiert() const override { return true; }
  const std::string& getVZ() const override { return vzText_; }
  const std::string& getAppVersion() const override { return appVersion_; }
  const std::string& getVersion() const override { return vzText_; }
  char getDezimaltrenner() const override { return separator; }
  int getJahr() const override { return jahr; }
  // Accepts a field's unique name or a container path. A field's path is not resolved here and
  // throws unless it is also listed as a container.
  const std::string& getPfadName(const std::string& name) const override {
    auto it = fieldPaths.find(name);
    if (it != fieldPaths.end()) return it->second;
    auto c = containers.find(name);
    if (c != containers.end()) return *c;
    throw std::invalid_argument("Container <" + name + "> in Regelmenge nicht definiert");
  }
  // Takes a name or a path, hence the scan over all fields. If "A" and "B" both map to "/X/K",
  // asking for "/X/K" gives "A", the first in key order. The loop binds by reference because the
  // returned name must be the map's own key; a copy would dangle.
  const std::string& getUniqueName(const std::string& text) const override {
    for (const auto& [name, path] : fieldPaths)
      if (name == text || path == text) return name;
    auto c = containers.find(text);
    if (c != containers.end()) return *c;
    throw std::invalid_argument("Feld <" + text + "> in Regelmenge nicht definiert");
  }
  bool isFeld(const std::string& t) const override {
    for (const auto& [name, path] : fieldPaths)
      if (name == t || path == t) return true;
    return false;
  }
  bool isContainer(const std::string& p) const override { return containers.count(p) != 0; }
  const std::vector<long>& getMaxIndices(const IMetaEntity*) const override { return empty_; }
  // Looks up by the given key alone, so a field's path does not find limits stored under its name.
  // Both branches are const lvalues, so the reference points at a member and not at a temporary.
  const std::vector<long>& getMaxIndicesFeld(const std::string& name) const override {
    auto it = maxIndicesFeld.find(name);
    return it == maxIndicesFeld.end() ? empty_ : it->second;
  }
  const std::vector<long>& getMaxIndicesContainer(const std::string& path) const override {
    auto it = maxIndicesContainer.find(path);
    return it == maxIndicesContainer.end() ? empty_ : it->second;
  }
  int getInterneFeldnummer(const std::string&) const override { return 0; }
  // Matches unique names only; a path that isFeld accepts answers false here.
  bool isFeldEindeutig(const std::string& name) const override { return fieldPaths.count(name) != 0; }
  bool isNichtA12DV() const override { return nichtA12DV; }
  const std::vector<const IMetaFeld*>* getIndexFields(const std::string&) const override { return nullptr; }
  bool isIndexField(const std::string&) const override { return false; }
  bool hasIndexFields() const override { return false; }
  bool isExplicitlyMandatory(const std::string&) const override { return false; }
  // Throws for every name, even one listed in fieldPaths.
  const IMetaFeld* getMetaFeld(const std::string& t) const override {
    throw std::invalid_argument("The set of fields does not contain <" + t + ">.");
  }
  std::set<std::string> getElementNamen(const std::string&) const override { return {}; }
  std::set<std::string> getContainerPfade(const std::string&) const override { return {}; }
  std::set<std::string> getFeldNamen(const std::string&) const override { return {}; }
  // Unlisted fields get -2, the usb that TestIdentifier also uses by default.
  int getMaxUSB(const std::string& name) const override {
    auto it = maxUsb.find(name);
    return it == maxUsb.end() ? -2 : it->second;
  }
  IFormatDefinition* getFormatDefinition(const std::string& name) const override {
    auto it = formats.find(name);
    return it == formats.end() ? nullptr : it->second;
  }
  int getMaxZeile(const std::string& name) const override {
    auto it = maxZeile.find(name);
    return it == maxZeile.end() ? 0 : it->second;
  }

 private:
  ErlaubteZeichen zeichen_;
  std::vector<std::string> usbNames_;
  std::string anwendung_ = "Tesk-App", datenart_ = "Tesk", vzText_ = "2024", appVersion_ = "40.1";
  // Shared fallback for the index limits; it must stay empty, as an unlisted name is answered with
  // a reference to it.
  std::vector<long> empty_;
};

}  // namespace test_common
