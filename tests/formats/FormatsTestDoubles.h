/*
 * Gives fixed answers in place of the engine, so that formats can be checked without real data or
 * metadata. The identifier links the parts: TestDaten turns its name into a path, and TestErgebnis
 * stores its name with each reported error for the test to read afterwards. Apart from that list
 * and the constructor arguments nothing varies; the remaining queries answer with constants or
 * with members left at their defaults.
 */
#pragma once
// Small stand-ins for the runtime interfaces the formats talk to.
#include <string>
#include <vector>

#include "engine/IMetaDataValidierung.h"
#include "engine/Interfaces.h"

namespace formats_test {

using namespace pellorrules_49_0;

class TestIdentifier : public IIdentifier {
 public:
  // A name is enough to build one; the default usb of -2 is also what TestMetaDaten::getMaxUSB
  // returns.
  explicit TestIdentifier(std::string name, std::vector<int> indices = {1}, int usb = -2)
      : name_(std::move(name)), indices_(std::move(indices)), usb_(usb) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  // Copies name, indices and usb into a new heap object that the caller has to delete.
  IIdentifier* clone() const override { return new TestIdentifier(*this); }

 private:
  std::string name_;
  std::vector<int> indices_;
  int usb_;
};

// Display path: "/Pfad/" + field name.
class TestDaten : public IDaten {
 public:
  // No field has a value here, and iterator() returns null, so code that walks the data cannot run
  // on this class.
  std::string getWert(const IIdentifier&) override { return std::string(); }
  std::string getPfad(const IIdentifier& id) override { return "/Pfad/" + id.getName(); }
  IDatenIterator* iterator() override { return nullptr; }
};

// Holds its own strings, so a record stays readable after the identifier it came from is gone. The
// indices are not kept, so two rows of one field look alike.
struct Meldung {
  std::string regelPfad;
  std::string meldungsId;
  std::string feld;
  std::string text;
};

class TestErgebnis : public IErgebnis {
 public:
  // Infos and hints are dropped and do not count as errors.
  void addInfo(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addHinweis(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                 const std::string& text) override {
    // The order must follow the members of Meldung: all four are strings, so a swap would compile
    // and show up only as wrong values.
    fehler.push_back({regelPfad, meldungsId, id.getName(), text});
  }
  int getAnzahlFehler() override { return static_cast<int>(fehler.size()); }

  // The class never empties this list, so getAnzahlFehler counts everything since construction; a
  // test that wants the errors of one check needs a fresh object or must clear it.
  std::vector<Meldung> fehler;
};

// Metadata queries answering only what the formats ask: the decimal separator and the year.
class TestMetaDaten : public IMetaDataValidierung {
 public:
  explicit TestMetaDaten(int jahr = 2024, char trenner = '.') : jahr_(jahr), trenner_(trenner) {}
  // The argument is ignored: getErlaubteZeichen keeps returning the default-constructed object.
  void setErlaubteZeichen(const ErlaubteZeichen&) override {}
  const ErlaubteZeichen& getErlaubteZeichen() const override { return zeichen_; }
  const std::vector<std::string>& getUsbIndexFeldNamen() const override { return namen_; }
  // A default-constructed ptime is not_a_date_time, so code that needs the year has to ask
  // getJahr.
  const boost::posix_time::ptime& getVeranlagungszeitraum() const override { return zeit_; }
  const std::string& getAnwendung() const override { return text_; }
  const std::string& getDatenart() const override { return text_; }
  bool isVZbasiert() const override { return true; }
  const std::string& getVZ() const override { return text_; }
  const std::string& getAppVersion() const override { return text_; }
  const std::string& getVersion() const override { return text_; }
  char getDezimaltrenner() const override { return trenner_; }
  int getJahr() const override { return jahr_; }
  const std::string& getPfadName(const std::string&) const override { return text_; }
  const std::string& getUniqueName(const std::string&) const override { return text_; }
  bool isFeld(const std::string&) const override { return true; }
  bool isContainer(const std::string&) const override { return false; }
  const std::vector<long>& getMaxIndices(const IMetaEntity*) const override { return indices_; }
  const std::vector<long>& getMaxIndicesFeld(const std::string&) const override { return indices_; }
  const std::vector<long>& getMaxIndicesContainer(const std::string&) const override { return indices_; }
  int getInterneFeldnummer(const std::string&) const override { return 0; }
  bool isFeldEindeutig(const std::string&) const override { return true; }
  bool isNichtA12DV() const override { return false; }
  // Null fits the false answers of isIndexField and hasIndexFields; the three should change
  // together.
  const std::vector<const IMetaFeld*>* getIndexFields(const std::string&) const override { return nullptr; }
  bool isIndexField(const std::string&) const override { return false; }
  bool hasIndexFields() const override { return false; }
  bool isExplicitlyMandatory(const std::string&) const override { return false; }
  const IMetaFeld* getMetaFeld(const std::string&) const override { return nullptr; }
  std::set<std::string> getElementNamen(const std::string&) const override { return {}; }
  std::set<std::string> getContainerPfade(const std::string&) const override { return {}; }
  std::set<std::string> getFeldNamen(const std::string&) const override { return {}; }
  int getMaxUSB(const std::string&) const override { return -2; }
  IFormatDefinition* getFormatDefinition(const std::string&) const override { return nullptr; }
  int getMaxZeile(const std::string&) const override { return 0; }

 private:
  int jahr_;
  char trenner_;
  // These members exist because the interface returns references: a temporary would be gone before
  // the caller reads it. Several methods share one member, so giving text_ a value would change
  // the answers of all of them.
  ErlaubteZeichen zeichen_;
  std::vector<std::string> namen_;
  boost::posix_time::ptime zeit_;
  std::string text_;
  std::vector<long> indices_;
};

}  // namespace formats_test
