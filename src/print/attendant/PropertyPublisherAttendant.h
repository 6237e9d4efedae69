#pragma once
// Publishes every property of the printed data item as a local variable of the field, under
// its own name ("DURCHREICHEN") or under a "feld." name ("MAPPING"), by the component's
// configuration variable "exportModus".
#include <string>

#include "print/iface/XMLConfigComponent.h"

namespace vemo::print2 {

class PropertyPublisherAttendant : public IteratorAttendant {
 public:
  enum ExportModus { kDurchreichen = 1, kMapping = 2 };

  void onStart(FormatState* state, BaseObject* value) override;
  void onField(FormatState* state, BaseObject* value, DataField* field) override;

  // The name a property is published under; false when it has none.
  virtual bool translatePropertyName(const std::string& propertyName, std::string& publishedName);

  int getExportModus() const { return exportModus_; }

 private:
  int exportModus_ = kDurchreichen;
};

}  // namespace vemo::print2
