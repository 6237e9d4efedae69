/*
 * Fixes how a JVDIdentifier, made of a slash-separated name, a list of indices and a usb number,
 * is turned into texts, ordered, compared and built, and how a field's short name becomes a full
 * path through the metadata. Formatting and segments run through tables of cases. Refusals are
 * checked by their text as well as their type. The path lookup uses generated metadata for the
 * good case and TextMeta for metadata that answers wrongly.
 */
#include "plugin/JVDIdentifier.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "common/RuntimeDoubles.h"
#include "generated/Meta_vemo_tesk_2024.h"

namespace {

using vemo::jvd2::JVDIdentifier;

const char* const kNoIndex = "Es muss immer mindestens ein Index angegeben werden";

TEST(JVDIdentifierTest, DisplayPathsAndPrintKeys) {
  struct Case {
    std::string name;
    std::vector<int> indices;
    // Shown in the print key alone, as in "@7". A usb of -2 adds nothing there, while INT_MIN
    // comes out as "@-2".
    int usb;
    std::string display;
    std::string printKey;
  };
  // In the display path the last index belongs to the last segment and the first to the first; a
  // segment in between shows its index only when there is one per segment. So {1, 3} on /A/B/C
  // gives /A[1]/B[*]/C[3], and {4} leaves both leading segments at [*]. An index of -5 is
  // displayed as 0. The print key takes the last segment with the first and last index, hence
  // C/1.3 for {1, 2, 3}, and keeps -5 as it is.
  const Case cases[] = {
      {"/A/B/C", {1, 2, 3}, -2, "/A[1]/B[2]/C[3]", "C/1.3"},
      {"/A/B/C", {1, 3}, -2, "/A[1]/B[*]/C[3]", "C/1.3"},
      {"/A/B/C", {4}, -2, "/A[*]/B[*]/C[4]", "C/4.4"},
      {"/A/B/C", {-5, 2, -5}, 7, "/A[0]/B[2]/C[0]", "C/-5.-5@7"},
      {"/A", {2, 9}, -2, "/A[9]", "A/2.9"},
      {"/A", {-5}, -2, "/A[0]", "A/-5.-5"},
      {"/Vorsatzdat/Vorsatzdaten/StNr", {1, 1}, -2, "/Vorsatzdat[1]/Vorsatzdaten[*]/StNr[1]", "StNr/1.1"},
      {"/Vorsatzdat/Vorsatzdaten/StNr", {1, 2}, 3, "/Vorsatzdat[1]/Vorsatzdaten[*]/StNr[2]", "StNr/1.2@3"},
      {"/Vorsatzdat/Vorsatzdaten/StNr", {1, 1}, INT_MIN, "/Vorsatzdat[1]/Vorsatzdaten[*]/StNr[1]", "StNr/1.1@-2"},
      {"Kz09", {1}, -2, "Kz09[1]", "Kz09/1.1"},
  };
  for (const Case& c : cases) {
    const JVDIdentifier id(c.name, c.indices, c.usb);
    EXPECT_EQ(vemo::jvd2::formatDisplayPath(id), c.display) << c.name;
    EXPECT_EQ(vemo::jvd2::formatPrintKey(id), c.printKey) << c.name;
  }
}

TEST(JVDIdentifierTest, NameSegments) {
  struct Case {
    const char* name;
    const char* first;
    const char* last;
  };
  // A name of one segment, with or without the slash, has no first segment but does have a last
  // one.
  const Case cases[] = {{"/Anmeldungssteuern/Steuerfall/Kz09", "Anmeldungssteuern", "Kz09"},
                        {"/Anmeldungssteuern", "", "Anmeldungssteuern"},
                        {"Kz09", "", "Kz09"},
                        {"", "", ""}};
  for (const Case& c : cases) {
    const JVDIdentifier id(c.name, {1});
    EXPECT_EQ(vemo::jvd2::firstNameSegment(id), c.first) << c.name;
    EXPECT_EQ(vemo::jvd2::lastNameSegment(id), c.last) << c.name;
  }
}

TEST(JVDIdentifierTest, OrderIsNameThenUsbThenIndices) {
  // /A comes first despite its larger usb and index, so the name decides before both. /B with {2}
  // and usb -2 precedes {1} with usb 0, so usb outranks the indices. Those compare element by
  // element, a shorter list coming before its own continuation: {1}, {1, 1}, {1, 2}, {2}.
  const std::vector<JVDIdentifier> ascending = {
      JVDIdentifier("/A", {9}, 5),      JVDIdentifier("/B", {1}, -2),    JVDIdentifier("/B", {1, 1}, -2),
      JVDIdentifier("/B", {1, 2}, -2),  JVDIdentifier("/B", {2}, -2),    JVDIdentifier("/B", {1}, 0),
  };
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_TRUE(ascending[i] < ascending[i + 1]) << i;
    // The reverse is checked too, since a strict order must not hold both ways.
    EXPECT_FALSE(ascending[i + 1] < ascending[i]) << i;
  }
  EXPECT_FALSE(JVDIdentifier("/B", {1}, -2) == JVDIdentifier("/B", {1}, 0));
  // Equality works across implementations of the identifier interface, not just between two
  // JVDIdentifiers.
  EXPECT_TRUE(JVDIdentifier("/B", {1, 2}, 4) == test_common::TestIdentifier("/B", {1, 2}, 4));
}

