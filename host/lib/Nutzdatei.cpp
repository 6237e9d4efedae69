#include "Nutzdatei.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace tesk::host {

namespace {

// The deepest element nesting of the text, counted until it exceeds the limit. Comments, CDATA
// sections, processing instructions and declarations are skipped; quoted attribute values may
// hold ">". Markup that is not well-formed ends the count (the parser rejects it).
std::size_t schachtelungstiefe(const std::string& text, std::size_t grenze) {
  const std::size_t n = text.size();
  const auto ab = [&](std::size_t i, const char* s) { return text.compare(i, std::strlen(s), s) == 0; };
  std::size_t tiefe = 0, tiefste = 0, i = 0;
  while (i < n) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const char* ende = nullptr;
    if (ab(i, "<!--")) ende = "-->";
    else if (ab(i, "<![CDATA[")) ende = "]]>";
    else if (ab(i, "<?")) ende = "?>";
    else if (ab(i, "<!") || ab(i, "</")) ende = ">";
    if (ende != nullptr) {
      if (ab(i, "</") && tiefe > 0) --tiefe;
      const auto pos = text.find(ende, i + 2);
      if (pos == std::string::npos) break;
      i = pos + std::strlen(ende);
      continue;
    }
    // A start tag: up to the ">" outside quotes; "/>" closes it at once.
    std::size_t j = i + 1;
    char quote = 0;
    for (; j < n; ++j) {
      const char c = text[j];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (j >= n) break;
    if (text[j - 1] != '/') {
      ++tiefe;
      if (tiefe > tiefste) tiefste = tiefe;
      if (tiefste > grenze) break;
    }
    i = j + 1;
  }
  return tiefste;
}

std::string zuGross(std::size_t grenze) {
  return "the payload is larger than " + std::to_string(grenze / (1024u * 1024u)) + " MiB";
}

}  // namespace

void pruefeNutzdaten(const std::string& text, std::size_t grenze) {
  if (text.empty()) throw NutzdatenAbgelehnt("the payload is empty");
  if (text.size() > grenze) throw NutzdatenAbgelehnt(zuGross(grenze));
  const auto beginntMit = [&](const char* bom, std::size_t n) {
    return text.size() >= n && std::memcmp(text.data(), bom, n) == 0;
  };
  if (beginntMit("\xFE\xFF", 2) || beginntMit("\xFF\xFE", 2))
    throw NutzdatenAbgelehnt("the payload is UTF-16 or UTF-32 encoded; UTF-8 is expected");
  if (text.find('\0') != std::string::npos)
    throw NutzdatenAbgelehnt("the payload holds NUL bytes (not XML in UTF-8)");
  // A document type declaration may define entities that expand without bound: refuse it
  // before the parser sees it.
  if (text.find("<!DOCTYPE") != std::string::npos)
    throw NutzdatenAbgelehnt("the payload holds a document type declaration (DOCTYPE), which is not allowed");
  if (schachtelungstiefe(text, kMaxNutzdatenTiefe) > kMaxNutzdatenTiefe)
    throw NutzdatenAbgelehnt("the payload nests elements deeper than " + std::to_string(kMaxNutzdatenTiefe) +
                             " levels");
}

std::string leseNutzdatenDatei(const std::string& pfad, std::size_t grenze) {
  struct stat info {};
  if (::stat(pfad.c_str(), &info) != 0)
    throw NutzdatenAbgelehnt("cannot read " + pfad + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw NutzdatenAbgelehnt("cannot read " + pfad + ": is a directory");
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > grenze)
    throw NutzdatenAbgelehnt(pfad + ": " + zuGross(grenze));

  std::ifstream in(pfad, std::ios::binary);
  if (!in) throw NutzdatenAbgelehnt("cannot read " + pfad);
  return leseNutzdatenStrom(in, pfad, grenze);
}

std::string leseNutzdatenStrom(std::istream& in, const std::string& name, std::size_t grenze) {
  // Read at most one byte more than allowed, so that a file that grows (or a pipe) cannot make
  // the host read without bound.
  std::string text;
  char puffer[65536];
  while (in && text.size() <= grenze) {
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

}  // namespace tesk::host
