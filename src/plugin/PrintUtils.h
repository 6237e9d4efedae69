#pragma once
// Output names of the print and the text of the print-template information.
#include <cstdint>
#include <string>

#include "plugin/iface/IHostContext.h"

namespace vemo::jvd2::PrintUtils {

// The output name of one block's PDF in Windows form ("/" turned into "\"); the file calls
// translate it to the POSIX path. With several blocks, "%t" in the configured name is replaced
// by the ticket, or, without "%t", "_" + ticket is put between the file stem and the extension;
// the characters the ticket check refuses in file names become "_" there, and in the place of
// "%t" so does every character of a ticket that is empty or holds only dots and spaces, so that
// a ticket never leads out of the configured folder. Into memory: the ticket, "Uebertragungsprotokoll"
// when it is empty. The host context is not used.
std::string buildPdfFileName(plugin2::iface::IHostContext* host, const std::string& configuredName,
                             const std::string& ticket, bool printIntoMemory, bool severalBlocks);

// A UTF-8 text in the code page of the file calls (ANSI or OEM); characters the code page lacks
// become "_". Unchanged when it is plain ASCII or a conversion fails; both cases with a
// character replaced and a failure are logged at level 3.
std::string utf8ToCurrentCodePage(const std::string& text);

// The page description of a print: the template the host settings name (its XML text, or the
// file at the path it gives), else the built-in one inflated from its zlib stream. False only
// when the built-in stream does not inflate; the text is left as far as it got.
bool getPageDescription(plugin2::iface::IHostContext* host, const unsigned char* data, uint32_t compressedSize,
                        uint32_t plainSize, std::string& pageDescription);

// The characters a ticket must not carry into a file name, in the order of the ticket check.
inline constexpr const char* kUnzulaessigeTicketzeichen = "<>?\":|\\/*";

// The settings key of an external print template.
extern const char* const kDruckvorlageEinstellung;

// "name*version".
std::string buildDruckvorlageInformation(const std::string& templateName, const std::string& templateVersion);

}  // namespace vemo::jvd2::PrintUtils
