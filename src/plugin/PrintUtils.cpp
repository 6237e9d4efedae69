#include "plugin/PrintUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "platform/CodePage.h"
#include "plugin/HostAccess.h"
#include "util/FilePath.h"
#include "util/VemoException.h"
#include "util/TextUtil.h"

namespace vemo::jvd2::PrintUtils {

namespace {

// The ticket as it goes into a file name: the characters the ticket check refuses become "_".
// In the place of "%t" it may make a path step of its own: when it is then empty or holds only
// dots (and spaces, which Windows drops from the end of a name like dots), each of its
// characters becomes "_", and an empty one "_", so that no ticket makes a step "", "." or "..":
// a step that holds the ticket holds a character other than a dot. Joined to the file stem
// after "_" it is never a step of its own and keeps its dots.
std::string ticketInFileName(const std::string& ticket, bool inPlaceOfPlaceholder) {
  std::string part = ticket;
  for (char& c : part) {
    if (std::strchr(kUnzulaessigeTicketzeichen, c) != nullptr) c = '_';
  }
  if (inPlaceOfPlaceholder && part.find_first_not_of(". ") == std::string::npos)
    part.assign(std::max<std::size_t>(part.size(), 1), '_');
  return part;
}

}  // namespace

std::string buildPdfFileName(plugin2::iface::IHostContext* /*host*/, const std::string& configuredName,
                             const std::string& ticket, bool printIntoMemory, bool severalBlocks) {
  if (printIntoMemory) return ticket.empty() ? std::string("Uebertragungsprotokoll") : ticket;
  util::FilePath path(configuredName);
  if (severalBlocks) {
    if (path.str().find("%t") != std::string::npos) {
      path = util::replaceAll(path.str(), "%t", ticketInFileName(ticket, true));
    } else {
      std::string directory, stem, extension;
      path.split(directory, stem, extension);
      path = directory;
      path /= stem + "_" + ticketInFileName(ticket, false) + extension;
    }
  }
  return path.str();
}

std::string utf8ToCurrentCodePage(const std::string& text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text;
  const bool ansi = AreFileApisANSI() != 0;
  const UINT codePage = ansi ? CP_ACP : CP_OEMCP;
  const std::string pageName = ansi ? "ANSI" : "OEM";
  const int size = static_cast<int>(text.size());
  std::vector<WCHAR> wide(2 * text.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), 2 * size);
  std::vector<char> narrow(2 * text.size());
  BOOL usedDefault = FALSE;
  const int narrowLength = wideLength > 0 ? WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                                                narrow.data(), 2 * size, "_", &usedDefault)
                                          : 0;
  if (narrowLength <= 0) {
    logLine(iface::kLogWarning, "Konvertierung von UTF-8 in die aktuelle " + pageName +
                             "-Codepage fehlgeschlagen: Es wird der Originalstring beibehalten");
    return text;
  }
  if (usedDefault)
    logLine(iface::kLogWarning, "Problem bei der Konvertierung von UTF-8 in die aktuelle " + pageName +
                             "-Codepage: Mindestens ein Zeichen konnte nicht konvertiert werden und wurde durch "
                             "einen Unterstrich ersetzt");
  return std::string(narrow.data(), static_cast<std::size_t>(narrowLength));
}

const char* const kDruckvorlageEinstellung = "Druckvorlage.Tesk.2024";

namespace {

// 2 for an existing file. A path the file calls cannot classify (too long, no permission) counts
// as none, so the configured text is handed on as the template itself; the log says why it was
// not read as a file.
bool isExistingFile(const std::string& path) {
  try {
    return util::fileAttributes(util::FilePath(path)) == 2;
  } catch (const std::exception& e) {
    logLine(iface::kLogError, "Die in den Einstellungen uebergebene Druckvorlage \"" + path +
                                  "\" kann nicht als Dateipfad geprueft werden: " + e.what());
    return false;
  }
}

}  // namespace

bool getPageDescription(plugin2::iface::IHostContext* host, const unsigned char* data, uint32_t compressedSize,
                        uint32_t plainSize, std::string& pageDescription) {
  pageDescription.clear();
  if (plugin2::iface::getFactoryFuncById(iface::kFacilitySettings) == nullptr)
    logLine(iface::kLogError, "Factory fuer VeMo-Einstellungen koennen nicht instanziiert werden");
  const std::unique_ptr<iface::ISettings> settings = createSettings(host);
  if (!settings) {
    logLine(iface::kLogError, "Kann Objekt fuer VeMo-Einstellungen nicht instanziieren");
  } else {
    if (settings->getValue(kDruckvorlageEinstellung, pageDescription) != 0)
      logLine(iface::kLogError, "Die in den Einstellungen uebergebene Druckvorlage konnte nicht ausgelesen werden");
    if (pageDescription.find("<?xml") == std::string::npos) {
      const std::unique_ptr<iface::IFileSystemObject> file = createFileSystemObject(host);
      if (!file) {
        logLine(iface::kLogError, "Interner Fehler: Die Klasse 'IFileSystemObject' konnte nicht instanziiert werden");
      } else {
        file->setPath(pageDescription);
        if (isExistingFile(file->getPath())) {
          logLine(iface::kLogDetail, "Die in den Einstellungen uebergebene Druckvorlage enthaelt keine XML-Praeambel. "
                                     "Interpretiere sie als Dateipfad.");
          if (!file->readFile(pageDescription))
            logLine(iface::kLogError, "Die Druckvorlage \"" + file->getPath() + "\" konnte nicht gelesen werden");
        }
      }
    }
  }
  if (!pageDescription.empty()) {
    logLine(iface::kLogDetail, "vemo::jvd2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet");
    return true;
  }
  pageDescription.assign(plainSize, '\0');
  uLongf length = plainSize;
  const int rc = uncompress(reinterpret_cast<Bytef*>(pageDescription.data()), &length, data, compressedSize);
  if (rc == Z_OK && length != plainSize)
    logLine(iface::kLogError, "Die eingebaute Druckvorlage ergibt entpackt " + std::to_string(length) +
                                  " Bytes statt " + std::to_string(plainSize));
  else if (rc == Z_BUF_ERROR && length == plainSize)
    logLine(iface::kLogError, "Die eingebaute Druckvorlage ergibt entpackt mehr als " + std::to_string(plainSize) +
                                  " Bytes");
  // zlib reports what it wrote, on failure too.
  pageDescription.resize(std::min<uLongf>(length, plainSize));
  return rc == Z_OK;
}

std::string buildDruckvorlageInformation(const std::string& templateName, const std::string& templateVersion) {
  return templateName + "*" + templateVersion;
}

}  // namespace vemo::jvd2::PrintUtils
