/*
 * Hands each call to a HostDefdaten held by value and returns its answer unchanged. All operations
 * are implemented, so a subclass overrides just those it wants to watch or alter and can still get
 * the usual answer through the protected host_. Every double has a host object of its own.
 */
#pragma once
// The stand-in host's reference data behind the host interface, every operation handed on as it
// is: a test double derives from it and changes only the operations it is about.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HostDefdaten.h"
#include "plugin/iface/IDefdaten.h"

namespace plugin_test {

class ForwardingDefdaten : public vemo::plugin2::iface::IDefdaten {
 public:
  bool istGueltigeFinanzamtsnummer(int32_t n) override { return host_.istGueltigeFinanzamtsnummer(n); }
  std::string getBundesland(int32_t p) override { return host_.getBundesland(p); }
  // The pointer is passed on as host_ gave it, neither copied nor freed here; the same holds for
  // the procedure below.
  vemo::plugin2::iface::IHostFormatierung* getFormatierung(int32_t land) override {
    return host_.getFormatierung(land);
  }
  vemo::plugin2::iface::IHostPruefziffernverfahren* getPruefziffernverfahren(int32_t land, int32_t fa,
                                                                             int32_t bezirk) override {
    return host_.getPruefziffernverfahren(land, fa, bezirk);
  }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int32_t land) override {
    return host_.getNegativmuster(land);
  }
  bool istGueltigesLaenderkuerzel(const std::string& k) override { return host_.istGueltigesLaenderkuerzel(k); }
  bool istGueltigesAktenzeichenFinanzamt(int32_t n) override { return host_.istGueltigesAktenzeichenFinanzamt(n); }
  int32_t formatSteuernummer(const std::string& s, std::string& a) override { return host_.formatSteuernummer(s, a); }
  // The host writes straight into the caller's five strings, and its return code comes back
  // untouched.
  int32_t getFinanzamtName(const std::string& n, std::string& a, std::string& b, std::string& c, std::string& d,
                           std::string& e) override {
    return host_.getFinanzamtName(n, a, b, c, d, e);
  }
  int32_t convertToBescheidEWAz(const std::string& a, std::string& b) override {
    return host_.convertToBescheidEWAz(a, b);
  }

 protected:
  ::tesk::host::HostDefdaten host_;
};

}  // namespace plugin_test
