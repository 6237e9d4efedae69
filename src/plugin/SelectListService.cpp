/*
 * Answers which values the metadata holds for fields of the open enumeration type, either for one
 * named field or for all of them. getSelectList sets up a writer over the caller's text, lets
 * collect gather lists from the metadata, and then has finish write the elements. Metadata values
 * are read by key through valueOf, so a value of an unexpected type looks the same as an unset
 * one.
 */
#include "plugin/SelectListService.h"

#include <exception>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/HostAccess.h"
#include "plugin/ResultCodes.h"

namespace vemo::jvd2 {

using pellorrules_49_0::IMetaContainer;
using pellorrules_49_0::IMetaEntity;
using pellorrules_49_0::IMetaFeld;

namespace {

const char* const kOffeneEnumeration = "NichtAbgeschlosseneEnumeration";

// The value of a key as T, null when it is unset or of another type.
template <class T>
const T* valueOf(const IMetaEntity& entity, const std::string& key) {
  // The pointer form of any_cast gives null on a type mismatch, where the reference form would
  // throw. The result points into the any that getWert refers to, so it must not outlive it.
  return boost::any_cast<T>(&entity.getWert(key));
}

std::string getFeldtyp(const IMetaFeld& field) {
  const std::string* type = valueOf<std::string>(field, "Feldtyp");
  return type != nullptr ? *type : std::string();
}

// The container's fields, then those of its child containers, depth first.
void collectMetaFelder(const IMetaContainer& container, std::vector<const IMetaFeld*>& fields) {
  // Null entries are copied along with the rest; collect skips them.
  if (const auto* own = valueOf<pellorrules_49_0::MetaFeldListe>(container, "FelderListe"))
    fields.insert(fields.end(), own->begin(), own->end());
  if (const auto* children = valueOf<pellorrules_49_0::MetaContainerListe>(container, "ContainerListe"))
    for (const IMetaContainer* child : *children)
      if (child != nullptr) collectMetaFelder(*child, fields);
}

void addIfOpenEnumeration(const IMetaFeld& field, const std::string& name, SelectListAnswerWriter& writer) {
  if (getFeldtyp(field) != kOffeneEnumeration) return;
  const auto* values = valueOf<pellorrules_49_0::EnumerationWerteListe>(field, "EnumerationWerte");
  // A field without values still gets an empty list, so its AuswahlListe holds just the
  // Feldkennung and the call counts as answered.
  writer.add(name, values != nullptr ? *values : pellorrules_49_0::EnumerationWerteListe());
}

std::string notFound(const std::string& name) { return "Keine Informationen zu Feld " + name + " gefunden."; }

}  // namespace

SelectListAnswerWriter::SelectListAnswerWriter(std::string& output) : writer_(output, "UTF-8", true) {
  writer_.setDefaultNamespace("http://standin.invalid/VemoXML/1.0/VemoGetAuswahlListen");
}

void SelectListAnswerWriter::add(const std::string& field, const std::vector<std::string>& values) {
  lists_.emplace(field, values);
}

void SelectListAnswerWriter::finish() {
  // Without lists the output stays untouched, which getSelectList needs to recognise that there is
  // no data.
  if (!lists_.empty()) {
    writer_.writeStartDocument();
    writer_.writeStartElement("VemoGetAuswahlListen");
    for (const auto& [field, values] : lists_) {
      writer_.writeStartElement("AuswahlListe");
      writer_.writeTextElement("Feldkennung", field);
      for (const std::string& value : values) writer_.writeTextElement("ListenElement", value);
      writer_.writeEndElement();
    }
    writer_.writeEndDocument();
  }
  lists_.clear();
}

SelectListService::SelectListService(pellorrules_49_0::IKqValidator& validator,
                                     std::unique_ptr<plugin2::iface::IHostContext> host)
    : BasePluginService(std::move(host)), meta_(validator.getMeta()) {}

int32_t SelectListService::getSelectList(const std::string& field, std::string& answer) {
  ScopeTrace trace(iface::kLogDetail, "vemo::jvd2::SelectListService::getSelectList");
  SelectListAnswerWriter writer(answer);
  int32_t rc = kRcOk;
  try {
    rc = collect(field, writer);
    // The lists collected so far are written on every way out.
    writer.finish();
  } catch (const std::exception& e) {
    logLine(iface::kLogError, std::string("Fehler beim Lesen der Auswahllisten: ") + e.what());
    return kRcInternerFehler;
  }
  // A code from collect wins even if lists were written: when the third field has no name, lists
  // of the first two can stand in the answer beside kRcInternerFehler.
  if (rc != kRcOk) return rc;
  // Since the document is appended, this shows that nothing was written only if the caller passed
  // in an empty text.
  if (answer.empty()) {
    logLine(iface::kLogDetail, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden.");
    return kRcKeineDaten;
  }
  return kRcOk;
}

int32_t SelectListService::collect(const std::string& field, SelectListAnswerWriter& writer) {
  if (meta_ == nullptr) {
    logLine(iface::kLogError, notFound(field.empty() ? std::string("Feldkennung") : field));
    return kRcInternerFehler;
  }
  if (!field.empty()) {
    const boost::any found = meta_->getWertParams("MetaFeld", {boost::any(field)});
    // The cast points into found, which therefore has to stay alive. The outer pointer is null
    // when found is empty or holds another type, the inner one when a null field was stored.
    const IMetaFeld* const* metaField = boost::any_cast<const IMetaFeld*>(&found);
    if (metaField == nullptr || *metaField == nullptr) {
      logLine(iface::kLogInfo, notFound(field));
      return kRcKeineDaten;
    }
    // A known field of another type adds nothing and still gives kRcOk; the empty answer then
    // becomes kRcKeineDaten in getSelectList.
    addIfOpenEnumeration(**metaField, field, writer);
    return kRcOk;
  }
  const bool* a12dv = valueOf<bool>(*meta_, "A12DV");
  // An unset A12DV, or one that is not a bool, selects "Name" just as false does.
  const std::string nameKey = a12dv != nullptr && *a12dv ? "PfadName" : "Name";
  const auto* containers = valueOf<pellorrules_49_0::MetaContainerListe>(*meta_, "ContainerListe");
  if (containers == nullptr) return kRcOk;
  for (const IMetaContainer* container : *containers) {
    if (container == nullptr) continue;
    std::vector<const IMetaFeld*> fields;
    collectMetaFelder(*container, fields);
    for (const IMetaFeld* metaField : fields) {
      if (metaField == nullptr) continue;
      const std::string* name = valueOf<std::string>(*metaField, nameKey);
      // The name is required before the type is looked at, so a nameless field ends the collection
      // even if it is no enumeration.
      if (name == nullptr) {
        logLine(iface::kLogError, notFound("Feldkennung"));
        return kRcInternerFehler;
      }
      addIfOpenEnumeration(*metaField, *name, writer);
    }
  }
  return kRcOk;
}

}  // namespace vemo::jvd2
