/*
 * Feeds small XML payloads through the reader and compares what reaches the targets: values with
 * paths and indexes, control data, aliases, receipt ids and structural errors. Structural errors
 * are collected while reading goes on, whereas malformed text and exceeded limits end the read
 * with an XMLException. Later tests send many payloads through one reader, also after failures,
 * from several threads and across a restart of the XML library, and expect the same results as
 * from undisturbed reads.
 */
#include "engine/zxml/ZXMLReader.h"

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include "common/ZXMLTestDoubles.h"
#include "engine/Exceptions.h"
#include "engine/RaiseValidatorException.h"
#include "common/EngineRunTestDoubles.h"

using namespace pellorrules_49_0;
using namespace zxml_test;

namespace {

// Holds the targets of one read. Values are appended, so a second read into the same object would
// mix two payloads; the tests create a new one for each read.
struct ReadResult {
  OrderedDaten daten;
  OrderedDaten alias;
  Steuerung steuerung;
  Dovi dovi;
  ZXMLErrorList errors;
  // Renders values as path[indexes]=value in arrival order, so one comparison covers path,
  // indexes, text and order: z at /A/B with indexes 2 and 1 becomes /A/B[2,1]=z.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& [id, v] : daten.values) {
      std::string s = id.getName() + "[";
      for (std::size_t i = 0; i < id.getIndices().size(); ++i) s += (i ? "," : "") + std::to_string(id.getIndices()[i]);
      out.push_back(s + "]=" + v);
    }
    return out;
  }
  // Keeps the codes in order of occurrence and drops the messages, which are compared separately.
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.first);
    return out;
  }
};

// The targets are plain pointers into r, so r has to live through the call. If the read throws, r
// keeps what was delivered up to then.
void readInto(const IXMLReader& reader, const std::string& xml, ReadResult& r, ILogger* log = nullptr) {
  ZXMLReadTargets targets;
  targets.steuerungsInformation = &r.steuerung;
  targets.daten = &r.daten;
  targets.aliasDaten = &r.alias;
  targets.doviDaten = &r.dovi;
  reader.read(xml, targets, log, r.errors);
}

// The first A holds two B and the second holds one, so z shows whether the count of B starts again
// in each A: it must get 1, not 3.
const char* const kTwoGroups =
    "<Nutzdaten><Anmeldungssteuern "
    "version=\"2024\"><A><B>x</B><B>y</B></A><A><B>z</B></A></Anmeldungssteuern></Nutzdaten>";

}  // namespace

TEST(ZXMLReader, PathsAndIndexesWithAndWithoutRoot) {
  ReadResult with;
  readInto(ZXMLReader(true), kTwoGroups, with);
  // There is one index per path level: z is the first B in the second A, hence 1,2,1. The
  // Nutzdaten element adds neither a name nor an index.
  EXPECT_EQ(with.lines(),
            (std::vector<std::string>{"/Anmeldungssteuern/A/B[1,1,1]=x", "/Anmeldungssteuern/A/B[1,1,2]=y",
                                      "/Anmeldungssteuern/A/B[1,2,1]=z"}));
  EXPECT_TRUE(with.errors.empty());
  EXPECT_EQ(with.steuerung.version, "2024");
  EXPECT_EQ(with.steuerung.art, "Anmeldungssteuern");  // no "art", no datenart: the root's name
  ReadResult without;
  readInto(ZXMLReader(false), kTwoGroups, without);
  // Leaving out the root removes both its name and its index, so 1,2,1 becomes 2,1.
  EXPECT_EQ(without.lines(), (std::vector<std::string>{"/A/B[1,1]=x", "/A/B[1,2]=y", "/A/B[2,1]=z"}));
  EXPECT_EQ(without.daten.values[0].first.getUsb(), -2);
}

