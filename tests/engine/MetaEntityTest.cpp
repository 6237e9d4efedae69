/*
 * Checks a store of boost::any values that accepts just the keys of a null-terminated list,
 * reached either by key text or through typed FeldKey constants. The tests keep three outcomes
 * apart: a defined key without a value, a value of the wrong held type, and a key outside the
 * list. Later tests look up entries of an annotation map held under a key, count the built-in key
 * lists and check how SchluesselListe turns a text into a position. Each test builds its own
 * objects, so their order does not matter.
 */
#include "engine/meta/MetaEntity.h"

#include <gtest/gtest.h>

using namespace pellorrules_49_0;

namespace {
// The nullptr ends the list and is not a key itself: these four elements define the three keys
// counted below.
const char* const kTestKeys[] = {"Name", "Annotation", "MaxZeile", nullptr};
}

TEST(MetaEntity, DefinedButUnsetKeyAnswersEmpty) {
  MetaEntity e(kTestKeys);
  EXPECT_TRUE(e.getWert("Name").empty());
  // For an unset key the two typed reads part ways: metaWertOderNull answers null, while metaWert
  // throws.
  EXPECT_EQ(metaWertOderNull(e, FeldKey::Name), nullptr);
  EXPECT_THROW(metaWert(e, FeldKey::Name), boost::bad_any_cast);
  // No value has been set yet, so the 3 counts defined keys, not stored values.
  EXPECT_EQ(e.getAnnotations().size(), 3u);
  EXPECT_EQ(e.getName(), "MetaEntity");
}

TEST(MetaEntity, SetTwiceKeepsSecondAndTypedReadsCheckHeldType) {
  MetaEntity e(kTestKeys);
  e.setWert(FeldKey::MaxZeile, 1);
  e.setWert(FeldKey::MaxZeile, 7);
  EXPECT_EQ(metaWert(e, FeldKey::MaxZeile), 7L);
  // A value of another type than the key's held type is an error, not "absent".
  e.setWert("Name", boost::any(42));
  // The untyped setWert accepted the int 42, so the mismatch shows up at the typed read. Null is
  // kept for a key without a value, hence the throw even from the OderNull variant.
  EXPECT_THROW(metaWertOderNull(e, FeldKey::Name), boost::bad_any_cast);
}

TEST(MetaEntity, UnknownKeyThrowsWithKeyInMessage) {
  MetaEntity e(kTestKeys);
  try {
    e.getWert("Gibtsnicht");
    FAIL();
  } catch (const SchluesselNichtDefiniertException& ex) {
    EXPECT_STREQ(ex.what(), "Unbekannter Schluessel 'Gibtsnicht' beim Zugriff auf die Metadatenschnittstelle.");
    EXPECT_EQ(ex.getSchluessel(), "Gibtsnicht");
    // The exception points at the entity itself, not at a copy, so the pointer is of use only
    // while e lives.
    EXPECT_EQ(ex.getEntity(), &e);
  }
  EXPECT_THROW(e.setWert("Gibtsnicht", boost::any(1)), SchluesselNichtDefiniertException);
  EXPECT_TRUE(e.getWert("Name").empty());
}

TEST(MetaEntity, FindeAnnotation) {
  MetaEntity e(kTestKeys);
  std::vector<boost::any> p{std::string("A")};
  // No annotation map set: absent.
  EXPECT_TRUE(e.findeAnnotation("Annotation", p).empty());
  e.setWert(FeldKey::Annotation, AnnotationMap{{"A", "eins"}});
  EXPECT_EQ(boost::any_cast<std::string>(e.findeAnnotation("Annotation", p)), "eins");
  // A name missing from the map gives the same empty answer as a missing map, so a caller cannot
  // tell the two apart from the result.
  EXPECT_TRUE(e.findeAnnotation("Annotation", {std::string("B")}).empty());
  try {
    e.findeAnnotation("Annotation", {});
    FAIL();
  } catch (const std::runtime_error& ex) {
    EXPECT_STREQ(ex.what(), "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein");
  }
  try {
    // A parameter of the wrong type is reported as a runtime_error with its own text, unlike a
    // wrong type stored under the key, which ends in bad_any_cast.
    e.findeAnnotation("Annotation", {boost::any(3)});
    FAIL();
  } catch (const std::runtime_error& ex) {
    EXPECT_STREQ(ex.what(), "Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key).");
  }
  // Another type under the key fails in the cast.
  e.setWert("MaxZeile", boost::any(1L));
  EXPECT_THROW(e.findeAnnotation("MaxZeile", p), boost::bad_any_cast);
}

TEST(MetaKeys, KeyListsHaveTheDocumentedSizes) {
  auto count = [](const char* const* k) {
    size_t n = 0;
    while (k[n] != nullptr) ++n;
    return n;
  };
  EXPECT_EQ(count(kAppSchluessel), 23u);
  EXPECT_EQ(count(kContainerSchluessel), 10u);
  EXPECT_EQ(count(kFeldSchluessel), 34u);
  MetaEntity feld(kFeldSchluessel);
  EXPECT_EQ(feld.getAnnotations().size(), 34u);
}

// Positions follow the array; a text listed twice keeps its first; texts of lengths beyond the
// longest key, of no key's length and the empty text are unknown.
TEST(SchluesselListe, PositionsByTextOfEveryLength) {
  // The second "A" uses up no position: "PfadName" is the sixth element but gets position 4, and
  // seven texts give a size of 6.
  const char* const keys[] = {"MaxZeile", "A", "Name", "Feld", "A", "PfadName", "", nullptr};
  const SchluesselListe liste(keys);
  EXPECT_EQ(liste.size(), 6u);
  // The misses cover different lengths: "B" is as long as the key "A", "Nam" and "Feldx" have
  // lengths no key has, and "MaxZeilen" with 9 characters exceeds the longest key, which has 8.
  const struct {
    const char* key;
    int position;
  } faelle[] = {{"MaxZeile", 0}, {"A", 1},  {"Name", 2}, {"Feld", 3},       {"PfadName", 4},
                {"", 5},         {"B", -1}, {"Nam", -1}, {"MaxZeilen", -1}, {"Feldx", -1}};
  for (const auto& f : faelle) EXPECT_EQ(liste.position(f.key), f.position) << f.key;
  EXPECT_EQ(liste.getDefiniert(), (std::set<std::string>{"MaxZeile", "A", "Name", "Feld", "PfadName", ""}));
  const char* const keine[] = {nullptr};
  EXPECT_EQ(SchluesselListe(keine).position("Name"), -1);
  EXPECT_EQ(SchluesselListe(keine).position(""), -1);
}
