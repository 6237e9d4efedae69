/*
 * Connects the module to its host. vemo_plugin2_initialize hands the registry the version texts
 * and, for four service kinds, the name of a factory export; each factory takes over a host
 * context and returns a new service to the caller. The services share two objects built on first
 * use: the validator (data processing and select lists) and the property list (data processing and
 * processing information). Every export runs its body through guarded, so an exception ends in a
 * log attempt and a fallback value instead of crossing the C boundary.
 */
#include "plugin/PluginEntry.h"

#include <exception>
#include <memory>

#include <boost/any.hpp>

#include "embedded/_2024_tesk_xml.h"
#include "generated/KqValidator_vemo_tesk_2024.h"
#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/PrintUtils.h"
#include "plugin/ProcessingInfoService.h"
#include "plugin/SchemaResolverService.h"
#include "plugin/SelectListService.h"
#include "util/Conversion.h"
#include "util/Version.h"

namespace vemo::jvd2 {

using plugin2::iface::PluginInfo;
using plugin2::iface::PropertyList;

const std::string Tesk_2024 = "Tesk_2024";
// These four texts must be spelt exactly like the extern "C" factories at the end, since no
// compiler check ties the text to the function.
const std::string kSelectListFactoryName = "vemo_plugin_get_selectlistservice_tesk";
const std::string kDataProcessingFactoryName = "vemo_plugin_get_dataprocessing_service_tesk";
const std::string kProcessingInfoFactoryName = "vemo_plugin_get_processinginformation_service_tesk";
const std::string kSchemaResolverFactoryName = "vemo_plugin_get_schema_resolver_service_tesk";
const std::string kProductVersion = "40, 1, 6, 0";
const std::string kFileVersion = "2024, 40, 1, 6";
// Name and version only label the template in the registration; its bytes come from
// embedded::_2024_tesk_xml.
const std::string kPrintTemplateName = "2024_tesk.xml";
const std::string kPrintTemplateVersion = "4.0";

PropertyList buildServicePropertyList(const PropertyList& given) {
  // The fixed pair goes in first and a given "isBetaVersion" is dropped, so the caller cannot
  // override it. Other keys keep their order, duplicates included.
  PropertyList list{{"isBetaVersion", util::toString(false)}};
  for (const auto& pair : given)
    if (pair.first != "isBetaVersion") list.push_back(pair);
  return list;
}

const PropertyList& servicePropertyList() {
  // For "allowMultipleData" the cast turns -1 into 4294967295, the largest uint32_t, before it
  // becomes text.
  static const PropertyList list = buildServicePropertyList({
      {"verfahren", "PellorAnmeldung"},
      {"datenArt", "Tesk"},
      {"allowNonAuthenticatedTransmission", util::toString(false)},
      {"allowAuthenticatedTransmission", util::toString(true)},
      {"allowPrinting", util::toString(true)},
      {"validateXmlFull", util::toString(true)},
      {"allowMultipleData", util::toString(static_cast<uint32_t>(-1))},
  });
  return list;
}

pellorrules_49_0::IKqValidator& getValidatorInstance() {
  // A function-local static is constructed once even when threads race for it. If the constructor
  // throws, the exception reaches the caller and the next call tries again.
  static vemo_tesk_2024::KqValidator_vemo_tesk_2024 validator;
  return validator;
}

namespace {

// Adds key = the validator's text value of infoKey when it is a non-empty text.
void addText(PluginInfo& info, const std::string& key, pellorrules_49_0::IKqValidator& validator,
             const std::string& infoKey) {
  // The any must stay a named local, because text points into it.
  const boost::any value = validator.getInfo(infoKey);
  // The pointer form of any_cast gives null for another type instead of throwing; only a
  // std::string matches, not a const char*.
  const std::string* text = boost::any_cast<std::string>(&value);
  if (text != nullptr && !text->empty()) info.emplace(key, *text);
}

}  // namespace

PluginInfo buildPluginInfo(pellorrules_49_0::IKqValidator& validator) {
  PluginInfo info;
  addText(info, "Label-Information", validator, "Version");
  addText(info, "Branch-Information", validator, "BranchUrsprung");
  addText(info, "Datenart", validator, "Datenart");
  // The flag picks one of two keys: true gives "Veranlagungszeitraum" from "VZ", false gives
  // "Version" from "AppVersion". If the value is no bool, neither key is added.
  const boost::any vzBasiert = validator.getInfo("VZbasiert");
  if (const bool* yearBased = boost::any_cast<bool>(&vzBasiert)) {
    if (*yearBased)
      addText(info, "Veranlagungszeitraum", validator, "VZ");
    else
      addText(info, "Version", validator, "AppVersion");
  }
  info.emplace("JVD Runtime-Version", "49_0");
  return info;
}

namespace {

void logFailure(const char* exportName, const char* what) {
  // Building the message can itself throw. This runs inside the handlers of a noexcept function,
  // where an escaping exception would terminate the process.
  try {
    logLine(iface::kLogError, std::string("Interner Fehler in ") + exportName + ": " + what);
  } catch (...) {
    // Nothing more can be done without memory.
  }
}

// Runs one export's body; an exception is logged and answered with the fallback.
template <class Result, class Body>
Result guarded(const char* exportName, Result fallback, Body body) noexcept {
  // Result is deduced from the fallback, which is why the factories cast nullptr to their
  // interface type; the body's own return value is converted to it.
  try {
    return body();
  } catch (const std::exception& e) {
    logFailure(exportName, e.what());
  } catch (...) {
    logFailure(exportName, "unbekannte Ausnahme");
  }
  return fallback;
}

}  // namespace

}  // namespace vemo::jvd2

