/*
 * Holds the command table of tesk and the helpers its handlers share. The parser in
 * Befehlszeile.cpp works from the table alone: it checks options and operand counts, writes the
 * help and finds the handler there. A handler obtains its document through leseDokument and can
 * then pass the text to falscheDokumentart, which tells a payload from a transfer document. The
 * remaining helpers keep messages on one line and write out the host's log.
 */
#include "Befehle.h"

#include <ostream>

#include "Dokumentart.h"
#include "HostDienste.h"
#include "HostFacilities.h"
#include "TeskPlugin.h"

namespace tesk::cli {

const Befehl& programm() {
  // The name is empty because this entry is used when the first argument is an option and no
  // command is given. Both operand limits are 0, so any operand is refused. The object is static,
  // so the returned reference stays valid.
  static const Befehl kProgramm{
      "",
      "Checks payloads of the wage-tax return Tesk 2024 with the declaration module.",
      {
          {"--version", "", "print the version of tesk and of the module and exit"},
          {"--module", "PATH", "the module --version asks (default: the one beside this program)"},
      },
      "",
      "",
      0,
      0,
      version};
  return kProgramm;
}

const std::vector<Befehl>& befehle() {
  // Each entry lists name, summary, options, operand name, operand help, least and greatest number
  // of operands, and handler. With 0 and 1, as for info, the operand may be left out. An option
  // with an empty value text is a switch, and the extra true at --select allows it several times.
  // Defaults appear here only as help text: the parser does not fill them in, so the handler must
  // apply them. The order of the entries is their order in the help.
  static const std::vector<Befehl> kBefehle{
      {"validate",
       "Checks one payload with the module's stand-alone validator and prints the findings.",
       {
           {"--reference-time", "YYYY-MM-DDTHH:MM:SS", "the check's reference time (default: now in Germany)"},
           {"--rule-kind", "0|1|2|3", "0 errors, 1 hints, 2 information, 3 all (default)"},
           {"--scope", "0|1|2", "0 formal check only, 1 stop after formal errors, 2 always run the rules (default)"},
           {"--select", "FIELD-PATH", "check only this field occurrence, e.g. /Anmeldungssteuern/DatenLieferant/PLZ[1,1,1] "
                                      "or /Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]", true},
           {"--no-reference-data", "", "pass no tax-office reference data (tax numbers checked for shape only)"},
           {"--module", "PATH", "the module to load (default: the one beside this program)"},
       },
       "PAYLOAD",
       "PAYLOAD: the payload file, or - for standard input",
       1,
       1,
       validate},
      {"read",
       "Reads a transfer document with the module's read operation and prints its payload blocks.",
       {
           {"--module", "PATH", "the module to load (default: the one beside this program)"},
       },
       "TRANSFER",
       "TRANSFER: the transfer document, or - for standard input",
       1,
       1,
       read},
      {"check",
       "Runs a transfer document through the module's read and process operations and prints the findings.",
       {
           {"--rules", "all|errors|hints", "all findings (default), errors only, or hints without all findings"},
           {"--test-case", "", "mark the transfer as a test case"},
           {"--test-date", "yyyyMMddHHmmss", "the host setting test.datum"},
           {"--vendor-id", "ID", "the software vendor's id of the submission data (default 12345)"},
           {"--test-marker", "TEXT", "the test marker of the submission data"},
           {"--data-type", "TEXT", "the transfer's data type (default Tesk)"},
           {"--no-release-date", "", "set the processing flag VEMO_VALIDIERE_OHNE_FREIGABEDATUM"},
           {"--without-control-data2", "", "control data without processing flags (no IControlData2)"},
           {"--log-level", "0..4", "write the module's log lines from that level on to standard error (default 4)"},
           {"--progress", "", "write the progress reports to standard error"},
           {"--schema-check", "", "validate the document against the module's schemas before reading"},
           {"--module", "PATH", "the module to load (default: the one beside this program)"},
           {"--pdf", "PATH", "print an accepted transfer to PATH (several blocks: %t or _TICKET in the name)"},
           {"--preview", "", "print as a preview (with --pdf)"},
           {"--footer", "TEXT", "the footer text of the print, at most 500 characters (with --pdf)"},
           {"--server", "", "print as a server host (with --pdf)"},
           {"--document-type", "TYPE", "the document type of the print (with --pdf)"},
           {"--signed", "", "the submission is signed (with --pdf)"},
       },
       "TRANSFER",
       "TRANSFER: the transfer document, or - for standard input",
       1,
       1,
       check},
      {"info",
       "Initialises the module as a plug-in and prints its versions, registrations and processing information.",
       pluginOptionen(),
       "[KEY]",
       "KEY: print only the value of this processing-information key",
       0,
       1,
       info},
      {"schema",
       "Writes a schema of the module, inflated, to standard output, or lists the schemas.",
       mitOption(pluginOptionen(), {"--list", "", "print the root schema and the schemas with their sizes"}),
       "[NAME]",
       "NAME: the schema's file name, e.g. Tesk-2024.xsd",
       0,
       1,
       schema},
      {"selectlist",
       "Prints the module's select lists of one field, or of every field, as XML.",
       pluginOptionen(),
       "[FIELD]",
       "FIELD: the field's name or path (default: every field)",
       0,
       1,
       selectlist},
  };
  return kBefehle;
}

std::string dokumentName(const std::string& operand) { return operand == "-" ? "standard input" : operand; }

// Standard input is read from the stream in umgebung, not directly from the process, so the caller
// decides what it is. The stream has no file name, so the name for messages is passed along. Both
// ways apply the same limit.
std::string leseDokument(const std::string& operand, Umgebung& umgebung, host::Dokumentgrenze grenze) {
  return operand == "-" ? host::leseNutzdatenStrom(umgebung.ein, dokumentName(operand), grenze)
                        : host::leseNutzdatenDatei(operand, grenze);
}

std::string einzeilig(std::string text) {
  // Each break or tab becomes one space and runs are not shortened, so "a\r\nb\n" ends as "a" and
  // "b" with two spaces between them. Only spaces at the end are removed; a text made up of breaks
  // alone becomes empty.
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Reports only a document clearly recognised as the opposite kind. Any other answer of
// bestimmeDokumentart gives false without a message, so false does not prove that the document is
// of the expected kind.
bool falscheDokumentart(const std::string& text, const std::string& quelle, bool uebertragungErwartet,
                        std::ostream& err) {
  const host::Dokumentart art = host::bestimmeDokumentart(text);
  if (uebertragungErwartet && art == host::Dokumentart::Nutzdaten) {
    err << "tesk: " << quelle << ": this is a payload, not a transfer document; use 'tesk validate'\n";
    return true;
  }
  // The mirror case: validate expects a payload, so a transfer document given to it ends here and
  // the message points to 'tesk check'.
  if (!uebertragungErwartet && art == host::Dokumentart::Uebertragung) {
    err << "tesk: " << quelle << ": this is a transfer document, not a payload; use 'tesk check'\n";
    return true;
  }
  return false;
}

void schreibeLog(std::ostream& err) {
  // Writes every line the log returns, without filtering by level. The log is shared by the whole
  // host, so warnings such as the one from exportDataField about a missing mandatory field go to
  // the same place.
  for (const auto& [stufe, text] : host::pluginLog().lines())
    err << "log\t" << stufe << '\t' << host::alsSpalte(text) << '\n';
}

}  // namespace tesk::cli