TEST(JVDIdentifierTest, ConstructionForms) {
  const JVDIdentifier byDefault;
  EXPECT_EQ(byDefault.getName(), "");
  EXPECT_EQ(byDefault.getIndices(), (std::vector<int>{1, 1}));
  EXPECT_EQ(byDefault.getUsb(), -2);
  // A null pointer is accepted and gives the default identifier. The cast selects the pointer
  // constructor.
  EXPECT_TRUE(JVDIdentifier(static_cast<const pellorrules_49_0::IIdentifier*>(nullptr)) == byDefault);

  // With true there is an index of 1 for each slash, three for /a/b/c and none for abc; with false
  // the list is {1, 1} whatever the depth here.
  EXPECT_EQ(JVDIdentifier("/a/b/c", true).getIndices(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(JVDIdentifier("/a/b/c", false).getIndices(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(JVDIdentifier("abc", true).getIndices().empty());  // the counting form is not checked

  const test_common::TestIdentifier other("/X/Y", {2, 3}, 4);
  const JVDIdentifier copied(other);
  EXPECT_TRUE(copied == other);
  EXPECT_TRUE(JVDIdentifier(&other) == other);
  // The clone belongs to the caller, who has to delete it.
  const std::unique_ptr<pellorrules_49_0::IIdentifier> clone(copied.clone());
  EXPECT_TRUE(copied == *clone);
  EXPECT_EQ(copied.getQualifier(), "DEFAULT");
  // Same address, not merely same text: the two objects share one qualifier string.
  EXPECT_EQ(&copied.getQualifier(), &byDefault.getQualifier());
  EXPECT_EQ(copied.getPfad(), "/X/Y");
}

TEST(JVDIdentifierTest, EmptyIndexListIsRefused) {
  // The test identifier can hold an empty list, which makes it possible to try the copying forms
  // with one.
  const test_common::TestIdentifier empty("/X", {});
  // Runs build and expects std::invalid_argument with the exact text. Returning normally is
  // recorded as a failure, and an exception of another type is not caught here, so it fails the
  // test as well.
  const auto expectRefused = [](auto&& build) {
    try {
      build();
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), kNoIndex);
    }
  };
  expectRefused([] { JVDIdentifier("/X", std::vector<int>{}); });
  expectRefused([] { JVDIdentifier("/X", std::vector<int>{}, 3); });
  // The braces are needed here and in the next line: JVDIdentifier(empty) as a statement would
  // declare a new variable named empty instead of building a temporary from the outer one.
  expectRefused([&] { JVDIdentifier{empty}; });
  expectRefused([&] { JVDIdentifier{&empty}; });
  JVDIdentifier target("/Keep", {1});
  expectRefused([&] { target = empty; });
  // A refused assignment leaves the target's name as it was.
  EXPECT_EQ(target.getName(), "/Keep");
}

// Metadata that fails in one of two ways whatever is asked: WrongType answers with an int where a
// text is expected, Throws raises an exception whose text must turn up in the final message.
class TextMeta : public pellorrules_49_0::IMetaDatenartVZApp {
 public:
  enum Mode { WrongType, Throws };
  explicit TextMeta(Mode mode) : mode_(mode) {}
  const std::set<std::string>& getAnnotations() const override { return keys_; }
  const std::string& getName() const override { return name_; }
  const boost::any& getWert(const std::string&) const override { return value_; }
  boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override {
    if (mode_ == Throws) throw std::runtime_error("kaputt");
    return boost::any(42);
  }

 private:
  Mode mode_;
  std::set<std::string> keys_;
  std::string name_;
  boost::any value_;
};

TEST(JVDIdentifierTest, FieldPathsFromTheMetadata) {
  const auto& meta = vemo_tesk_2024::Meta_vemo_tesk_2024::instance();
  const JVDIdentifier kz09 = vemo::jvd2::identifierOfField("Kz09", meta);
  EXPECT_EQ(kz09.getName(), "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09");
  // The path has four segments, and the field gets an index of 1 for each.
  EXPECT_EQ(kz09.getIndices(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(kz09.getUsb(), -2);

  // Compares just the beginning of the message, because the text for the wrong type goes on after
  // its colon with a part that is not fixed here.
  const auto expectText = [](const pellorrules_49_0::IMetaDatenartVZApp& m, const std::string& text) {
    try {
      vemo::jvd2::getMetaPfadName("Kz99", m);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, text.size()), text);
    }
  };
  expectText(meta, "Meta-Informationen zum Feld \"Kz99\" koennen nicht geladen werden");
  expectText(TextMeta(TextMeta::WrongType), "Meta-Informationen zum Feld \"Kz99\" liegen nicht im richtigen Format vor: ");
  expectText(TextMeta(TextMeta::Throws), "Es liegen keine entsprechenden Meta-Informationen zum Feld \"Kz99\" vor: kaputt");
}

}  // namespace
