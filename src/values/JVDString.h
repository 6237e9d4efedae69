#pragma once
// The text kind of the runtime values.
#include <string>
#include <utility>

#include "values/JVDValue.h"

namespace pellorrules_49_0 {

class JVDString final : public JVDValue {
 public:
  static const JVDString EMPTY;        // "", empty
  static const JVDString NOT_PRESENT;  // "", not present

  JVDString(std::string text, bool empty, bool notPresent)
      : text(std::move(text)), empty(empty), notPresent(notPresent) {}
  JVDString(const JVDString&) = default;
  JVDString& operator=(const JVDString&) = default;

  bool isNotPresent() const override { return notPresent; }
  bool isEmpty() const override { return empty; }
  // A non-empty text; the flags are not consulted.
  bool hasValue() const override { return !text.empty(); }

  const std::string& getText() const { return text; }
  // Bytewise three-way comparison of the texts.
  int compare(const JVDString& other) const;
  bool operator<(const JVDString& other) const { return compare(other) < 0; }
  // Empty when both are empty; not present when either is.
  JVDString concat(const JVDString& other) const;
  // Empty when this is empty and s is the empty text; not present as this.
  JVDString concat(const std::string& s) const;

 private:
  std::string text;
  bool empty;
  bool notPresent;
};

}  // namespace pellorrules_49_0
