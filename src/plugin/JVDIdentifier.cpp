/*
 * Builds, compares and prints the identifier of a field occurrence, and derives one from metadata.
 * The constructors taking an index list or another identifier, and the copying assignments, refuse
 * an empty list, while the counting form and the copy and move constructors take what they get.
 * The printing functions therefore still handle an empty list. Given a field name, getMetaPfadName
 * fetches the path and identifierOfField turns it into a key through the counting constructor.
 */
#include "plugin/JVDIdentifier.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <boost/any.hpp>

#include "engine/iface/IMetaFeld.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

namespace {

const std::vector<int> kDefaultIndices{1, 1};
const char* const kNoIndex = "Es muss immer mindestens ein Index angegeben werden";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

JVDIdentifier::JVDIdentifier() : indices_(kDefaultIndices), usb_(-2) {}

JVDIdentifier::JVDIdentifier(std::string name, std::vector<int> indices, int usb)
    : name_(std::move(name)), indices_(std::move(indices)), usb_(usb) {
  validate();
}

JVDIdentifier::JVDIdentifier(const pellorrules_49_0::IIdentifier& other)
    : name_(other.getName()), indices_(other.getIndices()), usb_(other.getUsb()) {
  validate();
}

// Delegating first leaves the default identifier in place for null; otherwise the assignment from
// IIdentifier replaces it and throws for an empty index list.
JVDIdentifier::JVDIdentifier(const pellorrules_49_0::IIdentifier* other) : JVDIdentifier() {
  if (other != nullptr) *this = *other;
}

// name_ is declared before indices_, so the slashes are counted in the member after the move, not
// in the emptied parameter. "/A/B/F" gives {1, 1, 1}; a name without a slash gives an empty list
// when counting.
JVDIdentifier::JVDIdentifier(std::string name, CountingTag, bool counting)
    : name_(std::move(name)),
      indices_(counting ? static_cast<std::size_t>(std::count(name_.begin(), name_.end(), '/')) : 2u, 1),
      usb_(-2) {}

JVDIdentifier::JVDIdentifier(const JVDIdentifier& other)
    : pellorrules_49_0::IIdentifier(),
      vemo::plugin2::iface::IPrintIdentifier(),
      name_(other.name_),
      indices_(other.indices_),
      usb_(other.usb_) {}

JVDIdentifier::JVDIdentifier(JVDIdentifier&& other) noexcept
    : name_(std::move(other.name_)), indices_(std::move(other.indices_)), usb_(other.usb_) {}

// The index list is checked before the first member changes, so a refused assignment leaves this
// identifier as it was.
JVDIdentifier& JVDIdentifier::operator=(const pellorrules_49_0::IIdentifier& other) {
  if (&other == this) return *this;
  if (other.getIndices().empty()) throw std::invalid_argument(kNoIndex);
  name_ = other.getName();
  indices_ = other.getIndices();
  usb_ = other.getUsb();
  return *this;
}

// Goes through the checked form, so copy assignment throws for an empty index list where the copy
// constructor would take it over.
JVDIdentifier& JVDIdentifier::operator=(const JVDIdentifier& other) {
  return *this = static_cast<const pellorrules_49_0::IIdentifier&>(other);
}

JVDIdentifier& JVDIdentifier::operator=(JVDIdentifier&& other) noexcept {
  name_ = std::move(other.name_);
  indices_ = std::move(other.indices_);
  usb_ = other.usb_;
  return *this;
}

void JVDIdentifier::validate() const {
  if (indices_.empty()) throw std::invalid_argument(kNoIndex);
}

const std::string& JVDIdentifier::getQualifier() const {
  static const std::string qualifier("DEFAULT");
  return qualifier;
}

bool JVDIdentifier::operator==(const pellorrules_49_0::IIdentifier& other) const {
  return name_ == other.getName() && indices_ == other.getIndices() && usb_ == other.getUsb();
}

// Hands back the same object, not a copy, so the result lives no longer than the argument.
const pellorrules_49_0::IIdentifier& checkedLookupKey(const pellorrules_49_0::IIdentifier& id) {
  if (id.getIndices().empty()) throw std::invalid_argument(kNoIndex);
  return id;
}

const JVDWerteMap::value_type& JVDWertePosition::current() const {
  if (pos_ == end_) throw std::out_of_range("no current entry: the walk is past its end");
  return *pos_;
}

std::string formatDisplayPath(const pellorrules_49_0::IIdentifier& id) {
  const std::string& name = id.getName();
  const std::vector<int>& indices = id.getIndices();
  std::vector<std::string> segments;
  for (std::size_t start = 0; start < name.size();) {
    // Searching from start + 1 steps over the segment's own leading slash; without that the loop
    // would find the same position again and never advance.
    const std::size_t next = name.find('/', start + 1);
    segments.push_back(name.substr(start, next == std::string::npos ? std::string::npos : next - start));
    start = next == std::string::npos ? name.size() : next;
  }
  const auto indexText = [](int index) { return index == -5 ? std::string("0") : vemo::util::toString(index); };
  std::string path;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    path += segments[k];
    path += '[';
    // The last segment is tested first because it takes the last index, whatever the depth.
    // "/A/B/F" with {2, 7} gives "/A[2]/B[*]/F[7]": the 7 belongs to F, so B has none left.
    if (k + 1 == segments.size())
      path += indices.empty() ? std::string("*") : indexText(indices.back());
    else if (k + 1 < indices.size())
      path += indexText(indices[k]);
    else
      path += '*';
    path += ']';
  }
  return path;
}

