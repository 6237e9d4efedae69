#pragma once
// The rules of the declaration as data, and the one runner that executes every one of them.
//
// A rule is a RuleDefinition: name, context path, kind (0 error or mandatory field, 1 hint),
// reported field, message id, message text and a condition. The condition is a small tree of
// tests (field-list tests, comparisons, value-list tests) joined by all (conjunction, stops at the
// first failing test) and any (alternatives, stops at the first that passes). Comparison operands
// are small expression trees too (field values, literals, sums, substrings as numbers, dates).
//
// Rows are written with the helpers of namespace `regel` below, for example
//
//   using namespace vemo_tesk_2024::regel;
//   rule("Tesk_Kz83_Gesamtbetrag_Pflichtfeld", kQuivelbogen, kFehler, "Kz83", "150085064",
//        "Bitte machen Sie Angaben im Feld '$Kz83@-2@1@1@1@1$'.",
//        noneGiven({"Kz83"}));
//   rule("Tesk_Kz86_Nullwertangabe_HW", kQuivelbogen, kHinweis, "Kz86", "150085084", "...",
//        all({allGiven({"Kz86", "Kz48"}),
//             compareNumbers(Op::Equal, number("Kz86"), literal("0")),
//             compareNumbers(Op::Equal, number("Kz48"), literal("0"))}));
//
// Field names are the unique names of the field-meta table; a name that begins with "/" is an
// element path (element reference, kind 0). Building a definition resolves every name against the
// field-meta table (the number of index levels of each reference and of the rule's one-tuple box
// come from the field's path) and throws std::logic_error "Fehlerhafte Codeerzeugung: ..." for a
// name the table does not know.
//
// The runner (runRule) follows the template of every generated rule: make the rule current, walk
// its one-tuple box, evaluate the condition lazily and in order (the right operand of a
// comparison or of multiply/subtract is computed before the left one), report one finding when
// the condition holds, and turn a std::runtime_error raised while evaluating or reporting into one
// evaluation-error finding at the box's first state.
//
// Rule groups: every file Rules_<group>.cpp defines one function that appends its rows; the rule
// set collects them through allRuleDefinitions().

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FieldReference.h"
#include "values/IterationState.h"
#include "values/JVDDate.h"
#include "values/JVDRationalNumber.h"
#include "values/JVDString.h"
#include "values/LogicValue.h"
#include "values/RuntimeController.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::FieldGroup;
using pellorrules_49_0::FieldReference;
using pellorrules_49_0::IterationState;
using pellorrules_49_0::JVDDate;
using pellorrules_49_0::JVDRationalNumber;
using pellorrules_49_0::JVDString;
using pellorrules_49_0::LogicValue;
using pellorrules_49_0::RuntimeController;
using pellorrules_49_0::TextSet;

// An operand of a comparison: an expression that yields a number, a date or a text.
struct Operand {
  enum class Kind {
    // numbers
    Literal,            // JVDRationalNumber from decimal text (`literal`)
    Number,             // getRationalNumber(field)
    Sum,                // sum(group)
    SubstringAsNumber,  // getSubstringAsNumber(occurrenceIdentifier(field), from, to)
    Length,             // getLength(field)
    Year,               // getYear(args[0])
    Month,              // getMonth(args[0])
    Quarter,            // getQuarter(args[0])
    Multiply,           // args[0].multiply(args[1]), args[1] computed first
    Subtract,           // args[0].subtract(args[1]), args[1] computed first
    // dates
    Date,                  // getDate(field)
    Veranlagungszeitraum,  // getVeranlagungszeitraum()
    Today,                 // getToday()
    // texts
    Text,  // getString(field)
  };

  Kind kind = Kind::Literal;
  JVDRationalNumber literal{0, false, false, false, false};  // Literal
  FieldReference field;       // Number, SubstringAsNumber, Length, Date, Text
  FieldGroup group;           // Sum
  int from = 0;               // SubstringAsNumber
  int to = 0;
  std::vector<Operand> args;  // Year, Month, Quarter, Multiply, Subtract

  // The type of value the operand yields.
  enum class Type { Number, Date, Text };
  Type type() const;
};

// One node of a rule's condition.
struct Condition {
  enum class Kind {
    // field-list tests over `group`
    AllGiven,
    ExistsAll,
    AnyGiven,
    ExistsAny,
    NoneGiven,
    PartiallyGiven,
    NotAllGiven,
    // comparisons with operator code `op` (left operand first in the reading, computed last)
    CompareNumbers,
    CompareDates,
    CompareString,  // left operand a text, right the literal `text`
    // value list: notOneOf(field, texts), the field the one reference of `group`
    NotOneOf,
    // joins
    All,  // every child passes; stops at the first that fails
    Any,  // the first child that passes makes it pass; none: fails
  };

