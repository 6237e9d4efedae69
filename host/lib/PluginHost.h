#pragma once
// The stand-in host's plug-in side: the host context given to every service, the registry
// handed to the module's initialisation export, and the loaded module whose services the host
// creates through the factory exports the registry names.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModulFehler.h"
#include "plugin/iface/IPluginServices.h"

namespace tesk::host {

// The host context; counts its deletions so that tests see that each service deleted its own.
class HostKontext : public vemo::plugin2::iface::IHostContext {
 public:
  HostKontext() = default;
  ~HostKontext() override;
  static int loeschungen();

 private:
  static std::atomic<int> loeschungen_;
};

struct Registrierung {
  int32_t typ;
  std::string fabrik;
  std::string plugin;
  vemo::plugin2::iface::PluginInfo info;  // a copy of the map handed over
};

// Records what the module reports; both operations answer true.
class HostRegistry final : public vemo::plugin2::iface::IPluginRegistry {
 public:
  HostRegistry() = default;
  ~HostRegistry() override = default;

  bool setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                      const std::string& requiredHostVersion) override;
  bool registerService(int32_t serviceType, const std::string& factoryName, const std::string& pluginName,
                       const vemo::plugin2::iface::PluginInfo& info) override;

  // Product, file and required host version, as reported (empty before).
  const std::vector<std::string>& versionen() const { return versionen_; }
  const std::vector<Registrierung>& registrierungen() const { return registrierungen_; }
  // The first registration of a service type, or null.
  const Registrierung* registrierung(int32_t serviceType) const;
  // The factory export of the first registration of the type, looked up by name in the module;
  // null when there is none.
  void* fabrik(void* modul, int32_t serviceType) const;

 private:
  std::vector<std::string> versionen_;
  std::vector<Registrierung> registrierungen_;
};

// The declaration module loaded as a plug-in and initialised with a registry.
class PluginModul {
 public:
  // Loads the module and calls its initialisation export; throws ModulFehler when the module
  // cannot be loaded, has no such export or the initialisation answers false.
  explicit PluginModul(const std::string& pfad);

  const HostRegistry& registry() const { return registry_; }
  // A named export of the module, or null.
  void* symbol(const std::string& name) const;

  // New services from the registered factories, each with a new host context; null when the
  // module registered no such service or its factory answered null.
  std::unique_ptr<vemo::plugin2::iface::IPellorDataProcessingService> datenverarbeitung() const;
  std::unique_ptr<vemo::plugin2::iface::IProcessingInfoService> verarbeitungsinfo() const;
  std::unique_ptr<vemo::plugin2::iface::ISchemaResolverService> schemaResolver() const;
  std::unique_ptr<vemo::plugin2::iface::ISelectListService> auswahllisten() const;

 private:
  template <class Service>
  std::unique_ptr<Service> erzeuge(int32_t serviceType) const;

  void* handle_ = nullptr;
  HostRegistry registry_;
};

// The inflated text of a schema that the resolver hands out; nothing when it does not know the
// name. A stream that does not inflate to the size the resolver reports throws ModulFehler.
std::optional<std::string> inflatedSchema(const vemo::plugin2::iface::ISchemaResolverService& resolver,
                                          const std::string& name);

}  // namespace tesk::host
