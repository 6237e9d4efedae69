#pragma once
// The runtime's own result sink: collects the findings of a check without a caller behind it.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/iface/Interfaces.h"

namespace pellorrules_49_0 {

// Collects every finding in the order it was added. Rule paths, message ids and field names
// repeat from finding to finding: the facade keeps each of them once and the records point at
// them, so that a record holds little more than its occurrence's indexes and its text.
class ErgebnisFacade : public IErgebnis {
 public:
  enum Art { FEHLER = 0, HINWEIS = 1, INFO = 2 };

  struct Eintrag {
    int art;
    int usb;                        // of the occurrence
    const std::string* regelPfad;   // kept by the facade
    const std::string* meldungsId;  // kept by the facade
    const std::string* name;        // the occurrence's field name, kept by the facade
    std::vector<int> indices;       // of the occurrence
    std::string text;
  };

  ErgebnisFacade() = default;
  // The records point into the facade's own texts.
  ErgebnisFacade(const ErgebnisFacade&) = delete;
  ErgebnisFacade& operator=(const ErgebnisFacade&) = delete;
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
  const std::string* behalte(const std::string& text);

  // Node-based: the texts stay where they are while others are added.
  std::unordered_set<std::string> texte_;
  std::vector<Eintrag> eintraege_;
};

}  // namespace pellorrules_49_0
