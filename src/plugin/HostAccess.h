#pragma once
// Access to the host's facilities and the module's log lines. Every log line goes through
// logLine, which skips the line when the host offers no logger.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "plugin/iface/HostFacilities.h"

namespace vemo::jvd2 {

namespace iface = vemo::plugin2::iface;

// The host logger (facility 8) or null. The factory is looked up once per process and called on
// every use.
iface::IHostLogger* getLogger();
// The host's log-level query (facility 9) or null; looked up like getLogger.
iface::ILogLevelQuery* getLogLevelQuery();

// Writes one line to the host log; nothing when the host has no logger.
void logLine(int32_t level, const std::string& text);
// The same with a logger obtained earlier (may be null).
void logLine(iface::IHostLogger* logger, int32_t level, const std::string& text);

// Whether a text that is expensive to build is wanted at that level: true unless the host has a
// log-level query that says the level is off.
bool isLogLevelEnabled(int32_t level);

// Objects of the per-use facilities for a host context, owned by the caller; null when the host
// offers no such facility or its factory gives none.
std::unique_ptr<iface::ISettings> createSettings(iface::IHostContext* host);
std::unique_ptr<iface::IFileSystemObject> createFileSystemObject(iface::IHostContext* host);
std::unique_ptr<iface::IProgressReporter> createProgressReporter(iface::IHostContext* host);

// Brackets an operation with "{{ Einstieg >>name<<" and "}} Ausstieg >>name<<" at one level,
// both written to the logger obtained on entry.
class ScopeTrace {
 public:
  ScopeTrace(int32_t level, const char* name);
  ~ScopeTrace();
  ScopeTrace(const ScopeTrace&) = delete;
  ScopeTrace& operator=(const ScopeTrace&) = delete;

 private:
  iface::IHostLogger* logger_;
  int32_t level_;
  const char* name_;
};

// Bytes that a base64 text of that many characters decodes to: the characters of the base64
// alphabet counted, times 3, divided by 4; '=' and every other character do not count.
std::size_t base64DecodedLength(const char* text, std::size_t length);

// The namespace URI of the transfer document.
const std::string& transferNamespace();

// 1 when className is the qualified name of the class that type names ("vemo::jvd2::Step"),
// else 0.
int isStepOfClass(const std::type_info& type, const std::string& className);

}  // namespace vemo::jvd2
