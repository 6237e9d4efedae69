#pragma once
// The host's tax-office reference data presented to the rules runtime: tax-office numbers and
// state codes, the state of a tax-office prefix, the tax-number layout of a state and the
// check-digit procedure to apply. The adapters forward and store; they decide nothing.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/iface/IDefdatenSteuernummer.h"
#include "plugin/iface/IDefdaten.h"

namespace vemo::jvd2 {

class FormatierungImpl : public pellorrules_49_0::IFormatierung {
 public:
  int getStellenBezirk() override { return ints_[0]; }
  int getStellenFinanzamt() override { return ints_[1]; }
  int getZusatzangabe() override { return ints_[2]; }
  int getStellenUnterscheidungsnummer() override { return ints_[3]; }
  std::string getPraefix() override { return texts_[0]; }
  std::string getTrenner1() override { return texts_[1]; }
  std::string getTrenner2() override { return texts_[2]; }
  std::string getTrenner3() override { return texts_[3]; }

  // Takes the four ints and four texts of the host's layout object.
  void fill(plugin2::iface::IHostFormatierung& host);

 private:
  int ints_[4] = {0, 0, 0, 0};
  std::string texts_[4];
};

class PruefziffernverfahrenDefinitionImpl : public pellorrules_49_0::IPruefziffernverfahrenDefinition {
 public:
  std::string getBezeichnung() override { return name_; }
  std::vector<int> getFaktoren() override { return faktoren_; }
  std::vector<int> getSummanden() override { return summanden_; }

  void fill(plugin2::iface::IHostPruefziffernverfahren& host);

 private:
  std::string name_;
  std::vector<int> faktoren_;
  std::vector<int> summanden_;
};

// The answers of the layout and procedure operations stay valid until the next call of the same
// operation or the adapter's destruction. The last layout, procedure and negative patterns are
// kept with what they were asked for: the blocks of a transfer mostly name one tax office, so a
// repeated question is answered without asking the host again.
class DefdatenSteuernummerImpl : public pellorrules_49_0::IDefdatenSteuernummer {
 public:
  explicit DefdatenSteuernummerImpl(plugin2::iface::IDefdaten& defdaten) : defdaten_(defdaten) {}

  // Whether the adapter presents these reference data.
  bool presents(const plugin2::iface::IDefdaten& defdaten) const { return &defdaten_ == &defdaten; }

  // A state the host does not know (no layout object) throws std::runtime_error.
  pellorrules_49_0::IFormatierung* getFormatierung(int landesnummer) override;
  bool istGueltigeFinanzamtsnummer(int finanzamtsnummer) override;
  // No procedure object from the host throws std::runtime_error.
  pellorrules_49_0::IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int landesnummer,
                                                                              int finanzamtsnummer,
                                                                              int bezirksnummer) override;
  std::string getLandesbezeichnung(std::string& bezeichnung, int landesnummer) override;
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int landesnummer) override;
  bool istGueltigesLaenderkuerzel(const std::string& kuerzel) override;
  bool istGueltigesAktenzeichenFinanzamt(int finanzamtsnummer) override;

 private:
  plugin2::iface::IDefdaten& defdaten_;
  FormatierungImpl formatierung_;
  PruefziffernverfahrenDefinitionImpl verfahren_;
  // What the kept answers were given for; empty while none is kept whole.
  std::optional<int> formatierungFuer_;
  std::optional<std::array<int, 3>> verfahrenFuer_;
  std::vector<std::pair<std::string, std::string>> negativmuster_;
  std::optional<int> negativmusterFuer_;
};

}  // namespace vemo::jvd2
