#include "Nutzdatei.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace tesk::host {

void pruefeNutzdaten(const std::string& text) {
  if (text.empty()) throw NutzdatenAbgelehnt("the payload is empty");
  if (text.size() > kMaxNutzdatenBytes) throw NutzdatenAbgelehnt("the payload is larger than 16 MiB");
  const auto beginntMit = [&](const char* bom, std::size_t n) {
    return text.size() >= n && std::memcmp(text.data(), bom, n) == 0;
  };
  if (beginntMit("\xFE\xFF", 2) || beginntMit("\xFF\xFE", 2))
    throw NutzdatenAbgelehnt("the payload is UTF-16 or UTF-32 encoded; UTF-8 is expected");
  if (text.find('\0') != std::string::npos)
    throw NutzdatenAbgelehnt("the payload holds NUL bytes (not XML in UTF-8)");
}

std::string leseNutzdatenDatei(const std::string& pfad) {
  struct stat info {};
  if (::stat(pfad.c_str(), &info) != 0)
    throw NutzdatenAbgelehnt("cannot read " + pfad + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw NutzdatenAbgelehnt("cannot read " + pfad + ": is a directory");
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > kMaxNutzdatenBytes)
    throw NutzdatenAbgelehnt(pfad + ": the payload is larger than 16 MiB");

  std::ifstream in(pfad, std::ios::binary);
  if (!in) throw NutzdatenAbgelehnt("cannot read " + pfad);
  return leseNutzdatenStrom(in, pfad);
}

std::string leseNutzdatenStrom(std::istream& in, const std::string& name) {
  // Read at most one byte more than allowed, so that a file that grows (or a pipe) cannot make
  // the host read without bound.
  std::string text;
  char puffer[65536];
  while (in && text.size() <= kMaxNutzdatenBytes) {
    in.read(puffer, sizeof puffer);
    text.append(puffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw NutzdatenAbgelehnt("cannot read " + name);
  try {
    pruefeNutzdaten(text);
  } catch (const NutzdatenAbgelehnt& e) {
    throw NutzdatenAbgelehnt(name + ": " + e.what());
  }
  return text;
}

}  // namespace tesk::host
