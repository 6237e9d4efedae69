#pragma once
// The print library's named-entry maps: the configuration variables of a component and the
// configuration and export variables of a fixation class.
//
// Contract of the stand-in:
// - An entry knows its own name; a map holds at most one entry per name, ordered by name.
// - Adding a null entry changes nothing.
// - SimplyTypedMap keeps text entries (StringMapEntry); getStringVariable answers false for a
//   missing name and for an entry that is not a text.
// - getEntryInfoIterator lists the text entries as (name, value) in name order.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "print/iface/BaseObject.h"

namespace vemo::print2::iface {

class TESK_IFACE AbstractMapEntry : public BaseObject {
 public:
  // Host; key function.
  ~AbstractMapEntry() override;
  virtual std::string getEntryName() const = 0;
};

// A text entry of the stand-in.
class TESK_IFACE StringMapEntry : public AbstractMapEntry {
 public:
  StringMapEntry(std::string name, std::string value);
  std::string getEntryName() const override;
  const std::string& getValue() const { return value_; }

 private:
  std::string name_;
  std::string value_;
};

class TESK_IFACE EntryMap : public BaseObject {
 public:
  using Entries = std::map<std::string, BaseIntrusivePtr<AbstractMapEntry>>;

  EntryMap();
  ~EntryMap() override {}
  // Host; key function.
  void dump(std::ostream& out) const override;

  // Sets the element of the entry's name to the entry, replacing (and releasing) a former one.
  virtual void addEntry(BaseIntrusivePtr<AbstractMapEntry> entry) {
    if (entry) {
      const std::string name = entry->getEntryName();
      (*entries_)[name] = std::move(entry);
    }
  }
  // The same for a plain pointer; the map adds its reference first.
  virtual void addEntry(AbstractMapEntry* entry) { addEntry(BaseIntrusivePtr<AbstractMapEntry>(entry)); }
  virtual bool hasEntry(const std::string& name) const { return entries_->count(name) != 0; }
  // Assigns the entry to the out pointer and answers true when the map holds the name;
  // otherwise leaves the pointer alone.
  virtual bool getEntry(const std::string& name, BaseIntrusivePtr<AbstractMapEntry>& entry) const {
    const auto found = entries_->find(name);
    if (found == entries_->end()) {
      return false;
    }
    entry = found->second;
    return true;
  }
  // Host.
  virtual std::size_t getSize() const;

 protected:
  std::shared_ptr<Entries> entries_;
};

class TESK_IFACE SimplyTypedMap : public EntryMap {
 public:
  SimplyTypedMap();
  // Host; key function.
  void dump(std::ostream& out) const override;
  // Host.
  virtual std::vector<std::pair<std::string, std::string>> getEntryInfoIterator() const;

  // Host: the text of the entry of that name.
  bool getStringVariable(const std::string& name, std::string& value) const;
  void setStringVariable(const std::string& name, const std::string& value);
};

}  // namespace vemo::print2::iface
