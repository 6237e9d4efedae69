#pragma once
// The rule execution context of one run of the rule set: the value and test operations of
// RuntimeController plus what a rule needs to report. It knows the rule that is running, turns a
// finding into a call of the result sink with the occurrence and a text whose placeholders are
// resolved, turns an exception inside a rule into a finding of that rule and consults named
// application conditions.
#include <exception>
#include <string>

#include "engine/RtExternalIdentifier.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

class CheckCommand;

class MainValidatorController : public RuntimeController {
 public:
  MainValidatorController(IErgebnis& ergebnis, RuntimeDataModel& dataModel, ValidationLogger& logger,
                          const ValidierungsModus& modus, IMetaDataValidierung& metadata, CheckCommand& kommando);
  ~MainValidatorController() override;

  // Logs that the current rule is not evaluated, with the reason.
  void ruleNotEvaluated(const std::string& reason) override;

  // Every rule calls this first: rule path, kind (0 error, 1 hint, else information) and whether
  // a finding keeps the usb the run data gives it.
  void setCurrentRule(const std::string& ruleName, const int& kind, bool usbNotFromState) override;
  // The path is kept by reference: it must outlive the rule's run.
  void enterRule(const std::string& rulePath, int kind, bool usbNotFromState) override;

  void reportFinding(const std::string& fieldName, const IterationState& state, const std::string& messageId,
                     const std::string& messageText) override;
  // The finding of a rule whose evaluation failed: the fixed text followed by the exception's
  // text, in which every "$" is doubled so that nothing of it is read as a placeholder.
  void reportEvaluationError(const std::string& fieldName, const IterationState& state, const std::string& messageId,
                             const std::exception& error) override;
  void addFinding(const std::string& messageId, const std::string& text, const RtExternalIdentifier& occurrence);
  // A message text taken apart once (defined with the placeholders).
  struct MessageTemplate;
  // Resolves the "$...$" placeholders of a message text against the state.
  std::string resolvePlaceholders(const IterationState& state, const std::string& text);
  // The active index levels of a partial check, computed from the run data's relevant occurrences.
  void initActiveIndexLevels();
  LogicValue evaluateApplikationsBedingung(const std::string& name, const RtInternalIdentifier& occurrence);
  void reportFormalValueError(const std::string& fieldName, const IterationState& state, const std::string& errorKey,
                              int formalErrorNumber);

  const std::string& getRegelPfad() const { return *regelPfad; }
  int getRegelArt() const { return regelArt; }
  bool isUsbNichtAusZustand() const { return usbNichtAusZustand; }

  // The prefix of an evaluation-error finding.
  static const char* const EVALUATION_ERROR_PREFIX;

 private:
  std::string resolveToken(const IterationState& state, const std::string& piece);
  std::string resolveIndexToken(const IterationState& state, const std::string& token);
  std::string resolveReferenceToken(const IterationState& state, const std::string& token);
  // A field reference token ("$Kz42@-2@1@1@1@1$", with ".Wert" or a "->" column) whose reference
  // is parsed already.
  std::string resolveReference(const IterationState& state, const FieldReference& reference, bool wantValue,
                               bool column);
  // The same for the occurrence the reference names.
  std::string resolveOccurrence(const RtInternalIdentifier& id, bool wantValue, bool column);
  std::string resolveTemplate(const IterationState& state, const MessageTemplate& message);
  RtExternalIdentifier findingOccurrence(const std::string& fieldName, const IterationState& state) const;

  // The current rule's path: the copy setCurrentRule made, or the path given to enterRule.
  std::string regelPfadKopie;
  const std::string* regelPfad;
  bool usbNichtAusZustand;
  int regelArt;
  CheckCommand* kommando;
};

}  // namespace pellorrules_49_0
