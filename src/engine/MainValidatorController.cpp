/*
 * Turns the outcome of a rule into findings: it fills the placeholders of the message text, works
 * out the external occurrence and adds an error, hint or info to the result. The rule has to be
 * made current first through setCurrentRule or enterRule, because its path, kind and usb flag
 * steer the later calls. Message texts and occurrence identifiers go through two process-wide
 * tables, each guarded by its own shared mutex. The rest prepares index-level flags for partial
 * runs, evaluates application conditions supplied from outside, and reports values that a rule
 * finds formally wrong.
 */
#include "engine/MainValidatorController.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "engine/Exceptions.h"
#include "engine/FormalUngueltigException.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/iface/Interfaces.h"
#include "engine/RuntimeDataModel.h"
#include "formats/CheckCommand.h"
#include "formats/FehlerLookup.h"
#include "formats/FormatDefinitionString.h"
#include "formats/IFormatDefinition.h"
#include "engine/iface/ValidierungsModus.h"
#include "util/TextUtil.h"
#include "values/Regex.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

// Holds no "$" itself, so the text that reportEvaluationError builds starts with one plain piece
// and the signs of the error text keep their pairing.
const char* const MainValidatorController::EVALUATION_ERROR_PREFIX =
    "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";

namespace {

// Person labels by the occurrence index of level 1.
const char* const kPersonLabels[] = {"steuerpflichtige Person/Ehemann/Person A", "Ehefrau/Person B"};

const std::string kMarkerLabel = "#LfdNr.AnlageNBez";
const std::string kMarkerUsb = "#Usb";
const std::string kMarkerIndex = "index(";
const std::string kSuffixWert = ".Wert";
const std::string kMarkerColumn = "->";

// Stands for tokens such as "#2+1" or "#1-3". The pattern is built on first use and shared by all
// threads afterwards; the language makes that first initialisation thread-safe.
const RegexPattern& relativeIndexPattern() {
  static const RegexPattern pattern("#\\d+[+-]\\d+");
  return pattern;
}

using vemo::util::endsWith;

// The state's index at a level; a level outside the tuple is a runtime error (caught by the
// rule's handler), never an escaping logic error.
int stateIndexAt(const IterationState& state, std::int64_t level, const std::string& token) {
  // Level 0 is the usb, the levels after it are the indexes: a state {1, 2} answers levels 0 and
  // 1, and level 2 throws. The level is 64 bits wide so that callers can add to a parsed number
  // without overflow.
  if (level < 0 || static_cast<std::uint64_t>(level) >= state.getIndices().size())
    throw std::runtime_error("Fehlerhafter Aufruf: Platzhalter <" + token + "> verweist auf die Indexebene " +
                             std::to_string(level) + ", die der Zustand nicht hat");
  return state.getIndices()[static_cast<std::size_t>(level)];
}

}  // namespace

// A message text split at its "$" signs: the pieces between the signs alternate between plain
// text and placeholder tokens. A token that names a field occurrence (the usual one) keeps its
// reference parsed; every other token is resolved from its text as it comes.
struct MainValidatorController::MessageTemplate {
  // resolveTemplate takes the most specific form a piece has: the fixed occurrence, then the
  // parsed reference, then the raw text. An occurrence is set only together with a reference.
  struct Piece {
    std::string text;  // plain text, or the token as written between the signs
    bool placeholder = false;
    std::optional<FieldReference> reference;  // a field reference token, parsed
    // The occurrence of a reference that names one occurrence whatever the state.
    std::optional<RtInternalIdentifier> occurrence;
    bool wantValue = false;  // the reference ends in ".Wert"
    bool column = false;     // the reference names a column ("->")
  };
  std::vector<Piece> pieces;

