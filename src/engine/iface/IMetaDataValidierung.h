#pragma once
// The typed query interface over the metadata of one declaration type, used by the formal check,
// the rule context, the run data model, the identifier builders and the result writer.
// Text results are references into the metadata and live as long as it does.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class IMetaEntity;
class IMetaFeld;
class IFormatDefinition;

// The permitted characters as UTF-16 code units.
using ErlaubteZeichen = std::unordered_set<std::uint16_t>;

// Which of the 128 one-byte characters a set of permitted characters holds: bit c % 64 of word
// c / 64.
using ErlaubteAsciiZeichen = std::array<std::uint64_t, 2>;
inline ErlaubteAsciiZeichen asciiZeichenVon(const ErlaubteZeichen& zeichen) {
  ErlaubteAsciiZeichen ascii{};
  for (const std::uint16_t c : zeichen)
    if (c < 128) ascii[c / 64] |= std::uint64_t{1} << (c % 64);
  return ascii;
}

// What storing and checking a value asks about its field, answered together.
struct FeldFakten {
  bool eindeutig = false;                 // a field known by this unique name
  const std::string* pfadName = nullptr;  // its "PfadName" (set when eindeutig)
  int maxUsb = -2;                        // getMaxUSB of the name
  bool indexFeld = false;                 // isIndexField of the name
  IFormatDefinition* format = nullptr;    // getFormatDefinition of the name
  // Set by getFeldFaktenPfadOderName (getFeldFakten may set them too): the field's unique name
  // and getMaxIndicesFeld of it.
  const std::string* uniqueName = nullptr;
  const std::vector<long>* maxIndices = nullptr;
};

class TESK_IFACE IMetaDataValidierung {
 public:
  virtual ~IMetaDataValidierung() = default;
  virtual void setErlaubteZeichen(const ErlaubteZeichen& zeichen) = 0;
  virtual const ErlaubteZeichen& getErlaubteZeichen() const = 0;
  // The one-byte characters of getErlaubteZeichen; the metadata of the system keep them from
  // when the set is given, so that a check need not build them.
  virtual ErlaubteAsciiZeichen getErlaubteAsciiZeichen() const { return asciiZeichenVon(getErlaubteZeichen()); }
  virtual const std::vector<std::string>& getUsbIndexFeldNamen() const = 0;
  // 1 January of the assessment year, 00:00.
  virtual const boost::posix_time::ptime& getVeranlagungszeitraum() const = 0;
  virtual const std::string& getAnwendung() const = 0;
  virtual const std::string& getDatenart() const = 0;
  virtual bool isVZbasiert() const = 0;
  virtual const std::string& getVZ() const = 0;
  virtual const std::string& getAppVersion() const = 0;
  virtual const std::string& getVersion() const = 0;
  virtual char getDezimaltrenner() const = 0;
  // The assessment year when the declaration is year-based, else 2000.
  virtual int getJahr() const = 0;
  // XPath of a field by unique name, else the path of the group of that path.
  virtual const std::string& getPfadName(const std::string& name) const = 0;
  // Unique name of a field by path or name; a group path answers itself; else std::invalid_argument.
  virtual const std::string& getUniqueName(const std::string& pfadOderName) const = 0;
  virtual bool isFeld(const std::string& pfadOderName) const = 0;
  virtual bool isContainer(const std::string& pfad) const = 0;
  virtual const std::vector<long>& getMaxIndices(const IMetaEntity* entity) const = 0;
  virtual const std::vector<long>& getMaxIndicesFeld(const std::string& name) const = 0;
  virtual const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const = 0;
  virtual int getInterneFeldnummer(const std::string& name) const = 0;
  virtual bool isFeldEindeutig(const std::string& name) const = 0;
  virtual bool isNichtA12DV() const = 0;
  virtual const std::vector<const IMetaFeld*>* getIndexFields(const std::string& pfad) const = 0;
  virtual bool isIndexField(const std::string& name) const = 0;
  virtual bool hasIndexFields() const = 0;
  virtual bool isExplicitlyMandatory(const std::string& pfadOderName) const = 0;
  // The field by path or name; std::invalid_argument when there is none.
  virtual const IMetaFeld* getMetaFeld(const std::string& pfadOderName) const = 0;
  virtual std::set<std::string> getElementNamen(const std::string& pfad) const = 0;
  virtual std::set<std::string> getContainerPfade(const std::string& pfad) const = 0;
  virtual std::set<std::string> getFeldNamen(const std::string& pfad) const = 0;
  // MaxUSB of the top group of a group path or unique name; -2 when absent.
  virtual int getMaxUSB(const std::string& name) const = 0;
  // The format definition of a field by unique name; null when absent.
  virtual IFormatDefinition* getFormatDefinition(const std::string& name) const = 0;
  // MaxZeile of a field by unique name; 0 when absent.
  virtual int getMaxZeile(const std::string& name) const = 0;
  // The facts above of a unique name (or a group path) at once; the metadata of the system
  // answers them with one lookup.
  virtual FeldFakten getFeldFakten(const std::string& name) const {
    FeldFakten fakten;
    fakten.eindeutig = isFeldEindeutig(name);
    if (fakten.eindeutig) {
      fakten.pfadName = &getPfadName(name);
      fakten.indexFeld = isIndexField(name);
      fakten.format = getFormatDefinition(name);
    }
    fakten.maxUsb = getMaxUSB(name);
    return fakten;
  }
  // The facts of the field a path or unique name names (isFeld), asked by its unique name
  // (getUniqueName), with that name and its "MaxIndices"; all empty when it names no field.
  virtual FeldFakten getFeldFaktenPfadOderName(const std::string& pfadOderName) const {
    if (!isFeld(pfadOderName)) return FeldFakten();
    const std::string& uniqueName = getUniqueName(pfadOderName);
    FeldFakten fakten = getFeldFakten(uniqueName);
    fakten.uniqueName = &uniqueName;
    fakten.maxIndices = &getMaxIndicesFeld(uniqueName);
    return fakten;
  }
};

// The year of the metadata; 2000 without metadata (the year dates and formats assume then).
inline int jahrOderStandard(const IMetaDataValidierung* metaDaten) {
  return metaDaten != nullptr ? metaDaten->getJahr() : 2000;
}

}  // namespace pellorrules_49_0
