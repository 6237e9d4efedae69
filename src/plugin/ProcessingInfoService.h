#pragma once
// The processing-information service (service type 4): the module's properties by key.
#include <map>
#include <memory>
#include <string>

#include "plugin/BasePluginService.h"
#include "plugin/iface/IPluginServices.h"

namespace vemo::jvd2 {

class ProcessingInfoService : public BasePluginService<plugin2::iface::IProcessingInfoService> {
 public:
  explicit ProcessingInfoService(std::unique_ptr<plugin2::iface::IHostContext> host)
      : BasePluginService(std::move(host)) {}

  bool get(const std::string& key, std::string& value) const override;
  // A key already present keeps its value.
  void set(const std::string& key, const std::string& value) override;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace vemo::jvd2
