/*
 * Forwards the runtime's log calls to the host's log and answers its question whether debugging is
 * on. Texts pass through logJvd, which applies the host's level and the prefix. The debug switch
 * comes from a settings object made in the constructor and is read at the first question.
 */
#include "plugin/JvdLoggerAdapter.h"

#include "plugin/HostAccess.h"

namespace vemo::jvd2 {

namespace iface = vemo::plugin2::iface;

// "jvd.loglevel.debug", kept in base64 as the host's settings know it.
const char* const JvdLoggerAdapter::kDebugSchalter = "anZkLmxvZ2xldmVsLmRlYnVn";

namespace {

iface::SettingsFactory settingsFactory() {
  // Looked up once per process; a null result is kept too, and adapters then stay without
  // settings.
  static const auto factory =
      reinterpret_cast<iface::SettingsFactory>(iface::getFactoryFuncById(iface::kFacilitySettings));
  return factory;
}

void logJvd(int32_t level, const std::string& text) {
  // The level is tested first, so a suppressed text costs no string building.
  if (isLogLevelEnabled(level)) logLine(level, "JVD  " + text);
}

// The runtime asks for its debug switch before nearly every rule: the key is made once.
const std::string& debugSchalter() {
  static const std::string key(JvdLoggerAdapter::kDebugSchalter);
  return key;
}

}  // namespace

JvdLoggerAdapter::JvdLoggerAdapter(iface::IHostContext* host) : debugSchalter_(debugSchalter()) {
  if (const iface::SettingsFactory factory = settingsFactory()) settings_.reset(factory(host));
}

JvdLoggerAdapter::~JvdLoggerAdapter() = default;

void JvdLoggerAdapter::debug(const std::string& text) { logJvd(iface::kLogInfo, text); }
void JvdLoggerAdapter::info(const std::string& text) { logJvd(iface::kLogInfo, text); }
void JvdLoggerAdapter::trace(const std::string& text) { logJvd(iface::kLogTrace, text); }
void JvdLoggerAdapter::warn(const std::string& text) { logJvd(iface::kLogWarning, text); }
void JvdLoggerAdapter::error(const std::string& text) { logJvd(iface::kLogError, text); }
void JvdLoggerAdapter::fatal(const std::string& text) { logJvd(iface::kLogError, text); }

bool JvdLoggerAdapter::isDebugEnabled() {
  if (debug_ == Schalter::Ungelesen) {
    bool flag = false;
    // The switch is on only if settings exist, getFlag returns 0 and the flag is true. Either
    // outcome is kept, so a later change of the setting goes unnoticed by this adapter.
    debug_ = settings_ && settings_->getFlag(debugSchalter_, flag) == 0 && flag ? Schalter::An : Schalter::Aus;
  }
  return debug_ == Schalter::An;
}

}  // namespace vemo::jvd2
