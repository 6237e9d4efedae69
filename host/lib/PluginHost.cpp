/*
 * Loads the module, lets it report its factories into the registry and creates services from them
 * on demand. The constructor must finish first: its initialisation call is what gives the module
 * the registry, whose factory names erzeuge later looks up through dlsym. Separately,
 * inflatedSchema turns a resolver's compressed data into text.
 */
#include "PluginHost.h"

#include <dlfcn.h>

#include <stdexcept>

#include "ValidatorModul.h"
#include "platform/EmbeddedFile.h"

namespace iface = vemo::plugin2::iface;

namespace tesk::host {

std::atomic<int> HostKontext::loeschungen_{0};

HostKontext::~HostKontext() { ++loeschungen_; }

int HostKontext::loeschungen() { return loeschungen_.load(); }

bool HostRegistry::setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                                  const std::string& requiredHostVersion) {
  versionen_ = {productVersion, fileVersion, requiredHostVersion};
  return true;
}

bool HostRegistry::registerService(int32_t serviceType, const std::string& factoryName,
                                   const std::string& pluginName, const iface::PluginInfo& info) {
  registrierungen_.push_back({serviceType, factoryName, pluginName, info});
  return true;
}

const Registrierung* HostRegistry::registrierung(int32_t serviceType) const {
  // With several registrations of one type the earliest wins. The pointer leads into the vector,
  // so a later registerService can invalidate it.
  for (const Registrierung& r : registrierungen_)
    if (r.typ == serviceType) return &r;
  return nullptr;
}

void* HostRegistry::fabrik(void* modul, int32_t serviceType) const {
  const Registrierung* r = registrierung(serviceType);
  // The null check on the module matters: glibc's RTLD_DEFAULT is a null handle, with which dlsym
  // would search the whole process instead of this module.
  return r != nullptr && modul != nullptr ? ::dlsym(modul, r->fabrik.c_str()) : nullptr;
}

PluginModul::PluginModul(const std::string& pfad) : handle_(oeffneModul(pfad)) {
  auto initialisiere = reinterpret_cast<iface::InitializeFunc>(symbol("vemo_plugin2_initialize"));
  if (initialisiere == nullptr) throw ModulFehler("module " + pfad + " does not export vemo_plugin2_initialize");
  if (!initialisiere(&registry_)) throw ModulFehler("module " + pfad + " refused its initialisation");
}

void* PluginModul::symbol(const std::string& name) const { return ::dlsym(handle_, name.c_str()); }

// Service must be the interface that belongs to serviceType: the cast of the looked-up address is
// unchecked, so a mismatch compiles and calls through a wrong type.
template <class Service>
std::unique_ptr<Service> PluginModul::erzeuge(int32_t serviceType) const {
  using Fabrik = Service* (*)(iface::IHostContext*);
  auto fabrik = reinterpret_cast<Fabrik>(registry_.fabrik(handle_, serviceType));
  // Checked before the context is allocated, so a missing factory creates no HostKontext and
  // leaves the count of loeschungen() alone.
  if (fabrik == nullptr) return nullptr;
  // The context passes to the module with the call.
  return std::unique_ptr<Service>(fabrik(new HostKontext()));
}

std::unique_ptr<iface::IPellorDataProcessingService> PluginModul::datenverarbeitung() const {
  return erzeuge<iface::IPellorDataProcessingService>(iface::kServiceDataProcessing);
}

std::unique_ptr<iface::IProcessingInfoService> PluginModul::verarbeitungsinfo() const {
  return erzeuge<iface::IProcessingInfoService>(iface::kServiceProcessingInfo);
}

std::unique_ptr<iface::ISchemaResolverService> PluginModul::schemaResolver() const {
  return erzeuge<iface::ISchemaResolverService>(iface::kServiceSchemaResolver);
}

std::unique_ptr<iface::ISelectListService> PluginModul::auswahllisten() const {
  return erzeuge<iface::ISelectListService>(iface::kServiceSelectList);
}

std::optional<std::string> inflatedSchema(const iface::ISchemaResolverService& resolver, const std::string& name) {
  const unsigned char* data = nullptr;
  uint32_t inflated = 0, compressed = 0;
  if (!resolver.resolve(name, data, inflated, compressed)) return std::nullopt;
  if (data == nullptr) throw ModulFehler("schema " + name + " has no data");
  try {
    return platform::inflate(platform::EmbeddedFile{data, compressed, inflated});
  } catch (const std::runtime_error&) {
    throw ModulFehler("schema " + name + " does not inflate to its size of " + std::to_string(inflated) + " bytes");
  }
}

}  // namespace tesk::host
