#pragma once
// Shared helpers of the check benchmarks and the cold-start helper: the payload files, the payload
// read into the runtime's own data set, a result sink that only counts, and the mode of a check.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "common/PayloadDoubles.h"
#include "engine/DatenImpl.h"
#include "engine/LoggerImpl.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "engine/iface/Interfaces.h"
#include "engine/zxml/ZXMLReader.h"
#include "engine/iface/ValidierungsModus.h"

namespace tesk_bench {

using namespace pellorrules_49_0;

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool fileExists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

// The payloads of the benchmarks: the valid sample payload of the examples (the benchmarks' own
// valid payload in bench/data when the examples are not there) and a payload on which many rules
// fire.
enum class Nutzlast { Gueltig, VieleBefunde };

inline std::string nutzlastPfad(Nutzlast nutzlast) {
  const std::string quelle = TESK_SOURCE_DIR;
  if (nutzlast == Nutzlast::VieleBefunde) return quelle + "/bench/data/tesk_2024_viele_befunde.xml";
  const std::string beispiel = quelle + "/examples/tesk-2024-gueltig.xml";
  return fileExists(beispiel) ? beispiel : quelle + "/bench/data/tesk_2024_gueltig.xml";
}

using test_common::Steuerung;

// Reads one payload block the way the data-processing service does (model root in the paths).
inline void readPayload(const IXMLReader& reader, const std::string& xml, DatenImpl& daten) {
  Steuerung steuerung;
  ZXMLReadTargets targets;
  targets.steuerungsInformation = &steuerung;
  targets.daten = &daten;
  ZXMLErrorList fehler;
  LoggerImpl log;
  reader.read(xml, targets, &log, fehler);
  if (!fehler.empty()) throw std::runtime_error("payload has structural errors: " + fehler.front().first);
}

// Counts findings by kind; like a host sink it copies what it keeps (here only the last id).
class ZaehlErgebnis : public IErgebnis {
 public:
  int fehler = 0, hinweise = 0, infos = 0;
  std::string letzteMeldung;

  void addInfo(const std::string&, const std::string& id, const IIdentifier&, const std::string&) override {
    ++infos;
    letzteMeldung = id;
  }
  void addHinweis(const std::string&, const std::string& id, const IIdentifier&, const std::string&) override {
    ++hinweise;
    letzteMeldung = id;
  }
  void addFehler(const std::string&, const std::string& id, const IIdentifier&, const std::string&) override {
    ++fehler;
    letzteMeldung = id;
  }
  int getAnzahlFehler() override { return fehler; }
  int gesamt() const { return fehler + hinweise + infos; }
};

// The mode of a benchmark check: all rule kinds, a fixed reference time inside the payloads'
// period year so that the period hints do not depend on the day the benchmark runs.
inline ValidierungsModus benchModus(int pruefUmfang) {
  ValidierungsModus modus;
  modus.pruefUmfang = pruefUmfang;
  modus.regelArt = ValidierungsModus::REGELART_ALLE;
  modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 5, 15),
                                                boost::posix_time::hours(10));
  return modus;
}

}  // namespace tesk_bench
