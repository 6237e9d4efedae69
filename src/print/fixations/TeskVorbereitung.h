#pragma once
// The declaration's fixation class ("TeskVorbereitung" in the print template): the plug-in's name
// and version, the general fixation of BaseFixation2, the taxpayer names, the tax office, the
// three sender boxes (data supplier, employer, adviser), the filing period, the tax number, the
// return's sub-case and the PDF output name. It holds no state; each call runs on its own
// BaseFixation2.
#include "print/iface/FormatFixationExternalClass.h"

namespace vemo::tesk {

class TeskVorbereitung : public vemo::print2::FormatFixationExternalClass {
 public:
  ~TeskVorbereitung() override = default;
  // Returns without a data-set service; the PrintException of the general fixation passes.
  void fixate(vemo::print2::FormatState* state, Parameters parameters, vemo::print2::SimplyTypedMap& configuration,
              vemo::print2::SimplyTypedMap& exports) override;
  void postFixate(vemo::print2::FormatState*) override {}
};

}  // namespace vemo::tesk
