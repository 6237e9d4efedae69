#pragma once
// The host's print engine as the print operation receives it.
//
// Contract of the stand-in engine: createPdf renders the PDF of one block from the page
// description, creating the module's print classes through the factory by the names the
// template gives; 0 on success.
#include <string>

#include "plugin/iface/IPluginServices.h"
#include "plugin/iface/IPrintDaten.h"
#include "plugin/iface/IProcessingRequest.h"
#include "print/iface/ObjectFactory.h"

namespace vemo::print2::iface {

class TESK_IFACE IPrintEngine {
 public:
  virtual ~IPrintEngine() = default;
  // Request, the block's print data, the factory, the service's property list, the page
  // description, whether the transfer has several blocks, 0, the print run's final argument.
  virtual int createPdf(plugin2::iface::IProcessingRequest* request, plugin2::iface::IPrintDaten* daten,
                        ObjectFactory* factory, const plugin2::iface::PropertyList& properties,
                        const std::string& pageDescription, bool severalBlocks, int reserved,
                        int finalArgument) = 0;
};

}  // namespace vemo::print2::iface
