#include "engine/DatenImpl.h"

#include <algorithm>
#include <charconv>

namespace pellorrules_49_0 {

namespace {

RtExternalIdentifier schluessel(const IIdentifier& id) {
  return RtExternalIdentifier(id.getName(), id.getIndices(), id.getUsb());
}

// The most characters of an int in decimal ("-2147483648").
constexpr std::size_t kZahlZeichen = 11;

char* schreibeZahl(char* ziel, int value) { return std::to_chars(ziel, ziel + kZahlZeichen, value).ptr; }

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

  // The name's pieces lie between its slashes (an empty piece where two slashes meet). Only the
  // first and the last piece always get their index; the ones between only when every piece has
  // one of its own.
  std::size_t teile = 1;
  for (std::size_t pos = name.find('/'); pos != std::string::npos; pos = name.find('/', pos + 1)) ++teile;
  const bool passend = teile == indices.size();

  // Written in place: each piece grows by at most "[", a number and "]/"; the head is "/[usb]/".
  std::string out(name.size() + teile * (3 + kZahlZeichen) + 4 + kZahlZeichen, '\0');
  char* p = out.data();
  *p++ = '/';
  *p++ = '[';
  if (id.getUsb() != -2) p = schreibeZahl(p, id.getUsb());
  *p++ = ']';
  *p++ = '/';
  std::size_t start = 0;
  for (std::size_t i = 0; i < teile; ++i) {
    const bool letztes = i + 1 == teile;
    const std::size_t ende = letztes ? name.size() : name.find('/', start);
    p = std::copy(name.data() + start, name.data() + ende, p);
    *p++ = '[';
    // An occurrence without indexes gets empty brackets instead of reading past its index list.
    if (i == 0) {
      if (!indices.empty()) p = schreibeZahl(p, indices.front());
    } else if (letztes) {
      if (!indices.empty()) p = schreibeZahl(p, indices.back());
    } else if (passend) {
      p = schreibeZahl(p, indices[i]);
    }
    *p++ = ']';
    if (!letztes) *p++ = '/';
    start = ende + 1;
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

IDatenIterator* DatenImpl::iterator() { return new DatenIteratorImpl(werte_.begin(), werte_.end()); }

void DatenImpl::addWert(const IIdentifier& id, std::string value) { werte_.emplace(schluessel(id), std::move(value)); }

}  // namespace pellorrules_49_0
