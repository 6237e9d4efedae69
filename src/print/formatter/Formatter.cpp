/*
 * Produces the two texts of a field, the returned print text and the optional Kennzahl text, from
 * the field, the run's variables and the block's print data in the context. Number and date kinds
 * delegate to the text rules, yes/no kinds fill templates from the variables, and predefined types
 * and enumerations may ask the print data for a converted form. Where a conversion fails or its
 * source is absent, the stored value is printed. The objects hold no data of their own, so one
 * instance can serve many fields.
 */
#include "print/formatter/Formatter.h"

#include "plugin/HostAccess.h"
#include "print/formatter/FormatRules.h"
#include "util/CharacterTable.h"
#include "util/Punycode.h"
#include "util/TextUtil.h"

namespace vemo::print2::businesslogic::formatter {

namespace {

using vemo::jvd2::logLine;
namespace host = vemo::plugin2::iface;

// Converts the value with the tax-office reference data of the print (formatSteuernummer,
// convertToBescheidEWAz); true when they are there and answer 0.
bool convertWithDefdaten(const FieldContext& context,
                         int32_t (host::IDefdaten::*convert)(const std::string&, std::string&),
                         std::string& converted) {
  IPrintDaten* daten = context.getPrintDaten();
  host::IDefdaten* defdaten = daten == nullptr ? nullptr : daten->getDefdaten();
  // The null test must precede the call through the member pointer. The converted text is used by
  // the callers only when this yields true; otherwise they print the stored value.
  return defdaten != nullptr && (defdaten->*convert)(context.getDataField().getValue(), converted) == 0;
}

// Prefers the decoded, readable form of an internationalised address and falls back to the stored
// one in two cases: decoding fails, or the result contains characters that are not permitted.
std::string formatEmail(const std::string& value, const std::string& identifier) {
  std::string decoded;
  if (!util::utf8str::decodeIdn(value, decoded)) {
    logLine(host::kLogError, "VordefiniertFormatter: Dekodierung von E-Mail-Addresse \"" + value +
                                 "\" in Feld " + identifier + " fehlgeschlagen.");
    return value;
  }
  if (util::isPermittedText(decoded, true)) return decoded;
  logLine(host::kLogWarning,
          "VordefiniertFormatter: Die E-Mail-Addresse \"" + value + "\" in Feld " + identifier +
              " wird nicht dekodiert gedruckt, weil die dekodierte Zeichenfolge Zeichen ausserhalb "
              "von VDM-ZulZeich beinhaltet.");
  return value;
}

}  // namespace

std::string Formatter::answer(std::string printText, std::string kennzahlText, std::string* out) {
  // Both texts arrive by value, so a caller may pass the same string twice; without an out pointer
  // the Kennzahl text is simply dropped.
  if (out != nullptr) *out = std::move(kennzahlText);
  return printText;
}

std::string DefaultFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const std::string& value = context.getDataField().getValue();
  return answer(value, value, kennzahlText);
}

std::string ZahlFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const DataField& field = context.getDataField();
  std::string text = formatNumberText(field.getValue(), field.getFormat(), field.getDecimalPlaces());
  return answer(text, text, kennzahlText);
}

std::string JaFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const std::string& value = context.getDataField().getValue();
  // A variable that is missing yields an empty template, and an empty template yields the value
  // itself, so the field still prints something.
  return answer(fillValueTemplate(context.getGlobalText("k_true_drucktext"), value),
                fillValueTemplate(context.getGlobalText("k_true_kennzahltext"), value), kennzahlText);
}

std::string JaNeinFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const std::string& value = context.getDataField().getValue();
  std::string truePrint = context.getGlobalText("k_true_drucktext");
  std::string falsePrint = context.getGlobalText("k_false_drucktext");
  // These two literals replace only the print texts. Which of the two applies is still decided by
  // "jaWert" below, and the Kennzahl text keeps coming from the global variables.
  if (value == "true" || value == "false") {
    truePrint = "Ja";
    falsePrint = "Nein";
  }
  // The comparison is exact, including case: with "jaWert" set to "1", the value "1" selects the
  // yes texts and "2" the no texts.
  const bool yes = value == context.getLocalText("jaWert");
  return answer(fillValueTemplate(yes ? truePrint : falsePrint, value),
                fillValueTemplate(context.getGlobalText(yes ? "k_true_kennzahltext" : "k_false_kennzahltext"),
                                  value),
                kennzahlText);
}

std::string DatumFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const DataField& field = context.getDataField();
  FormattedTexts texts =
      formatDateTexts(field.getValue(), field.getDateFormat(), context.getVeranlagungszeitraum());
  return answer(std::move(texts.printText), std::move(texts.kennzahlText), kennzahlText);
}

std::string DatumBereichFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const DataField& field = context.getDataField();
  // The clipping is worked out only when a Kennzahl text is wanted; the print text never depends
  // on it.
  if (kennzahlText != nullptr) {
    *kennzahlText =
        dateRangeKennzahlText(field.getValue(), field.getIdentifier(), context.getVeranlagungszeitraum());
  }
  return field.getValue();
}

std::string VordefiniertFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const DataField& field = context.getDataField();
  const std::string& value = field.getValue();
  const std::string& type = field.getPredefinedType();
  // Without a type no rule can be chosen, so the value is printed, the Kennzahl text stays empty
  // and the field is logged.
  if (type.empty()) {
    logLine(host::kLogError, "Illegales Feldformat für VordefiniertFormatter: " + field.getIdentifier());
    return answer(value, "", kennzahlText);
  }
  // The value is printed as stored, while the Kennzahl text loses its separators: "12.23" becomes
  // "1223".
  if (type == "DATUM_MMJJ" || type == "DATUM_TTMMJJ") return answer(value, util::digitsOnly(value), kennzahlText);
  std::string converted;
  if (type == "Steuernummer") {
    // Only the print text takes the converted form; the Kennzahl text keeps the stored value, also
    // when the conversion fails.
    const bool ok = convertWithDefdaten(context, &host::IDefdaten::formatSteuernummer, converted);
    return answer(ok ? converted : value, value, kennzahlText);
  }
  if (type == "EinheitswertAktenzeichen") {
    const bool ok = convertWithDefdaten(context, &host::IDefdaten::convertToBescheidEWAz, converted);
    if (!ok) {
      logLine(host::kLogError,
              "VordefiniertFormatter: convertToBescheidEWAz fehlgeschlagen bei Feld " + field.getIdentifier());
    }
    return answer(ok ? converted : value, value, kennzahlText);
  }
  if (type == "EMail") return answer(formatEmail(value, field.getIdentifier()), value, kennzahlText);
  // Types without a rule of their own, such as "IBAN" or "BIC", end here unchanged.
  return answer(value, value, kennzahlText);
}

std::string EnumerationFormatter::format(const FieldContext& context, std::string* kennzahlText) const {
  const DataField& field = context.getDataField();
  const std::string& value = field.getValue();
  IPrintDaten* daten = context.getPrintDaten();
  // The mere presence of the variable switches to the display text; its content is not read. Since
  // only the field's own store is asked, a global variable of that name has no effect.
  if (daten == nullptr || !context.hasLocalVariable("oberflaechenwertDrucken")) {
    return answer(value, value, kennzahlText);
  }
  return answer(daten->getOberflaechenwert(field.getIdentifier(), value), value, kennzahlText);
}

}  // namespace vemo::print2::businesslogic::formatter
