/*
 * Turns the arguments of tesk into a handler call and an exit status. fuehreAus picks the entry
 * from the command table, zerlege checks the remaining arguments against it and fills an Aufruf,
 * and then either the help is printed or the handler runs. Wrong usage is thrown as Nutzungsfehler
 * at any point and becomes a message and kAbbruch in fuehreAus; exceptions of other types pass on
 * to its caller. The help is generated from the same entries the parser checks, so the two agree
 * on names and values.
 */
#include "Befehlszeile.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace tesk::cli {

namespace {

// Not part of any command's table: zerlege recognises it before the option lookup, and
// optionsZeilen adds it to each list.
const Option kHilfe{"--help", "", "print this help and exit"};

// Plain text that is not derived from the status constants, so a change to their meaning has to be
// made here too.
const char* const kExitStatus =
    "Exit status:\n"
    "  0  done, no error reported\n"
    "  1  errors reported\n"
    "  2  bad usage, unreadable input, or the command could not run\n"
    "  3  the module answered a result code that stops processing (read, check), or the print failed (check)\n";

// Names must match in full; abbreviations are not accepted. The pointer leads into the command's
// option list.
const Option* finde(const Befehl& befehl, std::string_view name) {
  for (const Option& o : befehl.optionen)
    if (o.name == name) return &o;
  return nullptr;
}

// An option with a value is shown as "--module=PATH", a switch by its name alone.
std::string spalte(const Option& o) { return o.wert.empty() ? o.name : o.name + "=" + o.wert; }

// The operands' line, then one line per option.
void optionsZeilen(std::ostream& aus, const Befehl& befehl, const char* einzug) {
  if (!befehl.operandHilfe.empty()) aus << einzug << befehl.operandHilfe << '\n';
  std::vector<const Option*> alle;
  for (const Option& o : befehl.optionen) alle.push_back(&o);
  // Added before the width is measured, so the help option lines up with the others.
  alle.push_back(&kHilfe);
  std::size_t breite = 0;
  for (const Option* o : alle) breite = std::max(breite, spalte(*o).size());
  for (const Option* o : alle) {
    const std::string links = spalte(*o);
    // Pads to the widest entry plus two spaces. Next to "--module=PATH" with 13 characters,
    // "--version" with 9 gets 13 - 9 + 2 = 6 spaces.
    aus << einzug << links << std::string(breite - links.size() + 2, ' ') << o->hilfe
        << (o->wiederholbar ? " (repeatable)" : "") << '\n';
  }
}

// Output that could not be written (a full disk, a closed pipe) is lost: the run did not do its
// work, whatever the command answered.
int pruefeAusgabe(Umgebung& umgebung, int status) {
  // Buffered output may fail only when it is really written, so the stream is flushed before its
  // state is tested. A failure replaces whatever status the command returned.
  umgebung.aus.flush();
  if (umgebung.aus) return status;
  umgebung.err << "tesk: cannot write to standard output\n";
  return kAbbruch;
}

std::string aufrufZeile(const Befehl& befehl) {
  std::string zeile = "tesk " + befehl.name + (befehl.optionen.empty() ? "" : " [OPTION]...");
  if (!befehl.operanden.empty()) zeile += " " + befehl.operanden;
  return zeile;
}

}  // namespace

// Returns the last value given, or null if the option is absent. A switch is stored with an empty
// text, so for switches the test is whether the pointer is set, not what it points to.
const std::string* Aufruf::wert(std::string_view option) const {
  const auto it = werte.find(std::string(option));
  return it == werte.end() || it->second.empty() ? nullptr : &it->second.back();
}

// An absent option gives a shared empty list, so the result can be a reference and callers can
// loop without a check.
const std::vector<std::string>& Aufruf::alle(std::string_view option) const {
  static const std::vector<std::string> keine;
  const auto it = werte.find(std::string(option));
  return it == werte.end() ? keine : it->second;
}

