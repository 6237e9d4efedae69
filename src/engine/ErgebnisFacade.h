#pragma once
// The runtime's own result sink: collects the findings of a check without a caller behind it.
#include <string>
#include <vector>

#include "engine/RtInternalIdentifier.h"
#include "engine/iface/Interfaces.h"

namespace pellorrules_49_0 {

// Collects every finding in the order it was added.
class ErgebnisFacade : public IErgebnis {
 public:
  enum Art { FEHLER = 0, HINWEIS = 1, INFO = 2 };

  struct Eintrag {
    std::string meldungsId;
    int art;
    std::string regelPfad;
    RtInternalIdentifier vorkommen;
    std::string text;
  };

  ErgebnisFacade() = default;
  ~ErgebnisFacade() override = default;

  void addInfo(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
               const std::string& text) override;
  void addHinweis(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                  const std::string& text) override;
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                 const std::string& text) override;
  // Counts every record, hints and information included.
  int getAnzahlFehler() override;
  // The number of records; the argument is not used.
  virtual int getAnzahl(const std::string& art);

  const std::vector<Eintrag>& getEintraege() const { return eintraege_; }

 private:
  void add(int art, const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
           const std::string& text);

  std::vector<Eintrag> eintraege_;
};

}  // namespace pellorrules_49_0
