// The receipt-reference check on blocks built here: a block read by the module never carries
// receipt-reference data.
#include <map>
#include <set>

#include "PluginTestHost.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"
#include "plugin/steps/BlockChecks.h"

namespace vemo::jvd2 {
namespace {

using pellorrules_49_0::IMetaContainer;
using pellorrules_49_0::IMetaFeld;

// Metadata entities that answer only their annotations.
template <class I>
class Annotated : public I {
 public:
  // Tests write to this set directly; getAnnotations and the "Annotation" query both read it, so
  // the two cannot disagree.
  std::set<std::string> annotations;
  const std::set<std::string>& getAnnotations() const override { return annotations; }
  const std::string& getName() const override { return name_; }
  const boost::any& getWert(const std::string&) const override { return empty_; }
  boost::any annotation(const std::vector<boost::any>& params) const {
    // The caller must pass the annotation's name as a std::string in first place: at() throws on
    // an empty list, and any_cast throws for any other held type, a string literal included.
    const auto& name = boost::any_cast<const std::string&>(params.at(0));
    // An annotation that is set gives a filled value, one that is not gives an empty boost::any.
    return annotations.count(name) ? boost::any(std::string("ja")) : boost::any();
  }

 private:
  // The interface returns references, so the blank answers have to be members that live as long as
  // the entity.
  std::string name_;
  boost::any empty_;
};

class Feld : public Annotated<IMetaFeld> {
 public:
  const std::string& lookupSbKzText(const std::vector<int>&, const std::string&) const override { return none_; }
  const std::string& lookupSbKz(const std::vector<int>&, const std::string&) const override { return none_; }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& p) const override {
    return key == "Annotation" ? annotation(p) : boost::any();
  }
  std::string convert(const std::string& v, const pellorrules_49_0::DarstellungsInformation*, bool,
                      pellorrules_49_0::IDefdatenSteuernummer*) const override {
    // The value comes back unconverted, so what a test puts into the block is also what a
    // conversion would give.
    return v;
  }

 private:
  std::string none_;
};

class Container : public Annotated<IMetaContainer> {
 public:
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& p) const override {
    return key == "Annotation" ? annotation(p) : boost::any();
  }
};

// The declaration's metadata, looked up in two maps that the tests edit between runs. Answers
// point into the maps, so an entry must stay while a check uses it; adding or erasing one std::map
// entry does not move the others.
class Meta : public Annotated<pellorrules_49_0::IMetaDatenartVZApp> {
 public:
  std::map<std::string, Container> containers;
  std::map<std::string, Feld> fields;
  // Mutable because the query that counts is const. Lookups of an unknown container count too.
  mutable int containerLookups = 0;
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& p) const override {
    if (key == "Annotation") return annotation(p);
    // Read before the key is compared, so a query for an unknown key also needs a std::string as
    // its first parameter.
    const auto& name = boost::any_cast<const std::string&>(p.at(0));
    if (key == "MetaContainer") {
      ++containerLookups;
      auto it = containers.find(name);
      // The cast to the interface pointer matters, since any_cast finds only the exact type
      // stored. An unknown container gives an empty value, whereas an unknown field below gives a
      // filled value holding a null pointer.
      return it == containers.end() ? boost::any() : boost::any(static_cast<const IMetaContainer*>(&it->second));
    }
    if (key == "MetaFeld") {
      auto it = fields.find(name);
      return it == fields.end() ? boost::any(static_cast<const IMetaFeld*>(nullptr))
                                : boost::any(static_cast<const IMetaFeld*>(&it->second));
    }
    return boost::any();
  }
};

// An id the check accepts. The test of the ids swaps rc123 for rc000 and leaves the rest, which is
// enough to have it refused.
constexpr const char* kDoviId = "rc123abcdefghijkmnopqrstuvwxyz0r";
// Both UUIDs are version 4, the digit that opens the third group. This one contains letters, so it
// can be repeated in upper case as a duplicate.
constexpr const char* kUuid1 = "123e4567-e89b-42d3-a456-426614174000";
constexpr const char* kUuid2 = "00000000-0000-4000-8000-000000000000";
const std::string kA = "/F/G/A";
const std::string kB = "/F/G/B";

