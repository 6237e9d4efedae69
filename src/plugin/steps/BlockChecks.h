#pragma once
// Checks of one payload block before its data are validated: reserved header information, a
// header text against its permitted values, fields the metadata mark as inserted, and the
// receipt-reference data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/iface/IMetaDatenartVZApp.h"
#include "plugin/steps/MetaLookup.h"
#include "plugin/steps/TransferChecks.h"

namespace vemo::jvd2 {

// The whitespace set of the header and receiver checks.
inline constexpr const char* kWhitespace = " \t\r\n";

// The text without the whitespace around it, as a view of it: a check that only compares the
// trimmed text makes no copy.
inline std::string_view trimmedView(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string::npos) return {};
  return std::string_view(text).substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

class CheckNdhZusatzInfo : public INutzdatenProcessingStep {
 public:
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;
};

class CheckContent : public INutzdatenProcessingStep {
 public:
  // A mismatch is reported to the sink with the finding and answers errors found.
  CheckContent(std::string name, HeaderAccessor accessor, const std::string& expected, int32_t findingNumber,
               std::string findingText);
  // A mismatch is only logged and answers code.
  CheckContent(std::string name, HeaderAccessor accessor, const std::string& expected, int32_t code);
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  std::string name_;
  HeaderAccessor accessor_;
  std::vector<std::string> permitted_;
  int32_t findingNumber_;
  std::string findingText_;
  int32_t code_;
};

// A per-block step that reads the declaration's metadata.
class MetaNutzdatenStep : public INutzdatenProcessingStep {
 public:
  explicit MetaNutzdatenStep(pellorrules_49_0::IMetaDatenartVZApp& meta) : meta_(meta) {}

 protected:
  pellorrules_49_0::IMetaDatenartVZApp& meta_;
};

// Like every step, an instance serves one process call at a time: it remembers what the metadata
// said of each field name, since every block of a transfer names the same fields.
class CheckEingefuegtKennzeichen : public MetaNutzdatenStep {
 public:
  using MetaNutzdatenStep::MetaNutzdatenStep;
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  enum class Feldart { Unbekannt, Eingefuegt, Gewoehnlich };
  Feldart feldart(const std::string& name);

  NamensGedaechtnis<Feldart> feldarten_;
};

class CheckDoviDaten : public MetaNutzdatenStep {
 public:
  using MetaNutzdatenStep::MetaNutzdatenStep;
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;
};

// Whether receipt-reference data may be sent at all for that data type and test marker.
bool isDoviAllowedFor(const std::string& datenart, const std::string& testmerker);

}  // namespace vemo::jvd2
