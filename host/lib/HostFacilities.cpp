#include "HostFacilities.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/Files.h"

namespace iface = vemo::plugin2::iface;

namespace tesk::host {

namespace {

constexpr std::size_t kFacilitySlots = 10;
std::array<std::atomic<bool>, kFacilitySlots> switchedOff{};

std::mutex stateMutex;
std::map<std::string, std::string> settings;
// Whether any setting is stored: the module asks for its debug switch before nearly every rule,
// and without settings that question needs no lock.
std::atomic<bool> anySettings{false};
std::vector<ProgressReport> reports;
std::vector<std::string> created;

bool enabled(int32_t id) {
  return id >= 0 && static_cast<std::size_t>(id) < kFacilitySlots && !switchedOff[id].load();
}

// The settings this host offers: the module's external print template, the test date of its
// checks and the switch of the rules runtime's debug log. Each is known from the start and empty
// until it is set.
constexpr std::string_view kTemplateKey = "Druckvorlage.Tesk.2024";
constexpr std::string_view kTestDateKey = "test.datum";
constexpr std::string_view kDebugKey = "anZkLmxvZ2xldmVsLmRlYnVn";
static_assert(kTemplateKey.size() != kTestDateKey.size() && kTemplateKey.size() != kDebugKey.size() &&
              kTestDateKey.size() != kDebugKey.size());

// The debug switch is asked before nearly every rule: the length picks the one key to compare.
bool offered(const std::string& key) {
  switch (key.size()) {
    case kTemplateKey.size():
      return key == kTemplateKey;
    case kTestDateKey.size():
      return key == kTestDateKey;
    case kDebugKey.size():
      return key == kDebugKey;
    default:
      return false;
  }
}

// An offered setting that was not set: known, with the empty text. 1 for any other key.
int32_t emptyDefault(const std::string& key, std::string& value) {
  if (!offered(key)) return 1;
  value.clear();
  return 0;
}

// Copies the setting under the key; an offered one that was not set is empty, any other key not
// set answers 1. Kept out of line, so that the common question, with no setting stored at all,
// costs no more than the check before it.
[[gnu::noinline]] int32_t copySetting(const std::string& key, std::string& value) {
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    const auto it = settings.find(key);
    if (it != settings.end()) {
      value = it->second;
      return 0;
    }
  }
  return emptyDefault(key, value);
}

// The same for a flag: "true" or "1" is set, anything else is not.
[[gnu::noinline]] int32_t copyFlag(const std::string& key, bool& value) {
  std::string text;
  if (copySetting(key, text) != 0) return 1;
  value = text == "true" || text == "1";
  return 0;
}

class Settings final : public iface::ISettings {
 public:
  int32_t getValue(const std::string& key, std::string& value) override {
    if (!anySettings.load()) return emptyDefault(key, value);
    return copySetting(key, value);
  }
  // Asked before nearly every rule.
  int32_t getFlag(const std::string& key, bool& value) override {
    if (!anySettings.load()) {
      if (!offered(key)) return 1;
      value = false;
      return 0;
    }
    return copyFlag(key, value);
  }
};

// A file named by a Windows path; every call translates it with the platform's path rule.
class FileObject final : public iface::IFileSystemObject {
 public:
  void setPath(const std::string& path) override { path_ = path; }
  std::string getPath() const override { return path_; }
  bool create() override {
    const platform::PosixPath posix = platform::toPosixPath(path_);
    struct stat before {};
    const bool existed = !posix.ok || ::lstat(posix.path.c_str(), &before) == 0;
    HANDLE handle = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    if (!existed) {
      std::lock_guard<std::mutex> lock(stateMutex);
      created.push_back(posix.path);
    }
    return true;
  }
  bool finish(int32_t /*mode*/) override { return true; }
  bool readFile(std::string& content) override {
    const platform::PosixPath posix = platform::toPosixPath(path_);
    if (!posix.ok) return false;
    std::ifstream in(posix.path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    content = text.str();
    return true;
  }
  bool remove() override {
    const platform::PosixPath posix = platform::toPosixPath(path_);
    return posix.ok && std::remove(posix.path.c_str()) == 0;
  }
  bool access(int32_t mode) override {
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (mode == 0) return true;
    if (mode != 2) return false;
    const platform::PosixPath posix = platform::toPosixPath(path_);
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0 && posix.ok && ::access(posix.path.c_str(), W_OK) == 0;
  }

 private:
  std::string path_;
};

class ProgressReporter final : public iface::IProgressReporter {
 public:
  void report(int32_t phase, int32_t done, int32_t total) override {
    std::lock_guard<std::mutex> lock(stateMutex);
    reports.push_back({phase, done, total});
  }
};

class LogLevelQuery final : public iface::ILogLevelQuery {
 public:
  bool isEnabled(int32_t level) override { return level >= pluginLog().threshold(); }
};

// Returns the interface type of the facility's factory (ISettings* ...): the module calls it
// through that type, and a call through a function type other than the function's own is
// undefined.
template <class Interface, class Object, int32_t Id>
Interface* createWithHost(iface::IHostContext* host) {
  return enabled(Id) && host != nullptr ? new Object() : nullptr;
}

iface::IHostLogger* createLogger() { return enabled(iface::kFacilityLogger) ? &pluginLog() : nullptr; }

iface::ILogLevelQuery* createLogLevelQuery() {
  static LogLevelQuery query;
  return enabled(iface::kFacilityLogLevelQuery) ? &query : nullptr;
}

}  // namespace

void setFacilityEnabled(int32_t facilityId, bool on) {
  if (facilityId >= 0 && static_cast<std::size_t>(facilityId) < kFacilitySlots) switchedOff[facilityId] = !on;
}

bool isFacilityEnabled(int32_t facilityId) { return enabled(facilityId); }

void resetFacilities() {
  for (auto& flag : switchedOff) flag = false;
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    settings.clear();
    anySettings = false;
    reports.clear();
    created.clear();
  }
  pluginLog().clear();
}

