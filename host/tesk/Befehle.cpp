#include "Befehle.h"

namespace tesk::cli {

namespace {

int ohneBefehl(const Aufruf&, Umgebung&) { throw Nutzungsfehler("no command given"); }

}  // namespace

const Befehl& programm() {
  static const Befehl kProgramm{
      "", "Checks payloads of the wage-tax return Tesk 2024 with the declaration module.", {}, "", "", 0, 0,
      ohneBefehl};
  return kProgramm;
}

const std::vector<Befehl>& befehle() {
  static const std::vector<Befehl> kBefehle{
      {"validate",
       "Checks one payload with the module's stand-alone validator and prints the findings.",
       {
           {"--reference-time", "YYYY-MM-DDTHH:MM:SS", "the check's reference time (default: now in Germany)"},
           {"--rule-kind", "0|1|2|3", "0 errors, 1 hints, 2 information, 3 all (default)"},
           {"--scope", "0|1|2", "0 formal check only, 1 stop after formal errors, 2 always run the rules (default)"},
           {"--select", "FIELD-PATH", "check only this field occurrence, e.g. /Anmeldungssteuern/DatenLieferant/PLZ[1,1,1]", true},
           {"--no-reference-data", "", "pass no tax-office reference data (tax numbers checked for shape only)"},
           {"--module", "PATH", "the module to load (default: the one beside this program)"},
       },
       "PAYLOAD",
       "PAYLOAD: the payload file, or - for standard input",
       1,
       1,
       validate},
  };
  return kBefehle;
}

std::string einzeilig(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace tesk::cli