TEST(ZXMLReader, MetadataReaderNamesTheRootAndSetsTheDataType) {
  ReadResult r;
  std::unique_ptr<IXMLReader> reader(
      createZXMLReader("Tesk", "Anmeldungssteuern", true, "Anmeldungssteuern", false, false));
  // The payload calls its root Steuerfall, yet the path starts with the name given at creation.
  // Since the payload has no art attribute, the data type passed in is used.
  readInto(*reader, "<Steuerfall version=\"1\"><Kz09>x</Kz09></Steuerfall>", r);
  EXPECT_EQ(r.steuerung.art, "Tesk");
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"/Anmeldungssteuern/Kz09[1,1]=x"}));
  ReadResult wrapped;
  // With no data type given, the art attribute of the payload is taken over. The wrapper this
  // reader adds around the payload leaves no level in the path.
  readInto(ZXMLReader("", "", true, "", true, false), "<R version=\"1\" art=\"Eigene\"><F>1</F></R>", wrapped);
  EXPECT_EQ(wrapped.lines(), (std::vector<std::string>{"/R/F[1,1]=1"}));
  EXPECT_EQ(wrapped.steuerung.art, "Eigene");
}

TEST(ZXMLReader, StructuralErrorsAreListedAndValuesStillDelivered) {
  ReadResult noVersion;
  readInto(ZXMLReader(true), "<R><F>1</F></R>", noVersion);
  EXPECT_EQ(noVersion.codes(), (std::vector<std::string>{"VersionNotSet"}));
  EXPECT_EQ(noVersion.errors[0].second, "The version information for the model is not set.");
  EXPECT_EQ(noVersion.lines(), (std::vector<std::string>{"/R/F[1,1]=1"}));

  ReadResult emptyVersion;
  // A version that is present but empty counts the same as a missing one.
  readInto(ZXMLReader(true), "<R version=\"\"><F>1</F></R>", emptyVersion);
  EXPECT_EQ(emptyVersion.codes(), (std::vector<std::string>{"VersionNotSet"}));

  ReadResult foreign;
  // Namespace declarations, the schema location, alias and referenzId are accepted attributes,
  // even though this reader does not store receipt ids.
  readInto(ZXMLReader(true),
           "<R version=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"a b\">"
           "<F alias=\"al\" referenzId=\"r\">1</F></R>",
           foreign);
  EXPECT_TRUE(foreign.errors.empty());
  ReadResult bad;
  // R and F each carry one unknown attribute, which makes two entries. G adds none, and both
  // values still arrive.
  readInto(ZXMLReader(true), "<R version=\"1\" extra=\"x\"><F other=\"y\">1</F><G>2</G></R>", bad);
  EXPECT_EQ(bad.codes(), (std::vector<std::string>{"InvalidAttributesPresent", "InvalidAttributesPresent"}));
  EXPECT_EQ(bad.errors[0].second, "There are XML elements with additional invalid attributes.");
  EXPECT_EQ(bad.lines().size(), 2u);
}

TEST(ZXMLReader, AttachmentsGroup) {
  ReadResult extra;
  // The unknown attribute x also keeps the version from being stored: although the group says 2,
  // the target stays empty.
  readInto(ZXMLReader(true), "<R version=\"1\"><Anhaenge version=\"2\" x=\"1\"><X>v</X></Anhaenge></R>", extra);
  EXPECT_EQ(extra.codes(), (std::vector<std::string>{"InvalidAttributesPresent"}));
  EXPECT_EQ(extra.steuerung.anhaengeVersion, "");
  ReadResult missing;
  readInto(ZXMLReader(true), "<R version=\"1\"><Anhaenge><X>v</X></Anhaenge></R>", missing);
  EXPECT_EQ(missing.codes(), (std::vector<std::string>{"AnhaengeVersionNotSet"}));
  EXPECT_EQ(missing.errors[0].second, "The version for the root group 'Anhaenge' is not set.");

  ReadResult v2;
  // A version 2 group directly below Nutzdaten appears twice in the path, which gives X three
  // indexes. With version 1 it appears once and X has two.
  readInto(ZXMLReader(true), "<Nutzdaten><Anhaenge version=\"2\"><X>v</X></Anhaenge></Nutzdaten>", v2);
  EXPECT_EQ(v2.lines(), (std::vector<std::string>{"/Anhaenge/Anhaenge/X[1,1,1]=v"}));
  EXPECT_EQ(v2.steuerung.anhaengeVersion, "2");
  ReadResult v1;
  readInto(ZXMLReader(true), "<Nutzdaten><Anhaenge version=\"1\"><X>v</X></Anhaenge></Nutzdaten>", v1);
  EXPECT_EQ(v1.lines(), (std::vector<std::string>{"/Anhaenge/X[1,1]=v"}));
}

