#pragma once
// The base of the template's conditions ("bedingung" elements, attribute "auswerten").
//
// Contract of the stand-in:
// - The engine sets the element's parameters (setParameters) and calls evaluate with the format
//   state and the same parameters; getParameter gives the empty text for a missing name.
#include <map>
#include <string>

#include "print/iface/FormatState.h"

namespace vemo::print2::iface {

class TESK_IFACE FormatConditionalAssignmentPredicate : public BaseObject {
 public:
  using Parameters = std::map<std::string, std::string>;

  FormatConditionalAssignmentPredicate();
  ~FormatConditionalAssignmentPredicate() override {}
  // Host; key function.
  void dump(std::ostream& out) const override;
  virtual bool evaluate(FormatState* state, const Parameters& parameters) = 0;
  // Host.
  virtual std::string getParameter(const std::string& name) const;
  virtual void setParameters(const Parameters& parameters);

 private:
  Parameters parameters_;
};

}  // namespace vemo::print2::iface
