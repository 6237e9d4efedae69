// The validation run and its formal check on small metadata shaped for the cases the declaration
// itself cannot show: values kept despite a format error, multi-line texts, fields without
// conversion, usb limits, repeated groups covered by a partial check, the option flag.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ValidationCommand.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionString.h"
#include "formats/FormatParameter.h"
#include "common/RuntimeControllerTestDoubles.h"

namespace {

using namespace pellorrules_49_0;

// A format that answers 2 ("kept") or 1 ("drop") and reports unless suppressed; 0 otherwise.
class KeptFormat : public IFormatDefinition {
 public:
  // The result does not depend on whether the message is suppressed. A caller can therefore still
  // tell a kept value from a dropped one when nothing is reported.
  int validate(FeldWertKontext& k, const IMetaDataValidierung*) const override {
    const int result = k.getWert() == "kept" ? 2 : k.getWert() == "drop" ? 1 : 0;
    if (result != 0 && !k.isMeldungUnterdruecken())
      k.getErgebnis()->addFehler("formalePruefung", "testFehler", *k.getIdentifier(), "Fehler in $<fieldName>$");
    return result;
  }
  int getTypCode() const override { return TYP_VORDEFINIERT; }
  int vergleiche(const std::string& a, const std::string& b) const override { return a.compare(b); }
};

// Fields and groups are plain maps that a test may change before the run. The elements of a path
// are the union of both, so emptying the fields of a group changes what it takes to select that
// group wholly. An unknown path has no elements.
class Meta : public ctl_test::Meta {
 public:
  std::map<std::string, std::set<std::string>> fieldsOf;
  std::map<std::string, std::set<std::string>> groupsOf;

  std::set<std::string> getFeldNamen(const std::string& p) const override {
    auto it = fieldsOf.find(p);
    return it == fieldsOf.end() ? std::set<std::string>{} : it->second;
  }
  std::set<std::string> getContainerPfade(const std::string& p) const override {
    auto it = groupsOf.find(p);
    return it == groupsOf.end() ? std::set<std::string>{} : it->second;
  }
  std::set<std::string> getElementNamen(const std::string& p) const override {
    std::set<std::string> all = getFeldNamen(p);
    const auto groups = getContainerPfade(p);
    all.insert(groups.begin(), groups.end());
    return all;
  }
};

class Id : public IIdentifier {
 public:
  Id(std::string n, std::vector<int> i, int u = -2) : name_(std::move(n)), indices_(std::move(i)), usb_(u) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  // Returns a new heap object, which the receiver owns.
  IIdentifier* clone() const override { return new Id(*this); }

 private:
  std::string name_;
  std::vector<int> indices_;
  int usb_;
};

// Values are found by path, indexes and usb together, so the same field may hold one value for
// each usb number. A missing entry reads as an empty string, the same as a stored empty text.
// Iteration follows the order of the keys, not the order of the put calls.
class Payload : public ctl_test::Daten {
 public:
  using Key = std::tuple<std::string, std::vector<int>, int>;
  std::map<Key, std::string> values;
  void put(const std::string& path, std::vector<int> indices, const std::string& value, int usb = -2) {
    values[{path, std::move(indices), usb}] = value;
  }
  std::string getWert(const IIdentifier& id) override {
    auto it = values.find({id.getName(), id.getIndices(), id.getUsb()});
    return it == values.end() ? std::string() : it->second;
  }
  IDatenIterator* iterator() override { return new Iterator(values); }

 private:
  // Keeps a reference to the payload's map, so the payload has to outlive it. The map holds tuples
  // and not identifiers, hence sync builds an Id for the current entry, once at the start and
  // after each step. The reference from getIdentifier is good only until the following next(). At
  // the end there is no entry to read, so isValid comes first.
  class Iterator : public IDatenIterator {
   public:
    explicit Iterator(const std::map<Key, std::string>& v) : v_(v), it_(v.begin()) { sync(); }
    bool isValid() override { return it_ != v_.end(); }
    void next() override {
      ++it_;
      sync();
    }
    const IIdentifier& getIdentifier() override { return *id_; }
    std::string getWert() override { return it_->second; }

