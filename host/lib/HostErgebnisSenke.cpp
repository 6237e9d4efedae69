/*
 * Turns each reported item into an Eintrag and passes it to nimm(), the single point that either
 * calls the forwarding function or stores the record. Errors and hints take a detour through
 * addMeldung(), which first makes sure the message is a HostMeldung. eintragZeile() later writes a
 * record as text, choosing the columns by its kind.
 */
#include "HostErgebnisSenke.h"

#include <stdexcept>

#include "HostDienste.h"

namespace tesk::host {

const char* eintragsartText(Eintragsart art) {
  switch (art) {
    case Eintragsart::Fehler:
      return "error";
    case Eintragsart::Hinweis:
      return "hint";
    case Eintragsart::Notiz:
      return "note";
    case Eintragsart::Ticketwert:
      return "ticket";
    case Eintragsart::Detail:
      return "detail";
  }
  return "?";
}

// With a forwarding function set, the record lives only until that call returns, so a receiver
// that needs it longer must copy it.
void HostErgebnisSenke::nimm(Eintrag eintrag) {
  if (weitergabe_)
    weitergabe_(eintrag);
  else
    eintraege_.push_back(std::move(eintrag));
}

void HostErgebnisSenke::addFinding(const std::string& ticket, std::int32_t number, const std::string& text) {
  nimm(Eintrag{Eintragsart::Notiz, {}, ticket, number, text, {}});
}

void HostErgebnisSenke::addTicketValue(const std::string& ticket, std::int32_t value) {
  nimm(Eintrag{Eintragsart::Ticketwert, {}, ticket, value, {}, {}});
}

void HostErgebnisSenke::addDetailedFinding(const std::string& ticket, const std::string& pfad,
                                           const std::string& text3, const std::string& index,
                                           const std::string& text5, const std::vector<std::int32_t>& zahlen,
                                           const std::string& text7, const std::string& text8,
                                           const std::string& art, const std::string& kennung,
                                           const std::string& meldung) {
  std::string liste;
  // The separator depends on whether the list is still empty: 3 and 7 become "3,7", and no numbers
  // give an empty text.
  for (const std::int32_t z : zahlen) liste += (liste.empty() ? "" : ",") + std::to_string(z);
  nimm(Eintrag{
      Eintragsart::Detail, {}, ticket, 0, {}, {pfad, text3, index, text5, liste, text7, text8, art, kennung, meldung}});
}

void HostErgebnisSenke::addMeldung(Eintragsart art, const vemo::plugin2::iface::IResultMessage& message) {
  const auto* eigene = dynamic_cast<const HostMeldung*>(&message);
  // The values can be read only through HostMeldung::felder(), since the pointer cast yields null
  // for other message classes. The throw comes before nimm(), so a refused message leaves no
  // record.
  if (eigene == nullptr) throw std::invalid_argument("result message not created by this result sink");
  // The ticket is copied into the record's own field too, so it is found there for every kind of
  // record.
  nimm(Eintrag{art, eigene->felder(), eigene->felder().ticket, 0, {}, {}});
}

void HostErgebnisSenke::addError(const vemo::plugin2::iface::IResultMessage& message) {
  addMeldung(Eintragsart::Fehler, message);
}

void HostErgebnisSenke::addHint(const vemo::plugin2::iface::IResultMessage& message) {
  addMeldung(Eintragsart::Hinweis, message);
}

std::string eintragZeile(const Eintrag& e) {
  std::string zeile = eintragsartText(e.art);
  // Puts the tab before each column, so an empty text still keeps its place and later columns do
  // not shift. A ticket value 5 for "T1" gives "ticket", "T1" and "5".
  const auto spalte = [&zeile](const std::string& text) { zeile += '\t' + alsSpalte(text); };
  switch (e.art) {
    case Eintragsart::Fehler:
    case Eintragsart::Hinweis:
      for (const auto* t : {&e.meldung.ticket, &e.meldung.meldungsId, &e.meldung.regelPfad, &e.meldung.feldPfad,
                            &e.meldung.text})
        spalte(*t);
      break;
    case Eintragsart::Notiz:
      spalte(e.ticket);
      spalte(std::to_string(e.nummer));
      spalte(e.text);
      break;
    case Eintragsart::Ticketwert:
      spalte(e.ticket);
      spalte(std::to_string(e.nummer));
      break;
    case Eintragsart::Detail:
      spalte(e.ticket);
      for (const auto& w : e.werte) spalte(w);
      break;
  }
  return zeile;
}

}  // namespace tesk::host
