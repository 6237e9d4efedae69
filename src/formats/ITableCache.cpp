/*
 * Inflates an array of zlib-compressed CSV texts into named column tables at construction and
 * serves lookups from them afterwards. Each text must have exactly its declared size, and each
 * data row as many cells as the header. A violation throws, so a cache is built completely or not
 * at all.
 */
#include "formats/ITableCache.h"

#include <sstream>
#include <stdexcept>

#include <zlib.h>

#include "values/StringUtil.h"

namespace pellorrules_49_0 {

ITableCache::ITableCache(const TabellenDeskriptor* tabellen) {
  for (const TabellenDeskriptor* d = tabellen; d != nullptr && d->daten != nullptr; ++d) {
    // A repeated name replaces the earlier table.
    tabellen_[d->name] = uncompressTable(*d);
  }
}

ITableCache::~ITableCache() = default;

const Tabelle& ITableCache::getTable(const std::string& name) const {
  const auto it = tabellen_.find(name);
  if (it == tabellen_.end()) throw std::out_of_range("invalid map<K, T> key");
  return it->second;
}

Tabelle uncompressTable(const TabellenDeskriptor& d) {
  std::string text(d.groesse, '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  uLongf destLen = static_cast<uLongf>(d.groesse);
  // zlib wants a non-null destination even for an empty text.
  Bytef dummy = 0;
  Bytef* dest = text.empty() ? &dummy : reinterpret_cast<Bytef*>(&text[0]);
  const int ret = uncompress(dest, &destLen, d.daten, static_cast<uLong>(d.komprimierteGroesse));
  // A text shorter than declared still gives Z_OK, so the length is compared as well.
  if (ret != Z_OK || destLen != static_cast<uLongf>(d.groesse)) {
    std::ostringstream message;
    message.imbue(std::locale::classic());
    message << ret << " != Z_OK || " << destLen << " != static_cast<uLongf>(" << d.groesse << ")";
    throw std::runtime_error(message.str());
  }
  return loadCsvTable(d.name != nullptr ? d.name : "", text);
}

Tabelle loadCsvTable(const std::string& name, const std::string& csv) {
  Tabelle tabelle;
  std::istringstream in(csv);
  std::string line;
  // An empty text gives a table without columns, not an error.
  if (!std::getline(in, line)) return tabelle;
  std::vector<std::string> header;
  StringUtil::split(line, ';', header);
  for (std::string& h : header) h = StringUtil::trimWhitespace(h);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> pieces;
    StringUtil::split(line, ';', pieces);
    if (pieces.size() != header.size()) {
      std::ostringstream message;
      message.imbue(std::locale::classic());
      message << "Erroneous csv-file " << name << " values " << line << " do not correspond to header size "
              << header.size();
      throw std::runtime_error(message.str());
    }
    // Columns come into being with the first data row, so a text with only a header also gives an
    // empty table.
    for (std::size_t i = 0; i < pieces.size(); ++i) tabelle[header[i]].push_back(StringUtil::trimWhitespace(pieces[i]));
  }
  return tabelle;
}

}  // namespace pellorrules_49_0
