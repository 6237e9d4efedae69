// Typed value getters of the rule context and the small value functions over one occurrence.
#include <cstdint>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "formats/IFormatDefinition.h"
#include "values/DatePatterns.h"
#include "values/PartialDates.h"
#include "values/RuntimeController.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

// Internal to this source file; the date functions return it wherever a text yields no date.
const boost::posix_time::ptime kNoTime(boost::date_time::not_a_date_time);

// A date text converted with the default year for a pattern without year. A text that does not
// fit its pattern, or names no calendar date, gives not-a-date-time (never a made-up date).
boost::posix_time::ptime convertDate(DatumMitMuster pair, int year) {
  try {
    // The year has to be added before parsing, and it changes pair. That is why pair is taken by
    // value: the caller's text and pattern stay as they were.
    appendYearIfMissing(pair, year);
    return parseDateText(pair);
  } catch (const std::exception&) {
    return kNoTime;
  }
}

}  // namespace

// --- texts -------------------------------------------------------------------------------------

JVDString RuntimeController::getStringById(const RtInternalIdentifier& id) {
  // Separates three states: an occurrence that cannot exist is not present, one without text is
  // empty, and everything else is a given text. The getters by identifier build on this result and
  // pass its flags on.
  if (!occurrenceCanExist(id, false)) return JVDString::NOT_PRESENT;
  const std::string text = dataModel->getWert(id);
  if (text.empty()) return JVDString::EMPTY;
  return JVDString(text, false, false);
}

JVDString RuntimeController::getString(const IterationState& state, const FieldReference& reference) {
  // A reference with a bound occurrence is answered from that entry, without working out an
  // identifier. The other getters that take a reference mostly follow the same split.
  if (BoundOccurrence* entry = boundOccurrence(reference)) return boundText(*entry, reference);
  return getStringById(occurrenceIdentifier(state, reference));
}

JVDString RuntimeController::getStringValue(const IterationState& state, const FieldReference& reference) {
  return getString(state, reference);
}

// Same result as the overload above; just the order of the arguments differs.
JVDString RuntimeController::getString(const FieldReference& reference, const IterationState& state) {
  return getString(state, reference);
}

std::string RuntimeController::getValueText(const RtInternalIdentifier& id) {
  // The plain text cannot tell a missing occurrence from an empty one: both come back as an empty
  // string. Callers that need the difference use getStringById.
  return occurrenceCanExist(id, false) ? dataModel->getWert(id) : std::string();
}

// Both flags stay false even for an empty text, which is thus not the same as JVDString::EMPTY.
JVDString RuntimeController::stringValue(const std::string& text) { return JVDString(text, false, false); }

namespace {

// Positions start at 0 and the end is exclusive: 1 to 3 of "ABCDE" is "BC". They are measured with
// the UTF-8 helpers and not in bytes, so a letter of several bytes is not cut apart.
JVDString substringOf(const JVDString& s, int from, int to) {
  const std::string& text = s.getText();
  const std::size_t n = StringUtil::utf8Length(text);
  std::string part;
  // A negative or reversed range gives the empty part, as does a range beyond the text.
  if (!text.empty() && from >= 0 && to >= from && static_cast<std::size_t>(to) <= n)
    part = StringUtil::utf8Substring(text, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from));
  // The flags describe the whole text and not the part. A range beyond a given text therefore
  // yields an empty part that is not flagged as empty.
  return JVDString(part, s.isEmpty(), s.isNotPresent());
}

JVDRationalNumber substringAsNumberOf(const JVDString& whole, int from, int to) {
  const JVDString s = substringOf(whole, from, to);
  RationalNumber v;
  // One character other than 0 to 9 is enough to leave v at its default, so "12a" and "-5" are not
  // read as numbers. An empty part has no such character and does go through the conversion.
  bool digitsOnly = true;
  for (char c : s.getText())
    if (c < '0' || c > '9') digitsOnly = false;
  if (digitsOnly) v = JVDRationalNumber(s.getText()).getRationalNumber();
  // An empty text sets the first empty flag alone, while getRationalNumber can set both.
  return JVDRationalNumber(v, s.isNotPresent(), s.isEmpty(), false, false);
}

}  // namespace

JVDString RuntimeController::getSubstring(const RtInternalIdentifier& id, int from, int to) {
  return substringOf(getStringById(id), from, to);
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
  BoundOccurrence* entry = boundOccurrence(reference);
  if (entry == nullptr) return getRationalNumberById(occurrenceIdentifier(state, reference));
  // As getRationalNumberById: the text read as a number of the field's format. An occurrence
  // without value reads as the not-present or the empty text, whose numbers need no parse.
  if (!boundCanExist(*entry, reference, false)) return JVDRationalNumber(RationalNumber(), true, false, false, true);
  if (!boundHasValue(*entry, reference)) {
    // The first empty flag is fixed to true. The second comes from the bound entry and falls back
    // to true when the entry gives no answer.
    return JVDRationalNumber(RationalNumber(), false, true, boundNurMinusVorzeichen(*entry, reference).value_or(true),
                             true);
  }
  BoundValues& v = boundValues(*entry);
  // The number is kept in the bound values, so repeated rules over the same occurrence parse its
  // text once.
  if (!v.number) {
    const JVDString& text = boundText(*entry, reference);
    v.number = JVDRationalNumber::ofFieldText(
        text, text.isNotPresent() || text.isEmpty() ? boundNurMinusVorzeichen(*entry, reference) : std::nullopt);
  }
  return *v.number;
}

