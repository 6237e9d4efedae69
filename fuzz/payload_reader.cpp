// Fuzz target over the zXML payload reader: any byte sequence gives values, structural error
// entries or an XMLException; nothing else may escape and nothing may crash or hang. The first
// byte selects the reader's configuration.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Exceptions.h"
#include "engine/IDoviDaten.h"
#include "engine/ISteuerungsInformation.h"
#include "engine/Facades.h"
#include "engine/ZXMLReader.h"

namespace {

using namespace pellorrules_49_0;

class Steuerung : public ISteuerungsInformation {
public:
    std::string art, version, anhaenge;
    std::string getArt() const override { return art; }
    std::string getVersion() const override { return version; }
    void setArt(const std::string& a) override { art = a; }
    void setVersion(const std::string& v) override { version = v; }
    const std::string& getAnhaengeVersion() const override { return anhaenge; }
    void setAnhaengeVersion(const std::string& v) override { anhaenge = v; }
};

class Dovi : public IDoviDaten {
public:
    std::string getReferenzId(const IIdentifier*) override { return {}; }
    void setReferenzId(const IIdentifier&, const std::string&) override {}
    std::string getDoviId() override { return {}; }
    void setDoviId(const std::string&) override {}
    std::string getVerifikationsId() override { return {}; }
    void setVerifikationsId(const std::string&) override {}
    IDoviDatenIterator* iterator() override { return nullptr; }
};

class DebugLogger : public ILogger {
public:
    void debug(const std::string&) override {}
    void info(const std::string&) override {}
    void trace(const std::string&) override {}
    void warn(const std::string&) override {}
    void error(const std::string&) override {}
    void fatal(const std::string&) override {}
    bool isDebugEnabled() override { return true; }
    bool isInfoEnabled() override { return true; }
    bool isTraceEnabled() override { return true; }
    bool isWarnEnabled() override { return true; }
    bool isErrorEnabled() override { return true; }
    bool isFatalEnabled() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    const ZXMLReader reader((mode & 4) ? "Tesk" : "", (mode & 8) ? "Anmeldungssteuern" : "", (mode & 1) != 0,
                            (mode & 16) ? "Anmeldungssteuern" : "", (mode & 2) != 0, (mode & 32) != 0);
    DatenImpl daten;
    DatenImpl alias;
    Steuerung steuerung;
    Dovi dovi;
    DebugLogger logger;
    ZXMLReadTargets targets;
    targets.daten = &daten;
    targets.steuerungsInformation = &steuerung;
    targets.aliasDaten = (mode & 64) ? &alias : nullptr;
    targets.doviDaten = &dovi;
    ZXMLErrorList errors;
    try {
        reader.read(payload, targets, (mode & 128) ? &logger : nullptr, errors);
    } catch (const XMLException&) {
    } catch (const std::runtime_error& e) {
        // only the empty payload is refused this way
        if (!payload.empty()) __builtin_trap();
    }
    return 0;
}