  explicit MessageTemplate(const std::string& text) {
    std::vector<std::string> parts;
    StringUtil::split(text, '$', parts);
    pieces.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Piece piece;
      piece.text = std::move(parts[i]);
      // The text "Feld $A$ fehlt" splits into "Feld ", "A" and " fehlt", so the odd positions are
      // the placeholders. This relies on the split keeping empty pieces, otherwise a text that
      // begins with "$" would swap the roles.
      piece.placeholder = i % 2 == 1;
      if (piece.placeholder) parseReference(piece);
      pieces.push_back(std::move(piece));
    }
  }

  // The tokens resolveToken hands to resolveReferenceToken, parsed the same way. A token whose
  // reference does not parse stays unparsed, so that resolving it raises the parse error again.
  static void parseReference(Piece& piece) {
    if (piece.text.empty()) return;
    const std::string token = StringUtil::trim(piece.text, " ");
    // These exclusions mirror the branches that resolveToken tests before it falls back to a
    // reference. A new kind of token has to be added in both places, or it would be parsed here as
    // a field reference and never reach its branch.
    if (token == kMarkerLabel || token == kMarkerUsb || (!token.empty() && token[0] == '#') ||
        StringUtil::startsWith(token, kMarkerIndex))
      return;
    const bool wantValue = endsWith(token, kSuffixWert);
    try {
      piece.reference = parseFieldReference(wantValue ? token.substr(0, token.size() - kSuffixWert.size()) : token);
    } catch (const std::exception&) {
      return;
    }
    piece.wantValue = wantValue;
    piece.column = token.find(kMarkerColumn) != std::string::npos;
    // For a fixed occurrence the identifier can be made with an empty state, which saves building
    // an iteration layer for each message. Its hash is computed now, before the finished template
    // is shared between threads.
    if (namesOneOccurrence(*piece.reference)) {
      piece.occurrence = makeRtInternalIdentifier(*piece.reference, IterationState());
      piece.occurrence->precomputeHash();
    }
  }

  // A reference without condition whose usb and indexes are fixed numbers of real occurrences:
  // its iteration layer holds that one occurrence under every state.
  static bool namesOneOccurrence(const FieldReference& reference) {
    // With no usb or usb 1, and indexes 2 and 3, the reference is fixed. A usb or index start
    // below 1, other than the missing usb, sends it through the iteration layer under the current
    // state instead.
    if (!reference.isStateIndependent() || reference.getIterationOption() != nullptr) return false;
    const int usb = reference.getUsbSpec().start;
    if (usb != kNoUsb && usb < 1) return false;
    for (const LayerSpec& level : reference.getIndexSpecs())
      if (level.start < 1) return false;
    return true;
  }
};

namespace {

// The message texts of the rules, each taken apart once per process. The rules have a fixed set
// of texts; the bound only keeps unusual callers from growing the table without end.
constexpr std::size_t kMaxCachedTemplates = 4096;

// A rule's text is a string of the rule set, which stays where it is while the module lives: the
// table is found by the place of the text's characters (no hashing of the text) and holds the
// text itself, so that a different text met at the same place is taken apart anew.
struct CachedTemplate {
  // A copy of its own, compared on every lookup. The key is only an address and is never read
  // through, so it may outlive the text it came from.
  std::string text;
  std::shared_ptr<const MainValidatorController::MessageTemplate> parsed;
};

std::shared_ptr<const MainValidatorController::MessageTemplate> cachedTemplate(const std::string& text) {
  static std::shared_mutex mutex;
  // A const char* key is hashed and compared as an address, not by the characters it points to.
  static std::unordered_map<const char*, CachedTemplate> cache;
  {
    std::shared_lock<std::shared_mutex> lock(mutex);
    auto it = cache.find(text.data());
    if (it != cache.end() && it->second.text == text) return it->second.parsed;
  }
  // Parsing happens outside the lock so that readers are not held up. Two threads may therefore
  // parse the same text at once; the second finds the entry of the first below and returns that
  // one, dropping its own.
  auto made = std::make_shared<const MainValidatorController::MessageTemplate>(text);
  std::unique_lock<std::shared_mutex> lock(mutex);
  auto it = cache.find(text.data());
  if (it == cache.end()) {
    // A full table still serves the caller, the template is just not kept. Replacing an entry
    // further down stays allowed, as it doesn't make the table grow. Callers hold a shared
    // pointer, so a replaced template lives until its last user is done.
    if (cache.size() >= kMaxCachedTemplates) return made;
    it = cache.emplace(text.data(), CachedTemplate{text, made}).first;
  } else if (it->second.text != text) {
    it->second = CachedTemplate{text, made};
  }
  return it->second.parsed;
}

// The identifiers of the findings' occurrences, by reported field and state, each worked out
// once per process. The rule set reports at field names and states of its own, which stay where
// they are while the module lives: the table is found by their places and holds what the
// identifier was made from, so that other contents met at the same places are worked out anew.
struct CachedOccurrence {
  std::string field;
  std::vector<int> indices;
  std::string stateName;
  RtInternalIdentifier internal;