JVDRationalNumber RuntimeController::getRationalNumberUnchecked(const RtInternalIdentifier& id) {
  // Reads the data without asking whether the occurrence can exist, so a missing text gives an
  // empty number here, where getRationalNumberById may give one that is not present.
  const std::string text = dataModel->getWert(id);
  const JVDString s = text.empty() ? JVDString::EMPTY : JVDString(text, false, false);
  return JVDRationalNumber(s, formatOf(id.getName()));
}

JVDRationalNumber RuntimeController::getSubstringAsNumber(const RtInternalIdentifier& id, int from, int to) {
  return substringAsNumberOf(getStringById(id), from, to);
}

JVDRationalNumber RuntimeController::getSubstringAsNumber(const IterationState& state, const FieldReference& reference,
                                                          int from, int to) {
  BoundOccurrence* entry = boundOccurrence(reference);
  if (entry == nullptr) return getSubstringAsNumber(occurrenceIdentifier(state, reference), from, to);
  BoundValues& v = boundValues(*entry);
  // The cache holds one result together with its range. Another from or to replaces it, so all
  // three members have to be updated together.
  if (!v.substringNumber || v.substringFrom != from || v.substringTo != to) {
    v.substringNumber = substringAsNumberOf(boundText(*entry, reference), from, to);
    v.substringFrom = from;
    v.substringTo = to;
  }
  return *v.substringNumber;
}

namespace {

JVDRationalNumber lengthOf(const JVDString& s) {
  // Measured with the same helper as the positions in substringOf, so the length of a text is also
  // the largest valid end position for a substring.
  const auto length = static_cast<std::int64_t>(StringUtil::utf8Length(s.getText()));
  return JVDRationalNumber(RationalNumber(length), s.isNotPresent(), s.isEmpty(), false, false);
}

}  // namespace

JVDRationalNumber RuntimeController::getLengthById(const RtInternalIdentifier& id) {
  return lengthOf(getStringById(id));
}

JVDRationalNumber RuntimeController::getLength(const IterationState& state, const FieldReference& reference) {
  if (BoundOccurrence* entry = boundOccurrence(reference)) return lengthOf(boundText(*entry, reference));
  return getLengthById(occurrenceIdentifier(state, reference));
}

JVDRationalNumber RuntimeController::roundDown(const JVDRationalNumber& x, int decimals) {
  return x.roundDown(decimals);
}

JVDRationalNumber RuntimeController::roundUp(const JVDRationalNumber& x, int decimals) { return x.roundUp(decimals); }

JVDRationalNumber RuntimeController::round(const JVDRationalNumber& x, int decimals) { return x.round(decimals); }

// The ById forms first read the field as a number and then apply the same operation as the forms
// that take a number.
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
  // Takes the way over the identifier even for a bound reference, so the number kept by
  // getRationalNumber is not used here.
  return absById(occurrenceIdentifier(state, reference));
}

// --- dates -------------------------------------------------------------------------------------

JVDDate RuntimeController::getDateById(const RtInternalIdentifier& id) {
  // The metadata of the data model take precedence and those of the context are the fallback.
  // toDate and parseDate choose the same way, so format and default year come from one source.
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  const IFormatDefinition* format = source != nullptr ? source->getFormatDefinition(id.getName()) : nullptr;
  const JVDString s = getStringById(id);
  return toDate(s, format);
}

JVDDate RuntimeController::getDate(const IterationState& state, const FieldReference& reference) {
  BoundOccurrence* entry = boundOccurrence(reference);
  if (entry == nullptr) return getDateById(occurrenceIdentifier(state, reference));
  BoundValues& v = boundValues(*entry);
  // The date is kept in the bound values after the first call. A bound reference needs a fixed
  // identifier, as it is dereferenced here.
  if (!v.date) v.date = getDateById(*reference.getFixedIdentifier());
  return *v.date;
}

JVDDate RuntimeController::toDate(const JVDString& s, const IFormatDefinition* format) {
  // The format is examined before the text. A field without a date format therefore gives a value
  // with both flags false, even if its text is empty or not present.
  const std::optional<DatumsformatAngaben> datum = datumsformatAngaben(format);
  if (!datum) return JVDDate(kNoTime, false, false);
  // A value without text has no date, whatever its flags.
  if (s.isEmpty() || s.isNotPresent() || !s.hasValue()) return JVDDate(kNoTime, s.isEmpty(), s.isNotPresent());
  DatumMitMuster pair(s.getText(), datum->muster);
  // An unknown year makes the whole date not present. This has to be settled before the zero parts
  // are completed and the text is converted.
  if (isYearUnknown(pair)) return JVDDate::NOT_PRESENT;
  // Zero parts are filled from the start side, and just for formats that allow an optional part.
  // In other formats they stay and convertDate has to deal with them.
  if (datum->optionalerTeil) completeZeroParts(pair, DateCompletion::START);
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  return JVDDate(convertDate(pair, jahrOderStandard(source)), false, false);
}

JVDDate RuntimeController::parseDate(const std::string& text, const std::string& pattern) {
  // Shorter than toDate: there is no test for an unknown year and no completion of zero parts. A
  // text that does not fit the pattern ends like an empty one, as a value without a date and with
  // both flags false.
  if (text.empty()) return JVDDate(kNoTime, false, false);
  const IMetaDataValidierung* source = dataModel->getMetadata() != nullptr ? dataModel->getMetadata() : metadata;
  return JVDDate(convertDate(DatumMitMuster(text, pattern), jahrOderStandard(source)), false, false);
}

JVDDate RuntimeController::getVeranlagungszeitraum() {
  // Reads the context's own metadata, which must be set, and does not look at those of the data
  // model as the date getters above do.
  return JVDDate(metadata->getVeranlagungszeitraum(), false, false);
}

}  // namespace pellorrules_49_0
