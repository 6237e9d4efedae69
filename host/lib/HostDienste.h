#pragma once
// Facilities of the stand-in host: its tax-office reference data, the XML parser library's
// start and end, and the text form of a finding.
#include <memory>
#include <string>

#include "HostErgebnis.h"
#include "engine/iface/IDefdatenSteuernummer.h"

namespace tesk::host {

// The host's tax-office reference data, built from the data compiled into the host library.
std::unique_ptr<pellorrules_49_0::IDefdatenSteuernummer> erzeugeReferenzdaten();

// Keeps the XML parser library started for the life of the object (the module reads through it;
// it never starts or ends the library itself). The objects are counted for the whole process:
// the first one initialises the library, the last one to go terminates it, and one that goes
// while others live leaves it running. They may nest and be made and dropped on any thread at
// once (the library's own start and end are not safe to call from several threads).
class XmlBibliothek {
 public:
  // Throws std::runtime_error when the library cannot start; the count stays as it was.
  XmlBibliothek();
  ~XmlBibliothek();
  XmlBibliothek(const XmlBibliothek&) = delete;
  XmlBibliothek& operator=(const XmlBibliothek&) = delete;

  // How many objects hold the library now.
  static int anzahl();
};

// The text with tabs and line breaks written as the two characters "\t", "\n" and "\r", so that
// it stays one column of one tab-separated line.
std::string alsSpalte(const std::string& text);

// One finding as one tab-separated line (without line break): kind, message id, rule path,
// display path of the field, text. Tabs and line breaks inside the texts are written as the
// two characters "\t", "\n" and "\r", so that every finding stays one line of five columns.
std::string befundZeile(const Befund& befund);

}  // namespace tesk::host
