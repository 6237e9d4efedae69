/*
 * Puts a query interface over the metadata object of one declaration type, so that a check asks by
 * name or path instead of walking the tree of groups. The app creates this object, owns it and
 * passes in pointers to its own members, so nothing reached through them is freed here. Only the
 * two setters for the permitted characters change the state; the queries are const.
 * findeFeldEindeutig reports absence with null, and getFeldEindeutig and getContainer turn absence
 * into an exception for the queries built on them.
 */
#pragma once
// The metadata queries of a run over one declaration type.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/iface/IMetaDataValidierung.h"

namespace pellorrules_49_0 {

class IMetaContainer;
// The forward declaration is enough, because the class holds just a pointer and the calls through
// it are in the .cpp.
class MetaDatenartVZApp;

class MetaDataValidierungIntern : public IMetaDataValidierung {
 public:
  // The three pointers must not be null when queries are made, since the getters dereference them
  // without a check.
  MetaDataValidierungIntern(const MetaDatenartVZApp* app, char dezimaltrenner,
                            const std::vector<std::string>* usbIndexFeldNamen, int vzJahr,
                            const boost::posix_time::ptime* zeitraumBeginn);
  ~MetaDataValidierungIntern() override;

  void setErlaubteZeichen(const ErlaubteZeichen& zeichen) override;
  // Not part of the interface: it is for a caller that knows the concrete type and can give its
  // set away, as the app's setErlaubteZeichen does.
  void uebernehmeErlaubteZeichen(ErlaubteZeichen&& zeichen);
  const ErlaubteZeichen& getErlaubteZeichen() const override { return erlaubteZeichen_; }
  // Made whenever the set is given.
  ErlaubteAsciiZeichen getErlaubteAsciiZeichen() const override { return erlaubteAscii_; }
  const std::vector<std::string>& getUsbIndexFeldNamen() const override { return *usbIndexFeldNamen_; }
  const boost::posix_time::ptime& getVeranlagungszeitraum() const override { return *zeitraumBeginn_; }
  const std::string& getAnwendung() const override;
  const std::string& getDatenart() const override;
  bool isVZbasiert() const override;
  const std::string& getVZ() const override;
  const std::string& getAppVersion() const override;
  const std::string& getVersion() const override;
  char getDezimaltrenner() const override { return dezimaltrenner_; }
  int getJahr() const override;
  const std::string& getPfadName(const std::string& name) const override;
  const std::string& getUniqueName(const std::string& pfadOderName) const override;
  bool isFeld(const std::string& pfadOderName) const override;
  bool isContainer(const std::string& pfad) const override;
  const std::vector<long>& getMaxIndices(const IMetaEntity* entity) const override;
  const std::vector<long>& getMaxIndicesFeld(const std::string& name) const override;
  // One entry for each group level from the top group down, with a 0 kept where the table gives 0.
  const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const override;
  int getInterneFeldnummer(const std::string& name) const override;
  bool isFeldEindeutig(const std::string& name) const override;
  bool isNichtA12DV() const override;
  const std::vector<const IMetaFeld*>* getIndexFields(const std::string& pfad) const override;
  bool isIndexField(const std::string& name) const override;
  bool hasIndexFields() const override;
  // False for a path or name that is no field.
  bool isExplicitlyMandatory(const std::string& pfadOderName) const override;
  // Throws std::invalid_argument (by value) "The set of fields does not contain <text>.".
  const IMetaFeld* getMetaFeld(const std::string& pfadOderName) const override;
  std::set<std::string> getElementNamen(const std::string& pfad) const override;
  std::set<std::string> getContainerPfade(const std::string& pfad) const override;
  std::set<std::string> getFeldNamen(const std::string& pfad) const override;
  int getMaxUSB(const std::string& name) const override;
  IFormatDefinition* getFormatDefinition(const std::string& name) const override;
  int getMaxZeile(const std::string& name) const override;
  FeldFakten getFeldFakten(const std::string& name) const override;
  FeldFakten getFeldFaktenPfadOderName(const std::string& pfadOderName) const override;

  // Null when absent.
  const IMetaFeld* findeFeldEindeutig(const std::string& name) const;
  // std::invalid_argument "Feld <name> in Regelmenge nicht definiert" when absent.
  const IMetaFeld* getFeldEindeutig(const std::string& name) const;
  // std::invalid_argument "Container <path> in Regelmenge nicht definiert" when absent.
  const IMetaContainer* getContainer(const std::string& pfad) const;

 private:
  const MetaDatenartVZApp* app_;
  char dezimaltrenner_;
  ErlaubteZeichen erlaubteZeichen_;
  // Value-initialised, so it can be read before a set has been given; from then on it changes
  // together with erlaubteZeichen_.
  ErlaubteAsciiZeichen erlaubteAscii_{};
  // Points to a member of the app, as zeitraumBeginn_ does, so the app must stay at its address
  // while this object lives.
  const std::vector<std::string>* usbIndexFeldNamen_;
  // Counts only for a VZ-based type; see getJahr.
  int vzJahr_;
  const boost::posix_time::ptime* zeitraumBeginn_;
  // The app's maps (hashed, asked for every value of a check).
};

}  // namespace pellorrules_49_0
