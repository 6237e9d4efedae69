#pragma once
// The command line of tesk: one parser for every command. A command is one entry of the table
// in Befehle.cpp (name, one-line summary, options, operands, handler); its handler lives in a
// file of its own, host/tesk/Tesk<Command>.cpp.
//
// Conventions: "--opt=value" and "--opt value"; "--" ends the options; a lone "-" is an operand
// (the document on standard input); "--help" (or "-h") prints the command's help. A usage error
// is one line naming the problem, followed by "try 'tesk --help'", and exit status 2.
#include <cstddef>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tesk::cli {

// Exit status: done and no error reported; errors reported; bad usage, unreadable input or the
// command could not run.
inline constexpr int kOhneFehler = 0;
inline constexpr int kMitFehlern = 1;
inline constexpr int kAbbruch = 2;
// The commands over transfer documents: the module answered a result code that stops processing.
inline constexpr int kErgebnisFehler = 3;

// A usage error; what() is the one-line problem, without "tesk: " and without the hint.
class Nutzungsfehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string name;            // with the dashes: "--scope"
  std::string wert;            // placeholder of the value ("0|1|2"); empty: the option takes none
  std::string hilfe;           // one line
  bool wiederholbar = false;   // may be given more than once
};

struct Aufruf;

// What a handler may use besides its arguments.
struct Umgebung {
  std::istream& ein;
  std::ostream& aus;
  std::ostream& err;
  std::string standardModul;  // the module tesk loads when --module is not given
};

// Runs the command; throws Nutzungsfehler for a bad value before it does anything else.
using Ausfuehrung = int (*)(const Aufruf& aufruf, Umgebung& umgebung);

struct Befehl {
  std::string name;
  std::string zusammenfassung;  // one line
  std::vector<Option> optionen;
  std::string operanden;        // in the usage line: "PAYLOAD"
  std::string operandHilfe;     // one line on the operands, empty when there are none
  std::size_t minOperanden = 0;
  std::size_t maxOperanden = 0;
  Ausfuehrung ausfuehren = nullptr;
};

// What the parser found for one command.
struct Aufruf {
  std::map<std::string, std::vector<std::string>> werte;  // by option name; a flag has one empty value
  std::vector<std::string> operanden;
  bool hilfe = false;  // --help was given: nothing else was parsed

  bool hat(std::string_view option) const { return werte.count(std::string(option)) != 0; }
  // The value of an option given once; nullptr when it is absent.
  const std::string* wert(std::string_view option) const;
  // Every value of a repeatable option, in order; empty when it is absent.
  const std::vector<std::string>& alle(std::string_view option) const;
};

// Parses the arguments after the command name; throws Nutzungsfehler on bad usage. "--help"
// before "--" ends the parse at once.
Aufruf zerlege(const Befehl& befehl, const std::vector<std::string>& argumente);

// The help of one command, and of the whole program: every command and option, one line each,
// and the exit statuses.
std::string hilfe(const Befehl& befehl);
std::string hilfe(const Befehl& programm, const std::vector<Befehl>& befehle);

// The arguments after argv[0] over the given table: a command name and its arguments, or the
// options of programm that stand in place of a command (--help, --version). A usage error is
// printed to umgebung.err as one line and answers kAbbruch.
int fuehreAus(const Befehl& programm, const std::vector<Befehl>& befehle, const std::vector<std::string>& argumente,
              Umgebung& umgebung);

}  // namespace tesk::cli
