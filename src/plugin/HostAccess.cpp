/*
 * Reaches the host's facilities by number: an id yields a generic function pointer, which is cast
 * to the factory type and called. The logger and level-query factories are kept for the life of
 * the process, while those for per-use objects are looked up on each call. A missing facility
 * shows as null and is passed on as such, so logging falls silent instead of failing. Two helpers
 * for base64 lengths and class names stand apart from this.
 */
#include "plugin/HostAccess.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vemo::jvd2 {

namespace {

// Factory must be the type that belongs to the id; the compiler cannot check the pair, and a wrong
// one means a call through the wrong signature.
template <class Factory>
Factory lookUp(int32_t id) {
  // The host hands out one generic pointer per facility; its real type is fixed by the id.
  return reinterpret_cast<Factory>(iface::getFactoryFuncById(id));
}

// Takes ownership of what the factory returns; a missing factory and a factory returning null look
// the same to the caller.
template <class Object, class Factory>
std::unique_ptr<Object> createFor(int32_t id, iface::IHostContext* host) {
  Factory factory = lookUp<Factory>(id);
  return std::unique_ptr<Object>(factory != nullptr ? factory(host) : nullptr);
}

bool isBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

iface::IHostLogger* getLogger() {
  // A null result is kept too: a host without this facility at the first call is not asked again.
  static const iface::LoggerFactory factory = lookUp<iface::LoggerFactory>(iface::kFacilityLogger);
  return factory != nullptr ? factory() : nullptr;
}

iface::ILogLevelQuery* getLogLevelQuery() {
  static const iface::LogLevelQueryFactory factory =
      lookUp<iface::LogLevelQueryFactory>(iface::kFacilityLogLevelQuery);
  return factory != nullptr ? factory() : nullptr;
}

void logLine(iface::IHostLogger* logger, int32_t level, const std::string& text) {
  if (logger != nullptr) logger->log(level, text);
}

void logLine(int32_t level, const std::string& text) { logLine(getLogger(), level, text); }

bool isLogLevelEnabled(int32_t level) {
  iface::ILogLevelQuery* query = getLogLevelQuery();
  return query == nullptr || query->isEnabled(level);
}

std::unique_ptr<iface::ISettings> createSettings(iface::IHostContext* host) {
  return createFor<iface::ISettings, iface::SettingsFactory>(iface::kFacilitySettings, host);
}

std::unique_ptr<iface::IFileSystemObject> createFileSystemObject(iface::IHostContext* host) {
  return createFor<iface::IFileSystemObject, iface::FileSystemFactory>(iface::kFacilityFileSystem, host);
}

std::unique_ptr<iface::IProgressReporter> createProgressReporter(iface::IHostContext* host) {
  return createFor<iface::IProgressReporter, iface::ProgressReporterFactory>(iface::kFacilityProgressReporter,
                                                                             host);
}

// Only the pointer to the name is kept, so the text must outlive the trace, as a string literal
// does.
ScopeTrace::ScopeTrace(int32_t level, const char* name) : logger_(getLogger()), level_(level), name_(name) {
  if (logger_ != nullptr && isLogLevelEnabled(level_))
    logLine(logger_, level_, std::string("{{ Einstieg >>") + name_ + "<<");
}

ScopeTrace::~ScopeTrace() {
  try {
    // The level is asked again on exit; if it was switched in between, one of the two lines is
    // missing.
    if (logger_ != nullptr && isLogLevelEnabled(level_))
      logLine(logger_, level_, std::string("}} Ausstieg >>") + name_ + "<<");
  } catch (...) {
    // A destructor must not throw; a failed exit line is lost.
  }
}

std::size_t base64DecodedLength(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return 0;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < length; ++i)
    if (isBase64Letter(text[i])) ++letters;
  // Rounds down, which fits padded text: "QUI=" has 3 letters, 3 * 3 / 4 = 2 bytes.
  return letters * 3 / 4;
}

const std::string& transferNamespace() {
  static const std::string uri = "http://standin.invalid/pellorxml/schema/v11";
  return uri;
}

int isStepOfClass(const std::type_info& type, const std::string& className) {
  int status = 0;
  // The demangled name is allocated with malloc and therefore released with free, which also
  // accepts the null of a failed call. A failure counts as not equal.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const bool equal = status == 0 && name != nullptr && className == name;
  std::free(name);
  return equal ? 1 : 0;
}

}  // namespace vemo::jvd2
