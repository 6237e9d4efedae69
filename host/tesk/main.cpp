// tesk: the command-line program of the stand-in host.
#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>

#include "Befehle.h"

namespace {

// The directory of the running program, empty when unknown.
std::string programmVerzeichnis() {
  char pfad[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", pfad, sizeof pfad - 1);
  if (n <= 0) return std::string();
  std::string text(pfad, static_cast<std::size_t>(n));
  const auto pos = text.rfind('/');
  return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a closed pipe) makes a write fail with EPIPE instead of ending the
  // program silently: the command then reports that its output was lost.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const std::string verzeichnis = programmVerzeichnis();
    // The default module: the path set for this program (build tree or installation), relative
    // to the program's directory.
    const std::filesystem::path modul =
        std::filesystem::path(verzeichnis.empty() ? std::string(".") : verzeichnis) / TESK_MODULE_RELATIVE;
    tesk::cli::Umgebung umgebung{std::cin, std::cout, std::cerr, modul.lexically_normal().string()};
    const std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tesk::cli::fuehreAus(tesk::cli::programm(), tesk::cli::befehle(), argumente, umgebung);
  } catch (const std::exception& e) {
    std::cerr << "tesk: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "tesk: unknown failure\n";
  }
  return tesk::cli::kAbbruch;
}