TEST(ZXMLReader, LeafValuesAreRawCharacterDataInUtf8) {
  ReadResult r;
  // Text beside child elements, here drop and me, is discarded, while a leaf keeps its outer
  // blanks and has its references resolved. Both forms of an empty element yield an empty value
  // and count as siblings, 1,1 and 1,2. The inner Nutzdaten adds no level above H.
  readInto(ZXMLReader(true),
           "<R version=\"1\"><G>drop<F> a&amp;b &lt;\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E </F>me</G><E/><E></E>"
           "<Nutzdaten><H>h</H></Nutzdaten></R>",
           r);
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"/R/G/F[1,1,1]= a&b <\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E ",
                                                 "/R/E[1,1]=", "/R/E[1,2]=", "/R/H[1,1]=h"}));
  // a long value crosses the parser's buffers; characters outside the BMP survive every split
  std::string big;
  // One-byte and four-byte characters alternate unevenly, so buffer limits can fall inside a
  // character. The total is 6667 + 13333 * 4 = 59999 bytes.
  for (int i = 0; i < 20000; ++i) big += i % 3 ? "\xF0\x9D\x84\x9E" : "x";
  ReadResult large;
  readInto(ZXMLReader(true), "<R version=\"1\"><F>" + big + "</F></R>", large);
  // A value handed over piece by piece would show up as several entries.
  ASSERT_EQ(large.daten.values.size(), 1u);
  EXPECT_EQ(large.daten.values[0].second, big);
}

TEST(ZXMLReader, AliasReferenceAndReceiptIds) {
  ReadResult r;
  // With the last argument true the receipt ids reach their target; the plain reader further down
  // leaves that target empty for the same attributes.
  readInto(ZXMLReader("", "", true, "", false, true),
           "<R version=\"1\" doviId=\"D1\" verifikationsId=\"V1\"><F alias=\"al\" referenzId=\"ref\">1</F><G>2</G></R>",
           r);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(r.dovi.doviId, "D1");
  EXPECT_EQ(r.dovi.verifikationsId, "V1");
  ASSERT_EQ(r.alias.values.size(), 1u);
  EXPECT_EQ(r.alias.values[0].second, "al");
  // Reference ids are filed under the identifier of the element that carried them, so path and
  // indexes must match those of the delivered value.
  const RtExternalIdentifier f("/R/F", {1, 1}, -2);
  EXPECT_EQ(r.dovi.getReferenzId(&f), "ref");
  ReadResult off;
  readInto(ZXMLReader(true), "<R version=\"1\" doviId=\"D1\"><F referenzId=\"ref\">1</F></R>", off);
  EXPECT_TRUE(off.dovi.doviId.empty());
  EXPECT_TRUE(off.dovi.referenzIds.empty());
}

