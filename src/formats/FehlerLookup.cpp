/*
 * Serves error texts by formal error number or by error key and id, from two tables filled out of
 * one JSON document when a lookup first needs them. Lookups go through loadedTexts, which runs
 * initErrorTexts under the state's mutex if nothing is loaded yet. parseDocument then checks the
 * rows and sorts them into the tables, with placeholders already converted. A faulty document
 * fails the whole load, so partly filled tables are not published.
 */
#include "formats/FehlerLookup.h"

#include <atomic>
#include <cctype>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <boost/algorithm/string/replace.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "embedded/formal_errors_json.h"
#include "platform/EmbeddedFile.h"
#include "util/Conversion.h"

namespace pellorrules_49_0 {

namespace {

using FormalErrorTable = std::map<std::int32_t, std::string>;
using VerifierTable = std::map<std::string, FehlerIdZuFehlertextMap>;

struct ErrorTexts {
  FormalErrorTable formalErrors;
  VerifierTable verifierErrors;
};

// Process-wide state. The tables are written only while `mutex` is held and `loaded` is false;
// once `loaded` is true they are read without a lock. A failed load leaves `loaded` false, so
// the next lookup loads again (std::call_once is not used: with this toolchain a throwing first
// call leaves later callers hanging).
struct ErrorTextState {
  std::mutex mutex;
  std::atomic<bool> loaded{false};
  ErrorTexts texts;
  fehlertexte_testing::DocumentSource source = nullptr;
};

// A function-local static is built on first use, and only once even when threads race for it.
ErrorTextState& state() {
  static ErrorTextState s;
  return s;
}

constexpr const char* kErrorPrefix = "Fehler beim Initialisieren der Fehlertexte: ";

// A whole decimal integer that fits 32 bits; anything else counts as absent.
boost::optional<std::int32_t> readInteger(const boost::property_tree::ptree& row, const char* name) {
  const auto text = row.get_optional<std::string>(name);
  if (!text || text->empty()) return boost::none;
  const std::string& t = *text;
  std::size_t i = t[0] == '-' ? 1 : 0;
  // Ten digits are enough for any 32-bit value and keep the 64-bit sum far from overflow. A lone
  // "-" counts as absent too.
  if (i == t.size() || t.size() - i > 10) return boost::none;
  std::int64_t value = 0;
  for (; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (!std::isdigit(c)) return boost::none;
    value = value * 10 + (c - '0');
  }
  // The sign is applied before the range test because the range is not symmetric: "-2147483648" is
  // accepted, "2147483648" is absent.
  if (t[0] == '-') value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return boost::none;
  }
  return static_cast<std::int32_t>(value);
}

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(std::string(kErrorPrefix) + message); }

