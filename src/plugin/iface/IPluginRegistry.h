#pragma once
// The host's registry handed to the initialisation export: the module reports its versions and
// registers its services by type, factory export name and plug-in name.
#include <cstdint>
#include <map>
#include <string>

#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

// Plug-in information handed along with each registration, ordered by key.
using PluginInfo = std::map<std::string, std::string>;

class TESK_IFACE IPluginRegistry {
 public:
  // slot 11: product version, file version, required host version.
  virtual bool setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                              const std::string& requiredHostVersion) = 0;
  // slot 12: the host later calls the named factory export to obtain the service.
  virtual bool registerService(int32_t serviceType, const std::string& factoryName, const std::string& pluginName,
                               const PluginInfo& info) = 0;

 protected:
  // The registry belongs to the host; the module never deletes it.
  virtual ~IPluginRegistry() = default;
};

}  // namespace vemo::plugin2::iface