TEST(ZXMLReader, EmptyAndMalformedTexts) {
  ReadResult r;
  try {
    // Empty input raises an exception that is not an XMLException, so a handler for parse errors
    // alone does not catch it.
    readInto(ZXMLReader(true), "", r);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Die uebergebenen Nutzdaten duerfen nicht leer sein");
    EXPECT_EQ(dynamic_cast<const XMLException*>(&e), nullptr);
  }
  // The cases are an unclosed root, a wrong end tag, plain text, an undeclared entity, a second
  // root, and a UTF-16 byte order mark followed by single-byte text.
  for (const char* bad : {"<R version=\"1\"><F>1</F>", "<R version=\"1\"><F>1</G></R>", "not xml", "<R>&undefined;</R>",
                          "<R version=\"1\"/><second/>", "\xFF\xFE<R/>"}) {
    ReadResult m;
    try {
      readInto(ZXMLReader(true), bad, m);
      FAIL() << bad;
    } catch (const XMLException& e) {
      const std::string what = e.what();
      // The parser's own wording follows the fixed prefix, so only the prefix is compared, and the
      // length check proves that something comes after it.
      EXPECT_EQ(what.rfind("Fehler beim Parsen des zXMLs: ", 0), 0u) << what;
      EXPECT_GT(what.size(), std::string("Fehler beim Parsen des zXMLs: ").size());
      EXPECT_EQ(e.getErster(), "");
      EXPECT_EQ(e.getZweiter(), "");
      EXPECT_EQ(e.getDritter(), "");
    }
  }
}

TEST(ZXMLReader, DoctypeAndEntitiesAreRefused) {
  // Each entity repeats the one before it ten times, so lol9 stands for 100000000 copies of lol,
  // about 300 MB. The refusal has to come without that expansion.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
      "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
      "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
      "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
      "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
      "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">]>"
      "<R version=\"1\"><F>&lol9;</F></R>";
  // This document and the next name a local file. They must fail with the same DOCTYPE message as
  // the inline entities, not with one about a file.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]><R "
      "version=\"1\"><F>&ext;</F></R>";
  const std::string externalSubset =
      "<?xml version=\"1.0\"?><!DOCTYPE R SYSTEM \"file:///etc/passwd\"><R version=\"1\"/>";
  for (const std::string& doc : {laughs, external, externalSubset}) {
    ReadResult r;
    try {
      readInto(ZXMLReader(true), doc, r);
      ADD_FAILURE() << "no exception";
    } catch (const XMLException& e) {
      EXPECT_EQ(std::string(e.what()), "Fehler beim Parsen des zXMLs: DOCTYPE-Deklarationen werden nicht unterstuetzt");
    }
    // The refusal takes effect ahead of the root element, so neither a value nor the version has
    // reached the targets.
    EXPECT_TRUE(r.daten.values.empty());
    EXPECT_TRUE(r.steuerung.version.empty());
  }
}

TEST(ZXMLReader, NestingBeyondAnyPayloadIsRefused) {
  // The depth includes R, so the loops add depth - 1 elements: nested(3) gives R, E and E, with x
  // in the innermost.
  auto nested = [](int depth) {
    std::string doc = "<R version=\"1\">";
    for (int i = 1; i < depth; ++i) doc += "<E>";
    doc += "x";
    for (int i = 1; i < depth; ++i) doc += "</E>";
    return doc + "</R>";
  };
  ReadResult ok;
  // Exactly 256 levels are still accepted. Only the innermost element is a leaf, hence a single
  // value.
  EXPECT_NO_THROW(readInto(ZXMLReader(true), nested(256), ok));
  EXPECT_EQ(ok.daten.values.size(), 1u);
  ReadResult deep;
  try {
    readInto(ZXMLReader(true), nested(50000), deep);
    ADD_FAILURE() << "no exception";
  } catch (const XMLException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Fehler beim Parsen des zXMLs: Die Elemente sind tiefer als 256 Ebenen verschachtelt");
  }
  // Every element counts, a Nutzdaten element too; the wrapper the reader adds does not.
  const std::string wrapped = "<Nutzdaten>" + nested(255) + "</Nutzdaten>";
  ReadResult inWrapper;
  EXPECT_NO_THROW(readInto(ZXMLReader(true), wrapped, inWrapper));
  ReadResult overLimit;
  EXPECT_THROW(readInto(ZXMLReader(true), "<Nutzdaten>" + nested(256) + "</Nutzdaten>", overLimit), XMLException);
  ReadResult ownWrapper;
  EXPECT_NO_THROW(readInto(ZXMLReader("", "", true, "", true, false), nested(256), ownWrapper));
  EXPECT_EQ(ownWrapper.daten.values.size(), 1u);
}

