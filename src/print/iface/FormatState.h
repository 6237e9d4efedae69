#pragma once
// The print engine's state of one run: the variable stores by scope, the services of the run
// and the log.
//
// Contract of the stand-in:
// - Scope 1 holds the global variables of one block's print; scope 2 is the store of the current
//   template element: one per block, shared by all its fields, so that what a block hook arms a
//   field hook sees. Other scopes do not exist (getVariables answers false).
// - beginField sets a field's own template variables (such as "feldtext", "jaWert",
//   "oberflaechenwertDrucken") as text variables of scope 2 for the field's call; endField removes
//   them again and gives back whatever scope 2 held under those names before, also what a hook
//   wrote under one of them during the call.
// - A variable has one type (text, int or unsigned); a read with another type answers false.
// - A read of a name that scope 2 lacks falls through to scope 1; hasVariable answers for the
//   store asked alone; writes stay in the store written to.
// - Every store has its own context id (1, 2, ... in the order the stores were made).
// - exportDataField calls of the fixation classes (FormatFixationExternalClass) are recorded here,
//   in call order, for tests.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "print/iface/BaseObject.h"

namespace vemo::print2::iface {

class TESK_IFACE FormatStateVariables : public BaseObject {
 public:
  using Value = std::variant<std::string, int, unsigned>;

  FormatStateVariables();
  // Host; key function.
  void dump(std::ostream& out) const override;

  unsigned getContextId() const { return contextId_; }
  bool getStringVariable(const std::string& name, std::string& value) const;
  bool getIntVariable(const std::string& name, int& value) const;
  bool getUnsignedVariable(const std::string& name, unsigned& value) const;
  void setStringVariable(const std::string& name, const std::string& value);
  void setIntVariable(const std::string& name, int value);
  void setUnsignedVariable(const std::string& name, unsigned value);
  // Of this store alone.
  bool hasVariable(const std::string& name) const;
  void removeVariable(const std::string& name);

  // The store that reads fall through to (the engine links scope 2 to scope 1).
  void setFallback(const BaseIntrusivePtr<FormatStateVariables>& fallback);
  // The variable of this store alone, when there is one.
  std::optional<Value> getOwnVariable(const std::string& name) const;
  void setVariable(const std::string& name, Value value);

 private:
  const Value* find(const std::string& name) const;

  unsigned contextId_;
  std::map<std::string, Value> variables_;
  BaseIntrusivePtr<FormatStateVariables> fallback_;
};

// One recorded call of FormatFixationExternalClass::exportDataField.
struct ExportDataFieldCall {
  std::string path;
  std::string variable;
  bool optional;
  std::string prefix;
  bool operator==(const ExportDataFieldCall&) const = default;
};

class TESK_IFACE FormatState {
 public:
  FormatState();
  ~FormatState();
  FormatState(const FormatState&) = delete;
  FormatState& operator=(const FormatState&) = delete;

  // The store of the scope (1 or 2); false when there is none.
  bool getVariables(BaseIntrusivePtr<FormatStateVariables>& variables, int scope) const;
  // The same; the out pointer is null when there is none.
  void getVariablesOfScope(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;
  // The service registered under the name; false when there is none.
  bool getService(const std::string& name, BaseIntrusivePtr<BaseObject>& service) const;

  // Engine side.
  // Sets (or with null removes) the store of scope 1 or 2; scope 2 reads fall through to scope 1.
  void setVariables(int scope, BaseIntrusivePtr<FormatStateVariables> variables);
  void addService(const std::string& name, BaseIntrusivePtr<BaseObject> service);
  void beginField(const std::map<std::string, std::string>& fieldVariables);
  void endField();
  void recordExportDataField(ExportDataFieldCall call) { exportDataFieldCalls_.push_back(std::move(call)); }
  const std::vector<ExportDataFieldCall>& getExportDataFieldCalls() const { return exportDataFieldCalls_; }

 private:
  BaseIntrusivePtr<FormatStateVariables> global_;
  BaseIntrusivePtr<FormatStateVariables> local_;
  std::map<std::string, BaseIntrusivePtr<BaseObject>> services_;
  // The names beginField set and what scope 2 held under them before.
  std::vector<std::pair<std::string, std::optional<FormatStateVariables::Value>>> fieldSaved_;
  std::vector<ExportDataFieldCall> exportDataFieldCalls_;
};

// The template instance of a form that the engine hands to onVordruckBegin.
class TESK_IFACE FormatTemplate : public BaseObject {
 public:
  explicit FormatTemplate(std::string name);
  // Host; key function.
  void dump(std::ostream& out) const override;
  // The name of the form.
  const std::string& getName() const { return name_; }

 private:
  std::string name_;
};

class TESK_IFACE FormatTemplateInstanceAbstract : public BaseObject {
 public:
  explicit FormatTemplateInstanceAbstract(BaseIntrusivePtr<FormatTemplate> formTemplate);
  // Host; key function.
  void dump(std::ostream& out) const override;
  // Never null.
  const BaseIntrusivePtr<FormatTemplate>& getTemplate() const { return template_; }

 private:
  BaseIntrusivePtr<FormatTemplate> template_;
};

}  // namespace vemo::print2::iface
