/*
 * Turns the properties of the data item behind a printed field into local print variables. onStart
 * reads the configured mode and keeps it in exportModus_, so it has to run before the first field.
 * onField then walks the item's properties, asks translatePropertyName for the target name and
 * stores each value with the setter for its type. In mapping mode the names come from a static
 * table, which also marks the properties that are withheld on purpose.
 */
#include "print/attendant/PropertyPublisherAttendant.h"

#include <map>

#include "plugin/HostAccess.h"
#include "print/PrintAccess.h"
#include "util/CharacterTable.h"
#include "util/Conversion.h"
#include "util/TextUtil.h"

namespace vemo::print2 {

namespace {

namespace host = vemo::plugin2::iface;
using vemo::jvd2::logLine;

// Marker in the target column of the table: onField skips such a property silently, while a
// property without an entry is logged as an error.
constexpr const char* kNichtExportiert = "wird.nicht.exportiert";

const std::map<std::string, std::string>& mappingTable() {
  using Names = DataItemSetVeMoData2;
  // Built on the first call and shared afterwards. The index entry ends in a dot because it is a
  // prefix: translatePropertyName appends the rest of the property name to it.
  static const std::map<std::string, std::string> table = {
      {Names::getPropertyFeldkennung(), "feld.kennung"},
      {Names::getPropertyKennzahl(), "feld.kennzahl"},
      {Names::getPropertyKennzahl_ignoriert(), "feld.kennzahlIgnoriert"},
      {Names::getPropertyLfdnr_vordruck(), "feld.lfdnrvordruck"},
      {Names::getPropertyMzi(), "feld.mzi"},
      {Names::getPropertySachbereich(), "feld.sachbereich"},
      {Names::getPropertySonderdruck(), "feld.sonderdruck"},
      {Names::getPropertyUntersachbereich(), "feld.untersachbereich"},
      {Names::getPropertyWert(), "feld.wert"},
      {Names::getPropertyWertlaenge(), "feld.wert.laenge"},
      {Names::getPropertyFormat(), "feld.format"},
      {Names::getPropertyAnzahlnachkommastellen(), "feld.anzahlNachkommastellen"},
      {Names::getPropertyIndex(), "feld.index."},
      {Names::getPropertyFeldformat(), kNichtExportiert},
      {Names::getPropertyReferenzId(), kNichtExportiert},
  };
  return table;
}

std::string tableValue(const std::string& propertyName) {
  const auto& table = mappingTable();
  const auto found = table.find(propertyName);
  return found == table.end() ? std::string() : found->second;
}

}  // namespace

void PropertyPublisherAttendant::onStart(FormatState*, BaseObject*) {
  std::string modus;
  // Case does not matter, so "mapping" works too; a missing variable or another text selects
  // passing through.
  const bool mapping =
      getVariables()->getStringVariable("exportModus", modus) && util::utf8ToUpper(modus) == "MAPPING";
  exportModus_ = mapping ? kMapping : kDurchreichen;
}

bool PropertyPublisherAttendant::translatePropertyName(const std::string& propertyName, std::string& publishedName) {
  if (exportModus_ == kDurchreichen) {
    publishedName = propertyName;
    return true;
  }
  if (exportModus_ != kMapping) {
    logLine(host::kLogError, "Unbekannter Exportmodus: " + util::toString(exportModus_));
    return false;
  }
  const std::string& indexName = DataItemSetVeMoData2::getPropertyIndex();
  // Tested by prefix before the table lookup, since an index property carries a suffix that no
  // table key has. If the index name were X, the property X3 would become "feld.index.3".
  if (util::startsWith(propertyName, indexName)) {
    publishedName = tableValue(indexName) + propertyName.substr(indexName.size());
    return true;
  }
  const std::string mapped = tableValue(propertyName);
  // An empty text stands for "no entry"; publishedName then stays as the caller passed it.
  if (mapped.empty()) return false;
  publishedName = mapped;
  return true;
}

void PropertyPublisherAttendant::onField(FormatState* state, BaseObject*, DataField* field) {
  BaseIntrusivePtr<FormatStateVariables> locals;
  BaseIntrusivePtr<FormatStateVariables> globals;
  // Without a state both pointers stay null, and the check on locals below ends the method.
  if (state != nullptr) {
    state->getVariables(locals, kLocalScope);
    state->getVariables(globals, kGlobalScope);
  }
  auto* item = dynamic_cast<DataItemDataField*>(field);
  if (item == nullptr || !item->getDataItem()) {
    logLine(host::kLogError,
            "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit dem neuen Data API "
            "benutzt werden!");
    return;
  }
  const auto properties = item->getDataItem()->createPropertyIterator();
  if (!properties || !locals) return;
  while (properties->next()) {
    const std::string& name = properties->getName();
    std::string published;
    if (!translatePropertyName(name, published)) {
      logLine(host::kLogError,
              "Fehlende Information, worunter die Property [" + name + "] veroeffentlicht werden soll - wird ignoriert");
      continue;
    }
    // Checked only after a successful translation, so a withheld property causes no error line.
    if (published == kNichtExportiert) continue;
    const DataItemPropertyValue& value = properties->getValue();
    switch (value.getType()) {
      case DataItemPropertyValue::Text:
        locals->setStringVariable(published, value.getString());
        break;
      case DataItemPropertyValue::Int:
        locals->setIntVariable(published, value.getInt());
        break;
      case DataItemPropertyValue::Unsigned:
        locals->setUnsignedVariable(published, value.getUnsigned());
        break;
      default:
        logLine(host::kLogWarning, "Unerwartete Typinformation, Property nicht exportiert: " + name);
    }
  }
}

}  // namespace vemo::print2
