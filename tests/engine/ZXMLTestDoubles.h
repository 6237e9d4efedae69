/*
 * Keeps in memory what is delivered to it, so that tests can compare control data, receipt ids,
 * log lines and values afterwards. Lookups first turn the identifier passed in into an
 * RtExternalIdentifier, so identifiers of other classes can be used as keys. Nothing here locks,
 * so an object must not be changed by two threads at once.
 */
#pragma once
// Test doubles for the zXML reader and writer tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/IDoviDaten.h"
#include "engine/ISteuerungsInformation.h"
#include "engine/Interfaces.h"
#include "engine/RtExternalIdentifier.h"

namespace zxml_test {

using namespace pellorrules_49_0;

class Steuerung : public ISteuerungsInformation {
public:
    std::string art, version, anhaengeVersion;
    std::string getArt() const override { return art; }
    std::string getVersion() const override { return version; }
    void setArt(const std::string& a) override { art = a; }
    void setVersion(const std::string& v) override { version = v; }
    const std::string& getAnhaengeVersion() const override { return anhaengeVersion; }
    void setAnhaengeVersion(const std::string& v) override { anhaengeVersion = v; }
};

class Dovi : public IDoviDaten {
public:
    std::map<RtExternalIdentifier, std::string> referenzIds;
    std::string doviId, verifikationsId;
    std::string getReferenzId(const IIdentifier* id) override {
        // A null identifier and an unknown one both give an empty string, so a missing entry looks
        // the same as a stored empty id.
        if (id == nullptr) return std::string();
        auto it = referenzIds.find(RtExternalIdentifier(*id));
        return it == referenzIds.end() ? std::string() : it->second;
    }
    // A second id for the same identifier replaces the first.
    void setReferenzId(const IIdentifier& id, const std::string& r) override { referenzIds[RtExternalIdentifier(id)] = r; }
    std::string getDoviId() override { return doviId; }
    void setDoviId(const std::string& d) override { doviId = d; }
    std::string getVerifikationsId() override { return verifikationsId; }
    void setVerifikationsId(const std::string& v) override { verifikationsId = v; }
    IDoviDatenIterator* iterator() override { return nullptr; }
};

class RecordingLogger : public ILogger {
public:
    // Answers all six queries but does not filter: lines written while it is false are still
    // recorded.
    bool enabled = true;
    std::vector<std::string> lines;
    // The letter in front marks the level, so comparing one string checks level and text together.
    void debug(const std::string& t) override { lines.push_back("D " + t); }
    void info(const std::string& t) override { lines.push_back("I " + t); }
    void trace(const std::string& t) override { lines.push_back("T " + t); }
    void warn(const std::string& t) override { lines.push_back("W " + t); }
    void error(const std::string& t) override { lines.push_back("E " + t); }
    void fatal(const std::string& t) override { lines.push_back("F " + t); }
    bool isDebugEnabled() override { return enabled; }
    bool isInfoEnabled() override { return enabled; }
    bool isTraceEnabled() override { return enabled; }
    bool isWarnEnabled() override { return enabled; }
    bool isErrorEnabled() override { return enabled; }
    bool isFatalEnabled() override { return enabled; }
};

// Keeps every value in arrival order (duplicates too), keyed for lookups.
class OrderedDaten : public IDaten {
public:
    std::vector<std::pair<RtExternalIdentifier, std::string>> values;
    std::string getWert(const IIdentifier& id) override {
        // Scans from the front, so with duplicates the earliest value is returned; later ones are
        // visible only in values or through the iterator.
        for (const auto& [k, v] : values)
            if (k == RtExternalIdentifier(id)) return v;
        return std::string();
    }
    std::string getPfad(const IIdentifier& id) override { return id.getName(); }
    // The caller owns the iterator, which points back to this object and must not outlive it.
    IDatenIterator* iterator() override { return new It(this); }
    void addWert(const IIdentifier& id, std::string value) override { values.emplace_back(RtExternalIdentifier(id), std::move(value)); }

private:
    struct It : IDatenIterator {
        explicit It(OrderedDaten* d) : d_(d) {}
        // The size is read anew at each call, so values added during a pass are visited too.
        bool isValid() override { return i_ < d_->values.size(); }
        void next() override { ++i_; }
        // Access is unchecked, here and in getWert, so isValid has to be true first. The reference
        // points into the vector and becomes invalid when addWert makes it reallocate.
        const IIdentifier& getIdentifier() override { return d_->values[i_].first; }
        std::string getWert() override { return d_->values[i_].second; }
        OrderedDaten* d_;
        std::size_t i_ = 0;
    };
};

} // namespace zxml_test
