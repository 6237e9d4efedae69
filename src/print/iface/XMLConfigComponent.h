#pragma once
// The configurable components of a print template and the iterator attendant, whose hooks the
// engine calls while it walks a block.
//
// Contract of the stand-in:
// - The engine sets a component's name and its configuration variables (the "variable" entries
//   of its template element) after creating it, then calls onStart once per print and the walk
//   hooks in the order of the walk: onBlockBegin, per field onField (between
//   FormatState::beginField and endField), onVordruckBegin, onUntersachbereichBegin,
//   onMziBereichBegin where the template has them. The other hooks are never called by the
//   stand-in; their defaults do nothing.
// - The int of a component is kept for the engine and read by no one.
#include <map>
#include <string>

#include "print/iface/DataField.h"
#include "print/iface/EntryMap.h"
#include "print/iface/FormatState.h"

namespace vemo::print2::iface {

class TESK_IFACE XMLConfigComponent : public BaseObject {
 public:
  XMLConfigComponent();
  ~XMLConfigComponent() override {}
  // Host; key function.
  void dump(std::ostream& out) const override;

  virtual std::string getName() const { return name_; }
  virtual int getIntValue() const { return intValue_; }
  virtual void setName(const std::string& name) { name_ = name; }
  virtual void setVariables(const BaseIntrusivePtr<SimplyTypedMap>& variables) { variables_ = variables; }
  // Creates an empty map on the first request when none was set; always the same map after.
  virtual BaseIntrusivePtr<SimplyTypedMap> getVariables() {
    if (!variables_) {
      variables_ = new SimplyTypedMap();
    }
    return variables_;
  }
  virtual void setIntValue(int value) { intValue_ = value; }

 private:
  std::string name_;
  BaseIntrusivePtr<SimplyTypedMap> variables_;
  int intValue_ = 0;
};

class TESK_IFACE IteratorAttendant : public XMLConfigComponent {
 public:
  IteratorAttendant();
  ~IteratorAttendant() override {}
  // Host; key function.
  void dump(std::ostream& out) const override;

  // The hooks in the order the engine knows them; "value" arguments are not read by the module.
  virtual void onStart(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onEnd(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onBlockBegin(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onBlockEnd(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onField(FormatState* /*state*/, BaseObject* /*value*/, DataField* /*field*/) {}
  virtual void onFieldEnd(FormatState* /*state*/, BaseObject* /*value*/, DataField* /*field*/) {}
  virtual void onHook7(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook8(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook9(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook10(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onVordruckBegin(FormatState* /*state*/, FormatTemplateInstanceAbstract* /*form*/,
                               int /*number*/) {}
  virtual void onVordruckEnd(FormatState* /*state*/, FormatTemplateInstanceAbstract* /*form*/, int /*number*/) {}
  virtual void onUntersachbereichBegin(FormatState* /*state*/, BaseObject* /*value*/, int /*number*/) {}
  virtual void onUntersachbereichEnd(FormatState* /*state*/, BaseObject* /*value*/, int /*number*/) {}
  virtual void onMziBereichBegin(FormatState* /*state*/, BaseObject* /*value*/, int /*number*/) {}
  virtual void onMziBereichEnd(FormatState* /*state*/, BaseObject* /*value*/, int /*number*/) {}
  virtual void onHook17(FormatState* /*state*/, BaseObject* /*value*/, int /*first*/, int /*second*/,
                        std::string /*text*/, int /*third*/, std::string /*otherText*/) {}
  virtual void onHook18(FormatState* /*state*/, BaseObject* /*value*/, int /*first*/, int /*second*/,
                        std::string /*text*/, int /*third*/, std::string /*otherText*/) {}
  virtual void onHook19(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook20(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook21(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook22(FormatState* /*state*/, BaseObject* /*value*/) {}
  virtual void onHook23(FormatState* /*state*/, BaseIntrusivePtr<BaseObject> /*value*/) {}

 protected:
  const DataItemDataFieldFactory& getDataFieldFactory() const { return dataFieldFactory_; }

 private:
  DataItemDataFieldFactory dataFieldFactory_;
};

}  // namespace vemo::print2::iface
