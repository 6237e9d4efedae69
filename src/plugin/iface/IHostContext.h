#pragma once
// The host's context object of one service. The module keeps it opaque: it hands it to the host
// facilities and deletes it with the service that owns it.
#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

class TESK_IFACE IHostContext {
 public:
  // slot 0
  virtual ~IHostContext() = default;
};

}  // namespace vemo::plugin2::iface
