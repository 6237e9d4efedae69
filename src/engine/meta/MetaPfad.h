#pragma once
// Small helpers over the "/"-separated paths of the metadata.
#include <string>

namespace pellorrules_49_0::metapfad {

// The text after the last "/", the whole text when it has none.
inline std::string lastPathStep(const std::string& pfad) {
  std::string::size_type pos = pfad.rfind('/');
  return pos == std::string::npos ? pfad : pfad.substr(pos + 1);
}

// The text before the last "/", empty when it has none.
inline std::string parentPath(const std::string& pfad) {
  std::string::size_type pos = pfad.rfind('/');
  return pos == std::string::npos ? std::string() : pfad.substr(0, pos);
}

// The first element name of a path ("/A/B" and "A/B" both give "A").
inline std::string firstPathElement(const std::string& pfad) {
  std::string::size_type start = (!pfad.empty() && pfad[0] == '/') ? 1 : 0;
  std::string::size_type pos = pfad.find('/', start);
  return pfad.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
}

}  // namespace pellorrules_49_0::metapfad