   private:
    void sync() {
      if (it_ != v_.end()) id_ = std::make_unique<Id>(std::get<0>(it_->first), std::get<1>(it_->first), std::get<2>(it_->first));
    }
    const std::map<Key, std::string>& v_;
    std::map<Key, std::string>::const_iterator it_;
    std::unique_ptr<Id> id_;
  };
};

// Records which entry points were called and in what order, without checking anything. An empty
// list proves that the run stopped before the rules.
class Rules : public IValidatorIntern {
 public:
  std::vector<std::string> calls;
  void prepare(RuntimeController&) override { calls.push_back("prepare"); }
  void runAll(RuntimeController&, const ValidierungsModus&) override { calls.push_back("runAll"); }
  void runPartial(RuntimeController&, const ValidierungsModus&, const PartialSelection&) override {
    calls.push_back("runPartial");
  }
};

// /R with the repeated group /R/G (fields A and B), the texts T (multi-line) and O (without
// conversion), the field K of KeptFormat, and the usb form /U with field F (usb limit 3).
struct World {
  Meta meta;
  KeptFormat kept;
  FormatDefinitionString multiLine{FormatParameterString{-1, 100, 1, 100, "", "", true, false}};
  FormatDefinitionString unconverted{FormatParameterString{-1, 5, 1, 5, "", "", false, true}};
  ValidierungsModus modus;
  ctl_test::Log log;
  ctl_test::Sink sink;
  Payload payload;
  Rules rules;
  // Declared last so that it is destroyed first, while the rules, the metadata and the log it was
  // given still exist.
  std::unique_ptr<ValidationCommand> command;

  // groupMax is how often /R/G may occur. It stands at the second place of the limits of A, B and
  // /R/G itself; the other levels are limited to 1.
  explicit World(long groupMax = 1) {
    meta.fieldPaths = {{"A", "/R/G/A"}, {"B", "/R/G/B"}, {"T", "/R/T"}, {"O", "/R/O"}, {"K", "/R/K"}, {"F", "/U/F"}};
    meta.containers = {"/R", "/R/G", "/U"};
    meta.maxIndicesFeld = {{"A", {1, groupMax, 1}}, {"B", {1, groupMax, 1}}, {"T", {1, 1}},
                           {"O", {1, 1}},           {"K", {1, 1}},           {"F", {1, 1}}};
    meta.maxIndicesContainer = {{"/R", {1}}, {"/R/G", {1, groupMax}}, {"/U", {1}}};
    meta.formats = {{"T", &multiLine}, {"O", &unconverted}, {"K", &kept}};
    meta.maxUsb = {{"F", 3}};
    meta.fieldsOf = {{"/R/G", {"A", "B"}}, {"/R", {"T", "O", "K"}}, {"/U", {"F"}}};
    meta.groupsOf = {{"/R", {"/R/G"}}};
    // Line feed and printable ASCII. The carriage return 0x0D is left out, although the multi-line
    // test feeds "\r\n" and expects no finding.
    ErlaubteZeichen zeichen = {0x0A};
    for (std::uint16_t c = 0x20; c <= 0x7E; ++c) zeichen.insert(c);
    meta.setErlaubteZeichen(zeichen);
  }
  // Called after the test has set modus and changed the metadata. A second call would destroy the
  // former command and leave references to it dangling.
  ValidationCommand& make() {
    command = std::make_unique<ValidationCommand>(&rules, modus, &meta, log);
    return *command;
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& f : sink.findings) out.push_back(f.id);
    return out;
  }
};

}  // namespace

