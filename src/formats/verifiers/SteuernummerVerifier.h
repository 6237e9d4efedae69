#pragma once
// German tax numbers ("Steuernummer") and the federal tax number ("Bundessteuernummer"):
// checked in their 13-digit internal form against the caller's tax-office reference data, and
// converted between that form and the state's display form ("93/815/08152@28").
#include <string>

#include "formats/IFeldtypVordefiniert.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

class SteuernummerVerifier : public IFeldtypVordefiniert {
 public:
  // The message of a display form that cannot be converted.
  static const std::string FEHLERTEXT;
  // The message of an internal value that cannot be shown because it is invalid.
  static const std::string FEHLERTEXT_NUR_GUELTIGE;

  static SteuernummerVerifier& instance();

  // 0 or 1001..1005. Without reference data only the shape is checked.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  // Display form "...@LL" -> 13 digits; {wert, FEHLERTEXT} for every malformed display form.
  // Null reference data throw std::runtime_error.
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  // 13 digits -> display form; {wert, FEHLERTEXT_NUR_GUELTIGE} for an invalid number. Null
  // reference data throw std::runtime_error.
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer* defdaten) override;

  // The common check of tax offices, district, negative patterns and check digit; also used
  // for federal tax numbers and assessed-value file numbers. Throws std::runtime_error (or
  // std::domain_error) only for broken reference data.
  int steuernummerCheckDigit(const std::string& wert, IDefdatenSteuernummer* defdaten, const RegexPattern& muster,
                             bool finanzamtGueltig);

  // "([0-9]{2})([0-9]{2})0[0-9]{8}"
  static const RegexPattern& internesMuster();
  // "91160[0-9]{8}"
  static const RegexPattern& bundesMuster();

  // The display pattern of a layout, compiled once per distinct text (see RegexCache).
  static const RegexPattern& anzeigeMuster(const std::string& text);

 private:
  SteuernummerVerifier() = default;
  // steuernummerCheckDigit after the pattern check.
  int pruefeGeformte(const std::string& wert, IDefdatenSteuernummer& defdaten, bool finanzamtGueltig);
};

class BundessteuernummerVerifier : public IFeldtypVordefiniert {
 public:
  static BundessteuernummerVerifier& instance();

  // 0 or 301; 0 for every value when the reference data are null.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  BundessteuernummerVerifier() = default;
};

}  // namespace pellorrules_49_0
