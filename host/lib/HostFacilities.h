#pragma once
// The stand-in host's facilities, handed out by getFactoryFuncById:
//   1 settings: a key-value map that the command fills. The host offers three settings, known
//     from the start with the empty text until they are set (answer 0, as a host that holds
//     its settings empty until they are configured): "Druckvorlage.Tesk.2024" (the external
//     print template), "test.datum" (the test date of the checks) and "anZkLmxvZ2xldmVsLmRlYnVn"
//     (the debug switch of the rules runtime's log; empty reads as off). A key set by the
//     command is known too; any other key answers 1;
//   3 file object: a path in Windows form, translated by the platform layer's path rule at
//     every file call (the host's own copy of that layer: drive mappings made by the module
//     are not seen here); it notes the files it creates that did not exist before;
//   4 progress reporter: records every report;
//   8 logger: one instance for the process; keeps the lines at or above its threshold and
//     writes them to a stream when one is set;
//   9 log-level query: a level is enabled when it reaches the logger's threshold.
// Each facility can be switched off: getFactoryFuncById then answers null and a factory
// obtained earlier gives null, as a host without the facility would. The factories of 1, 3 and
// 4 refuse a null host context (they answer null), as the real host needs its context.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "plugin/iface/HostFacilities.h"

namespace tesk::host {

// All facilities are on at start.
void setFacilityEnabled(int32_t facilityId, bool enabled);
bool isFacilityEnabled(int32_t facilityId);
// Switches every facility back on and clears settings, progress, created files and log lines.
void resetFacilities();

void setSetting(const std::string& key, const std::string& value);

struct ProgressReport {
  int32_t phase;
  int32_t done;
  int32_t total;
};
std::vector<ProgressReport> progressReports();

// The POSIX paths of the files that file objects created and that did not exist before, in the
// order of creation, since the last resetFacilities.
std::vector<std::string> createdFiles();

// The logger of facility 8.
class PluginLog final : public vemo::plugin2::iface::IHostLogger {
 public:
  void log(int32_t level, const std::string& text) override;
  // Lines below the threshold are dropped; 5 and above drops all.
  void setThreshold(int32_t level);
  int32_t threshold() const;
  // Lines kept are also written there as "level text" (null: nowhere).
  void setStream(std::ostream* out);
  std::vector<std::pair<int32_t, std::string>> lines() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  // Read without the lock: a line below it is dropped before the lock is taken, and the module
  // asks for it before it builds a line.
  std::atomic<int32_t> threshold_{0};
  std::ostream* out_ = nullptr;
  std::vector<std::pair<int32_t, std::string>> lines_;
};

PluginLog& pluginLog();

}  // namespace tesk::host