TEST(ZXMLReader, DebugListingAndDisplayedIdentifiers) {
  ReadResult r;
  RecordingLogger log;
  readInto(ZXMLReader(true), "<R version=\"7\" art=\"T\"><F>1</F></R>", r, &log);
  // The value is logged as it is added, and the summary follows once the read has its result.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "D Fuege Element '/R/F' mit Indices [1,1] und Wert hinzu.");
  EXPECT_EQ(log.lines[1],
            "D Ergebnis des zXML-Readers (T_7): <Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\""
            "Datenartversion laut zXML-Reader: T-7\" methodName=\"checkAll\"><Daten>"
            "<Feld name=\"/[]/R[1]/F[1]\"/></Daten><Ergebnis></Ergebnis></Testfall>");
  // Missing indexes show as empty brackets, but their place depends on the case: two indexes on
  // three levels go to the first and last name, whereas three on four levels fill from the front.
  EXPECT_EQ(zxmlDisplayIdentifier(RtExternalIdentifier("/A/B/C", {1, 2}, -2)), "/[]/A[1]/B[]/C[2]");
  // The third argument goes into the leading bracket: 4 gives /[4], and -2 leaves it empty.
  EXPECT_EQ(zxmlDisplayIdentifier(RtExternalIdentifier("/A/B/C", {1, 2, 3}, 4)), "/[4]/A[1]/B[2]/C[3]");
  EXPECT_EQ(zxmlDisplayIdentifier(RtExternalIdentifier("/A", {5}, -2)), "/[]/A[5]");
  EXPECT_EQ(zxmlDisplayIdentifier(RtExternalIdentifier("/A/B/C/D", {1, 2, 3}, -2)), "/[]/A[1]/B[2]/C[3]/D[]");
}

TEST(ValidatorException, RaisedWithTheDeclarationTexts) {
  enginerun_test::FakeMeta meta;
  try {
    // The caller passes only the message; the other three texts come from the meta object.
    raiseValidatorException("Bedingung fehlt", meta);
    FAIL();
  } catch (const ValidatorException& e) {
    EXPECT_EQ(e.getMessage(), "Bedingung fehlt");
    EXPECT_EQ(e.getErster(), "Tesk-App");
    EXPECT_EQ(e.getZweiter(), "40.1");
    EXPECT_EQ(e.getDritter(), "Tesk");
  }
}

