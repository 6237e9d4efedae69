#pragma once
// Shared helpers of the benchmarks that run the tesk program: a child process started with
// posix_spawn (wall time, exit status and peak resident memory), the transfer documents made of
// the valid sample block, and the temporary folder they are written to.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace tesk_bench {

struct Lauf {
  double sekunden = 0;
  int status = -1;              // exit status, -1 when the child did not exit normally
  long spitzeKilobytes = 0;     // peak resident set size of the child (ru_maxrss)
};

#ifdef TESK_PROGRAM
// The tesk program the benchmarks run: TESK_BENCH_PROGRAM when set (an older build, say), else
// the one of this build tree.
inline std::string teskProgramm() {
  const char* anderes = std::getenv("TESK_BENCH_PROGRAM");
  return anderes != nullptr && *anderes != '\0' ? std::string(anderes) : std::string(TESK_PROGRAM);
}
#endif

// Runs the program (argv[0] is looked up on PATH) with standard output and standard error on
// /dev/null and waits for it; throws when it cannot be started.
inline Lauf starte(const std::vector<std::string>& argumente) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("posix_spawn " + argumente[0] + ": " + std::strerror(rc));
  int status = 0;
  struct rusage nutzung {};
  while (wait4(pid, &status, 0, &nutzung) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  }
  const auto ende = std::chrono::steady_clock::now();
  Lauf lauf;
  lauf.sekunden = std::chrono::duration<double>(ende - start).count();
  lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  lauf.spitzeKilobytes = nutzung.ru_maxrss;
  return lauf;
}

// A temporary folder, removed with everything in it at the end.
class TempOrdner {
 public:
  TempOrdner() {
    std::string vorlage = (std::filesystem::temp_directory_path() / "tesk_bench.XXXXXX").string();
    if (::mkdtemp(vorlage.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    pfad_ = vorlage;
  }
  ~TempOrdner() {
    std::error_code ignoriert;
    std::filesystem::remove_all(pfad_, ignoriert);
  }
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;
  const std::filesystem::path& pfad() const { return pfad_; }

 private:
  std::filesystem::path pfad_;
};

inline void schreibeDatei(const std::filesystem::path& pfad, const std::string& text) {
  std::ofstream out(pfad, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + pfad.string());
}

// The parts of the valid sample transfer of the examples: everything before the first block, the
// block itself (its ticket cut out) and everything after the last block.
struct TransferVorlage {
  std::string kopf;
  std::string blockVorTicket;
  std::string blockNachTicket;
  std::string fuss;
};

inline TransferVorlage transferVorlage() {
  const std::string text = readFile(std::string(TESK_SOURCE_DIR) + "/examples/tesk-2024-transfer-gueltig.xml");
  const std::string anfang = "<Nutzdatenblock>", ende = "</Nutzdatenblock>";
  const std::string ticketAnfang = "<NutzdatenTicket>", ticketEnde = "</NutzdatenTicket>";
  const std::size_t a = text.find(anfang), e = text.rfind(ende);
  if (a == std::string::npos || e == std::string::npos) throw std::runtime_error("sample transfer has no block");
  const std::string block = text.substr(a, e + ende.size() - a);
  const std::size_t t = block.find(ticketAnfang), te = block.find(ticketEnde);
  if (t == std::string::npos || te == std::string::npos) throw std::runtime_error("sample block has no ticket");
  return {text.substr(0, a), block.substr(0, t + ticketAnfang.size()), block.substr(te),
          text.substr(e + ende.size())};
}

// A transfer of `bloecke` copies of the sample block (or of the block the template holds), with
// the tickets LB-2024-1, LB-2024-2, ...
inline std::string transferMitBloecken(std::size_t bloecke, const TransferVorlage& v = transferVorlage()) {
  std::string text = v.kopf;
  text.reserve(v.kopf.size() + bloecke * (v.blockVorTicket.size() + v.blockNachTicket.size() + 16) + v.fuss.size());
  for (std::size_t i = 1; i <= bloecke; ++i) {
    text += v.blockVorTicket;
    text += "LB-2024-" + std::to_string(i);
    text += v.blockNachTicket;
    if (i < bloecke) text += "\n    ";
  }
  text += v.fuss;
  return text;
}

// The number of elements of a text (every "<" before a letter is a start tag).
inline std::size_t elementAnzahl(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '<' && std::isalpha(static_cast<unsigned char>(text[i + 1]))) ++n;
  return n;
}

// The largest payload the host accepts that gives the most findings: the valid sample payload
// (`vorlage`, a payload or a whole block) with as many unknown elements after its last field as
// make 65 536 elements in all, each a finding, and each as long as keeps the text within
// `grenze` bytes.
inline std::string mitUnbekanntenFeldern(const std::string& vorlage, std::size_t grenze) {
  const std::string nach = "<Kz86>3</Kz86>", anfang = "<Unbekannt>", ende = "</Unbekannt>";
  const std::size_t pos = vorlage.find(nach);
  if (pos == std::string::npos) throw std::runtime_error("sample payload has no Kz86");
  const std::size_t anzahl = 65536 - elementAnzahl(vorlage);
  if (grenze < vorlage.size() + anzahl * (anfang.size() + ende.size() + 1))
    throw std::runtime_error("limit too small for the payload");
  const std::size_t laenge = (grenze - vorlage.size()) / anzahl - anfang.size() - ende.size();
  const std::string element = anfang + std::string(laenge, 'x') + ende;
  std::string text = vorlage.substr(0, pos + nach.size());
  text.reserve(grenze);
  for (std::size_t i = 0; i < anzahl; ++i) text += element;
  text += vorlage.substr(pos + nach.size());
  return text;
}

}  // namespace tesk_bench
