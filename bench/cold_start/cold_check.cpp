// Helper of the cold-start benchmark: one process, one payload, one check (n checks for profiling).
//   bench_cold_check_helper leer <payload.xml>   process start, payload read, validator created
//   bench_cold_check_helper pruefe <payload.xml> the same, then the process's first (cold) check
//   bench_cold_check_helper liste <payload.xml>  the check, then every finding on stdout
//   bench_cold_check_helper pruefe <payload.xml> <n>  n checks in a row, to profile the warm path:
//       valgrind --tool=callgrind --toggle-collect='*KqValidator_vemo_tesk_2024::checkAll*' ...
// The difference between "pruefe" and "leer" is the cost of the first check: building the
// declaration's metadata and rule set, loading the error texts and running the check once.
// Exit code 0 on success, 1 on a failure (text on stderr), 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "../bench_support.h"
#include "generated/KqValidator_vemo_tesk_2024.h"

namespace {

using namespace tesk_bench;

// Prints every finding as it comes: kind, message id, field, rule path, text.
class ListenErgebnis : public ZaehlErgebnis {
 public:
  void addInfo(const std::string& r, const std::string& id, const IIdentifier& f, const std::string& t) override {
    ZaehlErgebnis::addInfo(r, id, f, t);
    print("I", r, id, f, t);
  }
  void addHinweis(const std::string& r, const std::string& id, const IIdentifier& f, const std::string& t) override {
    ZaehlErgebnis::addHinweis(r, id, f, t);
    print("H", r, id, f, t);
  }
  void addFehler(const std::string& r, const std::string& id, const IIdentifier& f, const std::string& t) override {
    ZaehlErgebnis::addFehler(r, id, f, t);
    print("F", r, id, f, t);
  }

 private:
  static void print(const char* art, const std::string& r, const std::string& id, const IIdentifier& f,
                    const std::string& t) {
    std::printf("%s %s %s %s\n    %s\n", art, id.c_str(), f.getName().c_str(), r.c_str(), t.c_str());
  }
};

int run(const std::string& modus, const std::string& pfad, int anzahl) {
  const std::string xml = readFile(pfad);
  DatenImpl daten;
  readPayload(ZXMLReader(true), xml, daten);
  const vemo_tesk_2024::KqValidator_vemo_tesk_2024* validator = vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024();
  for (int i = 0; i < anzahl && modus != "leer"; ++i) {
    ListenErgebnis liste;
    ZaehlErgebnis zaehler;
    ZaehlErgebnis& ergebnis = modus == "liste" ? liste : zaehler;
    LoggerImpl log;
    const ApplikationsBedingungen keineBedingungen;
    const_cast<vemo_tesk_2024::KqValidator_vemo_tesk_2024*>(validator)->checkAll(
        daten, keineBedingungen, ergebnis, benchModus(ValidierungsModus::PRUEFUMFANG_ALLES), log);
    if (modus == "liste") std::printf("%d Fehler, %d Hinweise, %d Infos\n", ergebnis.fehler, ergebnis.hinweise,
                                      ergebnis.infos);
  }
  vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(validator);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int anzahl = argc == 4 ? std::atoi(argv[3]) : 1;
  const bool modusBekannt = argc >= 2 && (std::strcmp(argv[1], "leer") == 0 || std::strcmp(argv[1], "pruefe") == 0 ||
                                          std::strcmp(argv[1], "liste") == 0);
  if (argc < 3 || argc > 4 || anzahl < 1 || !modusBekannt) {
    std::fprintf(stderr, "usage: %s leer|pruefe|liste <payload.xml> [checks]\n", argv[0]);
    return 2;
  }
  try {
    return run(argv[1], argv[2], anzahl);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "unknown exception\n");
    return 1;
  }
}
