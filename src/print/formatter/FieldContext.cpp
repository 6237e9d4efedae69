/*
 * Reads text variables from the global and local stores of a format state. The getters fetch their
 * store through variables, whose null result they turn into an empty string or false. An empty
 * text can therefore also mean a missing store or variable.
 */
#include "print/formatter/FieldContext.h"

namespace vemo::print2::businesslogic::formatter {

namespace {
constexpr int kGlobalScope = 1;
constexpr int kLocalScope = 2;
}  // namespace

FieldContext::FieldContext(const DataField& field, FormatState* state) : field_(field), state_(state) {}

BaseIntrusivePtr<FormatStateVariables> FieldContext::variables(int scope) const {
  BaseIntrusivePtr<FormatStateVariables> store;
  // The null test comes first, so a context without a state never dereferences it.
  if (state_ == nullptr || !state_->getVariables(store, scope)) return nullptr;
  return store;
}

std::string FieldContext::getGlobalText(const std::string& name) const {
  std::string text;
  const auto globals = variables(kGlobalScope);
  if (!globals || !globals->getStringVariable(name, text)) return "";
  return text;
}

bool FieldContext::hasLocalVariable(const std::string& name) const {
  const auto locals = variables(kLocalScope);
  return locals && locals->hasVariable(name);
}

std::string FieldContext::getLocalText(const std::string& name) const {
  std::string text;
  const auto locals = variables(kLocalScope);
  // An absent name ends at hasVariable, before the text is requested.
  if (!locals || !locals->hasVariable(name) || !locals->getStringVariable(name, text)) return "";
  return text;
}

}  // namespace vemo::print2::businesslogic::formatter
