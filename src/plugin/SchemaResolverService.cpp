/*
 * Looks up XML schemas by file name and hands out pointers to their compressed bytes, without
 * inflating or copying them. A resolver draws on a table of provider functions or on a map of
 * embedded records, depending on how it was built. createTeskResolverService takes the second way:
 * it collects the embedded files it finds into parallel arrays and registers them before it
 * returns the service.
 */
#include "plugin/SchemaResolverService.h"

#include "embedded/tesk_embedded_index.h"

namespace vemo::jvd2 {

namespace {

bool copyName(const char* name, std::string& out) {
  if (name == nullptr) return false;
  out = name;
  return true;
}

// The position matters: rootSchemaName takes index 2, so a reordering here must be followed there.
constexpr const char* kNames[kSchemaCount] = {"Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd",
                                              "pellor11_Tesk_2024_extern.xsd"};

}  // namespace

// The three texts are kept as bare pointers and must outlive the service; string literals do.
BaseResolverService::BaseResolverService(std::unique_ptr<plugin2::iface::IHostContext> host,
                                         const char* rootSchemaName, const char* secondSchemaName, const char* label)
    : BasePluginService(std::move(host)),
      rootSchemaName_(rootSchemaName),
      secondSchemaName_(secondSchemaName),
      label_(label) {}

BaseResolverService::BaseResolverService(std::unique_ptr<plugin2::iface::IHostContext> host,
                                         const SchemaProvider* providers, std::size_t providerCount)
    : BasePluginService(std::move(host)), providers_(providers), providerCount_(providerCount) {}

void BaseResolverService::registerEmbeddedSchemas(const unsigned char* const* data, const char* const* names,
                                                  const uint32_t* compressedSizes, const uint32_t* inflatedSizes) {
  // Only data is tested for the end, so the other arrays need valid entries just up to the null.
  for (std::size_t i = 0; data[i] != nullptr; ++i)
    schemas_.emplace(names[i], Schema{data[i], compressedSizes[i], inflatedSizes[i]});
}

bool BaseResolverService::getRootSchemaName(std::string& name) const { return copyName(rootSchemaName_, name); }

bool BaseResolverService::getSecondSchemaName(std::string& name) const { return copyName(secondSchemaName_, name); }

bool BaseResolverService::resolve(std::string name, const unsigned char*& data, uint32_t& inflatedSize,
                                  uint32_t& compressedSize) const {
  // On a miss only inflatedSize is reset; data and compressedSize keep what the caller had in
  // them.
  inflatedSize = 0;
  // Providers are asked before the map, so they win for a name known to both.
  for (std::size_t i = 0; i < providerCount_; ++i) {
    if (providers_[i].name != nullptr && name == providers_[i].name) {
      data = providers_[i].provide(inflatedSize, compressedSize);
      return true;
    }
  }
  auto it = schemas_.find(name);
  if (it == schemas_.end()) return false;
  data = it->second.data;
  // The inflated size comes first in the parameters but last in Schema; both are uint32_t, so a
  // swap would compile.
  inflatedSize = it->second.inflatedSize;
  compressedSize = it->second.compressedSize;
  return true;
}

std::string BaseResolverService::getLabel() const { return label_ != nullptr ? label_ : "NN"; }

const char* rootSchemaName() { return kNames[2]; }

const char* const* schemaNames() { return kNames; }

std::unique_ptr<BaseResolverService> createTeskResolverService(std::unique_ptr<plugin2::iface::IHostContext> host) {
  // The null second name makes getSecondSchemaName return false.
  auto service = std::make_unique<BaseResolverService>(std::move(host), rootSchemaName(), nullptr,
                                                       "Tesk (4.0-40.1-0)");
  // The schemas that the build found under data/schemas/; a missing one is simply not served.
  const unsigned char* data[kSchemaCount + 1] = {};
  // One slot more than there are schemas, zero-filled, so data ends with a null even when all
  // three are found.
  const char* names[kSchemaCount + 1] = {};
  uint32_t compressed[kSchemaCount + 1] = {};
  uint32_t inflated[kSchemaCount + 1] = {};
  std::size_t n = 0;
  for (const char* name : kNames) {
    const platform::EmbeddedFile* file = embedded::tesk_embedded_find(std::string("schemas/") + name);
    // n does not advance here, so the arrays stay without gaps; a null in the middle would end the
    // registration early.
    if (file == nullptr) continue;
    data[n] = file->data;
    names[n] = name;
    compressed[n] = static_cast<uint32_t>(file->compressedSize);
    inflated[n] = static_cast<uint32_t>(file->inflatedSize);
    ++n;
  }
  service->registerEmbeddedSchemas(data, names, compressed, inflated);
  return service;
}

}  // namespace vemo::jvd2
