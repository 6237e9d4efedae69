#pragma once
// The four services that the module registers with the host, and the types of the module's
// exports as the host calls them. Every service is created by its factory export with the host
// context, owns that context, and is deleted by the host through its virtual destructor.
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "platform/Visibility.h"
#include "plugin/iface/IDefdaten.h"
#include "plugin/iface/IHostContext.h"
#include "plugin/iface/IPluginRegistry.h"
#include "plugin/iface/IProcessingRequest.h"
#include "plugin/iface/IResultSink.h"

namespace vemo::print2::iface {
class IPrintEngine;
}

namespace vemo::plugin2::iface {

enum ServiceType : int32_t {
  kServiceSelectList = 1,
  kServiceDataProcessing = 2,
  kServiceProcessingInfo = 4,
  kServiceSchemaResolver = 7,
};

// Ordered (key, value) pairs of the module's service properties.
using PropertyList = std::vector<std::pair<std::string, std::string>>;

// The data-processing service's view of the service properties.
class TESK_IFACE IDataProcessingInfo {
 public:
  // slots 0 and 1
  virtual const PropertyList& getProperties() const = 0;
  virtual const PropertyList& getPropertyList() const = 0;

 protected:
  ~IDataProcessingInfo() = default;
};

// Service type 2.
class TESK_IFACE IPellorDataProcessingService {
 public:
  // slot 0
  virtual ~IPellorDataProcessingService() = default;
  // slot 1: reads the transfer document into the request's payload list.
  virtual int32_t read(IProcessingRequest& request, int32_t unused) = 0;
  // slots 2 and 3: not provided by this module.
  virtual int32_t readAnhaenge(IProcessingRequest& request, int32_t unused) = 0;
  virtual int32_t processAnhaenge(IProcessingRequest& request, IDefdaten* defdaten, IResultSink* sink) = 0;
  // slot 4: runs the checks of every payload block.
  virtual int32_t process(IProcessingRequest& request, IDefdaten* defdaten, IResultSink* sink) = 0;
  // slot 5: one PDF per payload block.
  virtual int32_t print(IProcessingRequest& request, IDefdaten* defdaten, print2::iface::IPrintEngine* engine) = 0;
  // slots 6 and 7
  virtual IHostContext* getHost() = 0;
  virtual const IHostContext* getHost() const = 0;
  // slots 8 and 9
  virtual IDataProcessingInfo& getDataProcessingInfo() = 0;
  virtual const IDataProcessingInfo& getDataProcessingInfo() const = 0;
};

// Service type 7: the declaration's schemas by file name, as zlib streams.
class TESK_IFACE ISchemaResolverService {
 public:
  // slot 0
  virtual ~ISchemaResolverService() = default;
  // slot 1: false when there is none; name untouched then.
  virtual bool getRootSchemaName(std::string& name) const = 0;
  // slot 2
  virtual bool getSecondSchemaName(std::string& name) const = 0;
  // slot 3: the compressed data, its inflated and compressed size; false when not found
  // (inflatedSize is 0 then).
  virtual bool resolve(std::string name, const unsigned char*& data, uint32_t& inflatedSize,
                       uint32_t& compressedSize) const = 0;
  // slot 4: "NN" when there is no label.
  virtual std::string getLabel() const = 0;
  // slot 5: the empty text.
  virtual std::string getBeschreibung() const = 0;
  // slots 6 and 7
  virtual IHostContext* getHost() = 0;
  virtual const IHostContext* getHost() const = 0;
};

// Service type 4: the module's properties by key.
class TESK_IFACE IProcessingInfoService {
 public:
  // slot 0
  virtual ~IProcessingInfoService() = default;
  // slot 1: false when the key is absent; value untouched then.
  virtual bool get(const std::string& key, std::string& value) const = 0;
  // slot 2: a key already present keeps its value.
  virtual void set(const std::string& key, const std::string& value) = 0;
  // slots 3 and 4
  virtual IHostContext* getHost() = 0;
  virtual const IHostContext* getHost() const = 0;
};

// Service type 1: the select lists of one field, or of all fields (empty name), as XML appended
// to answer.
class TESK_IFACE ISelectListService {
 public:
  // slot 0
  virtual ~ISelectListService() = default;
  // slot 1: a result code.
  virtual int32_t getSelectList(const std::string& feldname, std::string& answer) = 0;
  // slots 2 and 3
  virtual IHostContext* getHost() = 0;
  virtual const IHostContext* getHost() const = 0;
};

// The module's exports (C linkage) as the host resolves them by name.
using InitializeFunc = bool (*)(IPluginRegistry* registry);
using GetTypesFunc = void (*)(std::list<int>* types);
using DataProcessingFactory = IPellorDataProcessingService* (*)(IHostContext* host);
using SchemaResolverFactory = ISchemaResolverService* (*)(IHostContext* host);
using ProcessingInfoFactory = IProcessingInfoService* (*)(IHostContext* host);
using SelectListFactory = ISelectListService* (*)(IHostContext* host);

}  // namespace vemo::plugin2::iface
