#pragma once
// The schema-resolver service (service type 7): the declaration's XML schemas by file name, as
// the zlib streams compiled into the module with their compressed and inflated sizes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "plugin/BasePluginService.h"
#include "plugin/iface/IPluginServices.h"

namespace vemo::jvd2 {

// A schema supplied by a function: it sets the inflated and the compressed size and returns the
// data.
struct SchemaProvider {
  const char* name;
  const unsigned char* (*provide)(uint32_t& inflatedSize, uint32_t& compressedSize);
};

class BaseResolverService : public BasePluginService<plugin2::iface::ISchemaResolverService> {
 public:
  // Names may be null.
  BaseResolverService(std::unique_ptr<plugin2::iface::IHostContext> host, const char* rootSchemaName,
                      const char* secondSchemaName, const char* label);
  BaseResolverService(std::unique_ptr<plugin2::iface::IHostContext> host, const SchemaProvider* providers,
                      std::size_t providerCount);

  // Four parallel arrays, ended by a null data pointer; a name already present keeps its first
  // record.
  void registerEmbeddedSchemas(const unsigned char* const* data, const char* const* names,
                               const uint32_t* compressedSizes, const uint32_t* inflatedSizes);

  bool getRootSchemaName(std::string& name) const override;
  bool getSecondSchemaName(std::string& name) const override;
  bool resolve(std::string name, const unsigned char*& data, uint32_t& inflatedSize,
               uint32_t& compressedSize) const override;
  std::string getLabel() const override;
  std::string getBeschreibung() const override { return std::string(); }

 private:
  struct Schema {
    const unsigned char* data;
    uint32_t compressedSize;
    uint32_t inflatedSize;
  };

  const SchemaProvider* providers_ = nullptr;
  std::size_t providerCount_ = 0;
  std::map<std::string, Schema> schemas_;
  const char* rootSchemaName_ = nullptr;
  const char* secondSchemaName_ = nullptr;
  const char* label_ = nullptr;
};

// The module's schemas: the root schema first, then every schema the service hands out.
const char* rootSchemaName();
// The three file names, in registration order.
const char* const* schemaNames();
inline constexpr std::size_t kSchemaCount = 3;

// A resolver over the module's built-in schemas (the factory export's service).
std::unique_ptr<BaseResolverService> createTeskResolverService(std::unique_ptr<plugin2::iface::IHostContext> host);

}  // namespace vemo::jvd2
