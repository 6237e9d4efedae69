#pragma once
// The stand-in host's result sink: records every finding of a check in the order reported.
#include <string>
#include <vector>

#include "HostDaten.h"

namespace tesk::host {

enum class Befundart { Fehler, Hinweis, Info };

// "error", "hint" or "info".
const char* befundartText(Befundart art);

struct Befund {
  Befundart art;
  std::string regelPfad;
  std::string meldungsId;
  HostIdentifier vorkommen;
  std::string text;
};

class HostErgebnis final : public pellorrules_49_0::IErgebnis {
 public:
  void addInfo(const std::string& regelPfad, const std::string& meldungsId, const pellorrules_49_0::IIdentifier& id,
               const std::string& text) override;
  void addHinweis(const std::string& regelPfad, const std::string& meldungsId,
                  const pellorrules_49_0::IIdentifier& id, const std::string& text) override;
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const pellorrules_49_0::IIdentifier& id,
                 const std::string& text) override;
  // The errors recorded so far (hints and information not counted).
  int getAnzahlFehler() override { return anzahlFehler_; }

  const std::vector<Befund>& befunde() const { return befunde_; }

 private:
  void add(Befundart art, const std::string& regelPfad, const std::string& meldungsId,
           const pellorrules_49_0::IIdentifier& id, const std::string& text);

  std::vector<Befund> befunde_;
  int anzahlFehler_ = 0;
};

}  // namespace tesk::host
