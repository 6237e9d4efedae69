#pragma once
// The declaration validator of "Tesk" 2024: the object behind IKqValidator that the plug-in side
// calls for every check of a payload. It owns the generated rule set, builds it on first use
// together with a reference to the declaration's shared metadata object, and runs each check as
// one ValidationCommand. Every exception of a check is logged here and passed on unchanged.
//
// Two exported functions create and release stand-alone validators for callers that want the
// rules alone.
#include <string>

#include <boost/any.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/Interfaces.h"
#include "engine/meta/EinmalFlag.h"
#include "platform/Visibility.h"

namespace vemo_tesk_2024 {

class Meta_vemo_tesk_2024;
class R_vemo_tesk_2024;

class KqValidator_vemo_tesk_2024 : public pellorrules_49_0::IKqValidator {
 public:
  // Touches neither the metadata nor the rule set.
  KqValidator_vemo_tesk_2024();
  KqValidator_vemo_tesk_2024(const KqValidator_vemo_tesk_2024&) = delete;
  KqValidator_vemo_tesk_2024& operator=(const KqValidator_vemo_tesk_2024&) = delete;
  ~KqValidator_vemo_tesk_2024() override;

  void checkAll(pellorrules_49_0::IDaten& daten, const pellorrules_49_0::ApplikationsBedingungen& bedingungen,
                pellorrules_49_0::IErgebnis& ergebnis, const pellorrules_49_0::ValidierungsModus& modus,
                pellorrules_49_0::ILogger& log) override;
  void check(pellorrules_49_0::IDaten& daten, const pellorrules_49_0::IdentifierSelection& auswahl,
             const pellorrules_49_0::ApplikationsBedingungen& bedingungen, pellorrules_49_0::IErgebnis& ergebnis,
             const pellorrules_49_0::ValidierungsModus& modus, pellorrules_49_0::ILogger& log) override;
  // Initialises the validator (once), then answers the shared metadata object.
  pellorrules_49_0::IMetaDatenartVZApp* getMeta() override;
  // A declaration property by key; needs no initialisation. An unsupported key throws
  // std::runtime_error.
  boost::any getInfo(const std::string& key) override;

  // Whether the rule set has been built (for tests and diagnostics).
  bool isInitialisiert() const { return ruleSet != nullptr; }

 private:
  // The once-only initialisation; a throw leaves the flag not done, so the next call retries.
  void initialisiere();
  void initialisiereEinmal();

  pellorrules_49_0::EinmalFlag onceFlag;
  Meta_vemo_tesk_2024* meta;
  pellorrules_49_0::IMetaDataValidierung* metaDataValidierung;
  R_vemo_tesk_2024* ruleSet;
};

// Creates a stand-alone validator; the caller gives it back through the release function.
TESK_EXPORT const KqValidator_vemo_tesk_2024* ErzeugeKqValidator_vemo_tesk_2024();
// Deletes a validator the creation function returned; a null pointer is ignored.
TESK_EXPORT void ReleaseKqValidator_vemo_tesk_2024(const KqValidator_vemo_tesk_2024* validator);

}  // namespace vemo_tesk_2024
