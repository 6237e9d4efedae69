#pragma once
// Small helpers over the "/"-separated paths of the metadata.
#include <string>
#include <string_view>

namespace pellorrules_49_0::metapfad {

// The text after the last "/", the whole text when it has none.
inline std::string_view lastPathStepView(std::string_view pfad) {
  std::string_view::size_type pos = pfad.rfind('/');
  return pos == std::string_view::npos ? pfad : pfad.substr(pos + 1);
}

// The text before the last "/", empty when it has none.
inline std::string_view parentPathView(std::string_view pfad) {
  std::string_view::size_type pos = pfad.rfind('/');
  return pos == std::string_view::npos ? std::string_view() : pfad.substr(0, pos);
}

// The first element name of a path ("/A/B" and "A/B" both give "A").
inline std::string_view firstPathElementView(std::string_view pfad) {
  std::string_view::size_type start = (!pfad.empty() && pfad[0] == '/') ? 1 : 0;
  std::string_view::size_type pos = pfad.find('/', start);
  return pfad.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
}

// The same as texts of their own.
inline std::string lastPathStep(std::string_view pfad) { return std::string(lastPathStepView(pfad)); }
inline std::string parentPath(std::string_view pfad) { return std::string(parentPathView(pfad)); }
inline std::string firstPathElement(std::string_view pfad) { return std::string(firstPathElementView(pfad)); }

}  // namespace pellorrules_49_0::metapfad
