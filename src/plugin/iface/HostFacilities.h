#pragma once
// The host's facilities as the module reaches them: getFactoryFuncById gives one factory function
// per facility id (null when the host does not offer it); a factory may itself return null.
// Objects of facilities 1, 3 and 4 are created per use for a host context and deleted by the
// module; the logger and the log-level query belong to the host.
#include <cstdint>
#include <string>

#include "platform/Visibility.h"
#include "plugin/iface/IHostContext.h"

namespace vemo::plugin2::iface {

enum Facility : int32_t {
  kFacilitySettings = 1,
  kFacilityFileSystem = 3,
  kFacilityProgressReporter = 4,
  kFacilityLogger = 8,
  kFacilityLogLevelQuery = 9,
};

// Log levels of the host log.
enum LogLevel : int32_t { kLogTrace = 0, kLogInfo = 1, kLogDetail = 2, kLogWarning = 3, kLogError = 4 };

// Facility 1: the host's settings.
class TESK_IFACE ISettings {
 public:
  // slot 0
  virtual ~ISettings() = default;
  // slot 1: copies the value of a key into value; 0 when the key is known.
  virtual int32_t getValue(const std::string& key, std::string& value) = 0;
  // slot 3: reads a setting as a flag; 0 when the key is known.
  virtual int32_t getFlag(const std::string& key, bool& value) = 0;
};

// Facility 3: one file of the file system, named by a path in Windows form.
class TESK_IFACE IFileSystemObject {
 public:
  // slot 0
  virtual ~IFileSystemObject() = default;
  // slot 3
  virtual void setPath(const std::string& path) = 0;
  // the path text as set
  virtual std::string getPath() const = 0;
  // slot 6: creates the file; true on success.
  virtual bool create() = 0;
  // slot 7: called with 0 after a successful creation.
  virtual bool finish(int32_t mode) = 0;
  // reads the whole file into content; false when it cannot be read.
  virtual bool readFile(std::string& content) = 0;
  // deletes the file; true on success.
  virtual bool remove() = 0;
  // slot 13: mode 0 the file exists, mode 2 it can be written.
  virtual bool access(int32_t mode) = 0;
};

// Facility 4: progress of a phase (10 reading, 30 processing).
class TESK_IFACE IProgressReporter {
 public:
  // slot 0
  virtual ~IProgressReporter() = default;
  // slot 1
  virtual void report(int32_t phase, int32_t done, int32_t total) = 0;
};

// Facility 8: the host log.
class TESK_IFACE IHostLogger {
 public:
  // slot 1
  virtual void log(int32_t level, const std::string& text) = 0;

 protected:
  virtual ~IHostLogger() = default;
};

// Facility 9: which log levels the host log writes.
class TESK_IFACE ILogLevelQuery {
 public:
  // slot 2
  virtual bool isEnabled(int32_t level) = 0;

 protected:
  virtual ~ILogLevelQuery() = default;
};

// The generic factory function type; cast to the facility's own type below before calling.
using FactoryFunc = void (*)();
using SettingsFactory = ISettings* (*)(IHostContext*);
using FileSystemFactory = IFileSystemObject* (*)(IHostContext*);
using ProgressReporterFactory = IProgressReporter* (*)(IHostContext*);
using LoggerFactory = IHostLogger* (*)();
using LogLevelQueryFactory = ILogLevelQuery* (*)();

// Implemented by the host library.
TESK_IFACE FactoryFunc getFactoryFuncById(int32_t facilityId);

}  // namespace vemo::plugin2::iface