// "kept" makes the format return 2: the value is stored, counted and reported. One finding against
// one kept value leaves no other error, so scope 1 goes on to the rules. "drop" returns 1: one
// finding against zero kept values, and the run ends there.
TEST(ValidationCommandFormal, ValuesKeptDespiteAFormatErrorAreCountedAndLetScopeOneGoOn) {
  World w;
  w.modus.pruefUmfang = 1;
  w.payload.put("/R/K", {1, 1}, "kept");
  ValidationCommand& vc = w.make();
  vc.runValidation(w.payload, {}, w.sink);
  EXPECT_EQ(w.keys(), (std::vector<std::string>{"testFehler"}));
  EXPECT_EQ(vc.getFormaleFehlerAnzahl(), 1);
  EXPECT_EQ(vc.getDaten().getWert(RtInternalIdentifier("K", {1, 1}, -2)), "kept");
  EXPECT_EQ(w.rules.calls, (std::vector<std::string>{"prepare", "runAll"}));

  // A value left out is one error more than the kept ones: the rules do not run.
  World v;
  v.modus.pruefUmfang = 1;
  v.payload.put("/R/K", {1, 1}, "drop");
  ValidationCommand& vd = v.make();
  vd.runValidation(v.payload, {}, v.sink);
  EXPECT_EQ(vd.getFormaleFehlerAnzahl(), 0);
  EXPECT_FALSE(vd.getDaten().hasValue(RtInternalIdentifier("K", {1, 1}, -2)));
  EXPECT_TRUE(v.rules.calls.empty());
}

// With rule kind 1 the finding is suppressed, but the format still returns 2, so the count rises
// to 1 while the sink stays empty.
TEST(ValidationCommandFormal, HintKindCountsKeptValuesWithoutReportingThem) {
  World w;
  w.modus.regelArt = 1;
  w.payload.put("/R/K", {1, 1}, "kept");
  ValidationCommand& vc = w.make();
  vc.runValidation(w.payload, {}, w.sink);
  EXPECT_TRUE(w.sink.findings.empty());
  EXPECT_EQ(vc.getFormaleFehlerAnzahl(), 1);
}

TEST(ValidationCommandFormal, MultiLineValuesAreStoredWithUnixLineBreaks) {
  World w;
  w.payload.put("/R/T", {1, 1}, "erste\r\nzweite\r\n\r\ndritte");
  ValidationCommand& vc = w.make();
  vc.runValidation(w.payload, {}, w.sink);
  EXPECT_TRUE(w.sink.findings.empty());
  // Each "\r\n" turns into one "\n". The pair in the middle becomes two, which keeps the blank
  // line between the second and third text.
  EXPECT_EQ(vc.getDaten().getOriginalWert(RtInternalIdentifier("T", {1, 1}, -2)), "erste\nzweite\n\ndritte");
}

TEST(ValidationCommandFormal, FieldsWithoutConversionAreNeitherReadNorChecked) {
  World w;
  w.payload.put("/R/O", {1, 1}, " viel zu lang und mit Blanks ");
  ValidationCommand& vc = w.make();
  vc.runValidation(w.payload, {}, w.sink);
  EXPECT_TRUE(w.sink.findings.empty());
  // Only the presence of the field is recorded: text and value both read "X", and nothing of what
  // the payload holds shows up.
  EXPECT_EQ(vc.getDaten().getOriginalWert(RtInternalIdentifier("O", {1, 1}, -2)), "X");
  EXPECT_EQ(vc.getDaten().getWert(RtInternalIdentifier("O", {1, 1}, -2)), "X");
}

