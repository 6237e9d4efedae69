/*
 * Wraps the resolver service in a callable that resolves and inflates a schema anew at each call,
 * without caching.
 */
#include "ModulSchemas.h"

#include <exception>

#include "platform/EmbeddedFile.h"

namespace tesk::host {

SchemaQuelle schemaQuelle(const vemo::plugin2::iface::ISchemaResolverService& resolver) {
  return [&resolver](const std::string& name) -> std::optional<std::string> {
    const unsigned char* data = nullptr;
    uint32_t inflated = 0;
    uint32_t compressed = 0;
    if (!resolver.resolve(name, data, inflated, compressed) || data == nullptr) return std::nullopt;
    // Where inflatedSchema throws ModulFehler, this answers nothing, so a failed inflate does not
    // throw into the caller.
    try {
      return platform::inflate(platform::EmbeddedFile{data, compressed, inflated});
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
}

}  // namespace tesk::host