// For "/A/F" with {1, 3} the key is "F/1.3", and "F/1.3@4" with usb 4. The smallest int differs
// from -2 and so still gets a suffix, printed as "@-2".
std::string formatPrintKey(const pellorrules_49_0::IIdentifier& id) {
  const std::vector<int>& indices = id.getIndices();
  std::string key = lastNameSegment(id) + "/";
  if (!indices.empty()) key += vemo::util::toString(indices.front()) + "." + vemo::util::toString(indices.back());
  const int usb = id.getUsb();
  if (usb != -2) key += "@" + vemo::util::toString(usb == std::numeric_limits<int>::min() ? -2 : usb);
  return key;
}

std::string lastNameSegment(const pellorrules_49_0::IIdentifier& id) {
  const std::string& name = id.getName();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The search starts at 1 to pass the leading slash: "/A/B" gives "A", while "/A" gives an empty
// text.
std::string firstNameSegment(const std::string& name) {
  if (name.empty()) return std::string();
  const std::size_t slash = name.find('/', 1);
  return slash == std::string::npos ? std::string() : name.substr(1, slash - 1);
}

std::string firstNameSegment(const pellorrules_49_0::IIdentifier& id) { return firstNameSegment(id.getName()); }

std::string getMetaPfadName(const std::string& feldName, const pellorrules_49_0::IMetaDatenartVZApp& meta) {
  const pellorrules_49_0::IMetaFeld* feld = nullptr;
  std::string pfad;
  try {
    // The cast demands exactly a pointer to const IMetaFeld; any other stored type ends in the
    // bad_any_cast handler. That exception is no std::runtime_error, so it needs a handler of its
    // own.
    feld = boost::any_cast<const pellorrules_49_0::IMetaFeld*>(
        meta.getWertParams("MetaFeld", {boost::any(feldName)}));
    if (feld != nullptr) pfad = boost::any_cast<std::string>(feld->getWert("PfadName"));
  } catch (const boost::bad_any_cast& e) {
    throw std::runtime_error("Meta-Informationen zum Feld " + quoted(feldName) +
                             " liegen nicht im richtigen Format vor: " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("Es liegen keine entsprechenden Meta-Informationen zum Feld " + quoted(feldName) +
                             " vor: " + e.what());
  }
  // Tested after the try block, since the handler for std::runtime_error would otherwise catch
  // this exception and wrap it in the other message.
  if (feld == nullptr)
    throw std::runtime_error("Meta-Informationen zum Feld " + quoted(feldName) + " koennen nicht geladen werden");
  return pfad;
}

JVDIdentifier identifierOfField(const std::string& feldName, const pellorrules_49_0::IMetaDatenartVZApp& meta) {
  return JVDIdentifier(getMetaPfadName(feldName, meta), true);
}

}  // namespace vemo::jvd2
