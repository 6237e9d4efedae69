#pragma once
// Test doubles for the identifier, run-data and iteration tests: a configurable metadata query
// object (shared, common/MetaDoubles.h) and a number format.

#include <string>

#include "common/MetaDoubles.h"
#include "formats/IFormatDefinition.h"

namespace enginerun_test {

using namespace pellorrules_49_0;

class NumberFormat : public IFormatDefinition {
public:
    int validate(FeldWertKontext&, const IMetaDataValidierung*) const override { return 0; }
    int getTypCode() const override { return TYP_ZAHL; }
    int vergleiche(const std::string& a, const std::string& b) const override { return a < b ? -1 : (b < a ? 1 : 0); }
};

using test_common::FakeMeta;

} // namespace enginerun_test