  // All three inputs must match by content. If the state at a known address changes from indexes
  // {1, 1, 2} to {1, 1, 3}, the stored identifier is refused and a new one is made.
  bool madeFrom(const std::string& f, const IterationState& state) const {
    return field == f && indices == state.getIndices() && stateName == state.getName();
  }
};

using OccurrenceKey = std::pair<const std::string*, const IterationState*>;

// Mixes the two addresses only. Contents play no part in finding the entry, which is why madeFrom
// has to confirm each hit.
struct OccurrenceKeyHash {
  std::size_t operator()(const OccurrenceKey& key) const {
    return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
  }
};

// Follows the same scheme as cachedTemplate: look up under the shared lock, build without a lock,
// then look again under the exclusive lock because another thread may have been faster. It shares
// the size limit but has its own table and mutex.
std::shared_ptr<const CachedOccurrence> cachedOccurrence(const std::string& field, const IterationState& state) {
  static std::shared_mutex mutex;
  static std::unordered_map<OccurrenceKey, std::shared_ptr<const CachedOccurrence>, OccurrenceKeyHash> cache;
  const OccurrenceKey key(&field, &state);
  {
    std::shared_lock<std::shared_mutex> lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end() && it->second->madeFrom(field, state)) return it->second;
  }
  auto made = std::make_shared<const CachedOccurrence>(
      CachedOccurrence{field, state.getIndices(), state.getName(), makeIdentifierFromStateSimple(field, state)});
  std::unique_lock<std::shared_mutex> lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() >= kMaxCachedTemplates) return made;
    it = cache.emplace(key, made).first;
  } else if (!it->second->madeFrom(field, state)) {
    it->second = made;
  }
  return it->second;
}

}  // namespace

// The parameter kommando hides the member of the same name, and its address is kept, so the
// command must outlive the controller. regelPfad starts out on the controller's own empty copy and
// can be dereferenced before any rule is set.
MainValidatorController::MainValidatorController(IErgebnis& ergebnis, RuntimeDataModel& dataModel,
                                                 ValidationLogger& logger, const ValidierungsModus& modus,
                                                 IMetaDataValidierung& metadata, CheckCommand& kommando)
    : RuntimeController(&ergebnis, &dataModel, &logger, &modus, &metadata),
      regelPfadKopie(),
      regelPfad(&regelPfadKopie),
      usbNichtAusZustand(false),
      regelArt(0),
      kommando(&kommando) {}

MainValidatorController::~MainValidatorController() = default;

void MainValidatorController::ruleNotEvaluated(const std::string& reason) {
  logger->ruleNotEvaluated(*regelPfad, reason);
}

// Copies the name, so the caller's string may be a temporary. Use this one when the path doesn't
// live as long as the rule's run.
void MainValidatorController::setCurrentRule(const std::string& ruleName, const int& kind, bool usbNotFromState) {
  regelPfadKopie = ruleName;
  regelPfad = &regelPfadKopie;
  regelArt = kind;
  usbNichtAusZustand = usbNotFromState;
}

// Keeps only the address of the path and so avoids a copy per rule. The string must stay alive and
// in place until another rule is set, since findings and log calls read it through regelPfad.
void MainValidatorController::enterRule(const std::string& rulePath, int kind, bool usbNotFromState) {
  regelPfad = &rulePath;
  regelArt = kind;
  usbNichtAusZustand = usbNotFromState;
}

