#pragma once
// Metadata entities for plug-in tests that answer from a table of values: a value by key, the
// same with parameters, and a field whose conversions keep the value.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"

namespace plugin_test {

template <class Interface>
class TableEntity : public Interface {
 public:
  explicit TableEntity(std::string name = std::string()) : name_(std::move(name)) {}
  std::map<std::string, boost::any> values;
  const std::set<std::string>& getAnnotations() const override { return keys_; }
  const std::string& getName() const override { return name_; }
  const boost::any& getWert(const std::string& key) const override {
    static const boost::any none;
    auto it = values.find(key);
    return it == values.end() ? none : it->second;
  }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
    return getWert(key);
  }

 private:
  std::set<std::string> keys_;
  std::string name_;
};

class TableFeld : public TableEntity<pellorrules_49_0::IMetaFeld> {
 public:
  const std::string& lookupSbKzText(const std::vector<int>&, const std::string&) const override { return none_; }
  const std::string& lookupSbKz(const std::vector<int>&, const std::string&) const override { return none_; }
  std::string convert(const std::string& value, const pellorrules_49_0::DarstellungsInformation*, bool,
                      pellorrules_49_0::IDefdatenSteuernummer*) const override {
    return value;
  }

 private:
  std::string none_;
};

}  // namespace plugin_test
