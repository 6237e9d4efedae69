#pragma once
// Output names of the print and the text of the print-template information.
#include <string>

#include "plugin/iface/IHostContext.h"

namespace vemo::jvd2::PrintUtils {

// The output name of one block's PDF in Windows form ("/" turned into "\"); the file calls
// translate it to the POSIX path. With several blocks, "%t" in the configured name is replaced
// by the ticket, or, without "%t", "_" + ticket is put between the file stem and the extension.
// Into memory: the ticket, "Uebertragungsprotokoll" when it is empty. The host context is not
// used.
std::string buildPdfFileName(plugin2::iface::IHostContext* host, const std::string& configuredName,
                             const std::string& ticket, bool printIntoMemory, bool severalBlocks);

// A UTF-8 text in the code page of the file calls (ANSI or OEM); characters the code page lacks
// become "_". Unchanged when it is plain ASCII or a conversion fails; both cases with a
// character replaced and a failure are logged at level 3.
std::string utf8ToCurrentCodePage(const std::string& text);

// "name*version".
std::string buildDruckvorlageInformation(const std::string& templateName, const std::string& templateVersion);

}  // namespace vemo::jvd2::PrintUtils
