#pragma once
// Country validators of VAT identification numbers: one per country prefix, each checking the
// number without its prefix (length, characters and check digit of that country).
#include <string>
#include <utility>

namespace pellorrules_49_0 {

class IUstIdNrValidator {
 public:
  virtual ~IUstIdNrValidator() = default;
  // The number without its country prefix; true when it is valid. Never throws.
  virtual bool pruefe(const std::string& nummer) const = 0;
  // The two-letter prefix this validator serves.
  virtual std::string getLaenderkennzeichen() const = 0;
};

// Character tests shared by the country validators.
class UstIdNrValidatorBase {
 public:
  virtual ~UstIdNrValidatorBase() = default;
  static bool istGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }
  static bool istZiffer(char c) { return c >= '0' && c <= '9'; }
};

#define TESK_USTIDNR_VALIDATOR(Klasse, Kennzeichen)                            \
  class Klasse : public IUstIdNrValidator, public UstIdNrValidatorBase {       \
   public:                                                                     \
    bool pruefe(const std::string& nummer) const override;                     \
    std::string getLaenderkennzeichen() const override { return Kennzeichen; } \
  };

TESK_USTIDNR_VALIDATOR(AustriaValidator, "AT")
TESK_USTIDNR_VALIDATOR(BelgienValidator, "BE")
TESK_USTIDNR_VALIDATOR(BulgarienValidator, "BG")
TESK_USTIDNR_VALIDATOR(DaenemarkValidator, "DK")
TESK_USTIDNR_VALIDATOR(EstlandValidator, "EE")
TESK_USTIDNR_VALIDATOR(FinnlandValidator, "FI")
TESK_USTIDNR_VALIDATOR(FrankreichValidator, "FR")
TESK_USTIDNR_VALIDATOR(GriechenlandValidator, "EL")
TESK_USTIDNR_VALIDATOR(IrlandValidator, "IE")
TESK_USTIDNR_VALIDATOR(ItalienValidator, "IT")
TESK_USTIDNR_VALIDATOR(KroatienValidator, "HR")
TESK_USTIDNR_VALIDATOR(LettlandValidator, "LV")
TESK_USTIDNR_VALIDATOR(LitauenValidator, "LT")
TESK_USTIDNR_VALIDATOR(LuxemburgValidator, "LU")
TESK_USTIDNR_VALIDATOR(MaltaValidator, "MT")
TESK_USTIDNR_VALIDATOR(NiederlandeValidator, "NL")
TESK_USTIDNR_VALIDATOR(PolenValidator, "PL")
TESK_USTIDNR_VALIDATOR(PortugalValidator, "PT")
TESK_USTIDNR_VALIDATOR(RumaenienValidator, "RO")
TESK_USTIDNR_VALIDATOR(SchwedenValidator, "SE")
TESK_USTIDNR_VALIDATOR(SlowakeiValidator, "SK")
TESK_USTIDNR_VALIDATOR(SlowenienValidator, "SI")
TESK_USTIDNR_VALIDATOR(SpanienValidator, "ES")
TESK_USTIDNR_VALIDATOR(TschechienValidator, "CZ")
TESK_USTIDNR_VALIDATOR(UngarnValidator, "HU")
TESK_USTIDNR_VALIDATOR(ZypernValidator, "CY")

#undef TESK_USTIDNR_VALIDATOR

// Great Britain and Northern Ireland share their rules; the prefix is the one it was built with.
class BritannienValidator : public IUstIdNrValidator, public UstIdNrValidatorBase {
 public:
  explicit BritannienValidator(std::string laenderkennzeichen) : laenderkennzeichen_(std::move(laenderkennzeichen)) {}
  bool pruefe(const std::string& nummer) const override;
  std::string getLaenderkennzeichen() const override { return laenderkennzeichen_; }

 private:
  std::string laenderkennzeichen_;
};

// Germany: MOD 11,10 over the first eight digits; a leading zero only where allowed.
class DeutschlandValidator : public IUstIdNrValidator, public UstIdNrValidatorBase {
 public:
  explicit DeutschlandValidator(bool fuehrendeNullErlaubt) : fuehrendeNullErlaubt_(fuehrendeNullErlaubt) {}
  bool pruefe(const std::string& nummer) const override;
  std::string getLaenderkennzeichen() const override { return "DE"; }

 private:
  bool fuehrendeNullErlaubt_;
};

}  // namespace pellorrules_49_0