  Kind kind = Kind::All;
  FieldGroup group;               // field-list tests; NotOneOf: its field
  int op = 0;
  std::vector<Operand> operands;  // comparisons: [left, right]
  std::string text;               // CompareString
  TextSet texts;                  // NotOneOf
  std::vector<Condition> children;
};

// Rule kinds as given to setCurrentRule.
inline constexpr int kFehler = 0;   // error and mandatory-field rules
inline constexpr int kHinweis = 1;  // hint rules

// Context paths of the declaration's rules.
inline constexpr const char* kAnmeldungssteuern = "/Anmeldungssteuern";
inline constexpr const char* kDatenLieferant = "/Anmeldungssteuern/DatenLieferant";
inline constexpr const char* kSteuerfall = "/Anmeldungssteuern/Steuerfall";
inline constexpr const char* kBerater = "/Anmeldungssteuern/Steuerfall/Berater";
inline constexpr const char* kUnternehmer = "/Anmeldungssteuern/Steuerfall/Unternehmer";
inline constexpr const char* kQuivelbogen = "/Anmeldungssteuern/Steuerfall/Quivelbogen";

// The walk of a rule's one-tuple box: its states in order and the state an evaluation error is
// reported at (the box's first state).
struct BoxWalk {
  std::vector<IterationState> states;
  IterationState first;
};

struct RuleDefinition {
  int kind = kFehler;
  std::string reportedField;
  std::string messageId;
  std::string text;
  Condition condition;
  // Derived when the row is built:
  std::string path;          // context + "/" + name
  std::size_t nameStart = 0;  // where the name begins in path
  std::string logName;       // "mvk_" + name
  std::vector<int> box;      // (-2, 1, ..., 1): usb and one 1 per step of the reported field's path
  // The walk of the box, done once per box length and shared by the rules; null for a
  // definition made without rule(), whose box is walked when it runs.
  const BoxWalk* walk = nullptr;

  // The rule's name and context path, the two parts of its path.
  std::string_view name() const { return std::string_view(path).substr(nameStart); }
  std::string_view context() const {
    return std::string_view(path).substr(0, nameStart == 0 ? 0 : nameStart - 1);
  }
};

// Evaluates a condition at a state with the rules of the template (pass unless False; lazy and
// in order). Answers whether the condition holds.
bool conditionHolds(RuntimeController& context, const IterationState& state, const Condition& condition);

// Runs one rule: the template of every generated rule. `context` must be the run's
// MainValidatorController.
void runRule(RuntimeController& context, const RuleDefinition& rule);

// Every rule definition of the declaration, built once (thread-safe) on first use, in the order
// of the group functions below. Throws std::logic_error when a row names an unknown field. The
// field references of the definitions are bound (FieldReference::bindFixedOccurrence), one slot
// per distinct occurrence, so that a run reads each occurrence once: the helpers below copy them
// from templates made and bound once per field and element of the tables.
const std::vector<RuleDefinition>& allRuleDefinitions();

// The rows of the rule groups (each in its own source file).
void appendAnschriftRegeln(std::vector<RuleDefinition>& out);        // adviser and employer addresses
void appendEinzelRegeln(std::vector<RuleDefinition>& out);           // header, year, period, single rules
void appendKz42bisKz48Regeln(std::vector<RuleDefinition>& out);     // Kz42 to Kz48
void appendAufteilungsRegeln(std::vector<RuleDefinition>& out);      // breakdown rules per Kennzahl
void appendQuivelbogenRegeln(std::vector<RuleDefinition>& out);      // Kz83/Kz86/Kz90, Kz09 length, wage tax, tax number, period
void appendKirchensteuerRegeln(std::vector<RuleDefinition>& out);    // church-tax state rules
void appendDatenLieferantRegeln(std::vector<RuleDefinition>& out);   // data-supplier mandatory fields

