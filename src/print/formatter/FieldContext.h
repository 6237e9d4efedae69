#pragma once
// One printed field as a formatter reads it: the field, the run's format state, the assessment
// year and the block's print data. Built by the attendant for one formatter call.
#include <string>

#include "print/iface/DataField.h"
#include "print/iface/FormatState.h"
#include "print/iface/IPrintDaten.h"

namespace vemo::print2::businesslogic::formatter {

class FieldContext {
 public:
  // The field must outlive the context; state and print data may be null.
  FieldContext(const DataField& field, FormatState* state);
  virtual ~FieldContext() = default;

  const DataField& getDataField() const { return field_; }
  FormatState* getFormatState() const { return state_; }
  const std::string& getVeranlagungszeitraum() const { return veranlagungszeitraum_; }
  void setVeranlagungszeitraum(const std::string& year) { veranlagungszeitraum_ = year; }
  IPrintDaten* getPrintDaten() const { return printDaten_; }
  void setPrintDaten(IPrintDaten* printDaten) { printDaten_ = printDaten; }

  // A text variable of the global variables (scope 1); empty when it or the store is missing.
  std::string getGlobalText(const std::string& name) const;
  // Whether the store of scope 2 itself holds the variable.
  bool hasLocalVariable(const std::string& name) const;
  // A text variable of the store of scope 2 itself; empty when it or the store is missing.
  std::string getLocalText(const std::string& name) const;

 private:
  BaseIntrusivePtr<FormatStateVariables> variables(int scope) const;

  const DataField& field_;
  FormatState* state_;
  std::string veranlagungszeitraum_;
  IPrintDaten* printDaten_ = nullptr;
};

}  // namespace vemo::print2::businesslogic::formatter
