// Identification numbers, economic identification numbers, tax office numbers, criminal case
// file numbers, e-mail addresses, state abbreviations and short dates.
#include <gtest/gtest.h>

#include <string>

#include "common/VerifierTestDoubles.h"
#include "formats/verifiers/BundesfinanzamtsnummerVerifier.h"
#include "formats/verifiers/DatumMMJJVerifier.h"
#include "formats/verifiers/DatumTTMMJJVerifier.h"
#include "formats/verifiers/EMailVerifier.h"
#include "formats/verifiers/IdNrVerifier.h"
#include "formats/verifiers/LaenderkuerzelVerifier.h"
#include "formats/verifiers/StrafAzVerifier.h"
#include "formats/verifiers/WIdNrVerifier.h"

namespace {

using namespace verifier_test;

// A value and the code expected from pruefe, where 0 means accepted.
struct Fall {
  const char* wert;
  int erwartet;
};

// Uses EXPECT, so a failing row does not stop the rest, and prints the value to identify it.
// Leaving out d passes null, which some tests below use on purpose to see a verifier work without
// reference data.
void pruefeAlle(IFeldtypVordefiniert& v, std::initializer_list<Fall> faelle, IDefdatenSteuernummer* d = nullptr) {
  for (const auto& f : faelle) EXPECT_EQ(v.pruefe(f.wert, d), f.erwartet) << f.wert;
}

// The expected codes show which rule wins. Eleven characters with a letter give 701, a wrong
// length 703, and the spread of the first ten digits is judged (702) before the check digit (704).
// The test-number code comes last: 01134567898 fails its check digit with 704, and 01134567899,
// whose check digit is right, gets 705.
TEST(IdNrVerifier, SampleValuesAndRulesInOrder) {
  pruefeAlle(IdNrVerifier::instance(), {
      {"86095742719", 0},  {"36574261809", 0},  {"65929970489", 0},
      {"86095742718", 704},                     // check digit changed
      {"8609574271", 703}, {"860957427190", 703}, {"8609574271x", 701}, {"", 703},
      {"12345678901", 702},                     // the first ten all different
      {"11112345678", 702},                     // one digit four times
      {"11223456789", 702},                     // two repeated digits
      {"11123456789", 702},                     // three in a row
      {"11213456783", 0},                       // three times, never in a row
      {"12134567895", 0},                       // twice
      {"01134567899", 705},                     // valid but a test number
      {"01134567898", 704},
      {"1234567890" "1", 702},                  // a repeat in the eleventh position does not count
  });
}

// A leading zero is allowed here, and its check digit still counts: DE036695975 passes,
// DE036695976 gives 1702. Lower-case "de", a missing prefix or a wrong length is a structure
// error, 1701.
TEST(WIdNrVerifier, GermanVatRulesWithLeadingZero) {
  pruefeAlle(WIdNrVerifier::instance(), {
      {"DE136695976", 0}, {"DE036695975", 0}, {"DE036695976", 1702}, {"DE136695977", 1702},
      {"de136695976", 1701}, {"DE13669597", 1701}, {"DE1366959761", 1701}, {"136695976", 1701},
  });
}

TEST(BundesfinanzamtsnummerVerifier, KnownOfficesWithReferenceData) {
  auto& v = BundesfinanzamtsnummerVerifier::instance();
  // Shape comes before lookup: three or five digits or a letter give 201, while 0815 has the right
  // shape but is no known office and gives 202.
  pruefeAlle(v, {{"2893", 0}, {"2894", 202}, {"123", 201}, {"12345", 201}, {"28a3", 201}, {"0815", 202}},
             &referenzdaten());
  // Without reference data nothing is refused, not even letters or an empty value.
  pruefeAlle(v, {{"abc", 0}, {"", 0}, {"123", 0}});
}

// The letter in fifth place must be a capital D: both "d" and "X" give 1801. A value of the right
// shape with a wrong last digit gives 1802.
TEST(StrafAzVerifier, ShapeAndCheckDigit) {
  pruefeAlle(StrafAzVerifier::instance(), {
      {"1234D567812345671", 0}, {"1234D567812345672", 1802}, {"1234d567812345671", 1801},
      {"1234D56781234567", 1801}, {"1234X567812345671", 1801}, {"", 1801},
  });
  // The largest number: the exact product N * 298765432 exceeds 64 bits.
  EXPECT_TRUE(StrafAzVerifier::strafAzCheckDigit("9999D999999999997"));
}

TEST(EMailVerifier, TopLevelDomainsOfTheBuiltInList) {
  const auto& tlds = EMailVerifier::topLevelDomains();
  // Both counts are tied to the built-in list, so replacing the list means adjusting them.
  EXPECT_EQ(tlds.size(), 1498u);
  int idn = 0;
  // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
  // result adds 0 or 1.
  for (const auto& t : tlds) idn += t.rfind("XN--", 0) == 0;
  EXPECT_EQ(idn, 154);
  EXPECT_EQ(tlds.count("DE"), 1u);
  // The version line of the list must not have become an entry.
  EXPECT_EQ(tlds.count("# VERSION 2021042200, LAST UPDATED THU APR 22 07:07:01 2021 UTC"), 0u);
}

// The list holds capitals, yet .de and .xn--p1ai pass in either case. A domain may be a bare
// top-level domain, as in max@de. The non-ASCII local part is refused; its last hex escape ends
// before the "x", which is no hex digit.
TEST(EMailVerifier, Addresses) {
  pruefeAlle(EMailVerifier::instance(), {
      {"max@example.de", 0}, {"max@Example.DE", 0}, {"max@de", 0}, {"max.mustermann+x@mail.example.com", 0},
      {"max@beispiel.xn--p1ai", 0}, {"max@beispiel.XN--P1AI", 0},
      {"max@example.de.", 501},                    // trailing dot
      {"max@-example.de", 501}, {"max@example-.de", 501}, {"max@example.de-", 501},
      {"max@example.invalidtld", 501}, {"max@example.xn--zzzz", 501},
      {"max@ex_ample.de", 501}, {"maxexample.de", 501}, {"@example.de", 501}, {"max@", 501}, {"", 501},
      {"m\xc3\xa4x@example.de", 501}, {"max@example..de", 501},
  });
}

TEST(LaenderkuerzelVerifier, ReferenceDataDecide) {
  auto& v = LaenderkuerzelVerifier::instance();
  // Abbreviations are compared as typed: lower case or a leading blank gives 801. With null
  // reference data, as in the next call, even XX and the empty value pass.
  pruefeAlle(v, {{"BW", 0}, {"TH", 0}, {"bw", 801}, {"XX", 801}, {" BW", 801}, {"", 801}}, &referenzdaten());
  pruefeAlle(v, {{"XX", 0}, {"", 0}});
}

// 29.02.00 passes, so year 00 counts as a leap year, as 2000 was and 1900 was not. The row ending
// in a line feed guards against a pattern that would match before a final newline.
TEST(DatumVerifier, ShortDates) {
  pruefeAlle(DatumTTMMJJVerifier::instance(), {
      {"29.02.00", 0}, {"29.02.24", 0}, {"31.12.24", 0}, {"30.04.24", 0}, {"28.02.23", 0},
      {"29.02.23", 401}, {"30.02.24", 401}, {"31.04.24", 401}, {"32.01.24", 401}, {"00.01.24", 401},
      {"15.00.24", 401}, {"15.13.24", 401}, {"1.1.24", 401}, {"15.01.2024", 401}, {"15-01-24", 401},
      {"15.01.24\n", 401},
  });
  pruefeAlle(DatumMMJJVerifier::instance(), {
      {"12.99", 0}, {"01.00", 0}, {"13.99", 401}, {"00.50", 401}, {"1.99", 401}, {"12.9", 401}, {"", 401},
  });
}

}  // namespace
