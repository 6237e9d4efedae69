#pragma once
// The stand-in host's print engine: renders one PDF per payload block from the page description.
//
// Choices of the stand-in, as a client host would make them:
// - The page description is parsed with the Xerces-C DOM (root "vemoprint"); a document type
//   declaration is refused and no external entity is loaded. Its syntax is described at the top
//   of the built-in template (data/print/2024_tesk.xml).
// - The print state is seeded before anything runs: "vemo.betriebsmodus" "2" (client, "1" as a
//   server), the print mode 2 (1 for a preview), "vemo.print.vemoPrintVersion", the template's
//   assessment year as "export.meta.veranlagungszeitraum" and, when given, the document type as
//   "export.dokument.typ" (also handed to the fixation as an export variable).
// - The module's classes (attendants, fixation, conditions) are created by class name through the
//   factory handed to createPdf; the template's rendering classes are the engine's own.
// - Codes of its own: 1 page description not readable, 2 a class the template names cannot be
//   created, 3 the output cannot be written. Exceptions of the module's classes pass through to
//   the caller.
// - The output name is a Windows path in the code page of the file calls, written through the
//   platform's path rule; with a print into memory the bytes are kept by name instead. The PDF
//   goes to a new file beside the target and is renamed over it when complete (a symbolic link
//   at the name is followed to its target); a failed write leaves the target as it was.
// - Text goes into the PDF in Windows-1252 (the base fonts' WinAnsiEncoding); a character
//   outside it prints as "?". Every text is wrapped within its column, nothing is cut: a field
//   takes as many lines as its label or value need, a footer line as many as it needs. A footer
//   that leaves less than half of the page for the rest cannot be printed (code 3).
// - Every page carries the watermark (light grey, behind the text, across the middle) and "Seite N von M";
//   the first page the full header, the others its short form: the title and the header lines
//   that give the tax number ("${export.steuernummer}") or the period
//   ("${export.anmeldungszeitraum}"). A one-digit Kennzahl prints with two digits ("Kz 09").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/iface/IPrintEngine.h"

namespace tesk::host {

struct DruckOptionen {
  bool server = false;
  bool vorschau = false;
  std::optional<std::string> dokumenttyp;
};

class DruckEngine final : public vemo::print2::iface::IPrintEngine {
 public:
  explicit DruckEngine(DruckOptionen optionen = {}) : optionen_(std::move(optionen)) {}

  int createPdf(vemo::plugin2::iface::IProcessingRequest* request, vemo::plugin2::iface::IPrintDaten* daten,
                vemo::print2::iface::ObjectFactory* factory, const vemo::plugin2::iface::PropertyList& properties,
                const std::string& pageDescription, bool severalBlocks, int reserved, int finalArgument) override;

  // The files written, by their POSIX path, in print order.
  const std::vector<std::string>& dateien() const { return dateien_; }
  // The PDFs printed into memory: (output name, bytes).
  const std::vector<std::pair<std::string, std::string>>& speicher() const { return speicher_; }
  // The texts of the last PDF as drawn (UTF-8), one entry per line of a column, page by page:
  // watermark, page number, header, field lines (label, Kennzahl, value), footer.
  const std::vector<std::string>& letzteZeilen() const { return zeilen_; }

  static constexpr const char* kVersion = "1, 0, 0, 0";

 private:
  DruckOptionen optionen_;
  std::vector<std::string> dateien_;
  std::vector<std::pair<std::string, std::string>> speicher_;
  std::vector<std::string> zeilen_;
};

// The engine's codes as the command names them ("engine-1" to "engine-3"), else empty.
std::string druckEngineCodeName(int code);

}  // namespace tesk::host
