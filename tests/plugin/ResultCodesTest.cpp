/*
 * Table tests for functions that need no host: merging two result codes into one, deciding whether
 * a code counts as accepted, and checking the form of receipt ids and UUIDs. The UUID check also
 * hands back a reason text, and the cases fix which reason is given when an id has more than one
 * fault.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "plugin/ResultCodes.h"
#include "plugin/steps/DoviFormen.h"

namespace vemo::jvd2 {
namespace {

// An error outranks a hint in either order, and 0 changes nothing. A hard code replaces an error
// or hint before it, but once a hard code stands, a later one does not: 610001869 with 610001032
// stays 610001869.
TEST(ResultCodes, CombinationTable) {
  const std::vector<std::tuple<int, int, int>> cases = {
      {0, 610001003, 610001003},         {610001003, 610001002, 610001002},
      {610001002, 610001003, 610001002}, {610001002, 0, 610001002},
      {610001002, 610301107, 610301107}, {610001869, 0, 610001869},
      {610001869, 610001002, 610001869}, {610001003, 0, 610001003},
      {0, 0, 0},                         {610001003, 610001032, 610001032},
      {610001869, 610001032, 610001869},
  };
  for (const auto& [a, b, want] : cases) EXPECT_EQ(combineResultCodes(a, b), want) << a << " + " << b;
}

TEST(ResultCodes, OnlyNoFindingsErrorsAndHintsAreAccepted) {
  for (const int code : {0, 610001002, 610001003}) EXPECT_TRUE(isAcceptedResultCode(code)) << code;
  for (const int code : {1, -1, 610001001, 610001032, 610001869, 610301106, 610501004})
    EXPECT_FALSE(isAcceptedResultCode(code)) << code;
}

TEST(DoviFormen, ReceiptReferenceId) {
  // The id has 32 characters: rc, a three-digit day from 001 to 366, 26 further characters and a
  // check character at the end.
  EXPECT_TRUE(checkDoviIdAlphabet("rc123abcdefghijkmnopqrstuvwxyz0r"));
  EXPECT_TRUE(checkDoviIdAlphabet("rc366zzzzzzzzzzzzzzzzzzzzzzzzzzt"));
  for (const char* bad : {
           "rc123abcdefghijkmnopqrstuvwxyz0s",   // wrong check character
           "rc000abcdefghijkmnopqrstuvwxyz0r",   // day 000
           "rc367zzzzzzzzzzzzzzzzzzzzzzzzzzt",   // day 367
           "rc123abcdefghijklnopqrstuvwxyz0r",   // the letter l
           "rc123abcdefghijkmnopqrstuvwxyz0",    // 31 characters
           "RC123abcdefghijkmnopqrstuvwxyz0r",   // prefix
           "rc1 3abcdefghijkmnopqrstuvwxyz0r",   // day not a number
           "",
       })
    EXPECT_FALSE(checkDoviIdAlphabet(bad)) << bad;
}

TEST(DoviFormen, UuidReasons) {
  std::string reason;
  EXPECT_TRUE(checkUuidForm("123e4567-e89b-42d3-a456-426614174000", reason));
  EXPECT_TRUE(checkUuidForm("123E4567-E89B-42D3-B456-426614174000", reason));
  // The third id has both a wrong version digit and the letter g, and the version is reported, so
  // the version is tested before the characters.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"123e4567-e89b-42d3-a456-42661417400", "Falsche Laenge"},
      {"123e4567xe89b-42d3-a456-426614174000", "Bindestriche \"-\" nicht richtig gesetzt"},
      {"123g4567-e89b-12d3-a456-426614174000", "Falsche UUID-Version"},
      {"123g4567-e89b-42d3-a456-426614174000", "Unerlaubte Zeichen"},
      {"123e4567-e89b-42d3-c456-426614174000", "Falsche Variant-Bits"},
  };
  for (const auto& [id, want] : cases) {
    // Cleared so that the text of the case before cannot pass for this one.
    reason.clear();
    EXPECT_FALSE(checkUuidForm(id, reason)) << id;
    EXPECT_EQ(reason, want) << id;
  }
}

}  // namespace
}  // namespace vemo::jvd2