TEST(ZXMLReader, LimitsPerPayload) {
  // R counts towards n, so the loop adds n - 1 empty elements: elements(3) gives R with two a.
  auto elements = [](std::size_t n) {
    std::string doc = "<R version=\"1\">";
    for (std::size_t i = 1; i < n; ++i) doc += "<a/>";
    return doc + "</R>";
  };
  // Turns a refusal into its message and a completed read into an empty string. Other exception
  // types pass through and fail the test.
  auto refusal = [](const IXMLReader& reader, const std::string& doc) {
    ReadResult r;
    try {
      readInto(reader, doc, r);
    } catch (const XMLException& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  const ZXMLReader reader(true);
  // The limit itself is allowed: 65536 elements pass and 65537 are refused.
  EXPECT_EQ(refusal(reader, elements(kMaxPayloadElements)), "");
  EXPECT_EQ(refusal(reader, elements(kMaxPayloadElements + 1)),
            "Fehler beim Parsen des zXMLs: Die Nutzdaten enthalten mehr als 65536 Elemente");
  // Per payload: the same reader reads the next one; the wrapper the reader adds is not counted.
  EXPECT_EQ(refusal(reader, elements(kMaxPayloadElements)), "");
  EXPECT_EQ(refusal(ZXMLReader("", "", true, "", true, false), elements(kMaxPayloadElements)), "");

  const std::string name(kMaxElementNameBytes, 'n');
  EXPECT_EQ(refusal(reader, "<R version=\"1\"><" + name + "/></R>"), "");
  // The namespace prefix counts as well: p and the colon add two bytes to a local name that just
  // fits on its own.
  EXPECT_EQ(refusal(reader, "<R version=\"1\"><p:" + name + " xmlns:p=\"u\"/></R>"),
            "Fehler beim Parsen des zXMLs: Ein Elementname der Nutzdaten ist laenger als 1024 Bytes");
  // Bytes of UTF-8 count: 512 two-byte letters fill the limit, one more exceeds it.
  std::string umlauts;
  for (int i = 0; i < 512; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(refusal(reader, "<R version=\"1\"><" + umlauts + "/></R>"), "");
  EXPECT_NE(refusal(reader, "<R version=\"1\"><" + umlauts + "\xC3\xA4/></R>"), "");

  // Encodings: UTF-8 and US-ASCII (any case, blanks around) are read; others refused up front.
  for (const char* ok : {"UTF-8", "utf-8", "US-ASCII", "us-ascii"}) {
    EXPECT_EQ(refusal(reader, std::string("<?xml version=\"1.0\" encoding=\"") + ok + "\"?><R version=\"1\"/>"), "")
        << ok;
  }
  // The content is plain ASCII and would read the same in either encoding, so it is the
  // declaration that decides, not the bytes.
  EXPECT_EQ(refusal(reader, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><R version=\"1\"><F>x</F></R>"),
            "Fehler beim Parsen des zXMLs: Die Nutzdaten deklarieren die Kodierung \"ISO-8859-15\"; erlaubt sind nur "
            "UTF-8 und US-ASCII");
  // "<?xml version="1.0"?><R/>" in EBCDIC
  const std::string ebcdic(
      "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95\x7E\x7F\xF1\x4B\xF0\x7F\x6F\x6E\x4C\xD9\x61\x6E");  // "<?xml
                                                                                                                // " in
                                                                                                                // EBCDIC
  EXPECT_EQ(refusal(reader, ebcdic),
            "Fehler beim Parsen des zXMLs: Die Nutzdaten sind nicht UTF-8-kodiert, sondern EBCDIC");
}

// A kept parser remembers the paths of the payloads before: payloads whose elements come in
// another order, nest a name in itself or hold text between their elements read as with a new one.
TEST(ZXMLReader, ReusedParserReadsPayloadsOfOtherShapesAsANewOne) {
  const std::string payloads[] = {
      kTwoGroups,
      "<R version=\"1\"><A><C>1</C><B>2</B></A><B>3</B><A><B>4</B><C>5</C><B>6</B></A></R>",
      "<R version=\"1\"><B>1</B><A><B>2</B></A><A/><A><C>3</C></A></R>",
      "<R version=\"1\"><A><A><A>x</A></A><A>y</A></A><A>z</A></R>",
      "<R version=\"1\"><A>t<B>1</B>\xC3\xBC \xF0\x9F\x98\x80<B>2</B>s</A>\n<C>\xC3\xA4\xE2\x82\xAC</C></R>",
      // Names that begin as the names of the payload before do, and names beyond ASCII.
      "<R version=\"1\"><A><Bx>1</Bx><B>2</B></A><Ab><B>3</B></Ab></R>",
      "<R version=\"1\"><A><B>1</B><Bx>2</Bx></A><A><B>3</B></A></R>",
      "<R version=\"1\"><A><B\xC3\xBC>1</B\xC3\xBC><B>2</B></A><A><B\xC3\xBC>3</B\xC3\xBC></A></R>",
      // A name whose UTF-8 bytes, each taken as a character, spell the next payload's name.
      "<R version=\"1\"><a\xC2\xB7>1</a\xC2\xB7></R>",
      "<R version=\"1\"><a\xC3\x82\xC2\xB7>2</a\xC3\x82\xC2\xB7></R>",
  };
  const ZXMLReader reader(true);
  // The second round runs backwards, so payload 3 follows payload 2 first and payload 4 later. At
  // the turn the last payload is read twice in a row.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < std::size(payloads); ++k) {
      const std::string& payload = payloads[round == 0 ? k : std::size(payloads) - 1 - k];
      ReadResult fresh;
      readInto(ZXMLReader(true), payload, fresh);
      ReadResult reused;
      readInto(reader, payload, reused);
      EXPECT_EQ(reused.lines(), fresh.lines()) << payload;
    }
  }
  ReadResult mixed;
  // Literal values are compared as well, because the loop would also pass if both readers made the
  // same mistake. Text around and between the B elements is dropped.
  readInto(reader, payloads[4], mixed);
  EXPECT_EQ(mixed.lines(),
            (std::vector<std::string>{"/R/A/B[1,1,1]=1", "/R/A/B[1,1,2]=2", "/R/C[1,1]=\xC3\xA4\xE2\x82\xAC"}));
}

TEST(ZXMLReader, ReusedParserStartsAfreshAfterABrokenOffRead) {
  const ZXMLReader reader(true);
  ReadResult fresh;
  readInto(ZXMLReader(true), kTwoGroups, fresh);
  // Broken off in the middle: by the parser, by the nesting limit, by the reader's own limits,
  // inside a value (after a character outside the basic plane), and by the target.
  struct Throwing : OrderedDaten {
    // Fails at the first value, while the parser is still in the middle of the document.
    void addWert(const IIdentifier&, std::string) override { throw std::runtime_error("target full"); }
  };
  // R, A and 300 E exceed the 256 levels. The other text holds kMaxPayloadElements + 1 E besides
  // R, A and B, so it exceeds the element limit. Both begin with a complete B, so the failure
  // comes after paths have been built.
  std::string deep = "<R version=\"1\"><A><B>x</B>";
  for (int i = 0; i < 300; ++i) deep += "<E>";
  std::string many = "<R version=\"1\"><A><B>x</B>";
  for (std::size_t i = 0; i <= kMaxPayloadElements; ++i) many += "<E/>";
  for (const std::string& bad : {std::string("<R version=\"1\"><A><B>x</B><A>"), deep, many,
                                 std::string("<R version=\"1\"><A><B>\xF0\x9F\x98\x80")}) {
    ReadResult r;
    EXPECT_THROW(readInto(reader, bad, r), XMLException);
    // A good payload directly after each failure keeps leftovers of one case from being hidden by
    // the next.
    ReadResult again;
    readInto(reader, kTwoGroups, again);
    EXPECT_EQ(again.lines(), fresh.lines());
    EXPECT_TRUE(again.errors.empty());
  }
  Throwing full;
  Steuerung steuerung;
  ZXMLErrorList errors;
  // The runtime_error of the target leaves the reader as an XMLException. The null entries show
  // that these targets, like the logger, can be left out.
  EXPECT_THROW(reader.read(kTwoGroups, ZXMLReadTargets{&steuerung, &full, nullptr, nullptr, nullptr}, nullptr, errors),
               XMLException);
  ReadResult after;
  readInto(reader, kTwoGroups, after);
  EXPECT_EQ(after.lines(), fresh.lines());
}

TEST(ZXMLReaderConcurrency, ReadsThroughOneReaderAtOnce) {
  // The threads share this reader without a lock in the test, so read itself has to keep
  // simultaneous calls apart.
  const ZXMLReader reader(true);
  ReadResult expected;
  readInto(reader, kTwoGroups, expected);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 6; ++t) {
    // The thread number is captured by value because the loop changes it while threads run. Of the
    // shared objects, expected is only read and wrong is atomic.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        ReadResult r;
        // One read in five is broken off, shifted by the thread number: thread 0 fails at i = 0,
        // 5, 10 and thread 1 at i = 4, 9, 14. Good and failing reads therefore overlap.
        if ((i + t) % 5 == 0) {
          try {
            readInto(reader, "<R version=\"1\"><A>", r);
            // Reached only if the unfinished payload was read without an exception.
            ++wrong;
          } catch (const XMLException&) {
          }
          continue;
        }
        readInto(reader, kTwoGroups, r);
        if (r.lines() != expected.lines()) ++wrong;
      }
    });
  }
  // The threads refer to local objects of this test, so they have to end before the result is
  // checked and those objects go away.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ZXMLReader, KeptParsersDoNotOutliveAStartOfTheXmlLibrary) {
  auto reader = std::make_unique<ZXMLReader>(true);
  ReadResult before;
  readInto(*reader, kTwoGroups, before);
  // Xerces counts its starts, and the Terminate that matches the last one takes down its global
  // state. A parser kept from before must not serve the read that follows.
  xercesc::XMLPlatformUtils::Terminate();
  xercesc::XMLPlatformUtils::Initialize();
  ReadResult after;
  readInto(*reader, kTwoGroups, after);
  EXPECT_EQ(after.lines(), before.lines());
  // The second restart is followed by destroying the reader instead of reading, so its cleanup
  // meets parsers from an earlier start.
  xercesc::XMLPlatformUtils::Terminate();
  xercesc::XMLPlatformUtils::Initialize();
  reader.reset();  // its parsers belong to the last start: left behind, not taken down
}

