#pragma once
// The commands of tesk and their handlers. To add a command: write its handler in
// host/tesk/Tesk<Command>.cpp (CMake picks the file up), declare it here and give it one entry
// in the table of Befehle.cpp.
#include <iosfwd>
#include <string>
#include <vector>

#include "Befehlszeile.h"
#include "Nutzdatei.h"

namespace tesk::cli {

int validate(const Aufruf& aufruf, Umgebung& umgebung);
int check(const Aufruf& aufruf, Umgebung& umgebung);
int read(const Aufruf& aufruf, Umgebung& umgebung);
// The options without a command: --version (--help is the parser's).
int version(const Aufruf& aufruf, Umgebung& umgebung);

// The options that stand in place of a command, and the table of commands.
const Befehl& programm();
const std::vector<Befehl>& befehle();

// The document an operand names: the file, or standard input for "-", read with the size and
// encoding checks of the host (host::NutzdatenAbgelehnt names the document when it refuses).
std::string leseDokument(const std::string& operand, Umgebung& umgebung,
                         host::Dokumentgrenze grenze = host::kNutzdatenGrenze);
// The operand's name in messages: "standard input" for "-".
std::string dokumentName(const std::string& operand);

// Message texts may hold line breaks (parser messages); a message stays one line.
std::string einzeilig(std::string text);

// A document of the other kind (a payload where a transfer document is expected, or the other
// way round), told by its root element: one line on err naming the command for it, and true.
// The XML parser library must be running.
bool falscheDokumentart(const std::string& text, const std::string& quelle, bool uebertragungErwartet,
                        std::ostream& err);

// The commands over transfer documents write the module's log lines from this level on when no
// other level is asked for: the error lines, which give the reason of a refusal.
inline constexpr int kStandardLogStufe = 4;
// The lines the host log kept, one "log<TAB>LEVEL<TAB>TEXT" line each.
void schreibeLog(std::ostream& err);

}  // namespace tesk::cli
