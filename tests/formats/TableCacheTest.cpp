/*
 * Deflates small CSV texts with zlib, wraps them in descriptor arrays and checks the columns that
 * the table cache builds from them. The first tests call the CSV parser directly, to settle its
 * handling of blanks, line ends, repeated headers and rows of the wrong width. The later ones go
 * through the cache constructor, so inflating and parsing are exercised together. Expected errors
 * are mostly compared by their exact text, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "formats/ITableCache.h"

using namespace pellorrules_49_0;

namespace {

std::vector<unsigned char> deflateText(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  // compressBound gives the worst-case size, so compress cannot run out of room even for very
  // short texts that grow when deflated.
  std::vector<unsigned char> out(size);
  EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())),
            Z_OK);
  // compress has replaced size with the number of bytes written. Without the cut, the unused tail
  // would count as part of the stream in z.size().
  out.resize(size);
  return out;
}

// Turns the exception into its text. The fixed fallback makes a missing exception show up as a
// mismatch, while an exception of another type still escapes and fails the test.
std::string errorOf(const std::string& csv) {
  try {
    loadCsvTable("t1", csv);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(TableCache, CsvTextsBecomeColumns) {
  // A header without a data row gives an empty table, not columns without values.
  EXPECT_TRUE(loadCsvTable("t", "a;b").empty());
  EXPECT_TRUE(loadCsvTable("t", "").empty());

  // One text mixes padding blanks, an empty line and a CRLF ending. The last row "5;" still has
  // two fields, the second one empty, so both columns keep three values.
  const Tabelle t = loadCsvTable("t", "a; b\n1;2\n\n 3 ;4\r\n5;\n");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at("a"), (std::vector<std::string>{"1", "3", "5"}));
  EXPECT_EQ(t.at("b"), (std::vector<std::string>{"2", "4", ""}));

  // With a repeated header name both fields go into the same column, row by row: 1, 2, then 3, 4.
  const Tabelle same = loadCsvTable("t", "x;x\n1;2\n3;4");
  EXPECT_EQ(same.at("x"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(TableCache, RowsOfTheWrongWidthAreRefused) {
  EXPECT_EQ(errorOf("a;b\n1;2;3\n"), "Erroneous csv-file t1 values 1;2;3 do not correspond to header size 2");
  // A line of blanks is not empty: it is one field under a two-column header.
  EXPECT_EQ(errorOf("a;b\n   \n"), "Erroneous csv-file t1 values     do not correspond to header size 2");
}

TEST(TableCache, BuildsEveryDescribedTable) {
  const std::string csv1 = "Schluessel;Schluessel_Display\n01;Januar\n02;Februar\n";
  const std::string csv2 = "k\nx\n";
  const auto z1 = deflateText(csv1);
  const auto z2 = deflateText(csv2);
  const TabellenDeskriptor tabellen[] = {
      {"monate", csv1.size(), z1.size(), z1.data()},
      {"zwei", csv2.size(), z2.size(), z2.data()},
      {nullptr, 0, 0, nullptr},
  };
  const ITableCache cache(tabellen);
  EXPECT_EQ(cache.getTable("monate").at("Schluessel_Display"), (std::vector<std::string>{"Januar", "Februar"}));
  EXPECT_EQ(cache.getTable("zwei").at("k"), (std::vector<std::string>{"x"}));
  try {
    cache.getTable("fehlt");
    // FAIL returns from the test and throws nothing by default, so the handler below does not
    // swallow it.
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid map<K, T> key");
  }
}

TEST(TableCache, DamagedOrMisSizedStreamsFail) {
  const std::string csv = "a\n1\n";
  const auto z = deflateText(csv);
  // The text has 4 bytes but 5 are declared. Inflating succeeds with status 0, and the length
  // comparison alone refuses the table.
  const TabellenDeskriptor falscheLaenge[] = {{"t", csv.size() + 1, z.size(), z.data()}, {nullptr, 0, 0, nullptr}};
  try {
    ITableCache cache(falscheLaenge);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "0 != Z_OK || 4 != static_cast<uLongf>(5)");
  }
  // With 3 bytes declared for 4, zlib reports -5 (Z_BUF_ERROR) after filling 3. The lengths agree
  // here, so the status has to be checked as well.
  const TabellenDeskriptor zuKurz[] = {{"t", csv.size() - 1, z.size(), z.data()}, {nullptr, 0, 0, nullptr}};
  try {
    ITableCache cache(zuKurz);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "-5 != Z_OK || 3 != static_cast<uLongf>(3)");
  }
  const unsigned char junk[] = {1, 2, 3, 4};
  const TabellenDeskriptor kaputt[] = {{"t", 4, sizeof junk, junk}, {nullptr, 0, 0, nullptr}};
  EXPECT_THROW(ITableCache cache(kaputt), std::runtime_error);
}
