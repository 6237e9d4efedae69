#pragma once
// The base of the template's fixation classes ("fixierungsklasse"), which write the print
// variables of a block before it is rendered.
//
// Contract of the stand-in:
// - The engine calls fixate once per block with the state, the element's parameters, the class's
//   configuration variables and a fresh export map, then copies the exports into scope 1.
// - getDataSetService: the state's service of DataSetServiceVeMoDataImpl::getDataSetServiceName()
//   when it is one; getVariables: the state's store of the scope. Both answer false on a null
//   state.
// - exportDataField(state, path, exports, variable, optional, prefix) records the call with the
//   state, then looks the field up through the data-set service: a field with a value writes
//   prefix + value as the text variable; a missing field (or one with an empty value) writes
//   nothing when optional, and the empty text with a level-3 line in the host log when mandatory. It answers
//   whether the field was found with a value.
#include <map>
#include <string>

#include "print/iface/DataSetService.h"
#include "print/iface/EntryMap.h"
#include "print/iface/FormatState.h"

namespace vemo::print2::iface {

class TESK_IFACE FormatFixationExternalClass : public BaseObject {
 public:
  using Parameters = std::map<std::string, std::string>;

  FormatFixationExternalClass();
  ~FormatFixationExternalClass() override {}
  // Host; key function.
  void dump(std::ostream& out) const override;
  virtual void fixate(FormatState* state, Parameters parameters, SimplyTypedMap& configuration,
                      SimplyTypedMap& exports) = 0;
  // The second fixation hook.
  virtual void postFixate(FormatState* state) = 0;
  // Host.
  virtual bool exportDataField(FormatState* state, const std::string& path, SimplyTypedMap& exports,
                               const std::string& variable, bool optional, const std::string& prefix);

 protected:
  // Host.
  bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceVeMoDataImpl>& service) const;
  bool getVariables(FormatState* state, int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;
};

}  // namespace vemo::print2::iface
