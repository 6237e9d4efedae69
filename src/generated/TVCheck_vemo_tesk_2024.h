#pragma once
// The partial-run checkers of the declaration: per rule kind, the rules that report on a field,
// by the field's internal field number (its row in the field-meta table).

#include <vector>

#include "engine/iface/Interfaces.h"

namespace vemo_tesk_2024 {

class R_vemo_tesk_2024;

// A checker of one rule kind with its owner rule set (not owned; null until set).
class TVCheckMitRegelsatz : public pellorrules_49_0::ITeilValidierungChecker {
 public:
  void setOwner(R_vemo_tesk_2024* r) { owner = r; }
  R_vemo_tesk_2024* getOwner() const { return owner; }

 protected:
  R_vemo_tesk_2024* owner = nullptr;
};

// Error and mandatory-field rules by reported field.
class TVCheckFehler_vemo_tesk_2024 : public TVCheckMitRegelsatz {
 public:
  void check(pellorrules_49_0::RuntimeController& context, int interneFeldnummer,
             const std::vector<int>& indices) override;
};

// Hint rules by reported field.
class TVCheckHinweis_vemo_tesk_2024 : public TVCheckMitRegelsatz {
 public:
  void check(pellorrules_49_0::RuntimeController& context, int interneFeldnummer,
             const std::vector<int>& indices) override;
};

// Information rules: the declaration has none, so the check does nothing.
class TVCheckInfo_vemo_tesk_2024 : public TVCheckMitRegelsatz {
 public:
  void check(pellorrules_49_0::RuntimeController& context, int interneFeldnummer,
             const std::vector<int>& indices) override;
};

// Rule kind 3: the error, hint and information checkers in turn.
class TVCheckAlle_vemo_tesk_2024 : public pellorrules_49_0::ITeilValidierungChecker {
 public:
  TVCheckAlle_vemo_tesk_2024() = default;
  ~TVCheckAlle_vemo_tesk_2024() override = default;
  void check(pellorrules_49_0::RuntimeController& context, int interneFeldnummer,
             const std::vector<int>& indices) override;
  void setOwner(R_vemo_tesk_2024* r);

 private:
  TVCheckFehler_vemo_tesk_2024 fehler;
  TVCheckHinweis_vemo_tesk_2024 hinweis;
  TVCheckInfo_vemo_tesk_2024 info;
};

// Sees every selected field of a partial run before any rule runs; no rule of this declaration
// is attached to it, so its check does nothing.
class TVCheckPreliminary_vemo_tesk_2024 : public pellorrules_49_0::ITeilValidierungChecker {
 public:
  TVCheckPreliminary_vemo_tesk_2024() = default;
  ~TVCheckPreliminary_vemo_tesk_2024() override = default;
  void check(pellorrules_49_0::RuntimeController& context, int interneFeldnummer,
             const std::vector<int>& indices) override;
  void setRuleSet(R_vemo_tesk_2024* r) { ruleSet = r; }
  R_vemo_tesk_2024* getRuleSet() const { return ruleSet; }

 private:
  R_vemo_tesk_2024* ruleSet = nullptr;
};

}  // namespace vemo_tesk_2024
