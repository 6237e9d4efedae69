#pragma once
// The stand-in host's processing request of one transfer and the records it holds: control data
// (with or without the processing flags of IControlData2), transfer header and submission data.
// The request names the transfer by the data type in the document's transfer header; the
// command fills the other records before it calls the module; the module reads them and sets the
// receiver in the transfer header.
//   - The request owns the document bytes; they do not change while the request lives.
//   - It records the data part's position that the read operation reports.
//   - It owns the payload list that read hands over and deletes it through the list's
//     destructor when it is destroyed (or given a new list): destroy the request before the
//     module is unloaded.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "plugin/iface/IProcessingRequest.h"

namespace tesk::host {

namespace iface = vemo::plugin2::iface;

class Uebertragungskopf final : public iface::ITransferHeader {
 public:
  std::string getName() const override { return name; }
  void setEmpfaengerId(const std::string& id) override { empfaengerId = id; }
  void setEmpfaenger(const std::string& text) override { empfaenger = text; }
  ~Uebertragungskopf() override = default;

  // The transfer's name: the data type its header gives ("DatenArt"), set from the document
  // when the request is made; empty when the document names none.
  std::string name;
  // What the module set; empty when it set nothing.
  std::string empfaengerId;
  std::string empfaenger;
};

class HostEinreichungsdaten final : public iface::Einreichungsdaten {
 public:
  std::string getDateinamensteil() const override { return dateinamensteil; }
  std::string getUebermittlungszeitpunkt() const override { return uebermittlungszeitpunkt; }
  std::string getHerstellerId() const override { return herstellerId; }
  std::string getTestmerker() const override { return testmerker; }
  std::string getHashcode() const override { return hashcode; }
  std::string getVersandart() const override { return versandart; }
  bool isSigniert() const override { return signiert; }
  ~HostEinreichungsdaten() override = default;

  std::string dateinamensteil;
  std::string uebermittlungszeitpunkt;
  std::string herstellerId = "12345";
  std::string testmerker;
  std::string hashcode;
  std::string versandart;
  bool signiert = false;
};

// Everything the control data answer.
struct Kontrollsatz {
  Uebertragungskopf kopf;
  HostEinreichungsdaten einreichung;
  bool pruefeFehler = true;
  bool pdfErwuenscht = false;
  bool freigabedatumPruefen = false;
  bool pruefeHinweise = true;
  std::string pdfDateiname;
  int32_t druckInSpeicher = 0;
  std::string datenart = "Tesk";
  bool testfall = false;
  bool vorschau = false;
  std::string fusstext;
  // The processing flags that IControlData2 reports as set.
  std::set<std::string> bearbeitungsflags;
};

// The control data over a Kontrollsatz, as IControlData or as IControlData2.
template <class Basis>
class Kontrolldaten : public Basis {
 public:
  explicit Kontrolldaten(Kontrollsatz& satz) : satz_(satz) {}
  ~Kontrolldaten() override = default;
  iface::ITransferHeader* getTransferHeader() override { return &satz_.kopf; }
  iface::Einreichungsdaten* getEinreichungsdaten() override { return &satz_.einreichung; }
  bool isPruefeFehler() const override { return satz_.pruefeFehler; }
  bool isPdfErwuenscht() const override { return satz_.pdfErwuenscht; }
  bool isFreigabedatumPruefen() const override { return satz_.freigabedatumPruefen; }
  bool isPruefeHinweise() const override { return satz_.pruefeHinweise; }
  std::string getPdfDateiname() const override { return satz_.pdfDateiname; }
  int32_t getDruckInSpeicher() const override { return satz_.druckInSpeicher; }
  std::string getDatenart() const override { return satz_.datenart; }
  bool isTestfall() const override { return satz_.testfall; }
  bool isVorschau() const override { return satz_.vorschau; }
  std::string getFusstext() const override { return satz_.fusstext; }

 protected:
  Kontrollsatz& satz_;
};

class Kontrolldaten2 final : public Kontrolldaten<iface::IControlData2> {
 public:
  using Kontrolldaten::Kontrolldaten;
  bool isBearbeitungsflagGesetzt(const std::string& flag) const override {
    return satz_.bearbeitungsflags.count(flag) != 0;
  }
};

class HostVerarbeitungsanfrage : public iface::IProcessingRequest {
 public:
  // With mitKontrolldaten2 the control data are an IControlData2.
  explicit HostVerarbeitungsanfrage(std::string dokument, bool mitKontrolldaten2 = true);
  ~HostVerarbeitungsanfrage() override;
  HostVerarbeitungsanfrage(const HostVerarbeitungsanfrage&) = delete;
  HostVerarbeitungsanfrage& operator=(const HostVerarbeitungsanfrage&) = delete;

  std::string_view getXml() const override { return dokument_; }
  iface::IControlData* getControlData() override;
  iface::INutzdaten* getNutzdaten() override { return nutzdaten_.get(); }
  // A list held before is deleted.
  void setNutzdaten(iface::INutzdaten* nutzdaten) override { nutzdaten_.reset(nutzdaten); }
  void setDatenTeilPosition(const char* start, uint32_t length) override;

  Kontrollsatz& kontrolle() { return satz_; }
  // Deletes the payload list now.
  void gibNutzdatenFrei() { nutzdaten_.reset(); }
  bool hatDatenTeilPosition() const { return datenTeilGesetzt_; }
  const char* datenTeilAnfang() const { return datenTeilAnfang_; }
  uint32_t datenTeilLaenge() const { return datenTeilLaenge_; }

 private:
  const std::string dokument_;
  Kontrollsatz satz_;
  Kontrolldaten<iface::IControlData> kontrolldaten_{satz_};
  Kontrolldaten2 kontrolldaten2_{satz_};
  bool mitKontrolldaten2_;
  std::unique_ptr<iface::INutzdaten> nutzdaten_;
  bool datenTeilGesetzt_ = false;
  const char* datenTeilAnfang_ = nullptr;
  uint32_t datenTeilLaenge_ = 0;
};

}  // namespace tesk::host