RtExternalIdentifier MainValidatorController::findingOccurrence(const std::string& fieldName,
                                                                const IterationState& state) const {
  const std::shared_ptr<const CachedOccurrence> place = cachedOccurrence(fieldName, state);
  RtExternalIdentifier external = dataModel->externalIdentifier(place->internal);
  // Normally the usb of the state replaces the one the data model gave. Rules entered with
  // usbNotFromState keep the data model's value.
  if (!usbNichtAusZustand) external.setUsb(state.getIndex(0));
  return external;
}

void MainValidatorController::reportFinding(const std::string& fieldName, const IterationState& state,
                                            const std::string& messageId, const std::string& messageText) {
  // The text is resolved before anything is added. If a placeholder throws, no half-made finding
  // reaches the result and the exception goes to the caller.
  const std::string text = resolvePlaceholders(state, messageText);
  const RtExternalIdentifier occurrence = findingOccurrence(fieldName, state);
  addFinding(messageId, text, occurrence);
}

void MainValidatorController::reportEvaluationError(const std::string& fieldName, const IterationState& state,
                                                    const std::string& messageId, const std::exception& error) {
  // Doubling the signs keeps the error text from being read as placeholders: "a$b" becomes "a$$b",
  // splits into "a", "" and "b", and the empty piece comes out as a single "$" again.
  const std::string quoted = StringUtil::replaceAll(error.what(), "$", "$$");
  // The text differs from error to error: it is taken apart here, not kept.
  const std::string text = resolveTemplate(state, MessageTemplate(std::string(EVALUATION_ERROR_PREFIX) + quoted));
  const RtExternalIdentifier occurrence = findingOccurrence(fieldName, state);
  addFinding(messageId, text, occurrence);
}

// Kind 0 adds an error, kind 1 a hint and every other value an info. The logger is told that the
// rule fired after the finding is added, and only when the data model has data.
void MainValidatorController::addFinding(const std::string& messageId, const std::string& text,
                                         const RtExternalIdentifier& occurrence) {
  if (regelArt == 0) {
    if (logger->isDebugEnabled()) logger->debug("Fuege Fehler ein");
    ergebnis->addFehler(*regelPfad, messageId, occurrence, text);
  } else if (regelArt == 1) {
    if (logger->isDebugEnabled()) logger->debug("Fuege Hinweis ein");
    ergebnis->addHinweis(*regelPfad, messageId, occurrence, text);
  } else {
    if (logger->isDebugEnabled()) logger->debug("Fuege Info ein");
    ergebnis->addInfo(*regelPfad, messageId, occurrence, text);
  }
  if (IDaten* daten = dataModel->getDaten()) logger->ruleFires(*regelPfad, occurrence, *daten);
}

// --- placeholders ------------------------------------------------------------------------------

std::string MainValidatorController::resolvePlaceholders(const IterationState& state, const std::string& text) {
  return resolveTemplate(state, *cachedTemplate(text));
}

std::string MainValidatorController::resolveTemplate(const IterationState& state, const MessageTemplate& message) {
  std::string result;
  for (const MessageTemplate::Piece& piece : message.pieces) {
    if (!piece.placeholder)
      result += piece.text;
    else if (piece.occurrence)
      result += resolveOccurrence(*piece.occurrence, piece.wantValue, piece.column);
    else if (piece.reference)
      result += resolveReference(state, *piece.reference, piece.wantValue, piece.column);
    else
      result += resolveToken(state, piece.text);
  }
  return result;
}

