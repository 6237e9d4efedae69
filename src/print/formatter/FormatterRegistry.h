#pragma once
// The formatter of every field format: filled once, shared by all prints, read-only after.
#include <map>
#include <string>

#include "print/formatter/Formatter.h"

namespace vemo::print2::businesslogic::formatter {

class FormatterRegistry {
 public:
  // The one registry; created on first use (thread-safe).
  static FormatterRegistry& getInstance();

  // The formatter of the field format, owned by the registry; the default formatter (with a log
  // line) for a format that is not known.
  Formatter* getFormatter(const std::string& feldformat) const;

  FormatterRegistry(const FormatterRegistry&) = delete;
  FormatterRegistry& operator=(const FormatterRegistry&) = delete;

 private:
  FormatterRegistry();

  BaseIntrusivePtr<Formatter> defaultFormatter_;
  std::map<std::string, BaseIntrusivePtr<Formatter>> formatters_;
};

}  // namespace vemo::print2::businesslogic::formatter
