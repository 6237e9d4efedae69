// Typed value getters of the rule context and the small value functions over one occurrence.
#include <cstdint>

#include "engine/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/IFormatDefinition.h"
#include "values/DatePatterns.h"
#include "values/PartialDates.h"
#include "values/RuntimeController.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

const boost::posix_time::ptime kNoTime(boost::date_time::not_a_date_time);

// The year taken for patterns without one: the declaration's year when it is year-based.
int defaultYear(const IMetaDataValidierung* metadata) { return metadata != nullptr ? metadata->getJahr() : 2000; }

// A date text converted with the default year for a pattern without year. A text that does not
// fit its pattern, or names no calendar date, gives not-a-date-time (never a made-up date).
boost::posix_time::ptime convertDate(DatumMitMuster pair, int year) {
  try {
    appendYearIfMissing(pair, year);
    return parseDateText(pair);
  } catch (const std::exception&) {
    return kNoTime;
  }
}

}  // namespace

// --- texts -------------------------------------------------------------------------------------

JVDString RuntimeController::getStringById(const RtInternalIdentifier& id) {
  if (!occurrenceCanExist(id, false)) return JVDString::NOT_PRESENT;
  const std::string text = dataModel->getWert(id);
  if (text.empty()) return JVDString::EMPTY;
  return JVDString(text, false, false);
}

JVDString RuntimeController::getString(const IterationState& state, const FieldReference& reference) {
  return getStringById(occurrenceIdentifier(state, reference));
}

JVDString RuntimeController::getStringValue(const IterationState& state, const FieldReference& reference) {
  return getStringById(occurrenceIdentifier(state, reference));
}

JVDString RuntimeController::getString(const FieldReference& reference, const IterationState& state) {
  return getStringById(occurrenceIdentifier(state, reference));
}

std::string RuntimeController::getValueText(const RtInternalIdentifier& id) {
  return occurrenceCanExist(id, false) ? dataModel->getWert(id) : std::string();
}

JVDString RuntimeController::stringValue(const std::string& text) { return JVDString(text, false, false); }

JVDString RuntimeController::getSubstring(const RtInternalIdentifier& id, int from, int to) {
  const JVDString s = getStringById(id);
  const std::string& text = s.getText();
  const std::size_t n = StringUtil::utf8Length(text);
  std::string part;
  // A negative or reversed range gives the empty part, as does a range beyond the text.
  if (!text.empty() && from >= 0 && to >= from && static_cast<std::size_t>(to) <= n)
    part = StringUtil::utf8Substring(text, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from));
  return JVDString(part, s.isEmpty(), s.isNotPresent());
}

JVDString RuntimeController::substring(const RtInternalIdentifier& id, int from, int to) {
  return getSubstring(id, from, to);
}

// --- numbers -----------------------------------------------------------------------------------

JVDRationalNumber RuntimeController::getRationalNumberById(const RtInternalIdentifier& id) {
  const JVDString s = getStringById(id);
  return JVDRationalNumber(s, formatOf(id.getName()));
}

JVDRationalNumber RuntimeController::getRationalNumber(const IterationState& state, const FieldReference& reference) {
  return getRationalNumberById(occurrenceIdentifier(state, reference));
}

JVDRationalNumber RuntimeController::getRationalNumberUnchecked(const RtInternalIdentifier& id) {
  const std::string text = dataModel->getWert(id);
  const JVDString s = text.empty() ? JVDString::EMPTY : JVDString(text, false, false);
  return JVDRationalNumber(s, formatOf(id.getName()));
}

JVDRationalNumber RuntimeController::getSubstringAsNumber(const RtInternalIdentifier& id, int from, int to) {
  const JVDString s = getSubstring(id, from, to);
  RationalNumber v;
  bool digitsOnly = true;
  for (char c : s.getText())
    if (c < '0' || c > '9') digitsOnly = false;
  if (digitsOnly) v = JVDRationalNumber(s.getText()).getRationalNumber();
  return JVDRationalNumber(v, s.isNotPresent(), s.isEmpty(), false, false);
}

JVDRationalNumber RuntimeController::getLengthById(const RtInternalIdentifier& id) {
  const JVDString s = getStringById(id);
  const auto length = static_cast<std::int64_t>(StringUtil::utf8Length(s.getText()));
  return JVDRationalNumber(RationalNumber(length), s.isNotPresent(), s.isEmpty(), false, false);
}

JVDRationalNumber RuntimeController::getLength(const IterationState& state, const FieldReference& reference) {
  return getLengthById(occurrenceIdentifier(state, reference));
}

JVDRationalNumber RuntimeController::roundDown(const JVDRationalNumber& x, int decimals) {
  return x.roundDown(decimals);
}

JVDRationalNumber RuntimeController::roundUp(const JVDRationalNumber& x, int decimals) { return x.roundUp(decimals); }

JVDRationalNumber RuntimeController::round(const JVDRationalNumber& x, int decimals) { return x.round(decimals); }

JVDRationalNumber RuntimeController::roundDownById(const RtInternalIdentifier& id, int decimals) {
  return getRationalNumberById(id).roundDown(decimals);
}

JVDRationalNumber RuntimeController::roundUpById(const RtInternalIdentifier& id, int decimals) {
  return getRationalNumberById(id).roundUp(decimals);
}

JVDRationalNumber RuntimeController::roundById(const RtInternalIdentifier& id, int decimals) {
  return getRationalNumberById(id).round(decimals);
}

JVDRationalNumber RuntimeController::abs(const JVDRationalNumber& x) { return x.abs(); }

JVDRationalNumber RuntimeController::absById(const RtInternalIdentifier& id) { return getRationalNumberById(id).abs(); }

JVDRationalNumber RuntimeController::absOfField(const IterationState& state, const FieldReference& reference) {
  return absById(occurrenceIdentifier(state, reference));
}

// --- dates -------------------------------------------------------------------------------------

JVDDate RuntimeController::getDateById(const RtInternalIdentifier& id) {
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  const IFormatDefinition* format = source != nullptr ? source->getFormatDefinition(id.getName()) : nullptr;
  const JVDString s = getStringById(id);
  return toDate(s, dynamic_cast<const FormatDefinitionDatum*>(format));
}

JVDDate RuntimeController::getDate(const IterationState& state, const FieldReference& reference) {
  return getDateById(occurrenceIdentifier(state, reference));
}

JVDDate RuntimeController::toDate(const JVDString& s, const FormatDefinitionDatum* format) {
  if (format == nullptr) return JVDDate(kNoTime, false, false);
  // A value without text has no date, whatever its flags.
  if (s.isEmpty() || s.isNotPresent() || !s.hasValue()) return JVDDate(kNoTime, s.isEmpty(), s.isNotPresent());
  DatumMitMuster pair(s.getText(), format->getFormat());
  if (isYearUnknown(pair)) return JVDDate::NOT_PRESENT;
  if (format->hatOptionalenTeil()) completeZeroParts(pair, DateCompletion::START);
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  return JVDDate(convertDate(pair, defaultYear(source)), false, false);
}

JVDDate RuntimeController::parseDate(const std::string& text, const std::string& pattern) {
  if (text.empty()) return JVDDate(kNoTime, false, false);
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  return JVDDate(convertDate(DatumMitMuster(text, pattern), defaultYear(source)), false, false);
}

JVDDate RuntimeController::getVeranlagungszeitraum() {
  return JVDDate(metadata->getVeranlagungszeitraum(), false, false);
}

}  // namespace pellorrules_49_0