using namespace vemo::jvd2;

extern "C" {

bool vemo_plugin2_initialize(iface::IPluginRegistry* registry) {
  return guarded("vemo_plugin2_initialize", false, [&] {
    // A null registry is answered with false without a log line, as no exception is involved.
    if (registry == nullptr) return false;
    registry->setVersionInfo(kProductVersion, kFileVersion, vemo::util::requiredHostVersion());
    PluginInfo info = buildPluginInfo(getValidatorInstance());
    registry->registerService(iface::kServiceSelectList, kSelectListFactoryName, Tesk_2024, info);
    registry->registerService(iface::kServiceProcessingInfo, kProcessingInfoFactoryName, Tesk_2024, info);
    registry->registerService(iface::kServiceSchemaResolver, kSchemaResolverFactoryName, Tesk_2024, info);
    // Added only after the first three registrations, so just the data-processing one is handed
    // this key. The text is "2024_tesk.xml*4.0".
    info["Druckvorlage-Information"] =
        PrintUtils::buildDruckvorlageInformation(kPrintTemplateName, kPrintTemplateVersion);
    registry->registerService(iface::kServiceDataProcessing, kDataProcessingFactoryName, Tesk_2024, info);
    return true;
  });
}

// Each factory owns the host context from its first statement: a failure deletes it with the
// half-built service or with the guard.
iface::IPellorDataProcessingService* vemo_plugin_get_dataprocessing_service_tesk(iface::IHostContext* host) {
  std::unique_ptr<iface::IHostContext> owned(host);
  return guarded("vemo_plugin_get_dataprocessing_service_tesk",
                 static_cast<iface::IPellorDataProcessingService*>(nullptr), [&] {
                   const vemo::tesk::PrintTemplate printTemplate{
                       embedded::_2024_tesk_xml.data, static_cast<uint32_t>(embedded::_2024_tesk_xml.compressedSize),
                       static_cast<uint32_t>(embedded::_2024_tesk_xml.inflatedSize)};
                   return new vemo::tesk::TeskDataProcessingService(getValidatorInstance(), printTemplate,
                                                                    servicePropertyList(), std::move(owned));
                 });
}

iface::IProcessingInfoService* vemo_plugin_get_processinginformation_service_tesk(iface::IHostContext* host) {
  std::unique_ptr<iface::IHostContext> owned(host);
  return guarded("vemo_plugin_get_processinginformation_service_tesk",
                 static_cast<iface::IProcessingInfoService*>(nullptr), [&] {
                   // The service stays in a unique_ptr while it is filled, so a throwing set still
                   // deletes it; release comes last and passes ownership to the caller.
                   auto service = std::make_unique<ProcessingInfoService>(std::move(owned));
                   for (const auto& [key, value] : servicePropertyList()) service->set(key, value);
                   return service.release();
                 });
}

iface::ISchemaResolverService* vemo_plugin_get_schema_resolver_service_tesk(iface::IHostContext* host) {
  std::unique_ptr<iface::IHostContext> owned(host);
  return guarded("vemo_plugin_get_schema_resolver_service_tesk", static_cast<iface::ISchemaResolverService*>(nullptr),
                 [&] { return createTeskResolverService(std::move(owned)).release(); });
}

iface::ISelectListService* vemo_plugin_get_selectlistservice_tesk(iface::IHostContext* host) {
  std::unique_ptr<iface::IHostContext> owned(host);
  return guarded("vemo_plugin_get_selectlistservice_tesk", static_cast<iface::ISelectListService*>(nullptr),
                 [&] { return new SelectListService(getValidatorInstance(), std::move(owned)); });
}

void vemo_plugin_get_types(std::list<int>* types) {
  // guarded needs a value to return, hence the dummy 0. A null list is ignored, and entries
  // already in the list stay.
  guarded("vemo_plugin_get_types", 0, [&] {
    if (types != nullptr) types->push_back(iface::kServiceDataProcessing);
    return 0;
  });
}

}  // extern "C"
