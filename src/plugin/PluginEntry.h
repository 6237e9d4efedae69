#pragma once
// The module's entry towards the host: its constants, the service properties, the one
// declaration validator and the plug-in information of the registrations. The exports
// themselves are declared at the end (C linkage).
#include <list>
#include <string>

#include "engine/iface/Interfaces.h"
#include "platform/Visibility.h"
#include "plugin/iface/IPluginServices.h"

namespace vemo::jvd2 {

// The plug-in name of every registration.
extern const std::string Tesk_2024;

// Names of the factory exports.
extern const std::string kSelectListFactoryName;
extern const std::string kDataProcessingFactoryName;
extern const std::string kProcessingInfoFactoryName;
extern const std::string kSchemaResolverFactoryName;

// The version texts reported to the host (the required host version is util::requiredHostVersion).
extern const std::string kProductVersion;
extern const std::string kFileVersion;

// The built-in print template.
extern const std::string kPrintTemplateName;
extern const std::string kPrintTemplateVersion;

// ("isBetaVersion", "false") followed by the given pairs, without any further "isBetaVersion".
plugin2::iface::PropertyList buildServicePropertyList(const plugin2::iface::PropertyList& given);
// The module's service properties, built once.
const plugin2::iface::PropertyList& servicePropertyList();

// The module's one declaration validator, created on first use.
pellorrules_49_0::IKqValidator& getValidatorInstance();

// The plug-in information of a validator: "Label-Information", "Branch-Information",
// "Datenart", "Veranlagungszeitraum" or "Version", "JVD Runtime-Version". Values that are no
// text, or empty, are left out.
plugin2::iface::PluginInfo buildPluginInfo(pellorrules_49_0::IKqValidator& validator);

}  // namespace vemo::jvd2

// The exports. None lets an exception through: a failure is logged and answered with false or
// null. The factory exports take over the host context: on failure it is deleted.
extern "C" {
TESK_EXPORT bool vemo_plugin2_initialize(vemo::plugin2::iface::IPluginRegistry* registry);
TESK_EXPORT vemo::plugin2::iface::IPellorDataProcessingService* vemo_plugin_get_dataprocessing_service_tesk(
    vemo::plugin2::iface::IHostContext* host);
TESK_EXPORT vemo::plugin2::iface::IProcessingInfoService* vemo_plugin_get_processinginformation_service_tesk(
    vemo::plugin2::iface::IHostContext* host);
TESK_EXPORT vemo::plugin2::iface::ISchemaResolverService* vemo_plugin_get_schema_resolver_service_tesk(
    vemo::plugin2::iface::IHostContext* host);
TESK_EXPORT vemo::plugin2::iface::ISelectListService* vemo_plugin_get_selectlistservice_tesk(
    vemo::plugin2::iface::IHostContext* host);
TESK_EXPORT void vemo_plugin_get_types(std::list<int>* types);
}
