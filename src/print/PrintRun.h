#pragma once
// The print run: the host's print engine renders one PDF per payload block.
#include <cstdint>
#include <string>

#include "engine/iface/Interfaces.h"
#include "plugin/iface/IDefdaten.h"
#include "plugin/iface/IHostContext.h"
#include "plugin/iface/IProcessingRequest.h"
#include "print/iface/IPrintEngine.h"
#include "print/iface/ObjectFactory.h"

namespace vemo::jvd2::PrintUtils {

// Has the engine print the blocks of the request one after the other (only the first with
// onlyFirstBlock) and stops at the first block that fails. 0 when every block was printed, the
// engine's code when it failed, 610001001 for a payload list of another kind or an exception
// of the engine call.
int printNutzdatenBlocks(plugin2::iface::IHostContext* host, plugin2::iface::IProcessingRequest& request,
                         print2::iface::IPrintEngine& engine, print2::iface::ObjectFactory& factory,
                         plugin2::iface::IDefdaten* defdaten, const plugin2::iface::PropertyList& properties,
                         const std::string& pageDescription, pellorrules_49_0::IKqValidator* validator,
                         bool onlyFirstBlock, int finalArgument);

}  // namespace vemo::jvd2::PrintUtils
