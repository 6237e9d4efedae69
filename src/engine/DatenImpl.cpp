#include "engine/DatenImpl.h"

#include <string_view>

#include "util/Conversion.h"

namespace pellorrules_49_0 {

namespace {

RtExternalIdentifier schluessel(const IIdentifier& id) {
  return RtExternalIdentifier(id.getName(), id.getIndices(), id.getUsb());
}

void schreibeIndex(std::string& out, const std::vector<int>& indices, std::size_t pos) {
  if (pos < indices.size()) out += vemo::util::toString(static_cast<long long>(indices[pos]));
}

}  // namespace

bool IdentifierOrder::operator()(const IIdentifier& a, const IIdentifier& b) const {
  const int c = a.getName().compare(b.getName());
  if (c != 0) return c < 0;
  if (a.getUsb() != b.getUsb()) return a.getUsb() < b.getUsb();
  return a.getIndices() < b.getIndices();
}

std::string DatenImpl::getWert(const IIdentifier& id) {
  auto it = werte_.find(id);
  return it == werte_.end() ? std::string() : it->second;
}

std::string DatenImpl::getPfad(const IIdentifier& id) {
  const std::string& name = id.getName();
  const std::vector<int>& indices = id.getIndices();

  // The name's pieces between the slashes (an empty piece where two slashes meet).
  std::vector<std::string_view> teile;
  const std::string_view rest(name);
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type pos = rest.find('/', start);
    if (pos == std::string::npos) {
      teile.push_back(rest.substr(start));
      break;
    }
    teile.push_back(rest.substr(start, pos - start));
    start = pos + 1;
  }

  std::string out;
  out.reserve(name.size() + 8 * teile.size() + 8);
  out += "/[";
  if (id.getUsb() != -2) out += vemo::util::toString(static_cast<long long>(id.getUsb()));
  out += "]/";
  // An occurrence without indexes gets empty brackets instead of reading past its index list.
  out += teile.front();
  out += '[';
  schreibeIndex(out, indices, 0);
  out += ']';
  if (teile.size() >= 2) {
    out += '/';
    const bool passend = teile.size() == indices.size();
    for (std::size_t i = 1; i + 1 < teile.size(); ++i) {
      out += teile[i];
      out += '[';
      if (passend) schreibeIndex(out, indices, i);
      out += "]/";
    }
    out += teile.back();
    out += '[';
    if (!indices.empty()) schreibeIndex(out, indices, indices.size() - 1);
    out += ']';
  }
  return out;
}

IDatenIterator* DatenImpl::iterator() { return new DatenIteratorImpl(werte_.begin(), werte_.end()); }

void DatenImpl::addWert(const IIdentifier& id, std::string value) { werte_.emplace(schluessel(id), std::move(value)); }

}  // namespace pellorrules_49_0
