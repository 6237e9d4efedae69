#pragma once
// The validation step: runs the declaration's rule set over one payload block with the host's
// settings (rule kinds from the control data, the test date, the tax-office reference data) and
// turns the numbers of errors and hints into a result code. Before the rules it reports empty
// contexts, element groups that occur without content.
#include <map>
#include <memory>
#include <string>

#include "engine/iface/Interfaces.h"
#include "plugin/DefdatenAdapter.h"
#include "plugin/JvdErgebnisAdapter.h"
#include "plugin/JvdLoggerAdapter.h"
#include "plugin/steps/MetaLookup.h"
#include "plugin/steps/ProcessingSteps.h"

namespace vemo::jvd2 {

// Base of the module's application conditions; init gives them the block being checked.
class JvdApplikationsbedingung : public pellorrules_49_0::IApplikationsBed {
 public:
  void init(iface::IControlData* controlData, JVDDaten* block, const processingContext* context,
            JvdErgebnisAdapter* ergebnis) {
    controlData_ = controlData;
    block_ = block;
    context_ = context;
    ergebnis_ = ergebnis;
  }

 protected:
  iface::IControlData* controlData_ = nullptr;
  JVDDaten* block_ = nullptr;
  const processingContext* context_ = nullptr;
  JvdErgebnisAdapter* ergebnis_ = nullptr;
};

// "VEMO_DV_Freigabedatum_pruefen": whether the rules check the release date.
class CheckFreigabedatumPruefen : public JvdApplikationsbedingung {
 public:
  bool evaluate(pellorrules_49_0::IDaten& daten, const pellorrules_49_0::IIdentifier& vorkommen,
                const pellorrules_49_0::IdentifierSelection& auswahl,
                const pellorrules_49_0::IdentifierSelection& ausgelassen, pellorrules_49_0::ILogger& log) override;
};

class JvdValidator : public INutzdatenProcessingStep {
 public:
  JvdValidator(pellorrules_49_0::IKqValidator& validator, bool checkEmptyContexts);
  // Empty contexts are reported unless the metadata name a zXML schema version "1.x".
  explicit JvdValidator(pellorrules_49_0::IKqValidator& validator);
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override {
    return process(controlData, block, context, sink);
  }
  int32_t process(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
                  iface::IResultSink* sink);

 private:
  void registerConditions();

  std::map<std::string, std::unique_ptr<JvdApplikationsbedingung>> conditions_;
  // The conditions as the validator takes them, made once: each block only sets them up anew.
  pellorrules_49_0::ApplikationsBedingungen bedingungen_;
  pellorrules_49_0::IKqValidator* validator_;
  bool checkEmptyContexts_;
  // Whether the metadata know a name as a group; remembered, since every block of a transfer
  // names the same fields.
  NamensGedaechtnis<bool> groups_;
  // The reference data as the rules see them, kept from block to block with their last answers.
  std::unique_ptr<DefdatenSteuernummerImpl> defdaten_;
  // The host's log and settings as the checks of the blocks see them, made for the host context
  // of the first block: each further block only has the log read its debug switch anew.
  iface::IHostContext* host_ = nullptr;
  std::unique_ptr<JvdLoggerAdapter> logger_;
  std::unique_ptr<iface::ISettings> settings_;
};

// The block as the result adapter of a check with empty-context reporting sees it: a group of
// the metadata reads as "x", every other value as in the block; adding a value is refused.
std::unique_ptr<pellorrules_49_0::IDaten> wrapBlockForResults(JVDDaten& block,
                                                              pellorrules_49_0::IMetaDatenartVZApp& meta);

// The key of the host setting that holds the test date, in plain text.
std::string testDateSettingKey();

}  // namespace vemo::jvd2
