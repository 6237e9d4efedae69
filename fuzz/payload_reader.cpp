// Fuzz target over the zXML payload reader: any byte sequence gives values, structural error
// entries or an XMLException; nothing else may escape and nothing may crash or hang. The first
// byte selects the reader's configuration.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Exceptions.h"
#include "engine/DatenImpl.h"
#include "engine/zxml/ZXMLReader.h"
#include "common/PayloadDoubles.h"
#include "common/RuntimeDoubles.h"

namespace {

using namespace pellorrules_49_0;

using test_common::Dovi;
using test_common::Steuerung;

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
    test_common::RecordingLogger logger;  // debug on: the reader logs every value it adds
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
