// Fuzz target of the XML result-set reader: any byte sequence read with a fixed selection tree
// (nested selections, attributes, descendants, limits, a stop path), every accessor exercised, and
// the transformation variant run over the same text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "util/xml/XmlResultSet.h"
#include "util/xml/XmlTransformation.h"

namespace {

using namespace vemo::util::xml;

// Reads arbitrary bytes as XML through a fixed query tree and walks the whole result, then runs
// the transformation, entity decoding and comment stripping on the same text. touch calls the
// accessors for each column and descends into sub-results. Only the exception types named in the
// catch clauses are tolerated; any other escapes and ends the run.
void touch(const XmlResultSet& r, int depth) {
  // The extra step asks for one column past the last, so the accessors also meet an index out of
  // range.
  for (unsigned c = 0; c < r.getColumnCount() + 1; ++c) {
    try {
      (void)r.getValue(c);
    } catch (const XmlResultSet::ParseException&) {
    }
    // A separate try block, so that a throw from getValue does not skip getValues.
    try {
      (void)r.getValues(c);
    } catch (const XmlResultSet::ParseException&) {
    }
    const char* data = nullptr;
    std::size_t length = 0;
    // The length test comes first because length - 1 would wrap around for an empty range.
    if (r.getRawValue(c, data, length) && length > 0) (void)data[length - 1];
    for (std::size_t n = 0; r.getElementRange(c, n, data, length); ++n)
      if (length > 0) (void)data[length - 1];
    (void)r.getNamespaceDeclarations(c);
    // The entry call starts at depth 0, so levels 0 to 4 are visited and level 4 descends no
    // further.
    if (depth < 4)
      for (const XmlResultSet& sub : r.getSubResults(c)) touch(sub, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the mode but stays in the text. A document starting with '<' (60) gets
  // mode 0, a leading tab (9) mode 1, a line feed (10) mode 2 and the byte 0xEF (239) mode 3.
  const unsigned mode = size > 0 ? data[0] % 4 : 0;

  XmlQuery root;
  XmlQuery block("/Pellor[1]/DatenTeil[1]/Nutzdatenblock", mode == 1 ? 1 : -1);
  block.addChild(XmlQuery("NutzdatenHeader/Ticket", 1));
  block.addChild(XmlQuery("Nutzdaten", 1));
  block.addChild(XmlQuery("@id", -1));
  root.addChild(block);
  root.addChild(XmlQuery("//", -1));
  root.addChild(XmlQuery("a//b/@c", -1));
  root.addChild(XmlQuery("r/x[2]", 2));

  const std::string stopPath = mode == 2 ? "Pellor/Stop" : "";
  const std::string encoding = mode == 3 ? "UTF-8" : "";
  try {
    const XmlResultSet r = readXmlResultSet(text.data(), text.size(), root, stopPath, nullptr, encoding);
    (void)r.getErrorMessage();
    touch(r, 0);
    (void)r.getSubResult("missing");
  } catch (const std::bad_alloc&) {
  }
  try {
    (void)transformXml(text, mode == 0 ? "//" : "r/p", mode == 1 ? "" : "v");
  } catch (const std::runtime_error&) {
  }
  try {
    (void)decodeEntities(text.data(), text.size());
  } catch (const XmlResultSet::ParseException&) {
  }
  // Stripping works in place and text is const, so it gets its own copy.
  std::string copy = text;
  stripXmlComments(copy);
  return 0;
}