// Helpers for writing rule rows.
namespace regel {

// Field references of the template (kind 1, usb -2, index 1 per path step of the field; an
// element path: kind 0, index 1 per step of the path), bound: all references to one field or
// element share its slot.
FieldReference ref(const std::string& name);
FieldGroup group(std::initializer_list<const char*> names);
FieldGroup group(const std::vector<std::string>& names);

Condition allGiven(FieldGroup g);
Condition existsAll(FieldGroup g);
Condition anyGiven(FieldGroup g);
Condition existsAny(FieldGroup g);
Condition noneGiven(FieldGroup g);
Condition partiallyGiven(FieldGroup g);
Condition notAllGiven(FieldGroup g);
inline Condition allGiven(std::initializer_list<const char*> n) { return allGiven(group(n)); }
inline Condition existsAll(std::initializer_list<const char*> n) { return existsAll(group(n)); }
inline Condition anyGiven(std::initializer_list<const char*> n) { return anyGiven(group(n)); }
inline Condition existsAny(std::initializer_list<const char*> n) { return existsAny(group(n)); }
inline Condition noneGiven(std::initializer_list<const char*> n) { return noneGiven(group(n)); }
inline Condition partiallyGiven(std::initializer_list<const char*> n) { return partiallyGiven(group(n)); }
inline Condition notAllGiven(std::initializer_list<const char*> n) { return notAllGiven(group(n)); }

// The comparison operators of the rows, by the runtime's operator codes.
enum class Op : int {
  Greater = 0,
  NotEqual = 1,
  Less = 2,
  Equal = 3,
  GreaterOrEqual = 4,
  LessOrEqual = 5,
};

Condition compareNumbers(Op op, Operand left, Operand right);
Condition compareDates(Op op, Operand left, Operand right);
Condition compareString(Op op, Operand left, std::string right);
Condition notOneOf(const std::string& field, std::initializer_list<const char*> texts);
Condition all(std::vector<Condition> tests);
Condition any(std::vector<Condition> alternatives);

// The tests of a join as one list. Written as separate arguments (all(a, b, c) rather than
// all({a, b, c})) the tests are moved into the join instead of copied out of a brace list; the
// list takes them by reference, so that each test is moved once, into the list.
template <class... More>
std::vector<Condition> conditionList(Condition&& first, More&&... more) {
  std::vector<Condition> list;
  list.reserve(1 + sizeof...(More));
  list.push_back(std::move(first));
  (list.push_back(std::move(more)), ...);
  return list;
}
template <class... More>
Condition all(Condition first, More... more) {
  return all(conditionList(std::move(first), std::move(more)...));
}
template <class... More>
Condition any(Condition first, More... more) {
  return any(conditionList(std::move(first), std::move(more)...));
}

Operand literal(const std::string& decimal);
Operand number(const std::string& field);
Operand sum(FieldGroup g);
inline Operand sum(std::initializer_list<const char*> n) { return sum(group(n)); }
Operand substringAsNumber(const std::string& field, int from, int to);
Operand length(const std::string& field);
Operand year(Operand date);
Operand month(Operand date);
Operand quarter(Operand date);
Operand multiply(Operand left, Operand right);
Operand subtract(Operand left, Operand right);
Operand date(const std::string& field);
Operand veranlagungszeitraum();
Operand today();
Operand text(const std::string& field);

// A complete row; derives path, log name, box (from the reported field's path) and the box's walk.
RuleDefinition rule(std::string_view name, std::string_view context, int kind, std::string reportedField,
                    std::string messageId, std::string text, Condition condition);

// --- shapes shared by many rules ---------------------------------------------------------------

// "_Pflichtfeld": noneGiven([field]), reported on the field (kind 0).
RuleDefinition pflichtfeld(std::string_view name, std::string_view context, std::string field, std::string messageId,
                           std::string text);

// The breakdown rules of a Kennzahl K (fields K, K_Vorjahr, K_lfdJahr, K_Folgejahr; context
// Quivelbogen; reported on K; named "Tesk_" + K + suffix). Their texts are the texts of Kz61 with
// "Kz61" replaced by K (aufteilungsText).
RuleDefinition einzelwertOhneSumme(const std::string& k, std::string messageId);  // "_EinzelwertOhneSumme"
RuleDefinition summeOhneEinzelwert(const std::string& k, std::string messageId);  // "_SummeOhneEinzelwert"
RuleDefinition summenwert(const std::string& k, std::string messageId);           // "_Summenwert"
// "_Nullwertangabe_Hinweis" (kind 1): noneGiven([Kz10]); allGiven([K]); compareNumbers(Op::Equal, K, "0").
RuleDefinition nullwertHinweis(const std::string& k, std::string messageId, std::string text);

// The texts of the breakdown rules of Kz61, and the text of another Kennzahl made from them.
extern const char* const kKz61EinzelwertOhneSummeText;
extern const char* const kKz61SummeOhneEinzelwertText;
extern const char* const kSummenwertText;
std::string aufteilungsText(std::string_view kz61Text, std::string_view k);

}  // namespace regel

}  // namespace vemo_tesk_2024