ErrorTexts parseDocument(const std::string& document) {
  ErrorTexts result;
  boost::property_tree::ptree root;
  int numbered = 0;
  try {
    std::istringstream in(document);
    boost::property_tree::read_json(in, root);
    for (const auto& entry : root.get_child("formalErrors")) {
      const boost::property_tree::ptree& row = entry.second;
      const std::string errorKey = row.get<std::string>("errorKey");
      const std::string errorText = row.get<std::string>("errorText");
      const auto id = readInteger(row, "feldTypVordefiniertFehlerId");
      const auto number = readInteger(row, "runtimeFormalError");
      // The id takes precedence: a row with both an id and a number goes only into the verifier
      // table and is not counted in `numbered`. A row with neither is skipped, yet it still needs
      // errorKey and errorText, since get throws without them.
      if (id) {
        FehlerIdZuFehlertextMap& inner = result.verifierErrors[errorKey];
        if (inner.count(*id) != 0) fail("Mehrmals verwendete feldTypVordefiniertFehlerId " + vemo::util::toString(*id));
        // The catch-all id -1 must be alone under its key, whichever row comes first: 3 then -1
        // fails on the first half of the test, -1 then 3 on the second. Otherwise getFehlertext,
        // which asks for -1 first, would hide the specific texts.
        if ((*id == ERRORKEY_VERWENDET_KEINE_FEHLERIDS && !inner.empty()) ||
            (*id != ERRORKEY_VERWENDET_KEINE_FEHLERIDS && inner.count(ERRORKEY_VERWENDET_KEINE_FEHLERIDS) != 0)) {
          fail("feldTypVordefiniertFehlerId ERRORKEY_VERWENDET_KEINE_FEHLERIDS muß einziger Eintrag in der "
               "FehlerIdZuFehlertextMap sein");
        }
        inner[*id] = convertErrorTextPlaceholders(errorText);
      } else if (number) {
        if (result.formalErrors.count(*number) != 0) fail("Mehrmals verwendeter runtimeFormalError " + vemo::util::toString(*number));
        ++numbered;
        result.formalErrors[*number] = convertErrorTextPlaceholders(errorText);
      }
    }
  } catch (const boost::property_tree::ptree_error& e) {
    // Only property_tree errors, such as bad JSON or a missing entry, arrive here. The plain
    // std::runtime_error thrown by fail above passes through, so the prefix is not added twice.
    fail(e.what());
  }
  // Duplicates have failed by now, so this counts different numbers. The 86 has to change together
  // with the document when numbered rows are added or removed.
  if (numbered != 86) fail("Nicht für alle RuntimeFormalErrorEnum ist ein Eintrag vorhanden.");
  return result;
}

// Makes sure the tables are loaded; throws the loading error otherwise.
const ErrorTexts& loadedTexts() {
  ErrorTextState& s = state();
  // The acquire load pairs with the release store in initErrorTexts, so a thread that sees true
  // also sees the filled tables. The second test, under the lock, keeps threads that waited for
  // the mutex from loading again.
  if (!s.loaded.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.loaded.load(std::memory_order_relaxed)) {
      initErrorTexts();
    }
  }
  return s.texts;
}

const DefaultFehlerLookup& processLookup() {
  static const DefaultFehlerLookup lookup;
  return lookup;
}

}  // namespace

IFeldtypVordefiniertFehlerIds::~IFeldtypVordefiniertFehlerIds() = default;
IFormaleFehlerConstants::~IFormaleFehlerConstants() = default;
DefaultFehlerLookup::~DefaultFehlerLookup() = default;

// Called with the state's mutex held (or before any concurrent use).
void initErrorTexts() {
  // Takes no lock itself, because loadedTexts already holds the mutex and std::mutex is not
  // recursive. The flag is stored last; if the source or the parser throws, that line is not
  // reached and the tables stay empty.
  ErrorTextState& s = state();
  s.texts = ErrorTexts{};
  const std::string document = s.source ? s.source() : buildErrorTextDocument();
  s.texts = parseDocument(document);
  s.loaded.store(true, std::memory_order_release);
}

std::string buildErrorTextDocument() { return platform::inflate(embedded::formal_errors_json); }

std::string DefaultFehlerLookup::getFehlertext(std::int32_t formalErrorNumber) const {
  // Zero is answered before the tables are touched, so it works even when the document cannot be
  // loaded.
  if (formalErrorNumber == 0) return std::string();
  const ErrorTexts& texts = loadedTexts();
  const auto it = texts.formalErrors.find(formalErrorNumber);
  if (it == texts.formalErrors.end()) {
    throw std::runtime_error("Unbekannte fehlerId '" + vemo::util::toString(formalErrorNumber) + "'\n");
  }
  return it->second;
}

std::string DefaultFehlerLookup::getFehlertext(const std::string& errorKey, std::int32_t fehlerId) const {
  if (fehlerId == 0) return std::string();
  const ErrorTexts& texts = loadedTexts();
  const auto key = texts.verifierErrors.find(errorKey);
  if (key != texts.verifierErrors.end()) {
    // An entry under -1 serves any nonzero id of its key, so it is asked for before the exact id.
    const auto any = key->second.find(ERRORKEY_VERWENDET_KEINE_FEHLERIDS);
    if (any != key->second.end()) return any->second;
    const auto exact = key->second.find(fehlerId);
    if (exact != key->second.end()) return exact->second;
  }
  throw std::runtime_error("Unbekannte Kombination aus errorKey '" + errorKey + "' und fehlerId '" +
                           vemo::util::toString(fehlerId) + "'\n");
}

