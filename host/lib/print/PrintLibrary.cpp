// The stand-in print library: objects, factory, entry maps, component bases, exceptions and
// names (contracts in the headers under print/iface).
#include <typeinfo>

#include "print/iface/FormatConditionalAssignmentPredicate.h"
#include "print/iface/ObjectFactory.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"
#include "print/iface/XMLConfigComponent.h"

namespace vemo::print2::iface {

// A new object has no owner yet; the count is for the intrusive pointers that take hold of it.
BaseObject::BaseObject() noexcept : referenceCount_(0) {}

// The copy starts at 0 as well, because the owners of the source do not own the copy.
BaseObject::BaseObject(const BaseObject&) noexcept : referenceCount_(0) {}

// Fallback for classes without a dump of their own. It prints the dynamic type's name in the form
// the compiler gives it, which need not be readable.
void BaseObject::dump(std::ostream& out) const { out << typeid(*this).name(); }

// Does nothing by default; createObject calls it on each new object, so an allocator can override
// it to finish the setup.
void ObjectAllocatorBase::initInstance(BaseObject&) const {}

ObjectFactory::ObjectFactory() = default;

ObjectFactory::~ObjectFactory() = default;

void ObjectFactory::registerAllocator(std::string className, ObjectAllocatorBase* allocator) {
  // Ownership is taken before any check, so the allocator is deleted even when the registration is
  // refused for an empty name. Registering a name again replaces and deletes the earlier
  // allocator.
  std::unique_ptr<ObjectAllocatorBase> owned(allocator);
  if (owned && !className.empty()) {
    allocators_[std::move(className)] = std::move(owned);
  }
}

bool ObjectFactory::isRegistered(const std::string& className) const { return allocators_.count(className) != 0; }

// Returns null for an unregistered class name, so callers must check the result.
BaseIntrusivePtr<BaseObject> ObjectFactory::createObject(const std::string& className) const {
  const auto found = allocators_.find(className);
  if (found == allocators_.end()) {
    return nullptr;
  }
  // The pointer owns the object before initInstance runs, so the object is released if that call
  // throws.
  BaseIntrusivePtr<BaseObject> object(found->second->create());
  if (object) {
    found->second->initInstance(*object);
  }
  return object;
}

AbstractMapEntry::~AbstractMapEntry() = default;

StringMapEntry::StringMapEntry(std::string name, std::string value)
    : name_(std::move(name)), value_(std::move(value)) {}

std::string StringMapEntry::getEntryName() const { return name_; }

// The container exists from the start, so the methods can dereference entries_ without a check.
EntryMap::EntryMap() : entries_(std::make_shared<Entries>()) {}

void EntryMap::dump(std::ostream& out) const {
  for (const auto& [name, entry] : *entries_) {
    out << name << '\n';
  }
}

std::size_t EntryMap::getSize() const { return entries_->size(); }

SimplyTypedMap::SimplyTypedMap() = default;

void SimplyTypedMap::dump(std::ostream& out) const {
  for (const auto& [name, value] : getEntryInfoIterator()) {
    out << name << '=' << value << '\n';
  }
}

// Returns copies of the string entries only. Entries of other types are skipped, so the result can
// be shorter than getSize().
std::vector<std::pair<std::string, std::string>> SimplyTypedMap::getEntryInfoIterator() const {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [name, entry] : *entries_) {
    if (const auto* text = dynamic_cast<const StringMapEntry*>(entry.get())) {
      texts.emplace_back(name, text->getValue());
    }
  }
  return texts;
}

// An entry of another type counts as not found, and the caller's value then stays unchanged.
bool SimplyTypedMap::getStringVariable(const std::string& name, std::string& value) const {
  const auto found = entries_->find(name);
  if (found == entries_->end()) {
    return false;
  }
  const auto* text = dynamic_cast<const StringMapEntry*>(found->second.get());
  if (text == nullptr) {
    return false;
  }
  value = text->getValue();
  return true;
}

