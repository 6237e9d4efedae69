#pragma once
// The print side's view of the block's print data: the interfaces the module implements for the
// host's print engine are the plug-in side's (one declaration).
#include "plugin/iface/INutzdaten.h"
#include "plugin/iface/IPrintDaten.h"

namespace vemo::print2::iface {
using plugin2::iface::IPrintDaten;
using plugin2::iface::IPrintDatenIterator;
using plugin2::iface::IPrintIdentifier;
}  // namespace vemo::print2::iface