TEST(ZXMLReader, ReusedReaderThatNamesTheRootReadsAsAFreshOne) {
  // The root is kept under the reader's name for it, which payloads may also use for other
  // elements, or for their root.
  const auto make = [] {
    // Each call gives an independent reader that names the root M, and the factory's raw pointer
    // gets its owner at once.
    return std::unique_ptr<IXMLReader>(createZXMLReader("Tesk", "M", true, "M", false, false));
  };
  const std::string payloads[] = {
      "<S version=\"1\"><K>1</K><M>2</M></S>",
      "<M version=\"1\"><K>3</K><M>4</M></M>",
      "<S version=\"1\"><M><K>5</K></M><K>6</K></S>",
      "<Anhaenge version=\"2\"><M>7</M></Anhaenge>",
      "<S version=\"1\"><Anhaenge version=\"2\"><M>8</M></Anhaenge><Nutzdaten><K>9</K></Nutzdaten></S>",
  };
  const std::unique_ptr<IXMLReader> reader = make();
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < std::size(payloads); ++k) {
      const std::string& payload = payloads[round == 0 ? k : std::size(payloads) - 1 - k];
      ReadResult fresh;
      readInto(*make(), payload, fresh);
      ReadResult reused;
      readInto(*reader, payload, reused);
      EXPECT_EQ(reused.lines(), fresh.lines()) << payload;
      // Errors and the attachments version are compared too, since leftover state could change
      // them without touching the values.
      EXPECT_EQ(reused.codes(), fresh.codes()) << payload;
      EXPECT_EQ(reused.steuerung.anhaengeVersion, fresh.steuerung.anhaengeVersion) << payload;
    }
  }
  ReadResult named;
  readInto(*reader, payloads[2], named);
  // The root S appears as M, and the inner M stays a level of its own: the first K lies at 1,1,1
  // inside it, the other at 1,1 beside it.
  EXPECT_EQ(named.lines(), (std::vector<std::string>{"/M/M/K[1,1,1]=5", "/M/K[1,1]=6"}));
}
