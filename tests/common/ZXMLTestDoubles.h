#pragma once
// Test doubles for the zXML reader and writer tests; the shared ones come from common/.

#include <string>
#include <vector>

#include "common/PayloadDoubles.h"
#include "common/RuntimeDoubles.h"
#include "engine/iface/Interfaces.h"
#include "engine/RtExternalIdentifier.h"

namespace zxml_test {

using namespace pellorrules_49_0;

using test_common::Dovi;
using test_common::RecordingLogger;
using test_common::Steuerung;

// Keeps every value in arrival order (duplicates too), keyed for lookups.
class OrderedDaten : public IDaten {
public:
    std::vector<std::pair<RtExternalIdentifier, std::string>> values;
    std::string getWert(const IIdentifier& id) override {
        for (const auto& [k, v] : values)
            if (k == RtExternalIdentifier(id)) return v;
        return std::string();
    }
    std::string getPfad(const IIdentifier& id) override { return id.getName(); }
    IDatenIterator* iterator() override { return new It(this); }
    void addWert(const IIdentifier& id, std::string value) override { values.emplace_back(RtExternalIdentifier(id), std::move(value)); }

private:
    struct It : IDatenIterator {
        explicit It(OrderedDaten* d) : d_(d) {}
        bool isValid() override { return i_ < d_->values.size(); }
        void next() override { ++i_; }
        const IIdentifier& getIdentifier() override { return d_->values[i_].first; }
        std::string getWert() override { return d_->values[i_].second; }
        OrderedDaten* d_;
        std::size_t i_ = 0;
    };
};

} // namespace zxml_test
