/*
 * Builds a small tree of metadata that PrintDaten can read in place of a generated validator.
 * Entities keep their properties in an open map that tests may extend after creation.
 * TestDeklaration owns the fields and groups, finds them by path and links groups into the
 * container lists that are walked from the root. The lists and answers hold raw pointers, so the
 * declaration must outlive its readers.
 */
#pragma once
// Metadata of a small test declaration for the print order of repeated groups: entities answer
// from a key map (an unknown key is unset), the declaration finds fields and groups by path.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/iface/Interfaces.h"
#include "engine/meta/MetaKeys.h"

namespace tesk_print_test {

using namespace pellorrules_49_0;

template <class Base>
class Schluessel : public Base {
 public:
  // The stored type has to be exactly the one the reader casts to: a text needs std::string("A"),
  // since a bare literal would be kept as a char pointer.
  std::map<std::string, boost::any> werte;
  std::string name;

  const std::set<std::string>& getAnnotations() const override { return keine_; }
  const std::string& getName() const override { return name; }
  // Returns a reference, so a miss needs an object that lives on: the static empty value.
  const boost::any& getWert(const std::string& key) const override {
    static const boost::any leer;
    const auto gefunden = werte.find(key);
    return gefunden == werte.end() ? leer : gefunden->second;
  }

 private:
  std::set<std::string> keine_;
};

class TestFeld final : public Schluessel<IMetaFeld> {
 public:
  TestFeld(const std::string& pfad, const std::string& typ) {
    werte["PfadName"] = pfad;
    werte["Feldtyp"] = typ;
  }
  const std::string& lookupSbKzText(const std::vector<int>&, const std::string&) const override { return leer_; }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
    return getWert(key);
  }
  const std::string& lookupSbKz(const std::vector<int>&, const std::string&) const override { return leer_; }
  // Leaves the value as it is, so tests see the stored text.
  std::string convert(const std::string& value, const DarstellungsInformation*, bool, IDefdatenSteuernummer*) const override {
    return value;
  }

 private:
  std::string leer_;
};

class TestGruppe final : public Schluessel<IMetaContainer> {
 public:
  explicit TestGruppe(const std::string& pfad) { werte["PfadName"] = pfad; }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
    return getWert(key);
  }
  // "IndexFields" points to this member, so the group must stay at its address; the declaration
  // holds it by unique_ptr.
  MetaFeldListe indexFelder;
};

// A declaration whose groups and fields are registered by path.
class TestDeklaration final : public Schluessel<IMetaDatenartVZApp>, public IKqValidator {
 public:
  // Registering a path again destroys the earlier field and with it the references handed out for
  // it.
  TestFeld& feld(const std::string& pfad, const std::string& typ) {
    felder_[pfad] = std::make_unique<TestFeld>(pfad, typ);
    return *felder_[pfad];
  }
  // A group below the root list (or below a parent group) with the field as its index field.
  TestGruppe& gruppe(const std::string& pfad, TestFeld* indexFeld, TestGruppe* eltern = nullptr) {
    auto& gruppe = gruppen_[pfad];
    gruppe = std::make_unique<TestGruppe>(pfad);
    if (indexFeld != nullptr) {
      gruppe->indexFelder.push_back(indexFeld);
      // any_cast compares types exactly, hence the cast to a pointer to const. Without an index
      // field the key stays unset.
      gruppe->werte["IndexFields"] = static_cast<const MetaFeldListe*>(&gruppe->indexFelder);
    }
    auto& liste = eltern != nullptr ? eltern->werte["ContainerListe"] : werte["ContainerListe"];
    if (liste.empty()) {
      liste = MetaContainerListe();
    }
    // The cast to a reference appends to the stored list; a cast by value would change a copy.
    boost::any_cast<MetaContainerListe&>(liste).push_back(gruppe.get());
    return *gruppe;
  }

  // The first parameter must be the path as std::string, otherwise at() or the cast throws. A key
  // other than "MetaFeld" is treated as a group lookup.
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
    const std::string pfad = boost::any_cast<std::string>(params.at(0));
    if (key == "MetaFeld") {
      const auto gefunden = felder_.find(pfad);
      // An unknown path gives a typed null pointer and not an empty any, so the caller's cast
      // works and the pointer can be tested.
      return static_cast<const IMetaFeld*>(gefunden == felder_.end() ? nullptr : gefunden->second.get());
    }
    const auto gefunden = gruppen_.find(pfad);
    return static_cast<const IMetaContainer*>(gefunden == gruppen_.end() ? nullptr : gefunden->second.get());
  }

  void checkAll(IDaten&, const ApplikationsBedingungen&, IErgebnis&, const ValidierungsModus&, ILogger&) override {}
  void check(IDaten&, const IdentifierSelection&, const ApplikationsBedingungen&, IErgebnis&,
             const ValidierungsModus&, ILogger&) override {}
  // Declaration and validator are one object, which is why tests pass &meta as the validator.
  IMetaDatenartVZApp* getMeta() override { return this; }
  boost::any getInfo(const std::string&) override { return boost::any(); }

 private:
  std::map<std::string, std::unique_ptr<TestFeld>> felder_;
  std::map<std::string, std::unique_ptr<TestGruppe>> gruppen_;
};

}  // namespace tesk_print_test
