#pragma once
// The module's schemas as the host's schema validation reads them: through the module's
// schema-resolver service, inflated by the host (the service hands them out compressed).
#include <optional>
#include <string>

#include "SchemaValidierung.h"
#include "plugin/iface/IPluginServices.h"

namespace tesk::host {

// The schemas of the service by file name; a name the service does not know, or data that do
// not inflate to the announced size, answer nothing. The service must outlive the source.
SchemaQuelle schemaQuelle(const vemo::plugin2::iface::ISchemaResolverService& resolver);

}  // namespace tesk::host
