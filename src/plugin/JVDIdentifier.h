#pragma once
// The identifier of one field occurrence in a payload block: the field's path, one occurrence
// index per level and an optional usb number (-2 for none). It keys the values of a block and
// its receipt-reference entries, and reaches the runtime as IIdentifier and the host's print
// engine as IPrintIdentifier.
#include <map>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DatenImpl.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/Interfaces.h"
#include "plugin/iface/INutzdaten.h"

namespace vemo::jvd2 {

// The parts of a looked-up identifier, taken from it once: comparing them with the keys needs no
// virtual call.
struct JVDIdentifierTeile {
  explicit JVDIdentifierTeile(const pellorrules_49_0::IIdentifier& id)
      : name(id.getName()), usb(id.getUsb()), indices(id.getIndices()) {}
  const std::string& name;
  int usb;
  const std::vector<int>& indices;
};

class JVDIdentifier : public pellorrules_49_0::IIdentifier, public vemo::plugin2::iface::IPrintIdentifier {
 public:
  // Empty name, indices [1, 1], no usb.
  JVDIdentifier();
  // These forms throw std::invalid_argument for an empty index list.
  JVDIdentifier(std::string name, std::vector<int> indices, int usb = -2);
  explicit JVDIdentifier(const pellorrules_49_0::IIdentifier& other);
  // A null pointer gives the default identifier.
  explicit JVDIdentifier(const pellorrules_49_0::IIdentifier* other);
  // One index 1 per '/' of the name when counting, else [1, 1]; not checked. Only a bool selects
  // this form: a braced index list such as {1} always means the indices.
  template <class Flag, std::enable_if_t<std::is_same_v<Flag, bool>, int> = 0>
  JVDIdentifier(std::string name, Flag counting) : JVDIdentifier(std::move(name), CountingTag{}, counting) {}
  JVDIdentifier(const JVDIdentifier& other);
  JVDIdentifier(JVDIdentifier&& other) noexcept;
  ~JVDIdentifier() override = default;

  JVDIdentifier& operator=(const pellorrules_49_0::IIdentifier& other);
  JVDIdentifier& operator=(const JVDIdentifier& other);
  JVDIdentifier& operator=(JVDIdentifier&& other) noexcept;

  // Takes the parts in place, in the room it has; not checked (the clone of a walk's identifier over
  // packed values is made so).
  void setze(std::string_view name, const int* indices, std::size_t anzahl, int usb) {
    name_.assign(name);
    indices_.assign(indices, indices + anzahl);
    usb_ = usb;
  }

  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  pellorrules_49_0::IIdentifier* clone() const override { return new JVDIdentifier(*this); }

  const std::string& getPfad() const override { return name_; }
  // Always "DEFAULT".
  const std::string& getQualifier() const override;

  bool operator==(const pellorrules_49_0::IIdentifier& other) const;
  bool operator!=(const pellorrules_49_0::IIdentifier& other) const { return !(*this == other); }
  // By name, then usb, then the index lists lexicographically.
  bool operator<(const JVDIdentifier& other) const {
    if (const int c = name_.compare(other.name_); c != 0) return c < 0;
    if (usb_ != other.usb_) return usb_ < other.usb_;
    return indices_ < other.indices_;
  }
  // The same order against the parts of any identifier: below 0, 0 or above 0.
  int compare(const JVDIdentifierTeile& other) const {
    if (const int c = name_.compare(other.name); c != 0) return c;
    if (usb_ != other.usb) return usb_ < other.usb ? -1 : 1;
    if (indices_ == other.indices) return 0;
    return indices_ < other.indices ? -1 : 1;
  }

 private:
  struct CountingTag {};
  JVDIdentifier(std::string name, CountingTag, bool counting);
  void validate() const;

  std::string name_;
  std::vector<int> indices_;
  int usb_;
};

// The order of JVDIdentifier (name, usb, indices) over any identifier, so that a lookup needs no
// key of its own.
struct JVDIdentifierOrder : pellorrules_49_0::IdentifierOrder {
  using pellorrules_49_0::IdentifierOrder::operator();
  bool operator()(const JVDIdentifier& a, const JVDIdentifier& b) const { return a < b; }
  bool operator()(const JVDIdentifier& a, const JVDIdentifierTeile& b) const { return a.compare(b) < 0; }
  bool operator()(const JVDIdentifierTeile& a, const JVDIdentifier& b) const { return b.compare(a) > 0; }
};

// What copying the identifier into a JVDIdentifier checks, without the copy: an empty index list
// throws std::invalid_argument. Lookups call it so that they refuse what a copy would refuse.
const pellorrules_49_0::IIdentifier& checkedLookupKey(const pellorrules_49_0::IIdentifier& id);

// Texts by field occurrence, in identifier order: the values of a block, its reference ids.
using JVDWerteMap = std::map<JVDIdentifier, std::string, JVDIdentifierOrder>;

// A position in such a map and the map's end; the map must outlive it and stay unchanged.
class JVDWertePosition {
 public:
  explicit JVDWertePosition(const JVDWerteMap& werte) : pos_(werte.begin()), end_(werte.end()) {}
  bool valid() const { return pos_ != end_; }
  void advance() {
    if (pos_ != end_) ++pos_;
  }
  // std::out_of_range past the end.
  const JVDWerteMap::value_type& current() const;

 private:
  JVDWerteMap::const_iterator pos_;
  JVDWerteMap::const_iterator end_;
};

// Every segment of the name (each with its leading '/') followed by "[index]": the last segment
// takes the last index, the k-th other one index k while k < count - 1, else "*"; -5 prints "0".
std::string formatDisplayPath(const pellorrules_49_0::IIdentifier& id);
// Last name segment, "/", first index, ".", last index, and "@usb" for a usb other than -2.
std::string formatPrintKey(const pellorrules_49_0::IIdentifier& id);
// The text after the last '/' of the name; the whole name without one.
std::string lastNameSegment(const pellorrules_49_0::IIdentifier& id);
// The text between the name's first character and the next '/'; empty without a second '/'.
std::string firstNameSegment(const pellorrules_49_0::IIdentifier& id);
std::string firstNameSegment(const std::string& name);

// The metadata path ("PfadName") of a field; std::runtime_error when the metadata cannot say.
std::string getMetaPfadName(const std::string& feldName, const pellorrules_49_0::IMetaDatenartVZApp& meta);
// The first occurrence of a field: its metadata path with index 1 on every level.
JVDIdentifier identifierOfField(const std::string& feldName, const pellorrules_49_0::IMetaDatenartVZApp& meta);

}  // namespace vemo::jvd2