TEST(ValidationCommandFormal, UsbChecksAgainstTheFieldsLimit) {
  struct Case {
    int usb;
    std::string key;
    bool logged;
  };
  // The limit of F is 3, which is itself still accepted. 0 and 4 lie just outside, and -2 stands
  // for no usb at all. The finding for 0 is reported but not logged, unlike the other two.
  for (const Case& c : std::vector<Case>{{-2, "keinUsbAngegeben", true},
                                         {0, "zuKleinerUsb", false},
                                         {4, "zuGrosserUsb", true},
                                         {3, "", false}}) {
    SCOPED_TRACE(c.usb);
    // A fresh World for each case keeps findings and log lines of one usb from showing up in the
    // next.
    World w;
    w.payload.put("/U/F", {1, 1}, "wert", c.usb);
    ValidationCommand& vc = w.make();
    vc.runValidation(w.payload, {}, w.sink);
    // The maximum comes from the metadata, so it is 3 even when the payload brings 4 or no usb.
    EXPECT_EQ(vc.getMaxUsb(), 3);
    if (c.key.empty()) {
      EXPECT_TRUE(w.sink.findings.empty());
      continue;
    }
    // Must be an assertion that ends the test, as the next line reads the first finding.
    ASSERT_EQ(w.keys(), (std::vector<std::string>{c.key}));
    EXPECT_EQ(w.sink.findings[0].usb, c.usb);
    bool logged = false;
    for (const auto& l : w.log.lines) logged = logged || l.find("hat formalen Fehler " + c.key) != std::string::npos;
    EXPECT_EQ(logged, c.logged);
  }
}

namespace {

// Writes each relevant occurrence as its indexes and usb, so {1, 0} with usb -2 reads "1,0,usb-2".
// A path without an entry gives an empty set, just like one without occurrences.
std::set<std::string> containerIndexes(const ValidationCommand& vc, const std::string& path) {
  std::set<std::string> out;
  const auto& containers = vc.getDaten().relevantContainers();
  auto it = containers.find(path);
  if (it == containers.end()) return out;
  for (const auto& id : it->second) {
    std::string s;
    for (int i : id.getIndices()) s += std::to_string(i) + ",";
    out.insert(s + "usb" + std::to_string(id.getUsb()));
  }
  return out;
}

// The selection holds bare pointers, so ids owns the objects and has to live until the run is
// over. Growing the vector moves only the owning pointers, not the objects, and the selection
// stays valid. Use a new World for each call: findings and recorded calls add up, and the check
// expects exactly one runPartial.
void selectAndRun(World& w, const std::vector<std::pair<std::string, std::vector<int>>>& selected) {
  std::vector<std::unique_ptr<Id>> ids;
  IdentifierSelection auswahl;
  for (const auto& [path, indices] : selected) {
    w.payload.put(path, indices, "v");
    ids.push_back(std::make_unique<Id>(path, indices));
    auswahl.insert(ids.back().get());
  }
  w.make().runPartialValidation(w.payload, auswahl, {}, w.sink);
  EXPECT_TRUE(w.sink.findings.empty());
  EXPECT_EQ(w.rules.calls, (std::vector<std::string>{"runPartial"}));
}

}  // namespace

TEST(ValidationCommandPartial, WhollySelectedGroupOccurrenceBecomesRelevantAndIsPassedUp) {
  World w;
  // Otherwise T, O and K would be elements of /R too, and since they are not selected, /R could
  // not become relevant.
  w.meta.fieldsOf["/R"] = {};  // /R has the group as its only element
  selectAndRun(w, {{"/R/G/A", {1, 1, 1}}, {"/R/G/B", {1, 1, 1}}});
  EXPECT_EQ(containerIndexes(*w.command, "/R/G"), (std::set<std::string>{"1,1,usb-2"}));
  EXPECT_EQ(containerIndexes(*w.command, "/R"), (std::set<std::string>{"1,usb-2"}));

  // Without B the occurrence of /R/G is only partly selected, so neither it nor /R is entered.
  World alone;
  selectAndRun(alone, {{"/R/G/A", {1, 1, 1}}});
  EXPECT_TRUE(alone.command->getDaten().relevantContainers().empty());
}

