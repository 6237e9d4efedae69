#pragma once
// The commands of tesk and their handlers. To add a command: write its handler in
// host/tesk/Tesk<Command>.cpp (CMake picks the file up), declare it here and give it one entry
// in the table of Befehle.cpp.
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
                         std::size_t grenze = host::kMaxNutzdatenBytes);
// The operand's name in messages: "standard input" for "-".
std::string dokumentName(const std::string& operand);

// Message texts may hold line breaks (parser messages); a message stays one line.
std::string einzeilig(std::string text);

}  // namespace tesk::cli