std::string MainValidatorController::resolveToken(const IterationState& state, const std::string& piece) {
  // An empty placeholder comes from "$$" in the text and stands for the sign itself.
  if (piece.empty()) return "$";
  const std::string token = StringUtil::trim(piece, " ");

  // The order of the tests matters: this marker and the usb marker also begin with "#" and would
  // otherwise end up in the general "#" branch.
  if (token == kMarkerLabel) {
    // The person is the index at level 1. Value 1 picks the first label and 2 the second; anything
    // else throws rather than reading outside the array.
    const int person = stateIndexAt(state, 1, token);
    if (person < 1 || person > 2)
      throw std::runtime_error("Fehlerhafter Aufruf: Platzhalter <" + token + "> fuer die Person " +
                               std::to_string(person) + " nicht definiert");
    return kPersonLabels[person - 1];
  }
  if (token == kMarkerUsb) return dataModel->getUsbMapping().usbText(stateIndexAt(state, 0, token));

  if (!token.empty() && token[0] == '#') {
    RegexMatcher matcher(relativeIndexPattern(), token);
    if (matcher.matches()) {
      std::vector<std::string> parts;
      boost::split(parts, token, boost::is_any_of("-+"));
      if (parts.size() < 2) return token;
      const std::int64_t amount = StringUtil::toInt(parts[1]);
      if (state.getIndices().empty())
        throw std::runtime_error("Fehlerhafter Aufruf: Platzhalter <" + token + "> ohne Indexebene");
      const std::int64_t last = state.getIndices().back();
      // The amount is applied to the last index of the state. With last index 5, "#1+2" gives 7;
      // with last index 2, "#1-3" would give -1 and is shown as "0".
      const std::int64_t result = token.find('-') == std::string::npos ? last + amount : last - amount;
      return result < 0 ? std::string("0") : std::to_string(result);
    }
    return resolveIndexToken(state, token);
  }
  if (StringUtil::startsWith(token, kMarkerIndex)) {
    const std::size_t close = token.find(')');
    // Takes what stands between the brackets: in "index(Abc)->x" the bracket closes at 9, so 9 - 6
    // = 3 characters, "Abc", are cut out. Without a closing bracket the rest of the token is used.
    const std::string referenceText =
        token.substr(kMarkerIndex.size(), close == std::string::npos ? std::string::npos : close - kMarkerIndex.size());
    const std::string fieldName =
        referenceText.find('@') != std::string::npos ? parseFieldReference(referenceText).getName() : referenceText;
    // A named state supplies the index value directly. Only without a name is the value read from
    // the data.
    std::string indexValue = state.getName();
    if (indexValue.empty()) {
      const std::size_t levels = metadata->getMaxIndicesFeld(fieldName).size();
      const std::vector<int>& all = state.getIndices();
      std::vector<int> indices;
      // Skips the usb at position 0 and fills missing levels with 1; the last index is then set to
      // 1. State {4, 2, 3} with two levels gives {2, 3} and finally {2, 1}.
      for (std::size_t k = 0; k < levels; ++k) indices.push_back(k + 1 < all.size() ? all[k + 1] : 1);
      if (!indices.empty()) indices.back() = 1;
      indexValue = dataModel->getWert(RtInternalIdentifier(fieldName, indices, kNoUsb));
    }
    if (indexValue.empty()) return std::string();
    if (endsWith(token, kSuffixWert)) {
      const IMetaFeld* feld = metadata->getMetaFeld(fieldName);
      try {
        // A value that fails the formal conversion leaves the placeholder empty, so the finding
        // itself is still reported.
        return feld->convert(indexValue, &modus->darstellungsInformation, true, modus->defdatenSteuernummer);
      } catch (const FormalUngueltigException&) {
        return std::string();
      }
    }
    const std::size_t arrow = token.find(kMarkerColumn);
    const std::string column = arrow == std::string::npos ? std::string() : token.substr(arrow + kMarkerColumn.size());
    // The part after "->" selects the column and is empty when there is no arrow. A field whose
    // format is not a string format yields empty text.
    const auto* format = dynamic_cast<const FormatDefinitionString*>(metadata->getFormatDefinition(fieldName));
    return format != nullptr ? format->getOberflaechenwert(indexValue, column) : std::string();
  }
  return resolveReferenceToken(state, token);
}

