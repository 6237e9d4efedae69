#include "engine/DatenImpl.h"

#include <limits>
#include <locale>
#include <sstream>

namespace pellorrules_49_0 {

namespace {

RtExternalIdentifier schluessel(const IIdentifier& id) {
  return RtExternalIdentifier(id.getName(), id.getIndices(), id.getUsb());
}

void schreibeIndex(std::ostringstream& out, const std::vector<int>& indices, std::size_t pos) {
  if (pos < indices.size()) out << indices[pos];
}

}  // namespace

std::string DatenImpl::getWert(const IIdentifier& id) {
  auto it = werte_.find(schluessel(id));
  return it == werte_.end() ? std::string() : it->second;
}

std::string DatenImpl::getPfad(const IIdentifier& id) {
  const std::string& name = id.getName();
  const std::vector<int>& indices = id.getIndices();

  std::vector<std::string> teile;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type pos = name.find('/', start);
    if (pos == std::string::npos) {
      teile.push_back(name.substr(start));
      break;
    }
    teile.push_back(name.substr(start, pos - start));
    start = pos + 1;
  }

  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "/[";
  if (id.getUsb() != -2) out << id.getUsb();
  out << "]/";
  // An occurrence without indexes gets empty brackets instead of reading past its index list.
  out << teile.front() << "[";
  schreibeIndex(out, indices, 0);
  out << "]";
  if (teile.size() >= 2) {
    out << "/";
    const bool passend = teile.size() == indices.size();
    for (std::size_t i = 1; i + 1 < teile.size(); ++i) {
      out << teile[i] << "[";
      if (passend) schreibeIndex(out, indices, i);
      out << "]/";
    }
    out << teile.back() << "[";
    if (!indices.empty()) out << indices.back();
    out << "]";
  }
  return out.str();
}

IDatenIterator* DatenImpl::iterator() { return new DatenIteratorImpl(werte_.begin(), werte_.end(), this); }

void DatenImpl::addWert(const IIdentifier& id, std::string value) { werte_.emplace(schluessel(id), std::move(value)); }

}  // namespace pellorrules_49_0
