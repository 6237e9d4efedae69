// Fuzz target over the whole check of a payload: the declaration's payload reader fills the data,
// then the declaration validator runs the formal check and the rule set. Any byte sequence either
// fails to read (XMLException, or the refusal of an empty payload) or checks to findings; the
// check itself never throws for data, and nothing may crash or hang. The first byte selects the
// rule kind (bits 0-1), the check scope (bits 2-3) and a partial check of the first value (bit 4).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <boost/any.hpp>

#include "common/PayloadDoubles.h"
#include "engine/Exceptions.h"
#include "engine/DatenImpl.h"
#include "engine/ErgebnisFacade.h"
#include "engine/LoggerImpl.h"
#include "engine/iface/IDoviDaten.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "engine/iface/IXMLReader.h"
#include "engine/iface/ValidierungsModus.h"
#include "generated/KqValidator_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"

namespace {

using namespace pellorrules_49_0;

using test_common::Steuerung;

// Unlike the silent LoggerImpl every level is enabled, so that all log texts are built.
class Logger : public LoggerImpl {
public:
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

    static vemo_tesk_2024::KqValidator_vemo_tesk_2024* validator =
        const_cast<vemo_tesk_2024::KqValidator_vemo_tesk_2024*>(vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024());
    IMetaDatenartVZApp* meta = validator->getMeta();
    const IXMLReader* reader = boost::any_cast<const IXMLReader*>(meta->getWert("XMLReader"));
    if (reader == nullptr) __builtin_trap();

    DatenImpl daten;
    Steuerung steuerung;
    Logger logger;
    ZXMLReadTargets targets;
    targets.daten = &daten;
    targets.steuerungsInformation = &steuerung;
    ZXMLErrorList errors;
    try {
        reader->read(payload, targets, &logger, errors);
    } catch (const XMLException&) {
        return 0;
    } catch (const std::runtime_error&) {
        // only the empty payload is refused this way
        if (!payload.empty()) __builtin_trap();
        return 0;
    }

    ValidierungsModus modus;
    modus.regelArt = mode & 3;
    modus.pruefUmfang = (mode >> 2) & 3;
    ErgebnisFacade ergebnis;
    const ApplikationsBedingungen bedingungen;
    if (mode & 16) {
        IdentifierSelection auswahl;
        std::unique_ptr<IDatenIterator> it(daten.iterator());
        if (it && it->isValid()) auswahl.insert(&it->getIdentifier());
        validator->check(daten, auswahl, bedingungen, ergebnis, modus, logger);
    } else {
        validator->checkAll(daten, bedingungen, ergebnis, modus, logger);
    }
    return 0;
}