std::string UtilFehlerLookup::getFehlertext(const std::string& errorKey, std::int32_t fehlerId) const {
  std::string text = DefaultFehlerLookup::getFehlertext(errorKey, fehlerId);
  // "Feld A: zu kurz" becomes "zu kurz"; without a colon the text stays whole. The overload for
  // formal error numbers is not overridden and returns its texts uncut.
  if (text.compare(0, 4, "Feld") == 0) {
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
      std::size_t start = colon + 1;
      while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
      text.erase(0, start);
    }
  }
  return text;
}

std::string formalErrorText(std::int32_t formalErrorNumber) { return processLookup().getFehlertext(formalErrorNumber); }

std::string verifierErrorText(const std::string& errorKey, std::int32_t fehlerId) {
  return processLookup().DefaultFehlerLookup::getFehlertext(errorKey, fehlerId);
}

std::string convertErrorTextPlaceholders(const std::string& text) {
  static const std::string feldNameWert = "Das Feld '$<FeldName>$' enthält einen ungültigen Wert.";
  // This exact sentence gets the "$Feld$" form that resolvePatternErrorText fills; the steps below
  // produce "<fieldName>", which insertFieldDisplayPath replaces.
  if (text == feldNameWert) return "Das Feld '$Feld$' enthält einen ungültigen Wert.";
  static const char* const steps[][2] = {
      {"$<FeldName>.Wert$", "$<fieldName>.Value$"},
      {"$<FeldName>$", "$<fieldName>$"},
      {"$<FeldSchluessel>$", "$<fieldName>$"},
      {"$<FeldPfadname>$", "<fieldPathName>"},
      {"$<KontextName>$", "<groupName>"},
      {"<AnzahlIndicesAngegeben>", "<numberOfIndicesSpecified>"},
      {"<AnzahlIndicesErwartet>", "<numberOfIndicesExpected>"},
      {"<KontextIndexAngegeben>", "<groupIndexSpecified>"},
      {"<MaxKontextIndex>", "<maxGroupIndex>"},
      {"<MinLaenge>", "<minLength>"},
      {"<MaxLaenge>", "<maxLength>"},
      {"<MinWert>", "<minValue>"},
      {"<MaxWert>", "<maxValue>"},
      {"<AnzahlVorkommastellen>", "<numberOfDigitsBeforeDecimalPoint>"},
      {"<AnzahlNachkommastellen>", "<numberOfDecimalPlaces>"},
      {"<AnzahlNachkommastellenBis>", "<maxNumberOfDecimalPlaces>"},
      {"<WahrWert>", "<trueValue>"},
      {"<FalschWert>", "<falseValue>"},
      {"<Datumformat>", "<dateFormat>"},
      {"<Datumsbereichsformat>", "<timeIntervalFormat>"},
      {"0<DezimalTrenner>00", "0<decimalSeparator>00"},
      {"0<DezimalTrenner><Nullen>", "0<decimalSeparator><zeros>"},
      {"<DezimalTrennerFalsch>", "<decimalSeparatorInvalid>"},
      {"<NullWert>", "0"},
  };
  // The steps run in table order, each on the output of the one before. "<NullWert>" comes last,
  // so the 0 it writes cannot complete "0<DezimalTrenner>00" for an earlier step.
  std::string result = text;
  for (const auto& step : steps) boost::algorithm::replace_all(result, step[0], step[1]);
  return result;
}

namespace fehlertexte_testing {
void setDocumentSource(DocumentSource source) {
  ErrorTextState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.source = source;
  // Lowering the flag sends the next lookup into the locked path, where the new source is read.
  s.loaded.store(false, std::memory_order_release);
  s.texts = ErrorTexts{};
}
}  // namespace fehlertexte_testing

}  // namespace pellorrules_49_0
