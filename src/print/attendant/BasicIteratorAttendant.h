#pragma once
// The iterator attendant that fills the local variables of every printed field: spacing before
// the first field of a block, subject area, receipt-reference marker, formatted value, Kennzahl
// and Kennzahl value, and the numbers and names of form, sub-subject area and multi-line area.
#include <string>

#include "print/iface/XMLConfigComponent.h"

namespace vemo::print2 {

class BasicIteratorAttendant : public IteratorAttendant {
 public:
  void onBlockBegin(FormatState* state, BaseObject* value) override;
  void onField(FormatState* state, BaseObject* value, DataField* field) override;
  void onVordruckBegin(FormatState* state, FormatTemplateInstanceAbstract* form, int number) override;
  void onUntersachbereichBegin(FormatState* state, BaseObject* value, int number) override;
  void onMziBereichBegin(FormatState* state, BaseObject* value, int number) override;

  // The print text of the field by its field format; `kennzahlValue` gets the Kennzahl text.
  virtual void formatFieldValue(FormatState* state, const DataField& field, std::string& value,
                                std::string& kennzahlValue);
  // The text of a legal-form key.
  virtual std::string getRechtsformText(const DataField& field);
  // The text of a religion key in the assessment year.
  virtual std::string getReligionText(FormatState* state, const DataField& field, int year);
};

}  // namespace vemo::print2
