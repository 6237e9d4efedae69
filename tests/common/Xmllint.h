#pragma once
// Runs xmllint over a document: the tests compare the XML code with an independent reader.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace test_common {

// xmllint `args` over the document; its standard output without the last newline, or "ERROR"
// when it refuses the document.
inline std::string xmllint(const std::string& document, const std::string& args) {
  char name[] = "/tmp/xmllint.XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return "ERROR";
  ::close(fd);
  std::ofstream(name, std::ios::binary) << document;
  const std::string command = "xmllint " + args + " " + name + " 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (::pclose(p) != 0) out = "ERROR";
  }
  std::remove(name);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace test_common