TEST(ValidationCommandPartial, AllOccurrencesOfARepeatedGroupCollapseIntoOne) {
  World w(3);
  w.meta.fieldsOf["/R"] = {};
  selectAndRun(w, {{"/R/G/A", {1, 1, 1}}, {"/R/G/B", {1, 1, 1}}, {"/R/G/A", {1, 2, 1}}, {"/R/G/B", {1, 2, 1}},
                   {"/R/G/A", {1, 3, 1}}, {"/R/G/B", {1, 3, 1}}});
  // The group may occur three times and all three are complete, so they are replaced by one entry
  // with 0, meaning any index, and /R follows. With two of three, below, the occurrences stay
  // single and /R is not covered.
  EXPECT_EQ(containerIndexes(*w.command, "/R/G"), (std::set<std::string>{"1,0,usb-2"}));
  EXPECT_EQ(containerIndexes(*w.command, "/R"), (std::set<std::string>{"1,usb-2"}));

  World two(3);
  two.meta.fieldsOf["/R"] = {};
  selectAndRun(two, {{"/R/G/A", {1, 1, 1}}, {"/R/G/B", {1, 1, 1}}, {"/R/G/A", {1, 2, 1}}, {"/R/G/B", {1, 2, 1}}});
  EXPECT_EQ(containerIndexes(*two.command, "/R/G"), (std::set<std::string>{"1,1,usb-2", "1,2,usb-2"}));
  EXPECT_TRUE(containerIndexes(*two.command, "/R").empty());
}

TEST(ValidationCommandPartial, OptionFlagOfUsbBlocks) {
  {
    World w;
    std::vector<std::unique_ptr<Id>> ids;
    IdentifierSelection auswahl;
    // Both entries share path and indexes and differ only in usb, which is part of the payload's
    // key, so the second does not replace the first.
    for (int usb : {1, 2}) {
      w.payload.put("/U/F", {1, 1}, "v", usb);
      ids.push_back(std::make_unique<Id>("/U/F", std::vector<int>{1, 1}, usb));
      auswahl.insert(ids.back().get());
    }
    ValidationCommand& vc = w.make();
    vc.runPartialValidation(w.payload, auswahl, {}, w.sink);
    EXPECT_EQ(vc.getMaxUsb(), 3);
    // Selecting the blocks 1 and 2 by number sets the flag. Selecting with usb 0, in the next
    // block, leaves it unset, though the limit is 3 in both cases.
    EXPECT_TRUE(vc.getDaten().getOptionFlag());
  }
  {
    World w;
    w.payload.put("/U/F", {1, 1}, "v", 1);
    Id any("/U/F", {1, 1}, 0);
    ValidationCommand& vc = w.make();
    vc.runPartialValidation(w.payload, {&any}, {}, w.sink);
    EXPECT_EQ(vc.getMaxUsb(), 3);
    EXPECT_FALSE(vc.getDaten().getOptionFlag());
    // A selection with usb 0 marks the field for the partial run.
    EXPECT_TRUE(vc.getDaten().getFieldRecords().at("F").relevant);
  }
}

TEST(ValidationCommandPartial, SelectionMapMergesOccurrencesOfOneField) {
  // Copies the selection, because the command passes it by reference and the test reads it after
  // the run. This override records no call.
  class Capture : public Rules {
   public:
    PartialSelection seen;
    void runPartial(RuntimeController&, const ValidierungsModus&, const PartialSelection& a) override { seen = a; }
  };
  World w(3);
  Capture capture;
  std::vector<std::unique_ptr<Id>> ids;
  IdentifierSelection auswahl;
  for (int g : {1, 2}) {
    w.payload.put("/R/G/A", {1, g, 1}, "v");
    ids.push_back(std::make_unique<Id>("/R/G/A", std::vector<int>{1, g, 1}));
    auswahl.insert(ids.back().get());
  }
  // Built directly, since make() would pass the World's own rules instead of capture.
  ValidationCommand vc(&capture, w.modus, &w.meta, w.log);
  vc.runPartialValidation(w.payload, auswahl, {}, w.sink);
  // Checked first because at() throws for a missing key.
  ASSERT_EQ(capture.seen.count("A"), 1u);
  // {1, 1, 1} and {1, 2, 1} agree except at the second place, which becomes 0. Two of three
  // possible occurrences are enough for this, whereas a group collapses to 0 only when all of them
  // are covered.
  EXPECT_EQ(capture.seen.at("A").getIndices(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(capture.seen.at("A").getUsb(), -2);
}
