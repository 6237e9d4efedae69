/*
 * Answers print-data queries for tests from a map keyed by plain path, which a test fills through
 * the public members before the code under test reads them. Lookups use the path of an identifier
 * alone, so its indices and usb do not change the answer. A path that is not in the map reads as a
 * default record rather than as a failure. The iterator obtained by path stands on a single
 * position and keeps its own copies of path and value.
 */
#pragma once
// A block's print data as a plain map for the stand-in print library's tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "print/iface/IPrintDaten.h"

namespace tesk_print_test {

using vemo::plugin2::iface::IControlData;
using vemo::plugin2::iface::IDefdaten;
using vemo::plugin2::iface::INutzdatenblock;
using vemo::plugin2::iface::IPrintDaten;
using vemo::plugin2::iface::IPrintDatenIterator;
using vemo::plugin2::iface::IPrintIdentifier;

class Kennung final : public IPrintIdentifier {
 public:
  // The path and indices are moved into the object, so the caller's temporaries may go away. usb
  // is -2 unless a caller passes one; Position below passes none.
  Kennung(std::string pfad, std::vector<int> indices, int usb = -2)
      : pfad_(std::move(pfad)), indices_(std::move(indices)), usb_(usb) {}
  const std::string& getPfad() const override { return pfad_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  // The path doubles as the qualifier, so identifiers that differ only in their indices return the
  // same qualifier.
  const std::string& getQualifier() const override { return pfad_; }

 private:
  std::string pfad_;
  std::vector<int> indices_;
  int usb_;
};

// Values by plain path (first occurrence [1, 1]) and metadata texts by plain path.
class DruckDaten final : public IPrintDaten {
 public:
  struct Feld {
    std::string wert, feldtyp, format, sbKz, sbKzText, sonderdruck, referenzId;
    // Also the answer for a path that is not in the map, because feld() then returns a default
    // Feld.
    int nachkommastellen = -1;
  };
  std::map<std::string, Feld> felder;
  // The block, the reference data, the control data and the display texts of enumeration values by
  // "field|value" (the value itself when absent).
  INutzdatenblock* block = nullptr;
  // Borrowed like the block and the control data: nothing here deletes them, so they must outlive
  // their use. Unset ones are handed out as null.
  IDefdaten* defdaten = nullptr;
  IControlData* kontrolle = nullptr;
  std::map<std::string, std::string> oberflaechenwerte;
  std::string ausgabename;

  std::string getWert(const IPrintIdentifier& id) override { return feld(id).wert; }
  IPrintDatenIterator* getIterator() override { return nullptr; }
  std::string getPfad(const IPrintIdentifier& id) override { return id.getPfad(); }
  std::string getSbKzText(const IPrintIdentifier& id) override { return feld(id).sbKzText; }
  std::string getFeldtyp(const IPrintIdentifier& id) override { return feld(id).feldtyp; }
  std::string getSbKz(const IPrintIdentifier& id) override { return feld(id).sbKz; }
  // Field "A" with value "1" looks up the key "A|1"; without an entry the result is "1" itself.
  std::string getOberflaechenwert(const std::string& feldname, const std::string& wert) override {
    const auto gefunden = oberflaechenwerte.find(feldname + "|" + wert);
    return gefunden == oberflaechenwerte.end() ? wert : gefunden->second;
  }
  std::string getSonderdruck(const IPrintIdentifier& id) override { return feld(id).sonderdruck; }
  std::string getFormat(const IPrintIdentifier& id) override { return feld(id).format; }
  int getNachkommastellen(const IPrintIdentifier& id) override { return feld(id).nachkommastellen; }
  std::string getDoviReferenzId(const IPrintIdentifier& id) override { return feld(id).referenzId; }
  bool isErsteSeiteFeld(const IPrintIdentifier&) override { return false; }
  bool isAusgeblendet(const IPrintIdentifier&) override { return false; }
  bool isA12DV() override { return false; }
  bool hasDoviDaten() override { return false; }
  IControlData* getControlData() override { return kontrolle; }
  IDefdaten* getDefdaten() override { return defdaten; }
  INutzdatenblock* getNutzdatenblock() override { return block; }
  // For an unknown path the caller's iterator is left as it was, so only the return value tells.
  bool findIterator(const std::string& pfad, std::shared_ptr<IPrintDatenIterator>& iterator) override {
    const auto gefunden = felder.find(pfad);
    if (gefunden == felder.end()) {
      return false;
    }
    // The value is copied here; a later change to felder does not reach an iterator already handed
    // out.
    iterator = std::make_shared<Position>(pfad, gefunden->second.wert);
    return true;
  }
  bool hasFeld(const std::string& pfad) override { return felder.count(pfad) != 0; }
  bool getPfadName(const std::string&, std::string&) override { return false; }
  int getIndex() override { return 0; }
  int getAnzahl() override { return 1; }
  std::string getAusgabename() override { return ausgabename; }
  void setSbKzAus(int) override {}
  std::string getEindeutigenWert(const std::string&) override { return std::string(); }

 private:
  class Position final : public IPrintDatenIterator {
   public:
    Position(const std::string& pfad, std::string wert) : kennung_(pfad, {1, 1}), wert_(std::move(wert)) {}
    // Stays true however often next() is called, so a loop that waits for it to turn false would
    // not end.
    bool isValid() override { return true; }
    void next() override {}
    const IPrintIdentifier& getPrintIdentifier() override { return kennung_; }
    std::string getWert() override { return wert_; }

   private:
    Kennung kennung_;
    std::string wert_;
  };

  const Feld& feld(const IPrintIdentifier& id) {
    // Static because a reference to it is returned and must survive the call. The search uses
    // find() rather than operator[], which would insert the path and make hasFeld() report it
    // afterwards.
    static const Feld leer;
    const auto gefunden = felder.find(id.getPfad());
    return gefunden == felder.end() ? leer : gefunden->second;
  }
};

}  // namespace tesk_print_test
