#pragma once
// The template's own conditions: watermark for previews and for prints not meant for the tax
// office. Both read only global print variables.
#include <string>

#include "print/iface/DataSetService.h"
#include "print/iface/FormatConditionalAssignmentPredicate.h"

namespace vemo::print2 {

class Basic_Bedingung : public FormatConditionalAssignmentPredicate {
 public:
  ~Basic_Bedingung() override = default;

 protected:
  // The global variables the conditions read; throws PrintException when the run has none.
  static BaseIntrusivePtr<FormatStateVariables> requireGlobalVariables(FormatState* state, const char* source);
};

// True for a preview in client (or unknown) mode of a document that is not "FZD".
class Bedingung_istVorschau : public Basic_Bedingung {
 public:
  bool evaluate(FormatState* state, const Parameters& parameters) override;
};

// True for a signed live print in client mode of a document that is not "FZD".
class Bedingung_nichtFuerFABestimmt : public Basic_Bedingung {
 public:
  bool evaluate(FormatState* state, const Parameters& parameters) override;
};

// The variables of the scope; missing: logs "Kann auf den Variablenspeciher mit
// Gueltigkeitsbereich <scope> nicht zugreifen - Bedingung wird ignoriert!" and answers false.
bool getGlobalVariables(FormatState* state, int scope, BaseIntrusivePtr<FormatStateVariables>& variables);
// The run's data-set service; missing: logs and answers false.
bool getDataSetServiceForCondition(FormatState* state, BaseIntrusivePtr<DataSetServiceVeMoDataImpl>& service);

// Predicates over a data field.
bool hatKennzahl(const DataField* field);
bool istMziEins(const DataField* field);
bool hatUsb(const DataField* field, FormatState* state);
bool istNeuerSachbereich(FormatState* state);

}  // namespace vemo::print2