// Options and operands may be mixed in any order, which is why operands are counted only after the
// loop.
Aufruf zerlege(const Befehl& befehl, const std::vector<std::string>& argumente) {
  Aufruf aufruf;
  bool optionenEnden = false;
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& a = argumente[i];
    // A lone "-" is an operand, since it stands for standard input. The test for an empty argument
    // must come before a[0] is read. After "--" everything is an operand, even if it starts with a
    // dash.
    if (optionenEnden || a == "-" || a.empty() || a[0] != '-') {
      aufruf.operanden.push_back(a);
      continue;
    }
    if (a == "--") {
      optionenEnden = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      aufruf.hilfe = true;
      // Help ends the parsing at once, so missing operands or mistakes further on are not
      // reported. A mistake before it still is.
      return aufruf;
    }
    // Only the first equals sign separates, so a value may contain more of them. "--rules=errors"
    // gives the name "--rules" and the value "errors"; without a sign the whole argument is the
    // name.
    const auto gleich = a.find('=');
    const std::string name = a.substr(0, gleich);
    // Apart from -h there are no short options, so anything with a single dash is reported as
    // unknown.
    const Option* o = a.compare(0, 2, "--") == 0 ? finde(befehl, name) : nullptr;
    if (o == nullptr) throw Nutzungsfehler("unknown option " + name);
    std::string wert;
    if (o->wert.empty()) {
      if (gleich != std::string::npos) throw Nutzungsfehler(name + " takes no value");
    } else if (gleich != std::string::npos) {
      wert = a.substr(gleich + 1);
    } else if (i + 1 < argumente.size()) {
      // The next argument is taken as the value whatever it looks like, even with a leading dash,
      // and the increment keeps the loop from reading it again.
      wert = argumente[++i];
    } else {
      throw Nutzungsfehler(name + " needs a value");
    }
    auto& werte = aufruf.werte[name];
    // The access above creates an empty list for a new name, so a list with content means the
    // option was given before.
    if (!werte.empty() && !o->wiederholbar) throw Nutzungsfehler(name + " given twice");
    werte.push_back(std::move(wert));
  }
  // The operand at index maxOperanden is the first one too many, and the message names it.
  if (aufruf.operanden.size() > befehl.maxOperanden)
    throw Nutzungsfehler("unexpected argument '" + aufruf.operanden[befehl.maxOperanden] + "'");
  if (aufruf.operanden.size() < befehl.minOperanden) throw Nutzungsfehler("no " + befehl.operanden + " given");
  return aufruf;
}

std::string hilfe(const Befehl& befehl) {
  std::ostringstream aus;
  aus << "usage: " << aufrufZeile(befehl) << '\n' << befehl.zusammenfassung << "\n\n";
  optionsZeilen(aus, befehl, "  ");
  aus << '\n' << kExitStatus;
  return aus.str();
}

std::string hilfe(const Befehl& programm, const std::vector<Befehl>& befehle) {
  std::ostringstream aus;
  aus << "usage: tesk COMMAND [OPTION]... [ARGUMENT]...\n";
  aus << "       tesk [OPTION]...\n";
  aus << programm.zusammenfassung << "\n\nCommands:\n";
  // Measures the longest command name so that the summaries start in one column.
  std::size_t breite = 0;
  for (const Befehl& b : befehle) breite = std::max(breite, b.name.size());
  for (const Befehl& b : befehle)
    aus << "  " << b.name << std::string(breite - b.name.size() + 2, ' ') << b.zusammenfassung << '\n';
  aus << "\nOptions without a command:\n";
  optionsZeilen(aus, programm, "  ");
  for (const Befehl& b : befehle) {
    aus << '\n' << aufrufZeile(b) << '\n';
    optionsZeilen(aus, b, "  ");
  }
  aus << '\n' << kExitStatus;
  return aus.str();
}

int fuehreAus(const Befehl& programm, const std::vector<Befehl>& befehle, const std::vector<std::string>& argumente,
              Umgebung& umgebung) {
  try {
    // Must come first, because front() may not be called on an empty list.
    if (argumente.empty()) throw Nutzungsfehler("no command given");
    const std::string& erstes = argumente.front();
    const Befehl* befehl = &programm;
    std::vector<std::string> rest(argumente.begin(), argumente.end());
    // An argument with a leading dash selects the entry without a command and stays in the list
    // for zerlege. A lone "-" is not an option, so it is looked up as a command name and reported
    // as unknown.
    if (erstes.empty() || erstes[0] != '-' || erstes == "-") {
      const auto it = std::find_if(befehle.begin(), befehle.end(), [&](const Befehl& b) { return b.name == erstes; });
      if (it == befehle.end()) throw Nutzungsfehler("unknown command '" + erstes + "'");
      befehl = &*it;
      rest.erase(rest.begin());
    }
    const Aufruf aufruf = zerlege(*befehl, rest);
    int status = kOhneFehler;
    // The comparison by address tells whether a command was named: without one the help covers all
    // commands, otherwise only the chosen one.
    if (aufruf.hilfe)
      umgebung.aus << (befehl == &programm ? hilfe(programm, befehle) : hilfe(*befehl));
    else
      status = befehl->ausfuehren(aufruf, umgebung);
    // Help output is checked as well, so help that could not be written also ends with kAbbruch.
    return pruefeAusgabe(umgebung, status);
  } catch (const Nutzungsfehler& e) {
    umgebung.err << "tesk: " << e.what() << "; try 'tesk --help'\n";
    return kAbbruch;
  }
}

}  // namespace tesk::cli