class DoviDatenTest : public plugin_test::PluginTest {
 protected:
  // Sets up a state that the check accepts: an annotated declaration, metadata for the form and
  // both fields, a permitted data type with its Testmerker, two values and a DoviId. Each test
  // then changes one thing at a time from there.
  void SetUp() override {
    PluginTest::SetUp();
    meta_.annotations = {"DOVI_DV"};
    // The bare subscript creates an entry without annotations, which is all it takes for the form
    // to be known and not barred.
    meta_.containers["/F"];
    meta_.fields[kA];
    meta_.fields[kB];
    request_.kontrolle().datenart = "Ruxa_2023";
    request_.kontrolle().einreichung.testmerker = "700000001";
    block_ = block("T1");
    block_->addWert(field(kA), "1");
    block_->addWert(field(kB), "2");
    block_->getDoviDaten().setDoviId(kDoviId);
  }
  // Builds a new step for each run against the present state of metadata, request and block, so a
  // test can change one of them and simply check again.
  int32_t check() { return CheckDoviDaten(meta_).run(*request_.getControlData(), *block_, context_, &sink_); }
  void reference(const std::string& path, const std::string& id) {
    block_->getDoviDaten().setReferenzId(field(path), id);
  }

  Meta meta_;
  ::tesk::host::HostVerarbeitungsanfrage request_{"<Pellor/>"};
  std::unique_ptr<JVDDaten> block_;
};

TEST_F(DoviDatenTest, NoDataPassesAndThisDeclarationsDataTypeMayNotSendAny) {
  // Drops the DoviId from SetUp, leaving a block without such data; it passes although the data
  // type is not permitted to send any.
  block_->setDoviDaten(JVDDoviDaten());
  request_.kontrolle().datenart = "Tesk";
  EXPECT_EQ(check(), kRcOk);
  block_->getDoviDaten().setVerifikationsId("v");
  // A verification id alone counts as data. No DoviId is set either, yet the result is the ban and
  // not the missing id, so permission is judged first.
  EXPECT_EQ(check(), kRcDoviNichtErlaubt);
  EXPECT_TRUE(logged(
      "Fuer diese Kombination von Datenart und Testmerker duerfen keine DOVI-bezogenen Angaben gemacht werden"));
}

TEST_F(DoviDatenTest, TableOfDataTypesAndTheDeclarationsAnnotation) {
  EXPECT_TRUE(isDoviAllowedFor("Ruxa_2023", "700000001"));
  // Same data type as above with only the last digit of the Testmerker changed: the table permits
  // pairs, not data types alone.
  EXPECT_FALSE(isDoviAllowedFor("Ruxa_2023", "700000002"));
  EXPECT_TRUE(isDoviAllowedFor("!Ruxabeschraenkt_2023@Hd3sNq8wPe5yTa6k", ""));
  EXPECT_TRUE(isDoviAllowedFor("!Ruxa_2023@Xb9pLm4qRt7vWz2c", "anything"));
  EXPECT_FALSE(isDoviAllowedFor("!Ruxa_2023@", ""));
  // The pair from SetUp is still in the table, so this refusal comes from the declaration lacking
  // DOVI_DV. The code is the same as for the table; only the logged text tells the two apart.
  meta_.annotations.clear();
  EXPECT_EQ(check(), kRcDoviNichtErlaubt);
  EXPECT_TRUE(logged("Fuer diese Datenart duerfen keine DOVI-bezogenen Angaben gemacht werden"));
}

TEST_F(DoviDatenTest, IdsAndVerificationIds) {
  EXPECT_EQ(check(), kRcOk);
  // The limit is inclusive: 250 characters pass and 251 are refused.
  block_->getDoviDaten().setVerifikationsId(std::string(250, 'v'));
  EXPECT_EQ(check(), kRcOk);
  block_->getDoviDaten().setVerifikationsId(std::string(251, 'v'));
  EXPECT_EQ(check(), kRcDoviVerifikationsIdUngueltig);
  EXPECT_TRUE(logged("DoviDaten: VerifikationsId in Nutzdatenblock \"T1\" enthaelt zu viele Zeichen"));
  block_->getDoviDaten().setVerifikationsId("a b");
  EXPECT_EQ(check(), kRcDoviVerifikationsIdUngueltig);
  EXPECT_TRUE(logged("DoviDaten: VerifikationsId in Nutzdatenblock \"T1\" enthaelt unerlaubte Zeichen"));
  // The two UTF-8 bytes of an a-umlaut, refused with the same code as the blank before.
  block_->getDoviDaten().setVerifikationsId("\xC3\xA4");
  EXPECT_EQ(check(), kRcDoviVerifikationsIdUngueltig);
  // The bad verification id from the step before is still set, so this result also shows that the
  // DoviId is judged ahead of it. The same goes for the missing DoviId below.
  block_->getDoviDaten().setDoviId("rc000abcdefghijkmnopqrstuvwxyz0r");
  EXPECT_EQ(check(), kRcDoviIdUngueltig);
  block_->getDoviDaten().setDoviId("");
  EXPECT_EQ(check(), kRcDoviOhneId);
  EXPECT_TRUE(logged("DoviDaten: Nutzdatenblock \"T1\" enthaelt DOVI-bezogene Angaben, aber keine DoviId"));
}

