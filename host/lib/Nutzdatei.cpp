#include "Nutzdatei.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace tesk::host {

namespace {

std::string zuGross(Dokumentgrenze grenze) {
  return std::string("the ") + grenze.art + " is larger than " + std::to_string(grenze.bytes / (1024u * 1024u)) +
         " MiB";
}

// Reads to the end, at most one byte past the limit. `erwartet` (the file's size, when known)
// sizes the text once, so that a large document is not copied while it grows.
std::string leseBisZumEnde(std::istream& in, const std::string& name, Dokumentgrenze grenze, std::size_t erwartet) {
  std::string text;
  text.reserve(std::min(erwartet, grenze.bytes) + 1);
  char puffer[65536];
  while (in && text.size() <= grenze.bytes) {
    in.read(puffer, sizeof puffer);
    text.append(puffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw NutzdatenAbgelehnt("cannot read " + name);
  try {
    pruefeNutzdaten(text, grenze);
  } catch (const NutzdatenAbgelehnt& e) {
    throw NutzdatenAbgelehnt(name + ": " + e.what());
  }
  return text;
}

}  // namespace

void pruefeNutzdaten(const std::string& text, Dokumentgrenze grenze) {
  const std::string art = std::string("the ") + grenze.art;
  if (text.empty()) throw NutzdatenAbgelehnt(art + " is empty");
  if (text.size() > grenze.bytes) throw NutzdatenAbgelehnt(zuGross(grenze));
  const auto beginntMit = [&](const char* bom, std::size_t n) {
    return text.size() >= n && std::memcmp(text.data(), bom, n) == 0;
  };
  if (beginntMit("\xFE\xFF", 2) || beginntMit("\xFF\xFE", 2))
    throw NutzdatenAbgelehnt(art + " is UTF-16 or UTF-32 encoded; UTF-8 is expected");
  if (text.find('\0') != std::string::npos) throw NutzdatenAbgelehnt(art + " holds NUL bytes (not XML in UTF-8)");
}

std::string leseNutzdatenDatei(const std::string& pfad, Dokumentgrenze grenze) {
  struct stat info {};
  if (::stat(pfad.c_str(), &info) != 0)
    throw NutzdatenAbgelehnt("cannot read " + pfad + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw NutzdatenAbgelehnt("cannot read " + pfad + ": is a directory");
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > grenze.bytes)
    throw NutzdatenAbgelehnt(pfad + ": " + zuGross(grenze));

  std::ifstream in(pfad, std::ios::binary);
  if (!in) throw NutzdatenAbgelehnt("cannot read " + pfad);
  const std::size_t groesse = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  return leseBisZumEnde(in, pfad, grenze, groesse);
}

std::string leseNutzdatenStrom(std::istream& in, const std::string& name, Dokumentgrenze grenze) {
  // A stream (a pipe, say) has no size: the text grows as it arrives.
  return leseBisZumEnde(in, name, grenze, 0);
}

}  // namespace tesk::host
