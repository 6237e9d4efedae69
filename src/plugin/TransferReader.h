#pragma once
// Reading a transfer document: the payload blocks below its "DatenTeil", each block's header
// fields, and each block's payload through the runtime's payload reader into the payload list
// that the request receives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/iface/IXMLReader.h"
#include "plugin/JVDDaten.h"
#include "plugin/iface/IHostContext.h"
#include "plugin/iface/IProcessingRequest.h"

namespace vemo::jvd2 {

// The runtime's payload reader as the read operation uses it (model root in the paths, no
// receipt-reference data); owned by the caller.
pellorrules_49_0::IXMLReader* createZXMLReader();

// Reads the request's document; on 0 the request owns the payload list. With erklaerung set
// every block is a JVDZErklDaten that keeps header and receipt-reference data. The reader may be
// null. Answers 0 or a read code (610301006, 610301252, 610301109, 610301001, 610001001).
int32_t readNutzdaten(vemo::plugin2::iface::IHostContext* host, vemo::plugin2::iface::IProcessingRequest& request,
                      std::string weitergabe, const pellorrules_49_0::IXMLReader* reader, bool erklaerung);

// Reads one block's payload (the raw content of its "Nutzdaten" element) into the block.
int32_t readXml(vemo::plugin2::iface::IHostContext* host, const char* nutzdaten, std::size_t laenge,
                std::size_t blockNummer, const pellorrules_49_0::IXMLReader* reader, const std::string& weitergabe,
                JVDDaten& block, bool erklaerung);

}  // namespace vemo::jvd2
