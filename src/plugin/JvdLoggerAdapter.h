#pragma once
// The runtime's log towards the host log: every line with the prefix "JVD  " at the level of its
// kind; debug and trace lines only when the host's settings switch them on. An adapter serves one
// check at a time: the host's switch is read when it is first asked for and kept for the rest of
// the check, since the runtime asks for it before nearly every rule.
#include <memory>
#include <string>

#include "engine/iface/Interfaces.h"
#include "plugin/iface/HostFacilities.h"

namespace vemo::jvd2 {

class JvdLoggerAdapter final : public pellorrules_49_0::ILogger {
 public:
  // The settings key of the runtime's debug switch, as it is handed to the host.
  static const char* const kDebugSchalter;

  // Obtains a settings object for the host context from the host (none without the facility);
  // the adapter owns it.
  explicit JvdLoggerAdapter(vemo::plugin2::iface::IHostContext* host);
  JvdLoggerAdapter(const JvdLoggerAdapter&) = delete;
  JvdLoggerAdapter& operator=(const JvdLoggerAdapter&) = delete;
  ~JvdLoggerAdapter() override;

  // The adapter serves the next check: the host's switch is read anew when it is asked for.
  void beginCheck() { debug_ = Schalter::Ungelesen; }

  void debug(const std::string& text) override;
  void info(const std::string& text) override;
  void trace(const std::string& text) override;
  void warn(const std::string& text) override;
  void error(const std::string& text) override;
  void fatal(const std::string& text) override;
  // The host's debug switch; false without settings or when the host does not know the key.
  bool isDebugEnabled() override;
  bool isInfoEnabled() override { return true; }
  bool isTraceEnabled() override { return isDebugEnabled(); }
  bool isWarnEnabled() override { return true; }
  bool isErrorEnabled() override { return true; }
  bool isFatalEnabled() override { return true; }

 private:
  std::unique_ptr<vemo::plugin2::iface::ISettings> settings_;
  const std::string& debugSchalter_;
  enum class Schalter { Ungelesen, Aus, An };
  Schalter debug_ = Schalter::Ungelesen;
};

}  // namespace vemo::jvd2
