#pragma once
// The field formatters: one shared, stateless object per kind turns a field's stored value
// into its print text and the Kennzahl text printed beside the Kennzahl.
#include <string>

#include "print/formatter/FieldContext.h"
#include "print/iface/BaseObject.h"

namespace vemo::print2::businesslogic::formatter {

class Formatter : public BaseObject {
 public:
  ~Formatter() override = default;
  // The print text of the field's value; stores the Kennzahl text when `kennzahlText` is given.
  virtual std::string format(const FieldContext& context, std::string* kennzahlText) const = 0;

 protected:
  // Stores the Kennzahl text when asked for and answers the print text.
  static std::string answer(std::string printText, std::string kennzahlText, std::string* out);
};

// Value as it is, for print and Kennzahl.
class DefaultFormatter : public Formatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

class StringFormatter : public DefaultFormatter {};

// Numbers; the number of decimals comes from the field.
class ZahlFormatter : public Formatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

class GeldMitCentFormatter : public ZahlFormatter {};
class GeldOhneCentFormatter : public ZahlFormatter {};

// The yes texts of the run ("k_true_drucktext", "k_true_kennzahltext").
class JaFormatter : public DefaultFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

// Yes or no by the field's "jaWert".
class JaNeinFormatter : public JaFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

// Dates by the field's date format.
class DatumFormatter : public DefaultFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

// Date ranges: the value as it is; the Kennzahl text clipped to the assessment year.
class DatumBereichFormatter : public DatumFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

// Predefined field types (tax number, e-mail address, ...).
class VordefiniertFormatter : public DefaultFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

// Enumerations: the key, or its display text when the field asks for it
// ("oberflaechenwertDrucken").
class EnumerationFormatter : public DefaultFormatter {
 public:
  std::string format(const FieldContext& context, std::string* kennzahlText) const override;
};

}  // namespace vemo::print2::businesslogic::formatter