// Stores the text as a StringMapEntry, the one entry type that getStringVariable and
// getEntryInfoIterator recognise.
void SimplyTypedMap::setStringVariable(const std::string& name, const std::string& value) {
  addEntry(BaseIntrusivePtr<AbstractMapEntry>(new StringMapEntry(name, value)));
}

XMLConfigComponent::XMLConfigComponent() = default;

void XMLConfigComponent::dump(std::ostream& out) const { out << "XMLConfigComponent " << name_; }

IteratorAttendant::IteratorAttendant() = default;

void IteratorAttendant::dump(std::ostream& out) const { out << "IteratorAttendant " << getName(); }

FormatConditionalAssignmentPredicate::FormatConditionalAssignmentPredicate() = default;

void FormatConditionalAssignmentPredicate::dump(std::ostream& out) const {
  for (const auto& [name, value] : parameters_) {
    out << name << '=' << value << '\n';
  }
}

// A missing parameter and one set to an empty text give the same result.
std::string FormatConditionalAssignmentPredicate::getParameter(const std::string& name) const {
  const auto found = parameters_.find(name);
  return found == parameters_.end() ? std::string() : found->second;
}

// Replaces the whole set; parameters from an earlier call are not kept.
void FormatConditionalAssignmentPredicate::setParameters(const Parameters& parameters) { parameters_ = parameters; }

PrintException::PrintException(const std::string& message, const std::string& sourceFile, int line)
    : sourceFile_(sourceFile), line_(line) {
  initMessage(message);
}

// The pointer refers to message_ and is valid only while the exception lives and its message is
// not changed.
const char* PrintException::what() const noexcept { return message_.c_str(); }

const std::string& PrintException::getMessage() const { return message_; }

std::string PrintException::getExceptionStack() const {
  return sourceFile_ + ":" + std::to_string(line_) + ": " + message_;
}

void PrintException::initMessage(const std::string& message) { message_ = message; }

// One text per getter, made on first use.
#define TESK_PRINT_NAME(getter, text)     \
  const std::string& getter() {           \
    static const std::string value(text); \
    return value;                         \
  }

// The getter's name and its text are given separately because one does not follow from the other:
// getPrintOutput_FIELD_TEXT returns "feldtext".
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_SBKEY, "vemoprint.output.field.sbkey")
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_SB, "vemoprint.output.field.sb")
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_DOVIMARKIERUNG, "vemoprint.output.field.dovimarkierung")
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_VALUE, "vemoprint.output.field.value")
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_KZ, "vemoprint.output.field.kz")
TESK_PRINT_NAME(getPrintOutput_VAR_FIELD_KZVALUE, "vemoprint.output.field.kzvalue")
TESK_PRINT_NAME(getPrintOutput_FIELD_TEXT, "feldtext")
TESK_PRINT_NAME(getVEMOPRINT2_CONTEXT_PRINT_MODE, "vemoprint.context.printMode")
TESK_PRINT_NAME(getContext_KEY_LETZTER_SB, "vemoprint.context.letzterSachbereich")

#undef TESK_PRINT_NAME

void PrintUtil_splitStringX(const std::string& text, const std::string& separator, std::vector<std::string>& pieces) {
  // Results of an earlier call are dropped. An empty text then gives no piece at all, not one
  // empty piece.
  pieces.clear();
  if (text.empty()) {
    return;
  }
  // An empty separator would be found at the start position again and again without moving on, so
  // the loop below would not end. The text is returned whole instead.
  if (separator.empty()) {
    pieces.push_back(text);
    return;
  }
  std::string::size_type start = 0;
  // Neighbouring separators give empty pieces. For "a;;b" and ";" the hits at 1 and 2 add "a" and
  // an empty piece, and start ends at 3.
  for (auto found = text.find(separator); found != std::string::npos; found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  // The rest after the last separator is always added, even when empty: "a;" gives "a" and an
  // empty piece. Without a separator it is the whole text.
  pieces.push_back(text.substr(start));
}

}  // namespace vemo::print2::iface
