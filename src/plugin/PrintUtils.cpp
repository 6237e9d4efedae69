#include "plugin/PrintUtils.h"

#include <algorithm>
#include <vector>

#include "platform/CodePage.h"
#include "plugin/HostAccess.h"
#include "util/FilePath.h"
#include "util/TextUtil.h"

namespace vemo::jvd2::PrintUtils {

std::string buildPdfFileName(plugin2::iface::IHostContext* /*host*/, const std::string& configuredName,
                             const std::string& ticket, bool printIntoMemory, bool severalBlocks) {
  if (printIntoMemory) return ticket.empty() ? std::string("Uebertragungsprotokoll") : ticket;
  util::FilePath path(configuredName);
  if (severalBlocks) {
    if (path.str().find("%t") != std::string::npos) {
      path = util::replaceAll(path.str(), "%t", ticket);
    } else {
      std::string directory, stem, extension;
      path.split(directory, stem, extension);
      path = directory;
      path /= stem + "_" + ticket + extension;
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

std::string buildDruckvorlageInformation(const std::string& templateName, const std::string& templateVersion) {
  return templateName + "*" + templateVersion;
}

}  // namespace vemo::jvd2::PrintUtils
