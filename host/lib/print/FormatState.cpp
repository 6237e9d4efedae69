// The stand-in engine's state and variable stores (contract in print/iface/FormatState.h).
#include "print/iface/FormatState.h"

#include <atomic>

namespace vemo::print2::iface {

namespace {

// The increment is atomic, so stores created in several threads at once get different ids. The
// first id is 1.
unsigned nextContextId() {
  static std::atomic<unsigned> last{0};
  return ++last;
}

// Common end of the typed getters: null means the name was not found, and a value of another type
// is refused rather than converted. In both cases the caller's value stays unchanged.
template <class T>
bool read(const FormatStateVariables::Value* found, T& value) {
  if (found == nullptr || !std::holds_alternative<T>(*found)) {
    return false;
  }
  value = std::get<T>(*found);
  return true;
}

}  // namespace

FormatStateVariables::FormatStateVariables() : contextId_(nextContextId()) {}

void FormatStateVariables::dump(std::ostream& out) const {
  out << "FormatStateVariables " << contextId_ << ": " << variables_.size() << " variables";
}

// Own variables hide those of the fallback whatever their type: if this store holds an int under a
// name, getStringVariable fails even when the fallback has a string there. The search ends at a
// store without a fallback.
const FormatStateVariables::Value* FormatStateVariables::find(const std::string& name) const {
  const auto found = variables_.find(name);
  if (found != variables_.end()) {
    return &found->second;
  }
  return fallback_ ? fallback_->find(name) : nullptr;
}

bool FormatStateVariables::getStringVariable(const std::string& name, std::string& value) const {
  return read(find(name), value);
}

bool FormatStateVariables::getIntVariable(const std::string& name, int& value) const { return read(find(name), value); }

bool FormatStateVariables::getUnsignedVariable(const std::string& name, unsigned& value) const {
  return read(find(name), value);
}

// The setters write to this store only, never to the fallback, and replace an earlier value even
// if it had another type.
void FormatStateVariables::setStringVariable(const std::string& name, const std::string& value) {
  variables_[name] = value;
}

void FormatStateVariables::setIntVariable(const std::string& name, int value) { variables_[name] = value; }

void FormatStateVariables::setUnsignedVariable(const std::string& name, unsigned value) { variables_[name] = value; }

// Looks at this store alone, so it can return false for a name that the typed getters find through
// the fallback.
bool FormatStateVariables::hasVariable(const std::string& name) const { return variables_.count(name) != 0; }

// Afterwards a fallback variable of the same name becomes visible again.
void FormatStateVariables::removeVariable(const std::string& name) { variables_.erase(name); }

void FormatStateVariables::setFallback(const BaseIntrusivePtr<FormatStateVariables>& fallback) {
  // A store never falls through to itself.
  fallback_ = fallback.get() == this ? nullptr : fallback;
}

// Leaves out the fallback because beginField must know whether the store itself held the name. A
// value found through the fallback would otherwise be written into this store by endField.
std::optional<FormatStateVariables::Value> FormatStateVariables::getOwnVariable(const std::string& name) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void FormatStateVariables::setVariable(const std::string& name, Value value) { variables_[name] = std::move(value); }

FormatState::FormatState() = default;

FormatState::~FormatState() {
  // The local store must not keep the global one alive beyond the state.
  if (local_) {
    local_->setFallback(nullptr);
  }
}

bool FormatState::getVariables(BaseIntrusivePtr<FormatStateVariables>& variables, int scope) const {
  // Scope 1 is the global store and 2 the local one; any other number gives an empty pointer. The
  // conditional yields a temporary, which the const reference keeps alive until the method ends.
  const auto& store = scope == 1 ? global_ : scope == 2 ? local_ : BaseIntrusivePtr<FormatStateVariables>();
  if (!store) {
    return false;
  }
  variables = store;
  return true;
}

// Clears the result first, so a missing store gives null, whereas getVariables leaves the old
// pointer in place.
void FormatState::getVariablesOfScope(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const {
  variables = nullptr;
  getVariables(variables, scope);
}

bool FormatState::getService(const std::string& name, BaseIntrusivePtr<BaseObject>& service) const {
  const auto found = services_.find(name);
  if (found == services_.end()) {
    return false;
  }
  service = found->second;
  return true;
}

// The two stores may be set in either order, since the link from local to global is renewed after
// each change. Another scope number changes nothing.
void FormatState::setVariables(int scope, BaseIntrusivePtr<FormatStateVariables> variables) {
  if (scope == 1) {
    global_ = std::move(variables);
  } else if (scope == 2) {
    if (local_) {
      // Others may still hold the replaced store, so it is cut off from the global variables.
      local_->setFallback(nullptr);
    }
    local_ = std::move(variables);
  } else {
    return;
  }
  if (local_) {
    local_->setFallback(global_);
  }
}

void FormatState::addService(const std::string& name, BaseIntrusivePtr<BaseObject> service) {
  services_[name] = std::move(service);
}

void FormatState::beginField(const std::map<std::string, std::string>& fieldVariables) {
  // Fields do not nest. The previous field's values must be undone before anything is saved, or
  // they would be taken for the original ones.
  endField();
  if (!local_) {
    return;
  }
  for (const auto& [name, value] : fieldVariables) {
    // Saves before overwriting; an empty optional notes that the name did not exist in the local
    // store.
    fieldSaved_.emplace_back(name, local_->getOwnVariable(name));
    local_->setStringVariable(name, value);
  }
}

// If the local store held a = 5 and beginField set a and b, this puts back the 5 with its int type
// and removes b.
void FormatState::endField() {
  if (local_) {
    for (auto saved = fieldSaved_.rbegin(); saved != fieldSaved_.rend(); ++saved) {
      if (saved->second) {
        local_->setVariable(saved->first, *saved->second);
      } else {
        local_->removeVariable(saved->first);
      }
    }
  }
  // With the list empty, a second call has nothing left to undo.
  fieldSaved_.clear();
}

FormatTemplate::FormatTemplate(std::string name) : name_(std::move(name)) {}

void FormatTemplate::dump(std::ostream& out) const { out << "FormatTemplate " << name_; }

// A null template is replaced by one with an empty name, so template_ is set from the start.
FormatTemplateInstanceAbstract::FormatTemplateInstanceAbstract(BaseIntrusivePtr<FormatTemplate> formTemplate)
    : template_(formTemplate ? std::move(formTemplate) : BaseIntrusivePtr<FormatTemplate>(new FormatTemplate(""))) {}

void FormatTemplateInstanceAbstract::dump(std::ostream& out) const { out << "FormatTemplateInstance"; }

}  // namespace vemo::print2::iface
