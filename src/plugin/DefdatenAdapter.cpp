/*
 * Fetches reference data from the host and copies it into adapter members, which the rules runtime
 * then reads through its own interfaces. Layout, procedure and negative patterns are each kept
 * with the question they answer; the remaining questions go to the host each time. The host's
 * layout and procedure objects live only for the duration of one fetch.
 */
#include "plugin/DefdatenAdapter.h"

#include <memory>
#include <stdexcept>

namespace vemo::jvd2 {

// The slots must match the getters of FormatierungImpl, which read by index: ints_[2] is
// getZusatzangabe, texts_[0] the prefix. The host writes the texts through the reference it is
// given.
void FormatierungImpl::fill(plugin2::iface::IHostFormatierung& host) {
  ints_[0] = host.getStellenBezirk();
  ints_[1] = host.getStellenFinanzamt();
  ints_[2] = host.getZusatzangabe();
  ints_[3] = host.getStellenUnterscheidungsnummer();
  host.getPraefix(texts_[0]);
  host.getTrenner1(texts_[1]);
  host.getTrenner2(texts_[2]);
  host.getTrenner3(texts_[3]);
}

void PruefziffernverfahrenDefinitionImpl::fill(plugin2::iface::IHostPruefziffernverfahren& host) {
  name_ = host.getBezeichnung();
  faktoren_ = host.getFaktoren();
  summanden_ = host.getSummanden();
}

pellorrules_49_0::IFormatierung* DefdatenSteuernummerImpl::getFormatierung(int landesnummer) {
  // An empty optional equals no number, so the first question always reaches the host.
  if (formatierungFuer_ == landesnummer) return &formatierung_;
  // The host's object is owned here and deleted on return, also when fill throws.
  const std::unique_ptr<plugin2::iface::IHostFormatierung> host(defdaten_.getFormatierung(landesnummer));
  if (!host)
    throw std::runtime_error("Die Referenzdaten liefern kein Steuernummernformat fuer die Landesnummer " +
                             std::to_string(landesnummer));
  // Cleared before filling: if fill throws halfway, the mixed content is not taken for a kept
  // answer next time. A null from the host throws earlier and leaves the previous answer in place.
  formatierungFuer_.reset();
  formatierung_.fill(*host);
  formatierungFuer_ = landesnummer;
  return &formatierung_;
}

bool DefdatenSteuernummerImpl::istGueltigeFinanzamtsnummer(int finanzamtsnummer) {
  return defdaten_.istGueltigeFinanzamtsnummer(finanzamtsnummer);
}

pellorrules_49_0::IPruefziffernverfahrenDefinition* DefdatenSteuernummerImpl::getPruefziffernverfahren(
    int landesnummer, int finanzamtsnummer, int bezirksnummer) {
  // All three numbers form the key; another district alone already leads to a new question.
  const std::array<int, 3> frage{landesnummer, finanzamtsnummer, bezirksnummer};
  if (verfahrenFuer_ == frage) return &verfahren_;
  const std::unique_ptr<plugin2::iface::IHostPruefziffernverfahren> host(
      defdaten_.getPruefziffernverfahren(landesnummer, finanzamtsnummer, bezirksnummer));
  if (!host)
    throw std::runtime_error("Die Referenzdaten liefern kein Pruefziffernverfahren fuer die Landesnummer " +
                             std::to_string(landesnummer));
  verfahrenFuer_.reset();
  verfahren_.fill(*host);
  verfahrenFuer_ = frage;
  return &verfahren_;
}

// Delivers the name twice, in the caller's string and as the return value.
std::string DefdatenSteuernummerImpl::getLandesbezeichnung(std::string& bezeichnung, int landesnummer) {
  bezeichnung = defdaten_.getBundesland(landesnummer);
  return bezeichnung;
}

// Returns a copy, so unlike the pointers of the other two kept answers it survives the next call.
std::vector<std::pair<std::string, std::string>> DefdatenSteuernummerImpl::getNegativmuster(int landesnummer) {
  if (negativmusterFuer_ != landesnummer) {
    negativmusterFuer_.reset();
    negativmuster_ = defdaten_.getNegativmuster(landesnummer);
    negativmusterFuer_ = landesnummer;
  }
  return negativmuster_;
}

bool DefdatenSteuernummerImpl::istGueltigesLaenderkuerzel(const std::string& kuerzel) {
  return defdaten_.istGueltigesLaenderkuerzel(kuerzel);
}

bool DefdatenSteuernummerImpl::istGueltigesAktenzeichenFinanzamt(int finanzamtsnummer) {
  return defdaten_.istGueltigesAktenzeichenFinanzamt(finanzamtsnummer);
}

}  // namespace vemo::jvd2