// Handles two shapes: "#" with digits names a level of the state, and "#" with a field reference
// yields the last index of the occurrence it resolves to.
std::string MainValidatorController::resolveIndexToken(const IterationState& state, const std::string& token) {
  const std::string rest = token.substr(1);
  if (vemo::util::isAsciiDigits(rest)) {
    // More than nine digits can never name a level of a tuple.
    const std::int64_t n = rest.size() > 9 ? std::numeric_limits<std::int32_t>::max() : std::stoll(rest);
    return std::to_string(stateIndexAt(state, n + 1, token));
  }
  const FieldReference reference = parseFieldReference(rest);
  const IterationLayer layer(reference, state);
  const RtInternalIdentifier resolved = dataModel->resolveIdentifier(layer.currentIdentifier());
  if (resolved.getIndices().empty())
    throw std::runtime_error("Fehlerhafter Aufruf: Platzhalter <" + token + "> ohne Index");
  const int last = resolved.getIndices().back();
  // An index that the data model could not settle is shown as "?" instead of its internal marker
  // value.
  return last == kNoSuchSemanticIndex ? std::string("?") : std::to_string(last);
}

// Reached for tokens that parseReference left unparsed, so a malformed reference throws here,
// while the message is resolved. The suffix must be cut off in the same way in both methods.
std::string MainValidatorController::resolveReferenceToken(const IterationState& state, const std::string& token) {
  const bool wantValue = endsWith(token, kSuffixWert);
  const std::string referenceText = wantValue ? token.substr(0, token.size() - kSuffixWert.size()) : token;
  return resolveReference(state, parseFieldReference(referenceText), wantValue,
                          token.find(kMarkerColumn) != std::string::npos);
}

std::string MainValidatorController::resolveReference(const IterationState& state, const FieldReference& reference,
                                                      bool wantValue, bool column) {
  // Under this state the reference may stand for several occurrences, and the first one is used.
  // An empty box throws, which stops the finding before it is added.
  const IterationLayer layer(reference, state);
  return resolveOccurrence(layer.currentIdentifier(), wantValue, column);
}

std::string MainValidatorController::resolveOccurrence(const RtInternalIdentifier& id, bool wantValue, bool column) {
  // With ".Wert" the original value is used, then the null value of the field's format, then empty
  // text. This test comes before the column test, so a token with both asks for the value.
  if (wantValue) {
    const std::string& original = dataModel->getOriginalWert(id);
    if (!original.empty()) return original;
    const IFormatDefinition* format = metadata->getFormatDefinition(id.getName());
    return format != nullptr ? format->getNullwert(metadata, &modus->darstellungsInformation) : std::string();
  }
  if (column) return dataModel->getWert(id);
  RtExternalIdentifier external = dataModel->externalIdentifier(id);
  if (!usbNichtAusZustand) external.setUsb(id.getUsb());
  IDaten* daten = dataModel->getDaten();
  // The path stays enclosed in "$" signs in the finished text. Without data only the field name
  // can be given.
  return "$" + (daten != nullptr ? daten->getPfad(external) : external.getName()) + "$";
}

// --- partial runs ------------------------------------------------------------------------------

void MainValidatorController::initActiveIndexLevels() {
  // The loop only ever clears flags that initIndexLevelFlags set; it sets none. Bit 0 belongs to
  // the usb, bits from 1 up to the index levels, and the last bit to the row of a field.
  ActiveIndexSet bits;
  initIndexLevelFlags(bits);
  const std::size_t lastBit = bits.size() - 1;
  for (const RtInternalIdentifier& o : dataModel->relevantOccurrences()) {
    const bool field = metadata->isFeldEindeutig(o.getName());
    const std::vector<int>& ix = o.getIndices();
    // The last index of a field is its row and is judged separately against the row limit. A field
    // with indexes {2, 3} therefore has one level to check here, while a group with the same
    // indexes has two.
    const std::size_t k = field && !ix.empty() ? ix.size() - 1 : ix.size();
    // A group's limits are read from the group; a field's from the field.
    const std::vector<long>& maxima =
        field ? metadata->getMaxIndicesFeld(o.getName()) : metadata->getMaxIndicesContainer(o.getName());
    for (std::size_t j = 1; j <= k; ++j) {
      // A flag falls only if the level can repeat and the occurrence names a definite index.
      // Indexes {1, 0} with limits {5, 3} clear bit 1 and leave bit 2, because 0 names no
      // particular index. The size test guards against fewer limits than indexes.
      if (bits.test(j) && j - 1 < maxima.size() && maxima[j - 1] > 1 && ix[j - 1] != 0) bits.set(j, false);
    }
    if (field && metadata->getMaxZeile(o.getName()) > 1 && !ix.empty() && ix.back() != 0) bits.set(lastBit, false);
    if (o.getUsb() != 0 && metadata->getMaxUSB(o.getName()) != -2) bits.set(0, false);
  }
  // The flags are stored and the data model is restricted before the bound occurrences are
  // dropped, so that later bindings are made under the new settings.
  activeIndexSet = bits;
  dataModel->setRestrictedToRelevant();
  forgetBoundOccurrences();
}

