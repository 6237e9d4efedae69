#pragma once

// The metadata of the declaration "Tesk" 2024: one process-wide metadata object built from the
// declaration's constant tables (descriptor, groups, field-meta table), equipped with the payload
// reader, the result writer and the permitted characters, and shared by every validator of the
// module. Read-only after construction.

#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/meta/MetaDatenartVZApp.h"

namespace vemo_tesk_2024 {

class Meta_vemo_tesk_2024 : public pellorrules_49_0::IMetaDatenartVZApp {
 public:
  // The process-wide instance, built on first call (thread-safe). When the construction throws,
  // the exception reaches the caller and the next call tries again.
  static Meta_vemo_tesk_2024& instance();

  // The declaration properties answered from compiled-in constants (behind the validator's
  // info query); an unsupported key throws std::runtime_error.
  static boost::any validatorInfo(const std::string& key);

  ~Meta_vemo_tesk_2024() override;
  Meta_vemo_tesk_2024(const Meta_vemo_tesk_2024&) = delete;
  Meta_vemo_tesk_2024& operator=(const Meta_vemo_tesk_2024&) = delete;

  const std::set<std::string>& getAnnotations() const override;
  const std::string& getName() const override;
  const boost::any& getWert(const std::string& key) const override;
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

  // The metadata queries handed to every run.
  pellorrules_49_0::IMetaDataValidierung* getMetaDataValidierung() const;

  const pellorrules_49_0::MetaDatenartVZApp& getApp() const { return app_; }

 private:
  Meta_vemo_tesk_2024();

  pellorrules_49_0::MetaDatenartVZApp app_;
};

// The permitted characters of the declaration as a set of UTF-16 code units.
pellorrules_49_0::ErlaubteZeichen erlaubteZeichen();

}  // namespace vemo_tesk_2024
