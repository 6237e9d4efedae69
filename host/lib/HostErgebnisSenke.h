#pragma once
// The stand-in host's result sink of one process call and its result message. A message copies
// every value when it is set and the sink copies the whole message when it is added, as a real
// host does: the module deletes the message right after handing it over. The sink keeps errors,
// hints, simple findings, ticket values and detailed findings in the order they arrive, or hands
// each record on as it arrives and keeps none (a host that writes its findings out at once).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/iface/IResultSink.h"

namespace tesk::host {

// The values of one result message; absent setters leave a field empty.
struct Meldungsfelder {
  std::string ticket;
  std::string feldPfad;
  std::string index;
  std::string ersterIndex;
  std::string vordruckZeilennummer;
  std::vector<std::pair<std::string, std::string>> indexFelder;
  std::string usb;
  std::string privateKennnummer;
  std::string regelPfad;
  std::string meldungsId;
  std::string text;
  // The setter slots called, in call order (12 to 22).
  std::vector<int> gesetzt;
};

class HostMeldung final : public vemo::plugin2::iface::IResultMessage {
 public:
  void setNutzdatenTicket(const std::string& v) override { setze(12, felder_.ticket, v); }
  void setFeldPfad(const std::string& v) override { setze(13, felder_.feldPfad, v); }
  void setIndex(const std::string& v) override { setze(14, felder_.index, v); }
  void setErsterIndex(const std::string& v) override { setze(15, felder_.ersterIndex, v); }
  void setVordruckZeilennummer(const std::string& v) override { setze(16, felder_.vordruckZeilennummer, v); }
  void setIndexFelder(const std::vector<std::pair<std::string, std::string>>& v) override {
    felder_.indexFelder = v;
    felder_.gesetzt.push_back(17);
  }
  void setUsb(const std::string& v) override { setze(18, felder_.usb, v); }
  void setPrivateKennnummer(const std::string& v) override { setze(19, felder_.privateKennnummer, v); }
  void setRegelPfad(const std::string& v) override { setze(20, felder_.regelPfad, v); }
  void setMeldungsId(const std::string& v) override { setze(21, felder_.meldungsId, v); }
  void setText(const std::string& v) override { setze(22, felder_.text, v); }

  const Meldungsfelder& felder() const { return felder_; }

 private:
  void setze(int slot, std::string& feld, const std::string& wert) {
    feld = wert;
    felder_.gesetzt.push_back(slot);
  }

  Meldungsfelder felder_;
};

enum class Eintragsart { Fehler, Hinweis, Notiz, Ticketwert, Detail };

// "error", "hint", "note", "ticket", "detail".
const char* eintragsartText(Eintragsart art);

// One record of the sink. Errors and hints carry the message; a simple finding carries ticket,
// number and text; a ticket value ticket and number; a detailed finding the ticket, ten texts in
// werte (the int list joined by commas in place 5) in the order of the sink's operation.
struct Eintrag {
  Eintragsart art;
  Meldungsfelder meldung;
  std::string ticket;
  std::int32_t nummer = 0;
  std::string text;
  std::vector<std::string> werte;
};

class HostErgebnisSenke final : public vemo::plugin2::iface::IResultSink {
 public:
  using Weitergabe = std::function<void(const Eintrag&)>;

  HostErgebnisSenke() = default;
  // Every record goes to `weitergabe` when it arrives; eintraege() stays empty.
  explicit HostErgebnisSenke(Weitergabe weitergabe) : weitergabe_(std::move(weitergabe)) {}
  HostErgebnisSenke(const HostErgebnisSenke&) = delete;
  HostErgebnisSenke& operator=(const HostErgebnisSenke&) = delete;
  ~HostErgebnisSenke() = default;

  vemo::plugin2::iface::IResultMessage* createResultMessage() override { return new HostMeldung; }
  void addFinding(const std::string& ticket, std::int32_t number, const std::string& text) override;
  void addTicketValue(const std::string& ticket, std::int32_t value) override;
  void addDetailedFinding(const std::string& ticket, const std::string& pfad, const std::string& text3,
                          const std::string& index, const std::string& text5, const std::vector<std::int32_t>& zahlen,
                          const std::string& text7, const std::string& text8, const std::string& art,
                          const std::string& kennung, const std::string& meldung) override;
  // A message that this host did not create is refused with std::invalid_argument.
  void addError(const vemo::plugin2::iface::IResultMessage& message) override;
  void addHint(const vemo::plugin2::iface::IResultMessage& message) override;

  const std::vector<Eintrag>& eintraege() const { return eintraege_; }

 private:
  void addMeldung(Eintragsart art, const vemo::plugin2::iface::IResultMessage& message);
  void nimm(Eintrag eintrag);

  Weitergabe weitergabe_;
  std::vector<Eintrag> eintraege_;
};

// One record as one tab-separated line without line break: "error" and "hint" with ticket,
// message id, rule path, field path and text; "note" with ticket, number and text; "ticket"
// with ticket and number; "detail" with the ticket and the ten further values. Tabs and line
// breaks inside the texts are written as "\t", "\n" and "\r".
std::string eintragZeile(const Eintrag& eintrag);

}  // namespace tesk::host
