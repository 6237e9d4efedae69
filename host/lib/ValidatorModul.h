#pragma once
// Loading the declaration module at run time and creating its stand-alone validator through the
// module's two exports. Everything the host uses of the module goes through the exported
// interfaces; the host links none of the module's code.
#include <stdexcept>
#include <string>

#include "HostSteuerung.h"
#include "ModulFehler.h"
#include "engine/iface/IXMLReader.h"
#include "engine/iface/Interfaces.h"

// The validator class of the module; the host knows it only by name (the exports use it).
namespace vemo_tesk_2024 {
class KqValidator_vemo_tesk_2024;
}

namespace tesk::host {

// Loads the module file (a bare name means the file in the working directory) and answers its
// handle; the module stays mapped until the process ends. Throws ModulFehler.
void* oeffneModul(const std::string& pfad);

class ValidatorModul {
 public:
  // The decorated names of the exports
  // vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024() and
  // vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(const KqValidator_vemo_tesk_2024*).
  static const char* const kErzeugeSymbol;
  static const char* const kFreigabeSymbol;

  // Loads the module file (a bare name means the file in the working directory) and creates one
  // validator; throws ModulFehler when the file cannot be loaded, an export is missing or the
  // creation answers null.
  explicit ValidatorModul(const std::string& pfad);
  // Releases the validator through the module. The module stays mapped until the process ends,
  // so that nothing of it (static objects, exception texts) is used after an unload.
  ~ValidatorModul();
  ValidatorModul(const ValidatorModul&) = delete;
  ValidatorModul& operator=(const ValidatorModul&) = delete;

  pellorrules_49_0::IKqValidator& validator() { return *validator_; }

 private:
  using Erzeuge = const vemo_tesk_2024::KqValidator_vemo_tesk_2024* (*)();
  using Freigabe = void (*)(const vemo_tesk_2024::KqValidator_vemo_tesk_2024*);

  void* handle_ = nullptr;
  Freigabe freigabe_ = nullptr;
  const vemo_tesk_2024::KqValidator_vemo_tesk_2024* erzeugt_ = nullptr;
  pellorrules_49_0::IKqValidator* validator_ = nullptr;
};

// The payload reader of the validator's metadata (key "XMLReader"); throws ModulFehler when the
// metadata holds none.
const pellorrules_49_0::IXMLReader& nutzdatenLeser(pellorrules_49_0::IKqValidator& validator);

// What reading a payload gave the host.
struct GeleseneNutzdaten {
  HostDaten daten;
  HostSteuerungsInformation steuerung;
  HostDoviDaten dovi;
  // Structural errors of the payload (code, message); the values are delivered all the same.
  pellorrules_49_0::ZXMLErrorList strukturfehler;
};

// Reads the payload text with the validator's reader into the host's data. A malformed
// document throws what the reader throws (a std::runtime_error).
void leseNutzdaten(pellorrules_49_0::IKqValidator& validator, const std::string& text, GeleseneNutzdaten& ziel,
                   pellorrules_49_0::ILogger* log);

}  // namespace tesk::host
