#pragma once
// The base of every service of the module: it owns the host context that the factory export was
// given and answers the service interface's two host slots with it.
#include <memory>
#include <utility>

#include "plugin/iface/IHostContext.h"

namespace vemo::jvd2 {

template <class Interface>
class BasePluginService : public Interface {
 public:
  explicit BasePluginService(std::unique_ptr<plugin2::iface::IHostContext> host) : host_(std::move(host)) {}
  // Deletes the host context.
  ~BasePluginService() override = default;
  BasePluginService(const BasePluginService&) = delete;
  BasePluginService& operator=(const BasePluginService&) = delete;

  plugin2::iface::IHostContext* getHost() override { return host_.get(); }
  const plugin2::iface::IHostContext* getHost() const override { return host_.get(); }

 private:
  std::unique_ptr<plugin2::iface::IHostContext> host_;
};

}  // namespace vemo::jvd2