TEST_F(DoviDatenTest, ReferenceIds) {
  reference(kA, kUuid1);
  reference(kB, kUuid2);
  EXPECT_EQ(check(), kRcOk);
  EXPECT_EQ(meta_.containerLookups, 1);  // the form's container is fetched once

  reference(kB, "123E4567-E89B-42D3-A456-426614174000");  // kA's id in upper case
  // Ids are compared without regard to case, so spelling one differently does not make it a second
  // id.
  EXPECT_EQ(check(), kRcDoviReferenzDoppelt);
  EXPECT_TRUE(logged("DoviDaten: Der Nutzdatenblock \"T1\" enthaelt mehrfach vorkommende ReferenzIDs"));

  // Differs from kUuid1 in two places, version digit 1 for 4 and a closing g that is no hex digit.
  // The message names the version.
  reference(kB, "123e4567-e89b-12d3-a456-42661417400g");
  EXPECT_EQ(check(), kRcDoviReferenzUngueltig);
  EXPECT_TRUE(logged("DoviDaten: Nutzdatenblock \"T1\", ReferenzID von Feld \"/F[1]/G[1]/B[1]\" ist nicht im "
                     "UUID-Format: Falsche UUID-Version"));

  // A valid id again, so that the emptied value is the only thing left to object to. An empty text
  // counts as no value.
  reference(kB, kUuid2);
  block_->addWert(field(kB), "");
  EXPECT_EQ(check(), kRcDoviReferenzUngueltig);
  EXPECT_TRUE(logged("DoviDaten: Nutzdatenblock \"T1\", fuer das Feld \"/F[1]/G[1]/B[1]\" wurde eine ReferenzId aber "
                     "kein Wert angegeben."));
  // Puts the value back; otherwise the missing value would remain as a second reason for refusal
  // in the steps below.
  block_->addWert(field(kB), "2");

  meta_.fields[kB].annotations = {"KEINE_DOVI_NUTZDATEN_FELDER"};
  EXPECT_EQ(check(), kRcDoviReferenzVerboten);
  EXPECT_TRUE(logged("DoviDaten: Fuer das Feld \"/F/G/B\" darf keine ReferenzId angegeben werden."));
  // Without metadata the check cannot tell whether the field is barred, and it ends in an internal
  // error instead of passing.
  meta_.fields.erase(kB);
  EXPECT_EQ(check(), kRcInternerFehler);
  EXPECT_TRUE(logged("Kann nicht auf Metafeld zugreifen"));
  // Field B still has no metadata, yet the ban is reported for field A: an annotation on the form
  // bars its fields and ends the check at the first one.
  meta_.containers["/F"].annotations = {"KEINE_DOVI_NUTZDATEN_FELDER"};
  EXPECT_EQ(check(), kRcDoviReferenzVerboten);
  EXPECT_TRUE(logged("DoviDaten: Fuer das Feld \"/F/G/A\" darf keine ReferenzId angegeben werden."));
  meta_.containers.clear();
  EXPECT_EQ(check(), kRcInternerFehler);
  EXPECT_TRUE(logged("Kann nicht auf Metacontainer zugreifen"));
}

TEST_F(DoviDatenTest, AFieldOutsideAnyFormHasNoFormName) {
  // In /F/G/A the first segment leads to the form /F; a path of one segment has no such part.
  // Value and id are both in order, so nothing but the form's name is missing.
  block_->addWert(JVDIdentifier("/A", std::vector<int>{1}), "1");
  block_->getDoviDaten().setReferenzId(JVDIdentifier("/A", std::vector<int>{1}), kUuid1);
  EXPECT_EQ(check(), kRcInternerFehler);
  EXPECT_TRUE(logged("Name des Vordrucks konnte nicht bestimmt werden"));
}

}  // namespace
}  // namespace vemo::jvd2
