#include "ValidatorModul.h"

#include <dlfcn.h>

#include <boost/any.hpp>

#include "engine/iface/IMetaDatenartVZApp.h"

namespace tesk::host {

const char* const ValidatorModul::kErzeugeSymbol = "_ZN14vemo_tesk_202433ErzeugeKqValidator_vemo_tesk_2024Ev";
const char* const ValidatorModul::kFreigabeSymbol =
    "_ZN14vemo_tesk_202433ReleaseKqValidator_vemo_tesk_2024EPKNS_26KqValidator_vemo_tesk_2024E";

namespace {

std::string dlFehler() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown error";
}

}  // namespace

void* oeffneModul(const std::string& pfad) {
  ::dlerror();
  // A bare file name would make the loader search the library path; the host means the file.
  const std::string datei = pfad.find('/') == std::string::npos ? "./" + pfad : pfad;
  void* handle = ::dlopen(datei.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    // The loader's text begins with the file name; the message names it once.
    std::string grund = dlFehler();
    if (grund.compare(0, datei.size() + 2, datei + ": ") == 0) grund.erase(0, datei.size() + 2);
    throw ModulFehler("cannot load module " + pfad + ": " + grund);
  }
  return handle;
}

ValidatorModul::ValidatorModul(const std::string& pfad) {
  handle_ = oeffneModul(pfad);
  auto* erzeuge = reinterpret_cast<Erzeuge>(::dlsym(handle_, kErzeugeSymbol));
  freigabe_ = reinterpret_cast<Freigabe>(::dlsym(handle_, kFreigabeSymbol));
  if (erzeuge == nullptr || freigabe_ == nullptr) {
    ::dlclose(handle_);
    throw ModulFehler("module " + pfad + " does not export the validator functions");
  }
  erzeugt_ = erzeuge();
  if (erzeugt_ == nullptr) {
    ::dlclose(handle_);
    throw ModulFehler("module " + pfad + " created no validator");
  }
  // The export hands out the validator as constant; its checks are not, and the host owns it
  // until it gives it back. The class's one base is IKqValidator, so the object's address is the
  // interface's (the module's tests prove it); the host needs no more of the class than its name.
  validator_ = reinterpret_cast<pellorrules_49_0::IKqValidator*>(
      const_cast<vemo_tesk_2024::KqValidator_vemo_tesk_2024*>(erzeugt_));
}

ValidatorModul::~ValidatorModul() {
  freigabe_(erzeugt_);
  ::dlclose(handle_);
}

const pellorrules_49_0::IXMLReader& nutzdatenLeser(pellorrules_49_0::IKqValidator& validator) {
  pellorrules_49_0::IMetaDatenartVZApp* meta = validator.getMeta();
  if (meta == nullptr) throw ModulFehler("the validator has no metadata");
  const boost::any& wert = meta->getWert("XMLReader");
  const auto* leser = boost::any_cast<const pellorrules_49_0::IXMLReader*>(&wert);
  if (leser == nullptr || *leser == nullptr) throw ModulFehler("the validator's metadata holds no payload reader");
  return **leser;
}

void leseNutzdaten(pellorrules_49_0::IKqValidator& validator, const std::string& text, GeleseneNutzdaten& ziel,
                   pellorrules_49_0::ILogger* log) {
  const pellorrules_49_0::IXMLReader& leser = nutzdatenLeser(validator);
  pellorrules_49_0::ZXMLReadTargets targets;
  targets.steuerungsInformation = &ziel.steuerung;
  targets.daten = &ziel.daten;
  targets.doviDaten = &ziel.dovi;
  leser.read(text, targets, log, ziel.strukturfehler);
}

}  // namespace tesk::host
