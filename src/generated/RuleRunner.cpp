#include "generated/RuleRunner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "values/IterationInterval.h"
#include "values/RuntimeController.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::IterationInterval;
using pellorrules_49_0::IterationIntervalIterator;
using pellorrules_49_0::LayerSpec;
using regel::codeFault;

namespace {

// Number of steps of an XPath ("/a/b/c" has three).
int pathSteps(const char* path) {
  int steps = 0;
  for (const char* slash = std::strchr(path, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) ++steps;
  return steps;
}

// The bound references of the process, one per field or element a rule or a test names, made on
// first use. A reference of the template: kind 1 for a field, 0 for an element path; usb -2;
// index 1 per path step.
class ReferenceRegistry {
 public:
  // The one reference of `name`, made and bound on first use. The caller holds the lock.
  const FieldReference& get(std::string_view name) { return reference(rowOf(name)); }

  // The row of a field (by unique name) in the field-meta table, or kFeldAnzahl plus the row of
  // an element (by path) in the group table. The caller holds the lock.
  std::size_t rowOf(std::string_view name) {
    if (!indexed) {
      for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
        const auto& e = kFeldMetaTabelle[i];
        if (e.uniqueName != nullptr && e.xpath != nullptr) rows.add(e.uniqueName, static_cast<std::uint16_t>(i));
      }
      for (std::size_t i = 0; i < kGruppenAnzahl && kGruppenTabelle[i].pfad != nullptr; ++i) {
        rows.add(kGruppenTabelle[i].pfad, static_cast<std::uint16_t>(kFeldAnzahl + i));
      }
      indexed = true;
    }
    const int row = rows.find(name);
    if (row < 0) {
      const bool element = !name.empty() && name.front() == '/';
      codeFault((element ? "unbekanntes Element '" : "unbekanntes Feld '") + std::string(name) + "'");
    }
    return static_cast<std::size_t>(row);
  }

  // The reference of row `row` (from rowOf), made and bound on first use. The caller holds the
  // lock.
  const FieldReference& reference(std::size_t row) {
    std::optional<FieldReference>& entry = references[row];
    if (!entry) {
      const bool element = row >= kFeldAnzahl;
      const char* name = element ? kGruppenTabelle[row - kFeldAnzahl].pfad : kFeldMetaTabelle[row].uniqueName;
      const char* path = element ? name : kFeldMetaTabelle[row].xpath;
      entry.emplace(FieldReference::fixedOccurrence(
          name, -2, std::vector<int>(static_cast<std::size_t>(pathSteps(path)), 1),
          element ? FieldReference::ModeElement : FieldReference::ModeField, pellorrules_49_0::reserveFixedSlots(1)));
    }
    return *entry;
  }

  // The field group of the one reference of row `row`, made on first use: many names never
  // stand alone in a group. The caller holds the lock.
  const FieldGroup& group(std::size_t row) {
    FieldGroup& g = groups[row];
    if (g.empty()) {
      g.reserve(1);
      g.push_back(reference(row));
    }
    return g;
  }

  std::mutex& lock() { return mutex; }

 private:
  std::mutex mutex;
  bool indexed = false;
  NameIndex<kFeldAnzahl + kGruppenAnzahl> rows;
  // By row: empty until used, then the one bound reference and the group of it alone.
  std::array<std::optional<FieldReference>, kFeldAnzahl + kGruppenAnzahl> references;
  std::array<FieldGroup, kFeldAnzahl + kGruppenAnzahl> groups;
};

ReferenceRegistry& registry() {
  static ReferenceRegistry r;
  return r;
}

// The states of a box in walk order, and its first state.
BoxWalk walkOfBox(const std::vector<int>& box) {
  BoxWalk walk;
  const IterationInterval interval(box, box);
  for (IterationIntervalIterator it = interval.begin(); it.hasNext();) {
    IterationState state;
    it.next(state);
    walk.states.push_back(std::move(state));
  }
  walk.first = interval.firstState();
  return walk;
}

std::vector<int> boxOf(std::size_t steps) {
  std::vector<int> box(steps + 1, 1);
  box[0] = -2;
  return box;
}

// The walk of the box (-2, 1, ..., 1) of a rule whose reported field has `steps` path steps, done
// once per length on first use.
constexpr std::size_t kMaxSteps = 8;
const BoxWalk& boxWalk(std::size_t steps) {
  static std::array<std::once_flag, kMaxSteps + 1> done;
  static std::array<BoxWalk, kMaxSteps + 1> walks;
  if (steps > kMaxSteps) codeFault("Pfad mit " + std::to_string(steps) + " Schritten");
  std::call_once(done[steps], [steps] { walks[steps] = walkOfBox(boxOf(steps)); });
  return walks[steps];
}

using Kind = Operand::Kind;

JVDRationalNumber evalNumber(RuntimeController& rc, const IterationState& st, const BoundTable& b, std::uint16_t i);
JVDDate evalDate(RuntimeController& rc, const IterationState& st, const BoundTable& b, std::uint16_t i);

// The operand's `n`-th argument (the table holds as many as its kind takes).
std::uint16_t argument(const OperandNode& o, int n) { return static_cast<std::uint16_t>(o.args.start + n); }

JVDRationalNumber evalNumber(RuntimeController& rc, const IterationState& st, const BoundTable& b, std::uint16_t i) {
  const OperandNode& o = b.table.operands[i];
  switch (o.kind) {
    case Kind::Literal:
      return b.numbers[o.number];
    case Kind::Number:
      return rc.getRationalNumber(st, *b.references[o.field]);
    case Kind::Sum:
      return rc.sum(st, *b.groups[o.group]);
    case Kind::SubstringAsNumber:
      return rc.getSubstringAsNumber(st, *b.references[o.field], o.from, o.to);
    case Kind::Length:
      return rc.getLength(st, *b.references[o.field]);
    case Kind::Year:
      return rc.getYear(evalDate(rc, st, b, argument(o, 0)));
    case Kind::Month:
      return rc.getMonth(evalDate(rc, st, b, argument(o, 0)));
    case Kind::Quarter:
      return rc.getQuarter(evalDate(rc, st, b, argument(o, 0)));
    case Kind::Multiply: {
      const JVDRationalNumber right = evalNumber(rc, st, b, argument(o, 1));
      return evalNumber(rc, st, b, argument(o, 0)).multiply(right);
    }
    case Kind::Subtract: {
      const JVDRationalNumber right = evalNumber(rc, st, b, argument(o, 1));
      return evalNumber(rc, st, b, argument(o, 0)).subtract(right);
    }
    default:
      break;
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist keine Zahl");
}

JVDDate evalDate(RuntimeController& rc, const IterationState& st, const BoundTable& b, std::uint16_t i) {
  const OperandNode& o = b.table.operands[i];
  switch (o.kind) {
    case Kind::Date:
      return rc.getDate(st, *b.references[o.field]);
    case Kind::Veranlagungszeitraum:
      return rc.getVeranlagungszeitraum();
    case Kind::Today:
      return rc.getToday();
    default:
      break;
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist kein Datum");
}

JVDString evalText(RuntimeController& rc, const IterationState& st, const BoundTable& b, std::uint16_t i) {
  const OperandNode& o = b.table.operands[i];
  if (o.kind == Kind::Text) return rc.getString(st, *b.references[o.field]);
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist kein Text");
}

// The comparison's `n`-th operand (the table holds as many as its kind takes).
std::uint16_t operand(const TestNode& c, int n) { return static_cast<std::uint16_t>(c.operands.start + n); }

LogicValue evaluate(RuntimeController& rc, const IterationState& st, const BoundTable& b, const TestNode& c);

// The comparisons and joins, each in its own function kept out of line, so that evaluate stays a
// plain dispatch that saves no registers.
[[gnu::noinline]] LogicValue compareNumbers(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                            const TestNode& c) {
  // The right operand is computed first.
  const JVDRationalNumber right = evalNumber(rc, st, b, operand(c, 1));
  const JVDRationalNumber left = evalNumber(rc, st, b, operand(c, 0));
  return rc.compareNumbers(c.op, left, right);
}

[[gnu::noinline]] LogicValue compareDates(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                          const TestNode& c) {
  const JVDDate right = evalDate(rc, st, b, operand(c, 1));
  const JVDDate left = evalDate(rc, st, b, operand(c, 0));
  return rc.compareDates(c.op, left, right);
}

[[gnu::noinline]] LogicValue compareString(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                           const TestNode& c) {
  const JVDString left = evalText(rc, st, b, operand(c, 0));
  return rc.compareString(c.op, left, b.strings[c.text]);
}

[[gnu::noinline]] LogicValue notOneOf(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                      const TestNode& c) {
  const FieldGroup& g = *b.groups[c.group];
  if (g.size() != 1) throw std::runtime_error("Fehlerhafte Codeerzeugung: Werteliste ohne ein Feld");
  return rc.notOneOf(st, g.front(), b.valueLists[c.valueList]);
}

[[gnu::noinline]] LogicValue allOf(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                   const TestNode& c) {
  const TestNode* child = b.table.tests.data() + c.children.start;
  for (const TestNode* end = child + c.children.count; child != end; ++child) {
    if (evaluate(rc, st, b, *child) == LogicValue::False) return LogicValue::False;
  }
  return LogicValue::True;
}

[[gnu::noinline]] LogicValue anyOf(RuntimeController& rc, const IterationState& st, const BoundTable& b,
                                   const TestNode& c) {
  const TestNode* child = b.table.tests.data() + c.children.start;
  for (const TestNode* end = child + c.children.count; child != end; ++child) {
    if (evaluate(rc, st, b, *child) != LogicValue::False) return LogicValue::True;
  }
  return LogicValue::False;
}

LogicValue evaluate(RuntimeController& rc, const IterationState& st, const BoundTable& b, const TestNode& c) {
  using CK = Condition::Kind;
  switch (c.kind) {
    case CK::AllGiven:
      return rc.allGiven(st, *b.groups[c.group]);
    case CK::ExistsAll:
      return rc.existsAll(st, *b.groups[c.group]);
    case CK::AnyGiven:
      return rc.anyGiven(st, *b.groups[c.group]);
    case CK::ExistsAny:
      return rc.existsAny(st, *b.groups[c.group]);
    case CK::NoneGiven:
      return rc.noneGiven(st, *b.groups[c.group]);
    case CK::PartiallyGiven:
      return rc.partiallyGiven(st, *b.groups[c.group]);
    case CK::NotAllGiven:
      return rc.notAllGiven(st, *b.groups[c.group]);
    case CK::CompareNumbers:
      return compareNumbers(rc, st, b, c);
    case CK::CompareDates:
      return compareDates(rc, st, b, c);
    case CK::CompareString:
      return compareString(rc, st, b, c);
    case CK::NotOneOf:
      return notOneOf(rc, st, b, c);
    case CK::All:
      return allOf(rc, st, b, c);
    case CK::Any:
      return anyOf(rc, st, b, c);
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: unbekannte Bedingung");
}

// Whether a field is read as the bound occurrence alone: a bound reference to a field that does
// not repeat and names no display column.
bool plainBoundField(const FieldReference& f) {
  return f.getFixedSlot() >= 0 && !f.isRepeatable() && f.getIterationOption() == nullptr &&
         f.getFixedIdentifier()->getSecondText().empty();
}

// Whether one of the rule's gates is known to fail from what the run knows of its fields' values
// (see RuleGate and RuleGates).
[[gnu::always_inline]] inline bool gatesFail(RuntimeController& context, const RuleGates& gates) {
  if (gates.empty()) return false;
  const std::span<const pellorrules_49_0::BoundOccurrence> known = context.knownOccurrences();
  // Whether the run knows that the occurrence of `slot` holds a value (1) or holds none (0).
  const auto knownAs = [known](int slot, signed char given) {
    const auto index = static_cast<std::size_t>(slot);
    return index < known.size() && known[index].hasValue == given;
  };
  for (const RuleGates::KnownSlot& k : gates.oneKnown) {
    if (knownAs(k.slot, k.given)) return true;
  }
  for (const std::vector<int>& slots : gates.allKnownEmpty) {
    if (std::all_of(slots.begin(), slots.end(), [&](int slot) { return knownAs(slot, 0); })) return true;
  }
  return false;
}

// The gate of a test, when it can be one.
std::optional<RuleGate> gateOf(const BoundTable& b, const TestNode& c) {
  using CK = Condition::Kind;
  RuleGate gate;
  switch (c.kind) {
    case CK::AllGiven:
    case CK::ExistsAll:
      gate.kind = CK::AllGiven;
      break;
    case CK::AnyGiven:
    case CK::ExistsAny:
      gate.kind = CK::AnyGiven;
      break;
    case CK::NoneGiven:
      gate.kind = CK::NoneGiven;
      break;
    default:
      return std::nullopt;
  }
  for (const FieldReference& f : *b.groups[c.group]) {
    if (!plainBoundField(f)) return std::nullopt;
    gate.slots.push_back(f.getFixedSlot());
  }
  return gate;
}

// Whether a number operand is computed without raising: a literal, or the number or a substring
// as a number of a plain bound field.
bool numberCannotRaise(const BoundTable& b, const OperandNode& o) {
  switch (o.kind) {
    case Kind::Literal:
      return true;
    case Kind::Number:
    case Kind::SubstringAsNumber:
      return plainBoundField(*b.references[o.field]);
    default:
      return false;
  }
}

// Whether evaluating a test cannot raise: a field-list test over plain bound fields, a value-list
// test of one, a number comparison with an operator the runtime knows whose operands cannot
// raise, or a join of such tests.
bool cannotRaise(const BoundTable& b, const TestNode& c) {
  using CK = Condition::Kind;
  switch (c.kind) {
    case CK::AllGiven:
    case CK::ExistsAll:
    case CK::AnyGiven:
    case CK::ExistsAny:
    case CK::NoneGiven:
    case CK::PartiallyGiven:
    case CK::NotAllGiven:
      return std::all_of(b.groups[c.group]->begin(), b.groups[c.group]->end(), plainBoundField);
    case CK::NotOneOf: {
      // The text of a plain bound field, looked up in the list.
      const FieldGroup& g = *b.groups[c.group];
      return g.size() == 1 && plainBoundField(g.front());
    }
    case CK::CompareNumbers: {
      const bool knownOperator = (c.op >= 0 && c.op <= 5) || (c.op >= 8 && c.op <= 11);
      return knownOperator && numberCannotRaise(b, b.table.operands[operand(c, 0)]) &&
             numberCannotRaise(b, b.table.operands[operand(c, 1)]);
    }
    case CK::All:
    case CK::Any: {
      const TestNode* child = b.table.tests.data() + c.children.start;
      return std::all_of(child, child + c.children.count, [&b](const TestNode& t) { return cannotRaise(b, t); });
    }
    default:
      return false;
  }
}

std::vector<RuleGate> leadingGates(const BoundTable& b, const TestNode& condition) {
  std::vector<RuleGate> gates;
  if (condition.kind != Condition::Kind::All) {
    if (std::optional<RuleGate> g = gateOf(b, condition)) gates.push_back(std::move(*g));
    return gates;
  }
  // A test that cannot raise may stand before a gate: were the gate's test reached, it would fail.
  const TestNode* child = b.table.tests.data() + condition.children.start;
  for (const TestNode* end = child + condition.children.count; child != end; ++child) {
    if (std::optional<RuleGate> g = gateOf(b, *child)) {
      gates.push_back(std::move(*g));
    } else if (!cannotRaise(b, *child)) {
      break;
    }
  }
  return gates;
}

// The gates of a condition by the question that shows their failure (see RuleGates).
RuleGates gatesOf(const BoundTable& b, const TestNode& condition) {
  RuleGates gates;
  for (RuleGate& g : leadingGates(b, condition)) {
    if (g.kind == Condition::Kind::AnyGiven && g.slots.size() != 1) {
      gates.allKnownEmpty.push_back(std::move(g.slots));
      continue;
    }
    // All-given and a one-field any-given fail with a field without value, none-given with one.
    const signed char given = g.kind == Condition::Kind::NoneGiven ? 1 : 0;
    for (const int slot : g.slots) gates.oneKnown.push_back(RuleGates::KnownSlot{slot, given});
  }
  return gates;
}

// The template's walk over the states of the rule's box. Kept out of line: a rule that a gate
// ends does not pay for the frame of its evaluation.
[[gnu::noinline]] void runStates(RuntimeController& context, const RuleDefinition& rule,
                                 const std::vector<IterationState>& states, const IterationState& first) {
  const BoundTable& table = *rule.table;
  const TestNode& condition = *rule.conditionNode;
  try {
    for (const IterationState& state : states) {
      // Most conditions are a conjunction: its tests are run without the dispatch.
      const LogicValue holds = condition.kind == Condition::Kind::All ? allOf(context, state, table, condition)
                                                                      : evaluate(context, state, table, condition);
      if (holds != LogicValue::False) {
        context.reportFinding(rule.reportedField(), state, rule.messageId, rule.text);
      }
    }
  } catch (const std::runtime_error& error) {
    context.reportEvaluationError(rule.reportedField(), first, rule.messageId, error);
  }
}

// Fills `d` with the definition of row `row` of a bound table.
void define(RuleDefinition& d, const BoundTable& b, std::uint16_t row) {
  const RowNode& r = b.table.rows[row];
  if (r.kind != kFehler && r.kind != kHinweis) codeFault("Regelart " + std::to_string(r.kind));
  d.table = &b;
  d.row = row;
  d.conditionNode = &b.table.tests[r.condition];
  d.kind = r.kind;
  const std::string_view context = b.table.text(r.context);
  const std::string_view name = b.table.text(r.name);
  d.path.reserve(context.size() + 1 + name.size());
  d.path.append(context).append("/").append(name);
  d.nameStart = context.size() + 1;
  d.reportedFieldName = &b.references[r.reportedField]->getName();
  d.messageId = std::string(b.table.text(r.messageId));  // made at its size, not grown into
  d.text = std::string(b.table.text(r.text));
  d.boxSteps = b.references[r.reportedField]->getIndexSpecs().size();
  d.walk = &boxWalk(d.boxSteps);
  d.gates = gatesOf(b, *d.conditionNode);
}

}  // namespace

BoundTable::BoundTable(const RuleTable& t) : table(t) {
  {
    ReferenceRegistry& reg = registry();
    const std::lock_guard<std::mutex> guard(reg.lock());
    // Every name is looked up once; a group of one name is the name's own field group.
    std::vector<std::uint16_t> rows;
    rows.reserve(t.names.size());
    references.reserve(t.names.size());
    for (const TextRef& n : t.names) {
      const std::size_t row = reg.rowOf(t.text(n));
      rows.push_back(static_cast<std::uint16_t>(row));
      references.push_back(&reg.reference(row));
    }
    std::size_t several = 0;
    for (const IndexRange& g : t.groups) several += g.count == 1 ? 0 : 1;
    ownGroups.reserve(several);
    groups.reserve(t.groups.size());
    for (const IndexRange& g : t.groups) {
      if (g.count == 1) {
        groups.push_back(&reg.group(rows[t.groupNames[g.start]]));
        continue;
      }
      FieldGroup& own = ownGroups.emplace_back();
      own.reserve(g.count);
      for (std::uint16_t k = 0; k < g.count; ++k) own.push_back(*references[t.groupNames[g.start + k]]);
      groups.push_back(&own);
    }
  }
  numbers.reserve(t.numbers.size());
  for (const TextRef& n : t.numbers) numbers.emplace_back(std::string(t.text(n)));
  strings.reserve(t.strings.size());
  for (const TextRef& s : t.strings) strings.emplace_back(t.text(s));
  valueLists.reserve(t.valueLists.size());
  for (const IndexRange& l : t.valueLists) {
    TextSet& set = valueLists.emplace_back();
    for (std::uint16_t k = 0; k < l.count; ++k) {
      set.insert(JVDString(std::string(t.text(t.valueTexts[l.start + k])), false, false));
    }
  }
}

std::vector<int> RuleDefinition::box() const { return boxOf(boxSteps); }

OwnedRule makeRule(const RuleRow& row) {
  OwnedRule r;
  auto rows = std::make_shared<RuleTableBuilder>();
  rows->add(row);
  r.rows = rows;
  r.bound = std::make_shared<const BoundTable>(rows->table());
  define(r.definition, *r.bound, 0);
  return r;
}

bool conditionHolds(RuntimeController& context, const IterationState& state, const BoundTable& table,
                    std::uint16_t test) {
  return evaluate(context, state, table, table.table.tests[test]) != LogicValue::False;
}

namespace {

// The template of every generated rule, made part of both runners below.
[[gnu::always_inline]] inline void runOne(RuntimeController& context, const RuleDefinition& rule) {
  // The definitions live as long as the module: the context keeps the path by reference.
  context.enterRule(rule.path, rule.kind, false);
  if (gatesFail(context, rule.gates)) return;
  runStates(context, rule, rule.walk->states, rule.walk->first);
}

}  // namespace

void runRule(RuntimeController& context, const RuleDefinition& rule) { runOne(context, rule); }

void runRules(RuntimeController& context, std::span<const RuleDefinition* const> rules) {
  for (const RuleDefinition* rule : rules) runOne(context, *rule);
}

const FieldReference& boundReference(std::string_view name) {
  ReferenceRegistry& reg = registry();
  const std::lock_guard<std::mutex> guard(reg.lock());
  return reg.get(name);
}

namespace {

// The group tables in the order of the rule set.
struct BoundRuleSet {
  std::vector<std::unique_ptr<BoundTable>> tables;
  std::vector<RuleDefinition> rules;
};

const BoundRuleSet& boundRuleSet();

}  // namespace

const std::vector<RuleDefinition>& allRuleDefinitions() { return boundRuleSet().rules; }

const pellorrules_49_0::BoundSlotIndex& ruleReferenceIndex() {
  static const pellorrules_49_0::BoundSlotIndex index = [] {
    std::vector<const FieldReference*> references;
    for (const auto& table : boundRuleSet().tables) {
      references.insert(references.end(), table->references.begin(), table->references.end());
    }
    return pellorrules_49_0::BoundSlotIndex(references);
  }();
  return index;
}

namespace {

const BoundRuleSet& boundRuleSet() {
  // Bound once; destroyed with the module, so that unloading it leaves nothing behind.
  static const BoundRuleSet set = [] {
    BoundRuleSet s;
    const RuleTable* tables[] = {&datenLieferantRegeln(), &anschriftRegeln(),   &einzelRegeln(),
                                 &kz42bisKz48Regeln(),    &aufteilungsRegeln(), &quivelbogenRegeln(),
                                 &kirchensteuerRegeln()};
    std::size_t rows = 0;
    for (const RuleTable* t : tables) rows += t->rows.size();
    s.rules.reserve(rows);
    for (const RuleTable* t : tables) {
      const BoundTable& b = *s.tables.emplace_back(std::make_unique<BoundTable>(*t));
      for (std::size_t r = 0; r < t->rows.size(); ++r) define(s.rules.emplace_back(), b, static_cast<std::uint16_t>(r));
    }
    return s;
  }();
  return set;
}

}  // namespace

}  // namespace vemo_tesk_2024
