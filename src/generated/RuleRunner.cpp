#include "generated/RuleRunner.h"

#include <algorithm>
#include <utility>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "values/RuntimeController.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "values/IterationInterval.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::IterationInterval;
using pellorrules_49_0::IterationIntervalIterator;
using pellorrules_49_0::LayerSpec;

namespace {

[[noreturn]] void codeFault(const std::string& what) {
  throw std::logic_error("Fehlerhafte Codeerzeugung: " + what);
}

// Number of steps of an XPath ("/a/b/c" has three).
int pathSteps(std::string_view path) {
  int steps = 0;
  for (char c : path) {
    if (c == '/') ++steps;
  }
  return steps;
}

// A reference of the template: kind 1 for a field, 0 for an element path; usb -2; index 1 per
// path step.
FieldReference templateReference(const char* name, bool element, int steps) {
  return FieldReference(
      name, LayerSpec(-2, -2), std::vector<LayerSpec>(static_cast<std::size_t>(steps), LayerSpec(1, 1)), nullptr,
      std::string(), nullptr, element ? FieldReference::ModeElement : FieldReference::ModeField, false);
}

// The template reference to every field of the field-meta table (by unique name) and to every
// element of the group table (by path), made in one pass over the tables and bound, one slot
// each: the rows copy them, so that every reference to the same occurrence shares its slot.
struct ReferenceTemplates {
  std::unordered_map<std::string_view, FieldReference> fields;
  std::unordered_map<std::string_view, FieldReference> elements;
};

const ReferenceTemplates& referenceTemplates() {
  static const ReferenceTemplates templates = [] {
    ReferenceTemplates t;
    for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
      const auto& e = kFeldMetaTabelle[i];
      if (e.uniqueName != nullptr && e.xpath != nullptr)
        t.fields.emplace(e.uniqueName, templateReference(e.uniqueName, false, pathSteps(e.xpath)));
    }
    for (std::size_t i = 0; i < kGruppenAnzahl && kGruppenTabelle[i].pfad != nullptr; ++i) {
      const char* path = kGruppenTabelle[i].pfad;
      t.elements.emplace(path, templateReference(path, true, pathSteps(path)));
    }
    int slot = pellorrules_49_0::reserveFixedSlots(static_cast<int>(t.fields.size() + t.elements.size()));
    for (auto& [name, reference] : t.fields) reference.bindFixedOccurrence(slot++);
    for (auto& [path, reference] : t.elements) reference.bindFixedOccurrence(slot++);
    return t;
  }();
  return templates;
}

const FieldReference& templateFor(std::string_view name) {
  const bool element = !name.empty() && name.front() == '/';
  const auto& table = element ? referenceTemplates().elements : referenceTemplates().fields;
  auto it = table.find(name);
  if (it == table.end())
    codeFault((element ? "unbekanntes Element '" : "unbekanntes Feld '") + std::string(name) + "'");
  return it->second;
}

// The states of a rule's one-tuple box in walk order, and its first state.
void walkBox(const std::vector<int>& box, std::vector<IterationState>& states, IterationState& first) {
  const IterationInterval interval(box, box);
  for (IterationIntervalIterator it = interval.begin(); it.hasNext();) {
    IterationState state;
    it.next(state);
    states.push_back(std::move(state));
  }
  first = interval.firstState();
}

// The walk of the box (-2, 1, ..., 1) of a rule whose reported field has `steps` path steps.
BoxWalk walkOfBox(std::size_t steps) {
  std::vector<int> box(steps + 1, 1);
  box[0] = -2;
  BoxWalk walk;
  walkBox(box, walk.states, walk.first);
  return walk;
}

// The walks of every box length the field-meta table can give (up to its deepest path), done
// once.
const BoxWalk& boxWalk(std::size_t steps) {
  // Built before the definitions that point to them, and so destroyed after them.
  static const std::vector<BoxWalk> walks = [] {
    int maxSteps = 0;
    for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
      if (kFeldMetaTabelle[i].xpath != nullptr) maxSteps = std::max(maxSteps, pathSteps(kFeldMetaTabelle[i].xpath));
    }
    std::vector<BoxWalk> w;
    for (int n = 0; n <= maxSteps; ++n) w.push_back(walkOfBox(static_cast<std::size_t>(n)));
    return w;
  }();
  if (steps >= walks.size()) codeFault("Pfad mit " + std::to_string(steps) + " Schritten");
  return walks[steps];
}

using Kind = Operand::Kind;

