#pragma once
// The data-processing service (service type 2): read, process and print of a transfer.
#include <cstdint>
#include <memory>

#include "engine/iface/Interfaces.h"
#include "plugin/BasePluginService.h"
#include "plugin/iface/IPluginServices.h"

namespace vemo::jvd2 {

// The service's copy of the service properties.
class DataProcessingInfo : public plugin2::iface::IDataProcessingInfo {
 public:
  explicit DataProcessingInfo(plugin2::iface::PropertyList properties) : properties_(std::move(properties)) {}
  const plugin2::iface::PropertyList& getProperties() const override { return properties_; }
  const plugin2::iface::PropertyList& getPropertyList() const override { return properties_; }

  // "allowMultipleData" as unsigned, 1 when absent; a text that is no unsigned number throws the
  // conversion's exception.
  uint32_t getMaxNumData() const;
  // The first character of "validReceiver", 'F' when absent or empty.
  char getValidReceiver() const;

 private:
  const std::string* find(const std::string& key) const;

  plugin2::iface::PropertyList properties_;
};

// What every processing step receives: the service's host context (the argument of the host
// facilities) and the host's tax-office reference data of the process call.
struct processingContext {
  plugin2::iface::IHostContext* first = nullptr;
  plugin2::iface::IDefdaten* second = nullptr;

  plugin2::iface::IHostContext* getHost() const { return first; }
  plugin2::iface::IDefdaten* getDefdaten() const { return second; }
};

class PellorDataProcessingService : public BasePluginService<plugin2::iface::IPellorDataProcessingService> {
 public:
  PellorDataProcessingService(plugin2::iface::PropertyList properties,
                              std::unique_ptr<plugin2::iface::IHostContext> host)
      : BasePluginService(std::move(host)), info_(std::move(properties)) {}

  DataProcessingInfo& getDataProcessingInfo() override { return info_; }
  const DataProcessingInfo& getDataProcessingInfo() const override { return info_; }

 private:
  DataProcessingInfo info_;
};

}  // namespace vemo::jvd2

namespace vemo::tesk {

// The built-in print template as compiled into the module.
struct PrintTemplate {
  const unsigned char* data = nullptr;
  uint32_t compressedSize = 0;
  uint32_t inflatedSize = 0;
};

class TeskDataProcessingService : public jvd2::PellorDataProcessingService {
 public:
  TeskDataProcessingService(pellorrules_49_0::IKqValidator& validator, const PrintTemplate& printTemplate,
                            plugin2::iface::PropertyList properties, std::unique_ptr<plugin2::iface::IHostContext> host)
      : PellorDataProcessingService(std::move(properties), std::move(host)),
        validator_(validator),
        printTemplate_(printTemplate) {}

  int32_t read(plugin2::iface::IProcessingRequest& request, int32_t unused) override;
  int32_t readAnhaenge(plugin2::iface::IProcessingRequest& request, int32_t unused) override;
  int32_t processAnhaenge(plugin2::iface::IProcessingRequest& request, plugin2::iface::IDefdaten* defdaten,
                          plugin2::iface::IResultSink* sink) override;
  int32_t process(plugin2::iface::IProcessingRequest& request, plugin2::iface::IDefdaten* defdaten,
                  plugin2::iface::IResultSink* sink) override;
  int32_t print(plugin2::iface::IProcessingRequest& request, plugin2::iface::IDefdaten* defdaten,
                print2::iface::IPrintEngine* engine) override;

  pellorrules_49_0::IKqValidator& getValidator() const { return validator_; }
  const PrintTemplate& getPrintTemplate() const { return printTemplate_; }

 private:
  pellorrules_49_0::IKqValidator& validator_;
  PrintTemplate printTemplate_;
};

}  // namespace vemo::tesk
