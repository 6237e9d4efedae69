#pragma once
// Named tables of display values supplied by generated rule code as zlib-compressed CSV texts,
// held decompressed and parsed for the enumeration formats with a display table.
#include <map>
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

// One stored table; an array of them ends with a record whose data pointer is null.
struct TabellenDeskriptor {
  const char* name;
  unsigned long groesse;              // length of the decompressed CSV text
  unsigned long komprimierteGroesse;  // length of the compressed data
  const unsigned char* daten;         // zlib stream (RFC 1950); null ends the array
};

// Column name -> the column's cells in row order.
using Tabelle = std::map<std::string, std::vector<std::string>>;

class TESK_IFACE ITableCache {
 public:
  // Builds every table of the array in order. Throws std::runtime_error for a damaged stream or
  // a malformed CSV text.
  explicit ITableCache(const TabellenDeskriptor* tabellen);
  virtual ~ITableCache();

  ITableCache(const ITableCache&) = delete;
  ITableCache& operator=(const ITableCache&) = delete;

  // The table of that name; an unknown name throws std::out_of_range.
  const Tabelle& getTable(const std::string& name) const;

 private:
  std::map<std::string, Tabelle> tabellen_;
};

Tabelle uncompressTable(const TabellenDeskriptor& deskriptor);
Tabelle loadCsvTable(const std::string& name, const std::string& csv);

}  // namespace pellorrules_49_0
