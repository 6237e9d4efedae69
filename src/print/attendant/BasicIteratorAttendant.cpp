/*
 * Turns the events of a print walk into variables of the local format scope. The start of a block
 * or of a multi-line area arms a spacing flag, and the next field uses it up, so only the first
 * field after such a start gets the extra space. Each field then publishes its subject area,
 * marker and the texts that formatFieldValue obtains from the formatter for its format. The class
 * adds no fields of its own: what has to last from one event to the next is kept in the
 * FormatState's variables.
 */
#include "print/attendant/BasicIteratorAttendant.h"

#include "plugin/HostAccess.h"
#include "print/PrintAccess.h"
#include "print/attendant/CodeTexts.h"
#include "print/formatter/FormatterRegistry.h"
#include "print/iface/PrintNames.h"
#include "util/Conversion.h"
#include "util/TextUtil.h"

namespace vemo::print2 {

namespace {

namespace host = vemo::plugin2::iface;
using vemo::jvd2::logLine;

constexpr const char* kSpacingFlag = "setzeAbstandVorErstemFeld";
constexpr const char* kSpacingVariable = "layout.pdf.zeilenabstand.erstesFeldImBlock";

// Null means that the caller has to skip its work; the reason has been logged by then.
BaseIntrusivePtr<FormatStateVariables> ownLocalVariables(FormatState* state) {
  BaseIntrusivePtr<FormatStateVariables> locals;
  if (state != nullptr && state->getVariables(locals, kLocalScope) && locals) return locals;
  logLine(host::kLogError, "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch");
  return nullptr;
}

BaseIntrusivePtr<DataSetServiceVeMoDataImpl> dataSetService(FormatState* state) {
  return findDataSetService(state, "wird ignoriert");
}

// The value 1 says that the next field still has to receive the spacing; onField sets it back to
// 0.
void arm(FormatStateVariables& variables) { variables.setIntVariable(kSpacingFlag, 1); }

void logVariable(const std::string& name, const std::string& value) {
  logLine(host::kLogInfo, "\t" + name + "\t:\t" + value);
}

}  // namespace

void BasicIteratorAttendant::onBlockBegin(FormatState* state, BaseObject*) {
  if (const auto locals = ownLocalVariables(state)) arm(*locals);
}

// Without a local scope or a field nothing is written. Subject area and Kennzahl are published
// only if the field has them, whereas marker and value are written for every field.
void BasicIteratorAttendant::onField(FormatState* state, BaseObject*, DataField* field) {
  const auto locals = ownLocalVariables(state);
  if (!locals || field == nullptr) return;
  const std::string& identifier = field->getIdentifier();
  logLine(host::kLogInfo, "Befuellung des Contexts mit Context-ID=" + util::toString(locals->getContextId()) +
                              "mit Werten aus Feld mit Kennung = " + identifier);

  int armed = 0;
  // A flag that was never set counts as not armed.
  if (locals->getIntVariable(kSpacingFlag, armed) && armed == 1) {
    // Default for a page description that defines no spacing of its own.
    std::string spacing = "5";
    if (!locals->getStringVariable(kSpacingVariable, spacing)) {
      logLine(host::kLogInfo, std::string("Abstandswert nicht als Variable '") + kSpacingVariable +
                                  "' in der Seitenbeschreibung definiert - ignoriere und benutze Default: " + spacing);
    }
    locals->setStringVariable("haru.platzDavor", spacing);
    BaseIntrusivePtr<FormatStateVariables> scope;
    state->getVariablesOfScope(kLocalScope, scope);
    // Uses the flag up; if it stayed at 1, every following field of the block would get the
    // spacing as well.
    if (scope) scope->setIntVariable(kSpacingFlag, 0);
  }

  locals->setStringVariable(getPrintOutput_VAR_FIELD_SBKEY(), "99");
  if (field->hasSachbereich()) {
    locals->setStringVariable(getPrintOutput_VAR_FIELD_SB(), field->getSachbereich());
    logVariable(getPrintOutput_VAR_FIELD_SB(), field->getSachbereich());
  } else {
    logLine(host::kLogInfo, "Kein Sachbereich fuer Feld mit ID=" + identifier + " gesetzt");
  }

  std::string marker;
  // The marker text is looked up only for fields that carry the marking, so a missing definition
  // is not reported for the others.
  if (field->hasDoviMarkierung() && !locals->getStringVariable("k_dovi_markierung", marker)) {
    marker.clear();
    logLine(host::kLogError, "Keine Definition fuer \"k_dovi_markierung\" gefunden");
  }
  // Written even when empty, so that the marker of an earlier field does not stick to one without
  // marking.
  locals->setStringVariable(getPrintOutput_VAR_FIELD_DOVIMARKIERUNG(), marker);

  std::string value;
  std::string kennzahlValue;
  // One call yields both texts; the second is published further down only if the field has a
  // Kennzahl.
  formatFieldValue(state, *field, value, kennzahlValue);
  locals->setStringVariable(getPrintOutput_VAR_FIELD_VALUE(), value);

  if (field->hasKennzahl()) {
    locals->setStringVariable(getPrintOutput_VAR_FIELD_KZ(), field->getKennzahl());
    logVariable(getPrintOutput_VAR_FIELD_KZ(), field->getKennzahl());
    locals->setStringVariable(getPrintOutput_VAR_FIELD_KZVALUE(), kennzahlValue);
  } else {
    logLine(host::kLogInfo, "Keine Kennzahl fuer Feld mit ID=" + identifier + " gesetzt");
  }
}

// The number is set even if the form or its template is missing; only the name depends on them.
void BasicIteratorAttendant::onVordruckBegin(FormatState* state, FormatTemplateInstanceAbstract* form, int number) {
  const auto locals = findLocalVariables(state);
  if (!locals) return;
  locals->setStringVariable("vordrucknr", util::toString(number));
  if (form != nullptr && form->getTemplate()) locals->setStringVariable("vordruck.name", form->getTemplate()->getName());
}

void BasicIteratorAttendant::onUntersachbereichBegin(FormatState* state, BaseObject*, int number) {
  if (const auto locals = findLocalVariables(state)) {
    locals->setStringVariable("untersachbereich.aktuellerUSB", util::toString(number));
  }
}

// Arms the spacing like a block start, which the start of a sub-subject area does not do.
void BasicIteratorAttendant::onMziBereichBegin(FormatState* state, BaseObject*, int number) {
  if (const auto locals = findLocalVariables(state)) {
    locals->setStringVariable("mzibereich.aktuellerMZI", util::toString(number));
    arm(*locals);
  }
}

// Picks the formatter by the field's format and gives it a context with the assessment year and
// the print data. Either may be unavailable; it is then not set in the context and formatting goes
// on.
void BasicIteratorAttendant::formatFieldValue(FormatState* state, const DataField& field, std::string& value,
                                              std::string& kennzahlValue) {
  using businesslogic::formatter::FieldContext;
  using businesslogic::formatter::FormatterRegistry;
  const auto* formatter = FormatterRegistry::getInstance().getFormatter(field.getFeldformat());
  FieldContext context(field, state);
  BaseIntrusivePtr<FormatStateVariables> locals;
  std::string year;
  if (state != nullptr && state->getVariables(locals, kLocalScope) && locals &&
      locals->getStringVariable("export.meta.veranlagungszeitraum", year)) {
    context.setVeranlagungszeitraum(year);
  }
  if (const auto service = dataSetService(state)) {
    context.setPrintDaten(service->getPrintDaten());
  } else {
    logLine(host::kLogError, "DataSetService nicht gefunden - wird ignoriert");
  }
  value = formatter->format(context, &kennzahlValue);
}

// Keys that are no integer or are not in the table give the unknown-key text.
std::string BasicIteratorAttendant::getRechtsformText(const DataField& field) {
  return rechtsformText(field.getValue());
}

// Key "10" stands for a religion entered as free text in a sibling field; other keys are answered
// from the table. Without the data set service the result is empty whatever the key. Example: key
// "10" in a field ending in "/0100402" leads to the sibling "/0100422".
std::string BasicIteratorAttendant::getReligionText(FormatState* state, const DataField& field, int year) {
  const auto service = dataSetService(state);
  if (!service) return "";
  const std::string& key = field.getValue();
  const std::string& identifier = field.getIdentifier();
  logLine(host::kLogInfo, "Veranlagerungszeitraum fuer Religion: " + util::toString(year));
  const std::string freeSegment = freieReligionSegment(util::textAfterLast(identifier, "/"));
  logLine(host::kLogInfo, "Religionskey wird ersetzt");
  if (key != "10") return religionText(key, year);

  logLine(host::kLogInfo, "freieReligionField gelesen.");
  BaseIntrusivePtr<DataField> freeField;
  // The check for an empty segment comes first, as the lookup would otherwise use a path that ends
  // in "/".
  if (!freeSegment.empty() &&
      service->getDataField(util::textBeforeLast(identifier, "/") + "/" + freeSegment, freeField) && freeField) {
    return freeField->getValue();
  }
  // The segment has no free-text partner or the partner field was not found, so a general text
  // stands in.
  return sonstigeReligionText(year);
}

}  // namespace vemo::print2