// --- application conditions --------------------------------------------------------------------

LogicValue MainValidatorController::evaluateApplikationsBedingung(const std::string& name,
                                                                  const RtInternalIdentifier& occurrence) {
  const RtExternalIdentifier external = dataModel->externalIdentifier(occurrence);
  IApplikationsBed* bedingung = dataModel->getApplikationsBedingung(name);
  // Always throws, so the code after each null check can rely on the pointer.
  auto raise = [&](const std::string& text) {
    throw ValidatorException(metadata->getAnwendung(), metadata->getAppVersion(), metadata->getDatenart(), text);
  };
  if (bedingung == nullptr) raise("Applikationsbedingung '" + name + "' für Regel '" + *regelPfad + "' fehlt");
  IDaten* daten = dataModel->getDaten();
  if (daten == nullptr) raise("Applikationsbedingung '" + name + "' für Regel '" + *regelPfad + "' ohne Daten");

  const IdentifierSelection none;
  // Without active flags the condition receives an empty selection. The reference may bind to
  // none, which therefore has to live until evaluate returns.
  const IdentifierSelection& auswahl = activeIndexSet.notEmpty() ? dataModel->getSelection() : none;
  IdentifierSelection ausgelassen;
  // The set stores addresses, not copies. The excluded identifiers must stay in place until the
  // condition has been evaluated.
  for (const RtExternalIdentifier& id : dataModel->getExcludedExternal()) ausgelassen.insert(&id);

  bool result = false;
  try {
    // The condition is foreign code and may throw anything. Both handlers log the text if error
    // logging is on and rethrow it as a ValidatorException that names the condition and the rule.
    result = bedingung->evaluate(*daten, external, auswahl, ausgelassen, logger->getLogger());
  } catch (const std::exception& e) {
    const std::string text =
        "Applikationsbedingung '" + name + "' in Regel '" + *regelPfad + "' wirft Exception: '" + e.what() + "'.";
    if (logger->isErrorEnabled()) logger->error(text);
    raise(text);
  } catch (...) {
    const std::string text =
        "Applikationsbedingung '" + name + "' in Regel '" + *regelPfad + "' wirft unbekannte Exception";
    if (logger->isErrorEnabled()) logger->error(text);
    raise(text);
  }
  return result ? LogicValue::True : LogicValue::False;
}

// --- formal errors found by rules ----------------------------------------------------------------

void MainValidatorController::reportFormalValueError(const std::string& fieldName, const IterationState& state,
                                                     const std::string& errorKey, int formalErrorNumber) {
  const RtInternalIdentifier internal = makeIdentifierFromStateSimple(fieldName, state);
  RtExternalIdentifier external = dataModel->externalIdentifier(internal);
  if (!usbNichtAusZustand) external.setUsb(state.getIndex(0));
  std::string text = formalErrorText(formalErrorNumber);
  // The marker is replaced literally here and doesn't pass through the placeholder templates, so
  // signs inside the original value are not interpreted.
  text = StringUtil::replaceAll(text, "$<fieldName>.Value$", dataModel->getOriginalWert(internal));
  // Goes through the check command instead of addFinding, so the kind of the current rule has no
  // influence. The occurrence is excluded only after its value has been read and the error
  // reported, and the bound occurrences are dropped last.
  kommando->reportFormalError(*ergebnis, external, errorKey, text);
  dataModel->excludeInternal(internal);
  forgetBoundOccurrences();
}

}  // namespace pellorrules_49_0