JVDRationalNumber evalNumber(RuntimeController& rc, const IterationState& st, const Operand& o);
JVDDate evalDate(RuntimeController& rc, const IterationState& st, const Operand& o);

JVDRationalNumber evalNumber(RuntimeController& rc, const IterationState& st, const Operand& o) {
  switch (o.kind) {
    case Kind::Literal:
      return o.literal;
    case Kind::Number:
      return rc.getRationalNumber(st, o.field);
    case Kind::Sum:
      return rc.sum(st, o.group);
    case Kind::SubstringAsNumber:
      return rc.getSubstringAsNumber(st, o.field, o.from, o.to);
    case Kind::Length:
      return rc.getLength(st, o.field);
    case Kind::Year:
      return rc.getYear(evalDate(rc, st, o.args.at(0)));
    case Kind::Month:
      return rc.getMonth(evalDate(rc, st, o.args.at(0)));
    case Kind::Quarter:
      return rc.getQuarter(evalDate(rc, st, o.args.at(0)));
    case Kind::Multiply: {
      const JVDRationalNumber right = evalNumber(rc, st, o.args.at(1));
      return evalNumber(rc, st, o.args.at(0)).multiply(right);
    }
    case Kind::Subtract: {
      const JVDRationalNumber right = evalNumber(rc, st, o.args.at(1));
      return evalNumber(rc, st, o.args.at(0)).subtract(right);
    }
    default:
      break;
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist keine Zahl");
}

JVDDate evalDate(RuntimeController& rc, const IterationState& st, const Operand& o) {
  switch (o.kind) {
    case Kind::Date:
      return rc.getDate(st, o.field);
    case Kind::Veranlagungszeitraum:
      return rc.getVeranlagungszeitraum();
    case Kind::Today:
      return rc.getToday();
    default:
      break;
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist kein Datum");
}

JVDString evalText(RuntimeController& rc, const IterationState& st, const Operand& o) {
  if (o.kind == Kind::Text) return rc.getString(st, o.field);
  throw std::runtime_error("Fehlerhafte Codeerzeugung: Operand ist kein Text");
}

LogicValue evaluate(RuntimeController& rc, const IterationState& st, const Condition& c) {
  using CK = Condition::Kind;
  switch (c.kind) {
    case CK::AllGiven:
      return rc.allGiven(st, c.group);
    case CK::ExistsAll:
      return rc.existsAll(st, c.group);
    case CK::AnyGiven:
      return rc.anyGiven(st, c.group);
    case CK::ExistsAny:
      return rc.existsAny(st, c.group);
    case CK::NoneGiven:
      return rc.noneGiven(st, c.group);
    case CK::PartiallyGiven:
      return rc.partiallyGiven(st, c.group);
    case CK::NotAllGiven:
      return rc.notAllGiven(st, c.group);
    case CK::CompareNumbers: {
      // The right operand is computed first.
      const JVDRationalNumber right = evalNumber(rc, st, c.operands.at(1));
      const JVDRationalNumber left = evalNumber(rc, st, c.operands.at(0));
      return rc.compareNumbers(c.op, left, right);
    }
    case CK::CompareDates: {
      const JVDDate right = evalDate(rc, st, c.operands.at(1));
      const JVDDate left = evalDate(rc, st, c.operands.at(0));
      return rc.compareDates(c.op, left, right);
    }
    case CK::CompareString: {
      const JVDString left = evalText(rc, st, c.operands.at(0));
      return rc.compareString(c.op, left, c.text);
    }
    case CK::NotOneOf:
      if (c.group.size() != 1) throw std::runtime_error("Fehlerhafte Codeerzeugung: Werteliste ohne ein Feld");
      return rc.notOneOf(st, c.group.front(), c.texts);
    case CK::All:
      for (const auto& child : c.children) {
        if (evaluate(rc, st, child) == LogicValue::False) return LogicValue::False;
      }
      return LogicValue::True;
    case CK::Any:
      for (const auto& child : c.children) {
        if (evaluate(rc, st, child) != LogicValue::False) return LogicValue::True;
      }
      return LogicValue::False;
  }
  throw std::runtime_error("Fehlerhafte Codeerzeugung: unbekannte Bedingung");
}

}  // namespace

Operand::Type Operand::type() const {
  switch (kind) {
    case Kind::Date:
    case Kind::Veranlagungszeitraum:
    case Kind::Today:
      return Type::Date;
    case Kind::Text:
      return Type::Text;
    default:
      return Type::Number;
  }
}

bool conditionHolds(RuntimeController& context, const IterationState& state, const Condition& condition) {
  return evaluate(context, state, condition) != LogicValue::False;
}

namespace {

// The template's walk over the states of the rule's box.
void runStates(RuntimeController& context, const RuleDefinition& rule, const std::vector<IterationState>& states,
               const IterationState& first) {
  try {
    for (const IterationState& state : states) {
      if (evaluate(context, state, rule.condition) != LogicValue::False) {
        context.reportFinding(rule.reportedField, state, rule.messageId, rule.text);
      }
    }
  } catch (const std::runtime_error& error) {
    context.reportEvaluationError(rule.reportedField, first, rule.messageId, error);
  }
}

}  // namespace

void runRule(RuntimeController& context, const RuleDefinition& rule) {
  // The definitions live as long as the module: the context keeps the path by reference.
  context.enterRule(rule.path, rule.kind, false);

  // The box is constant: its walk was done when the row was built. A definition made without
  // rule() has it walked here.
  if (rule.walk == nullptr) {
    BoxWalk walk;
    walkBox(rule.box, walk.states, walk.first);
    runStates(context, rule, walk.states, walk.first);
    return;
  }
  runStates(context, rule, rule.walk->states, rule.walk->first);
}

const std::vector<RuleDefinition>& allRuleDefinitions() {
  // Built once; destroyed with the module, so that unloading it leaves nothing behind.
  static const std::vector<RuleDefinition> rules = [] {
    std::vector<RuleDefinition> out;
    out.reserve(126);
    appendDatenLieferantRegeln(out);
    appendAnschriftRegeln(out);
    appendEinzelRegeln(out);
    appendKz42bisKz48Regeln(out);
    appendAufteilungsRegeln(out);
    appendQuivelbogenRegeln(out);
    appendKirchensteuerRegeln(out);
    return out;
  }();
  return rules;
}

namespace regel {

FieldReference ref(const std::string& name) { return templateFor(name); }

FieldGroup group(std::initializer_list<const char*> names) {
  FieldGroup g;
  g.reserve(names.size());
  for (const char* n : names) g.push_back(templateFor(n));
  return g;
}

FieldGroup group(const std::vector<std::string>& names) {
  FieldGroup g;
  g.reserve(names.size());
  for (const auto& n : names) g.push_back(templateFor(n));
  return g;
}

namespace {
Condition groupTest(Condition::Kind kind, FieldGroup g) {
  Condition c;
  c.kind = kind;
  c.group = std::move(g);
  return c;
}

Condition comparison(Condition::Kind kind, Op op, Operand&& left, Operand&& right, Operand::Type type) {
  if (left.type() != type || right.type() != type) codeFault("Operandentyp passt nicht zum Vergleich");
  Condition c;
  c.kind = kind;
  c.op = static_cast<int>(op);
  c.operands.reserve(2);
  c.operands.push_back(std::move(left));
  c.operands.push_back(std::move(right));
  return c;
}

Operand fieldOperand(Operand::Kind kind, const std::string& field) {
  Operand o;
  o.kind = kind;
  o.field = templateFor(field);
  return o;
}

Operand unary(Operand::Kind kind, Operand&& arg, Operand::Type argType) {
  if (arg.type() != argType) codeFault("Operandentyp passt nicht");
  Operand o;
  o.kind = kind;
  o.args.push_back(std::move(arg));
  return o;
}

Operand binary(Operand::Kind kind, Operand&& left, Operand&& right) {
  if (left.type() != Operand::Type::Number || right.type() != Operand::Type::Number) {
    codeFault("Rechenoperation ohne Zahlen");
  }
  Operand o;
  o.kind = kind;
  o.args.reserve(2);
  o.args.push_back(std::move(left));
  o.args.push_back(std::move(right));
  return o;
}
}  // namespace

Condition allGiven(FieldGroup g) { return groupTest(Condition::Kind::AllGiven, std::move(g)); }
Condition existsAll(FieldGroup g) { return groupTest(Condition::Kind::ExistsAll, std::move(g)); }
Condition anyGiven(FieldGroup g) { return groupTest(Condition::Kind::AnyGiven, std::move(g)); }
Condition existsAny(FieldGroup g) { return groupTest(Condition::Kind::ExistsAny, std::move(g)); }
Condition noneGiven(FieldGroup g) { return groupTest(Condition::Kind::NoneGiven, std::move(g)); }
Condition partiallyGiven(FieldGroup g) { return groupTest(Condition::Kind::PartiallyGiven, std::move(g)); }
Condition notAllGiven(FieldGroup g) { return groupTest(Condition::Kind::NotAllGiven, std::move(g)); }

Condition compareNumbers(Op op, Operand left, Operand right) {
  return comparison(Condition::Kind::CompareNumbers, op, std::move(left), std::move(right), Operand::Type::Number);
}

Condition compareDates(Op op, Operand left, Operand right) {
  return comparison(Condition::Kind::CompareDates, op, std::move(left), std::move(right), Operand::Type::Date);
}

Condition compareString(Op op, Operand left, std::string right) {
  if (left.type() != Operand::Type::Text) codeFault("Textvergleich ohne Text");
  Condition c;
  c.kind = Condition::Kind::CompareString;
  c.op = static_cast<int>(op);
  c.operands.push_back(std::move(left));
  c.text = std::move(right);
  return c;
}

Condition notOneOf(const std::string& field, std::initializer_list<const char*> texts) {
  Condition c;
  c.kind = Condition::Kind::NotOneOf;
  c.group.push_back(templateFor(field));
  for (const char* t : texts) c.texts.insert(JVDString(t, false, false));
  return c;
}

Condition all(std::vector<Condition> tests) {
  Condition c;
  c.kind = Condition::Kind::All;
  c.children = std::move(tests);
  return c;
}

Condition any(std::vector<Condition> alternatives) {
  Condition c;
  c.kind = Condition::Kind::Any;
  c.children = std::move(alternatives);
  return c;
}

Operand literal(const std::string& decimal) {
  Operand o;
  o.kind = Operand::Kind::Literal;
  o.literal = JVDRationalNumber(decimal);
  return o;
}

Operand number(const std::string& field) { return fieldOperand(Operand::Kind::Number, field); }

Operand sum(FieldGroup g) {
  Operand o;
  o.kind = Operand::Kind::Sum;
  o.group = std::move(g);
  return o;
}

Operand substringAsNumber(const std::string& field, int from, int to) {
  Operand o = fieldOperand(Operand::Kind::SubstringAsNumber, field);
  o.from = from;
  o.to = to;
  return o;
}

Operand length(const std::string& field) { return fieldOperand(Operand::Kind::Length, field); }
Operand year(Operand d) { return unary(Operand::Kind::Year, std::move(d), Operand::Type::Date); }
Operand month(Operand d) { return unary(Operand::Kind::Month, std::move(d), Operand::Type::Date); }
Operand quarter(Operand d) { return unary(Operand::Kind::Quarter, std::move(d), Operand::Type::Date); }
Operand multiply(Operand l, Operand r) { return binary(Operand::Kind::Multiply, std::move(l), std::move(r)); }
Operand subtract(Operand l, Operand r) { return binary(Operand::Kind::Subtract, std::move(l), std::move(r)); }
Operand date(const std::string& field) { return fieldOperand(Operand::Kind::Date, field); }

Operand veranlagungszeitraum() {
  Operand o;
  o.kind = Operand::Kind::Veranlagungszeitraum;
  return o;
}

Operand today() {
  Operand o;
  o.kind = Operand::Kind::Today;
  return o;
}

Operand text(const std::string& field) { return fieldOperand(Operand::Kind::Text, field); }

RuleDefinition rule(std::string_view name, std::string_view context, int kind, std::string reportedField,
                    std::string messageId, std::string text, Condition condition) {
  if (kind != kFehler && kind != kHinweis) codeFault("Regelart " + std::to_string(kind) + " bei " + std::string(name));
  RuleDefinition r;
  const std::size_t steps = templateFor(reportedField).getIndexSpecs().size();
  r.path.reserve(context.size() + 1 + name.size());
  r.path.append(context).append("/").append(name);
  r.nameStart = context.size() + 1;
  r.logName.reserve(4 + name.size());
  r.logName.append("mvk_").append(name);
  r.box.assign(steps + 1, 1);
  r.box[0] = -2;
  r.walk = &boxWalk(steps);
  r.kind = kind;
  r.reportedField = std::move(reportedField);
  r.messageId = std::move(messageId);
  r.text = std::move(text);
  r.condition = std::move(condition);
  return r;
}

RuleDefinition pflichtfeld(std::string_view name, std::string_view context, std::string field, std::string messageId,
                           std::string text) {
  Condition test = noneGiven(FieldGroup{templateFor(field)});
  return rule(name, context, kFehler, std::move(field), std::move(messageId), std::move(text), std::move(test));
}

}  // namespace regel

}  // namespace vemo_tesk_2024
