#pragma once
// The verb "validate" of the command tesk: reads one payload file, checks it with the
// declaration module's stand-alone validator and prints the findings.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "HostDaten.h"

namespace tesk::cli {

inline constexpr const char* kAufruf =
    "usage: tesk validate [--reference-time YYYY-MM-DDTHH:MM:SS] [--rule-kind 0|1|2|3] [--scope 0|1|2] "
    "[--select FIELD-PATH]... [--no-reference-data] [--module PATH] PAYLOAD.xml";

// Exit status: no error reported, errors reported, bad usage or the check could not be made.
inline constexpr int kOhneFehler = 0;
inline constexpr int kMitFehlern = 1;
inline constexpr int kAbbruch = 2;

struct ValidateOptionen {
  std::optional<boost::posix_time::ptime> referenzZeit;
  int regelArt = 3;
  int pruefUmfang = 2;
  std::vector<host::HostIdentifier> auswahl;
  bool referenzdaten = true;
  std::string modul;  // empty: the module of the build tree
  std::string nutzdaten;
};

// A field path with indexes, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83[1,1,1,1]": the
// name, then one or more comma-separated decimal indexes in brackets. Nothing when malformed.
std::optional<host::HostIdentifier> leseFeldpfad(const std::string& text);

// Parses the arguments after "validate"; on bad usage answers nothing and sets fehler.
std::optional<ValidateOptionen> leseOptionen(const std::vector<std::string>& argumente, std::string& fehler);

// Runs the check; findings go to aus, one message line to err when it cannot be made.
int validate(const ValidateOptionen& optionen, const std::string& standardModul, std::ostream& aus,
             std::ostream& err);

// The whole command line (argv[0] included).
int hauptprogramm(int argc, char** argv, std::ostream& aus, std::ostream& err);

}  // namespace tesk::cli
