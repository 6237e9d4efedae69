#pragma once
// Small stand-ins for the runtime interfaces the formats talk to (shared ones from common/).
#include "common/MetaDoubles.h"
#include "common/RuntimeDoubles.h"

namespace formats_test {

using namespace pellorrules_49_0;

using test_common::Meldung;
using test_common::TestDaten;
using test_common::TestErgebnis;
using test_common::TestIdentifier;

// Metadata for the formats, which read only the year and the decimal separator.
class TestMetaDaten : public test_common::FakeMeta {
 public:
  explicit TestMetaDaten(int jahr = 2024, char trenner = '.') {
    this->jahr = jahr;
    separator = trenner;
  }
};

}  // namespace formats_test