void setSetting(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(stateMutex);
  settings[key] = value;
  anySettings = true;
}

std::vector<ProgressReport> progressReports() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return reports;
}

std::vector<std::string> createdFiles() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return created;
}

void PluginLog::log(int32_t level, const std::string& text) {
  if (level < threshold_.load()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.emplace_back(level, text);
  if (out_ != nullptr) *out_ << level << ' ' << text << '\n';
}

void PluginLog::setThreshold(int32_t level) { threshold_.store(level); }

int32_t PluginLog::threshold() const { return threshold_.load(); }

void PluginLog::setStream(std::ostream* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  out_ = out;
}

std::vector<std::pair<int32_t, std::string>> PluginLog::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

void PluginLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

PluginLog& pluginLog() {
  static PluginLog log;
  return log;
}

}  // namespace tesk::host

namespace vemo::plugin2::iface {

FactoryFunc getFactoryFuncById(int32_t facilityId) {
  if (!tesk::host::isFacilityEnabled(facilityId)) return nullptr;
  switch (facilityId) {
    case kFacilitySettings:
      return reinterpret_cast<FactoryFunc>(
          &tesk::host::createWithHost<ISettings, tesk::host::Settings, kFacilitySettings>);
    case kFacilityFileSystem:
      return reinterpret_cast<FactoryFunc>(
          &tesk::host::createWithHost<IFileSystemObject, tesk::host::FileObject, kFacilityFileSystem>);
    case kFacilityProgressReporter:
      return reinterpret_cast<FactoryFunc>(
          &tesk::host::createWithHost<IProgressReporter, tesk::host::ProgressReporter, kFacilityProgressReporter>);
    case kFacilityLogger:
      return reinterpret_cast<FactoryFunc>(&tesk::host::createLogger);
    case kFacilityLogLevelQuery:
      return reinterpret_cast<FactoryFunc>(&tesk::host::createLogLevelQuery);
    default:
      return nullptr;
  }
}

}  // namespace vemo::plugin2::iface
