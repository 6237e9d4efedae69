#pragma once
// The rules of the declaration as constant tables, and the one runner that executes every one of
// them.
//
// A rule is a row: name, context path, kind (0 error or mandatory field, 1 hint), reported field,
// message id, message text and a condition. The condition is a small tree of tests (field-list
// tests, comparisons, value-list tests) joined by all (conjunction, stops at the first failing
// test) and any (alternatives, stops at the first that passes). Comparison operands are small
// expression trees too (field values, literals, sums, substrings as numbers, dates).
//
// Rows are written with the helpers of namespace `regel` below, for example
//
//   using namespace vemo_tesk_2024::regel;
//   rule("Tesk_Kz83_Gesamtbetrag_Pflichtfeld", kQuivelbogen, kFehler, "Kz83", "150085064",
//        "Bitte machen Sie Angaben im Feld '$Kz83@-2@1@1@1@1$'.",
//        noneGiven({"Kz83"}));
//   rule("Tesk_Kz86_Nullwertangabe_HW", kQuivelbogen, kHinweis, "Kz86", "150085084", "...",
//        all(allGiven({"Kz86", "Kz48"}),
//            compareNumbers(Op::Equal, number("Kz86"), literal("0")),
//            compareNumbers(Op::Equal, number("Kz48"), literal("0"))));
//
// The helpers are constexpr: every rule group (Rules_<group>.cpp) writes its rows in a constexpr
// function, and the compiler turns them into one constant table per group (RuleTable: flat
// arrays of rows, tests and operands that point to each other by index, every name and text in
// one character array). Nothing of a row is built when the module runs; a faulty row (a kind
// other than 0 and 1, an operand of the wrong type) fails the compilation.
//
// Field names are the unique names of the field-meta table; a name that begins with "/" is an
// element path (element reference, kind 0). The rule set binds its tables once, in one pass:
// every distinct name gets one bound reference of the template (usb -2, index 1 per step of the
// field's path; FieldReference::bindFixedOccurrence), every group of names its field group, every
// literal its number, and every row its strings for the run (path, reported field, message id,
// text). A name the field-meta table does not know throws std::logic_error
// "Fehlerhafte Codeerzeugung: ..." there.
//
// The runner (runRule) follows the template of every generated rule: make the rule current, walk
// its one-tuple box, evaluate the condition lazily and in order (the right operand of a
// comparison or of multiply/subtract is computed before the left one), report one finding when
// the condition holds, and turn a std::runtime_error raised while evaluating or reporting into one
// evaluation-error finding at the box's first state. A rule whose gates (RuleGates) the run
// already knows to fail ends after being made current. runRules runs the rules of a run list in
// this way, one after the other.
//
// Rule groups: every file Rules_<group>.cpp defines one function that answers its table; the
// rule set collects them through allRuleDefinitions().

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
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

// A text of a row while the rows are made (a character vector: g++ 12 cannot move a short
// std::string in a constant expression).
class Str {
 public:
  constexpr Str() = default;
  constexpr Str(const char* s) : Str(std::string_view(s)) {}        // NOLINT: rows write literals
  constexpr Str(std::string_view s) : chars(s.begin(), s.end()) {}  // NOLINT
  Str(const std::string& s) : Str(std::string_view(s)) {}           // NOLINT
  constexpr operator std::string_view() const { return std::string_view(chars.data(), chars.size()); }  // NOLINT
  constexpr std::string_view view() const { return *this; }
  constexpr bool empty() const { return chars.empty(); }
  constexpr Str& append(std::string_view s) {
    chars.insert(chars.end(), s.begin(), s.end());
    return *this;
  }
  constexpr Str& operator+=(std::string_view s) { return append(s); }
  friend constexpr Str operator+(Str a, std::string_view b) {
    a.append(b);
    return a;
  }
  friend constexpr Str operator+(Str a, const char* b) { return std::move(a) + std::string_view(b); }
  friend constexpr Str operator+(Str a, const Str& b) { return std::move(a) + b.view(); }
  friend constexpr Str operator+(std::string_view a, const Str& b) { return Str(a) + b.view(); }
  friend constexpr Str operator+(const char* a, const Str& b) { return Str(a) + b.view(); }
  friend constexpr bool operator==(const Str& a, const Str& b) { return a.view() == b.view(); }

 private:
  std::vector<char> chars;
};

// An operand of a comparison as a row writes it: an expression that yields a number, a date or a
// text.
struct Operand {
  enum class Kind : std::uint8_t {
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
  Str literal;             // Literal: the decimal text
  Str field;               // Number, SubstringAsNumber, Length, Date, Text
  std::vector<Str> group;  // Sum
  int from = 0;            // SubstringAsNumber
  int to = 0;
  std::vector<Operand> args;  // Year, Month, Quarter, Multiply, Subtract

  // The type of value the operand yields.
  enum class Type { Number, Date, Text };
  static constexpr Type typeOf(Kind kind) {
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
  constexpr Type type() const { return typeOf(kind); }
};

// One node of a rule's condition as a row writes it.
struct Condition {
  enum class Kind : std::uint8_t {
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
    // value list: notOneOf(field, texts), the field the one name of `group`
    NotOneOf,
    // joins
    All,  // every child passes; stops at the first that fails
    Any,  // the first child that passes makes it pass; none: fails
  };

  Kind kind = Kind::All;
  std::vector<Str> group;  // field-list tests; NotOneOf: its field
  int op = 0;
  std::vector<Operand> operands;  // comparisons: [left, right]
  Str text;                       // CompareString
  std::vector<Str> texts;         // NotOneOf
  std::vector<Condition> children;
};

// A row as written.
struct RuleRow {
  Str name;
  Str context;
  int kind = kFehler;
  Str reportedField;
  Str messageId;
  Str text;
  Condition condition;
};

// --- the constant tables ---------------------------------------------------------------------------

// A piece of a table's character array.
struct TextRef {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

// A list of entries of another array of the table: [start, start + count).
struct IndexRange {
  std::uint16_t start = 0;
  std::uint16_t count = 0;
};

struct OperandNode {
  Operand::Kind kind = Operand::Kind::Literal;
  std::uint16_t field = 0;   // name index
  std::uint16_t group = 0;   // group index
  std::uint16_t number = 0;  // literal index
  std::int16_t from = 0;
  std::int16_t to = 0;
  IndexRange args;  // operand indexes: one for Year, Month, Quarter, two for Multiply, Subtract
};

struct TestNode {
  Condition::Kind kind = Condition::Kind::All;
  std::int16_t op = 0;
  std::uint16_t group = 0;      // group index
  IndexRange operands;          // operand indexes: [left, right] of a comparison, [left] of CompareString
  std::uint16_t text = 0;       // CompareString: index of its text
  std::uint16_t valueList = 0;  // NotOneOf: index of its value list
  IndexRange children;          // test indexes
};

struct RowNode {
  TextRef name;
  TextRef context;
  TextRef messageId;
  TextRef text;
  std::uint16_t reportedField = 0;  // name index
  std::int16_t kind = 0;
  std::uint16_t condition = 0;  // test index
};

// One group's rows as constant data. The names, literals, compare texts and groups are kept once
// each: every row that uses one points to the same entry.
struct RuleTable {
  std::span<const char> chars;
  std::span<const TextRef> names;      // field names and element paths
  std::span<const IndexRange> groups;  // into groupNames
  std::span<const std::uint16_t> groupNames;
  std::span<const TextRef> numbers;        // literals, decimal texts
  std::span<const TextRef> strings;        // texts of the string comparisons
  std::span<const IndexRange> valueLists;  // into valueTexts
  std::span<const TextRef> valueTexts;
  std::span<const OperandNode> operands;
  std::span<const TestNode> tests;
  std::span<const RowNode> rows;

  std::string_view text(TextRef r) const { return std::string_view(chars.data() + r.start, r.length); }
};

// The rows of a group turned into the arrays of a table: used by the compiler for the constant
// tables and, for a row made when the module runs (tests), at run time.
struct RuleTableBuilder {
  std::vector<char> chars;
  std::vector<TextRef> names, numbers, strings, valueTexts, allTexts;
  std::vector<IndexRange> groups, valueLists;
  std::vector<std::uint16_t> groupNames;
  std::vector<OperandNode> operands;
  std::vector<TestNode> tests;
  std::vector<RowNode> rows;

  constexpr std::string_view view(TextRef r) const { return std::string_view(chars.data() + r.start, r.length); }

  static constexpr std::uint16_t index(std::size_t i) {
    if (i > 0xffff) throw std::logic_error("Fehlerhafte Codeerzeugung: Regeltabelle zu gross");
    return static_cast<std::uint16_t>(i);
  }

  // A text of the character array, kept once.
  constexpr TextRef text(std::string_view s) {
    for (const TextRef& r : allTexts) {
      if (view(r) == s) return r;
    }
    TextRef r{static_cast<std::uint32_t>(chars.size()), static_cast<std::uint32_t>(s.size())};
    chars.insert(chars.end(), s.begin(), s.end());
    allTexts.push_back(r);
    return r;
  }

  // The index of `s` in `list`, added once.
  constexpr std::uint16_t intern(std::vector<TextRef>& list, std::string_view s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (view(list[i]) == s) return index(i);
    }
    list.push_back(text(s));
    return index(list.size() - 1);
  }

  constexpr std::uint16_t group(const std::vector<Str>& names_) {
    std::vector<std::uint16_t> ids;
    for (const auto& n : names_) ids.push_back(intern(names, n));
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const IndexRange& r = groups[g];
      if (r.count != ids.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < ids.size() && same; ++i) same = groupNames[r.start + i] == ids[i];
      if (same) return index(g);
    }
    groups.push_back(IndexRange{index(groupNames.size()), index(ids.size())});
    groupNames.insert(groupNames.end(), ids.begin(), ids.end());
    return index(groups.size() - 1);
  }

  // Operands and tests: the children of a node lie side by side.
  constexpr IndexRange operandList(const std::vector<Operand>& list) {
    const IndexRange range{index(operands.size()), index(list.size())};
    operands.resize(operands.size() + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) fillOperand(range.start + i, list[i]);
    return range;
  }

  // The number of arguments an operand of `kind` takes.
  static constexpr std::size_t argumentCount(Operand::Kind kind) {
    switch (kind) {
      case Operand::Kind::Year:
      case Operand::Kind::Month:
      case Operand::Kind::Quarter:
        return 1;
      case Operand::Kind::Multiply:
      case Operand::Kind::Subtract:
        return 2;
      default:
        return 0;
    }
  }

  constexpr void fillOperand(std::size_t at, const Operand& o) {
    if (o.args.size() != argumentCount(o.kind)) {
      throw std::logic_error("Fehlerhafte Codeerzeugung: Operand mit falscher Zahl von Argumenten");
    }
    OperandNode n;
    n.kind = o.kind;
    n.from = static_cast<std::int16_t>(o.from);
    n.to = static_cast<std::int16_t>(o.to);
    if (!o.field.empty()) n.field = intern(names, o.field);
    if (o.kind == Operand::Kind::Sum) n.group = group(o.group);
    if (o.kind == Operand::Kind::Literal) n.number = intern(numbers, o.literal);
    n.args = operandList(o.args);
    operands[at] = n;
  }

  constexpr IndexRange testList(const std::vector<Condition>& list) {
    const IndexRange range{index(tests.size()), index(list.size())};
    tests.resize(tests.size() + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) fillTest(range.start + i, list[i]);
    return range;
  }

  // Whether a test of `kind` names a list of fields: the field-list tests and the value list.
  static constexpr bool hasGroup(Condition::Kind kind) {
    switch (kind) {
      case Condition::Kind::CompareNumbers:
      case Condition::Kind::CompareDates:
      case Condition::Kind::CompareString:
      case Condition::Kind::All:
      case Condition::Kind::Any:
        return false;
      default:
        return true;
    }
  }

  // The number of operands a test of `kind` takes.
  static constexpr std::size_t operandCount(Condition::Kind kind) {
    switch (kind) {
      case Condition::Kind::CompareNumbers:
      case Condition::Kind::CompareDates:
        return 2;
      case Condition::Kind::CompareString:
        return 1;
      default:
        return 0;
    }
  }

  constexpr void fillTest(std::size_t at, const Condition& c) {
    if (c.operands.size() != operandCount(c.kind)) {
      throw std::logic_error("Fehlerhafte Codeerzeugung: Vergleich mit falscher Zahl von Operanden");
    }
    TestNode n;
    n.kind = c.kind;
    n.op = static_cast<std::int16_t>(c.op);
    if (hasGroup(c.kind)) n.group = group(c.group);
    n.operands = operandList(c.operands);
    if (c.kind == Condition::Kind::CompareString) n.text = intern(strings, c.text);
    if (c.kind == Condition::Kind::NotOneOf) {
      const IndexRange list{index(valueTexts.size()), index(c.texts.size())};
      for (const auto& t : c.texts) valueTexts.push_back(text(t));
      valueLists.push_back(list);
      n.valueList = index(valueLists.size() - 1);
    }
    n.children = testList(c.children);
    tests[at] = n;
  }

  constexpr void add(const RuleRow& row) {
    RowNode r;
    r.name = text(row.name);
    r.context = text(row.context);
    r.messageId = text(row.messageId);
    r.text = text(row.text);
    r.reportedField = intern(names, row.reportedField);
    r.kind = static_cast<std::int16_t>(row.kind);
    r.condition = index(tests.size());
    tests.emplace_back();
    fillTest(r.condition, row.condition);
    rows.push_back(r);
  }

  constexpr RuleTable table() const {
    return RuleTable{chars, names, groups, groupNames, numbers, strings, valueLists, valueTexts, operands, tests, rows};
  }
};

constexpr RuleTableBuilder buildTable(const std::vector<RuleRow>& rows) {
  RuleTableBuilder b;
  for (const RuleRow& r : rows) b.add(r);
  return b;
}

// The sizes of a table's arrays.
struct RuleTableSizes {
  std::size_t chars, names, groups, groupNames, numbers, strings, valueLists, valueTexts, operands, tests, rows;
};

constexpr RuleTableSizes sizesOf(const RuleTableBuilder& b) {
  return RuleTableSizes{b.chars.size(),    b.names.size(),   b.groups.size(),     b.groupNames.size(),
                        b.numbers.size(),  b.strings.size(), b.valueLists.size(), b.valueTexts.size(),
                        b.operands.size(), b.tests.size(),   b.rows.size()};
}

// A table in arrays of fixed size: the form the compiler keeps as constant data.
template <RuleTableSizes S>
struct FixedRuleTable {
  std::array<char, S.chars> chars{};
  std::array<TextRef, S.names> names{};
  std::array<IndexRange, S.groups> groups{};
  std::array<std::uint16_t, S.groupNames> groupNames{};
  std::array<TextRef, S.numbers> numbers{};
  std::array<TextRef, S.strings> strings{};
  std::array<IndexRange, S.valueLists> valueLists{};
  std::array<TextRef, S.valueTexts> valueTexts{};
  std::array<OperandNode, S.operands> operands{};
  std::array<TestNode, S.tests> tests{};
  std::array<RowNode, S.rows> rows{};

  constexpr RuleTable table() const {
    return RuleTable{chars, names, groups, groupNames, numbers, strings, valueLists, valueTexts, operands, tests, rows};
  }
};

template <RuleTableSizes S>
constexpr FixedRuleTable<S> fixedTable(const RuleTableBuilder& b) {
  FixedRuleTable<S> t;
  auto copy = [](const auto& from, auto& to) {
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];
  };
  copy(b.chars, t.chars);
  copy(b.names, t.names);
  copy(b.groups, t.groups);
  copy(b.groupNames, t.groupNames);
  copy(b.numbers, t.numbers);
  copy(b.strings, t.strings);
  copy(b.valueLists, t.valueLists);
  copy(b.valueTexts, t.valueTexts);
  copy(b.operands, t.operands);
  copy(b.tests, t.tests);
  copy(b.rows, t.rows);
  return t;
}

// The sizes of the table of the rows `rows()` writes.
template <class RowsFunction>
constexpr RuleTableSizes sizesOfRows(RowsFunction rows) {
  const RuleTableBuilder b = buildTable(rows());
  return sizesOf(b);
}

template <RuleTableSizes S, class RowsFunction>
constexpr FixedRuleTable<S> fixedTableOfRows(RowsFunction rows) {
  const RuleTableBuilder b = buildTable(rows());
  return fixedTable<S>(b);
}

// The constant table of the rows `Rows()` writes (a constexpr function answering a
// std::vector<RuleRow>), made by the compiler.
template <auto Rows>
inline constexpr FixedRuleTable<sizesOfRows(Rows)> kConstantTable = fixedTableOfRows<sizesOfRows(Rows)>(Rows);

// --- looking names up ------------------------------------------------------------------------------

// The positions of at most N names, looked up by name without allocating: open addressing over a
// fixed array. The names are not copied and must outlive the index.
template <std::size_t N>
class NameIndex {
 public:
  // Adds `name` at `position`; false when the name is there already.
  bool add(std::string_view name, std::uint16_t position) {
    std::size_t slot = hash(name);
    while (used[slot]) {
      if (names[slot] == name) return false;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (count == N) throw std::logic_error("Fehlerhafte Codeerzeugung: zu viele Namen");
    used[slot] = true;
    names[slot] = name;
    positions[slot] = position;
    ++count;
    return true;
  }

  // The position of `name`, or -1.
  int find(std::string_view name) const {
    for (std::size_t slot = hash(name); used[slot]; slot = (slot + 1) & (kSlots - 1)) {
      if (names[slot] == name) return positions[slot];
    }
    return -1;
  }

 private:
  static constexpr std::size_t kSlots = std::bit_ceil(2 * N);
  static constexpr int kSlotBits = std::countr_zero(kSlots);

  // Eight characters at a time, each piece mixed in by a multiplication; the slot is taken from
  // the high bits, which every character reaches.
  static std::size_t hash(std::string_view name) {
    constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = name.size() * kMix;
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) h = (h ^ piece(name.data() + at, 8)) * kMix;
    if (at < name.size()) h = (h ^ piece(name.data() + at, name.size() - at)) * kMix;
    h ^= h >> 29;
    return static_cast<std::size_t>((h * kMix) >> (64 - kSlotBits));
  }

  // Up to eight characters as one number.
  static std::uint64_t piece(const char* from, std::size_t count) {
    std::uint64_t value = 0;
    std::memcpy(&value, from, count);
    return value;
  }

  std::array<bool, kSlots> used{};
  std::array<std::string_view, kSlots> names{};
  std::array<std::uint16_t, kSlots> positions{};
  std::size_t count = 0;
};

// --- the bound rule set --------------------------------------------------------------------------

// The walk of a rule's one-tuple box: its states in order and the state an evaluation error is
// reported at (the box's first state).
struct BoxWalk {
  std::vector<IterationState> states;
  IterationState first;
};

// A table with what its runs need beside the constant data, made once: the bound reference of
// every name, the field group of every group, the number of every literal, the text of every
// string comparison and the set of every value list.
struct BoundTable {
  RuleTable table;
  std::vector<const FieldReference*> references;  // by name index
  std::vector<const FieldGroup*> groups;          // by group index
  std::vector<FieldGroup> ownGroups;              // the groups of more than one name
  std::vector<JVDRationalNumber> numbers;         // by literal index
  std::vector<std::string> strings;               // by string index
  std::vector<TextSet> valueLists;                // by value-list index

  // Binds `table`; throws std::logic_error for a name the field-meta table does not know.
  explicit BoundTable(const RuleTable& table);
  BoundTable(const BoundTable&) = delete;
  BoundTable& operator=(const BoundTable&) = delete;
};

// A field-list test at the head of a rule's condition whose failure the run's knowledge of the
// values can show without evaluating it: all-given fails when one field has no value, any-given
// when none has one, none-given when one has one. Only tests over bound fields that do not repeat
// are such (their answer is the same in every state and they raise nothing).
struct RuleGate {
  Condition::Kind kind = Condition::Kind::AllGiven;  // AllGiven, AnyGiven or NoneGiven
  std::vector<int> slots;                            // of the fields' bound references
};

// The gates of a rule as the run asks them. A gate's failure does not depend on the others', so
// they are kept by the question that shows it: one field known with or without a value (a field
// of an all-given gate without value, of a none-given gate with one, the one field of an any-given
// gate without value), or every field of any other any-given gate known without value.
struct RuleGates {
  struct KnownSlot {
    int slot = 0;           // of the field's bound reference
    signed char given = 0;  // the gate fails when the field is known with a value (1) or without (0)
  };
  std::vector<KnownSlot> oneKnown;
  std::vector<std::vector<int>> allKnownEmpty;

  bool empty() const { return oneKnown.empty() && allKnownEmpty.empty(); }
};

// A rule ready to run: its row in a bound table and the strings a run hands to the context.
struct RuleDefinition {
  const BoundTable* table = nullptr;
  std::uint16_t row = 0;
  int kind = kFehler;
  std::string path;           // context + "/" + name
  std::size_t nameStart = 0;  // where the name begins in path
  // The reported field's name: the name its bound reference keeps, which lives with the module.
  const std::string* reportedFieldName = nullptr;
  std::string messageId;
  std::string text;
  // The walk of the box (-2, 1, ..., 1): usb and one 1 per step of the reported field's path.
  const BoxWalk* walk = nullptr;
  std::size_t boxSteps = 0;

  // The rule's name and context path, the two parts of its path.
  std::string_view name() const { return std::string_view(path).substr(nameStart); }
  std::string_view context() const { return std::string_view(path).substr(0, nameStart == 0 ? 0 : nameStart - 1); }
  // The name the run lists log the rule's time under: "mvk_" + name.
  std::string logName() const { return "mvk_" + std::string(name()); }
  const std::string& reportedField() const { return *reportedFieldName; }
  // The box: -2, then one 1 per step of the reported field's path.
  std::vector<int> box() const;
  // The condition: the row's first test, and its node.
  std::uint16_t condition() const { return table->table.rows[row].condition; }
  const TestNode* conditionNode = nullptr;
  // The condition's leading field-list tests that can be gates: the condition itself, or the tests
  // of a conjunction that can be one, passing over those that cannot raise, up to the first test
  // that is neither. When one of them is known to fail, so does the condition in every state, and
  // nothing is evaluated before it that could raise.
  RuleGates gates;
};

// A rule made when the module runs (tests): its own table, bound, and its definition.
struct OwnedRule {
  std::shared_ptr<const RuleTableBuilder> rows;
  std::shared_ptr<const BoundTable> bound;
  RuleDefinition definition;
  operator const RuleDefinition&() const { return definition; }
};
OwnedRule makeRule(const RuleRow& row);

// Evaluates test `test` of a bound table at a state with the rules of the template (pass unless
// False; lazy and in order). Answers whether the condition holds.
bool conditionHolds(RuntimeController& context, const IterationState& state, const BoundTable& table,
                    std::uint16_t test);

// Runs one rule: the template of every generated rule. `context` must be the run's
// MainValidatorController.
void runRule(RuntimeController& context, const RuleDefinition& rule);
// Runs the rules in their order, each as runRule runs it: the runner of a run list.
void runRules(RuntimeController& context, std::span<const RuleDefinition* const> rules);

// Every rule definition of the declaration, bound once (thread-safe) on first use, in the order
// of the group tables below. Throws std::logic_error when a row names an unknown field. The field
// references of the tables are bound (FieldReference::bindFixedOccurrence), one slot per distinct
// field or element, so that a run reads each occurrence once.
const std::vector<RuleDefinition>& allRuleDefinitions();

// The bound references of every rule definition, by field name, for the runs of the rule set
// (RuntimeController::useBoundSlotIndex); made once with the definitions.
const pellorrules_49_0::BoundSlotIndex& ruleReferenceIndex();

// The bound reference of the template to a field (unique name) or element (path), one per name
// in the process; throws std::logic_error for a name the field-meta table does not know.
const FieldReference& boundReference(std::string_view name);

// The tables of the rule groups (each in its own source file).
const RuleTable& datenLieferantRegeln();  // data-supplier mandatory fields
const RuleTable& anschriftRegeln();       // adviser and employer addresses
const RuleTable& einzelRegeln();          // header, year, period, single rules
const RuleTable& kz42bisKz48Regeln();     // Kz42 to Kz48
const RuleTable& aufteilungsRegeln();     // breakdown rules per Kennzahl
const RuleTable& quivelbogenRegeln();     // Kz83/Kz86/Kz90, Kz09 length, wage tax, tax number, period
const RuleTable& kirchensteuerRegeln();   // church-tax state rules

// Helpers for writing rule rows.
namespace regel {

[[noreturn]] inline void codeFault(const std::string& what) {
  throw std::logic_error("Fehlerhafte Codeerzeugung: " + what);
}

// A list of names.
using Names = std::vector<Str>;
constexpr Names names(std::initializer_list<const char*> list) {
  Names n;
  for (const char* s : list) n.emplace_back(s);
  return n;
}

constexpr Condition groupTest(Condition::Kind kind, Names g) {
  Condition c;
  c.kind = kind;
  c.group = std::move(g);
  return c;
}

constexpr Condition allGiven(Names g) { return groupTest(Condition::Kind::AllGiven, std::move(g)); }
constexpr Condition existsAll(Names g) { return groupTest(Condition::Kind::ExistsAll, std::move(g)); }
constexpr Condition anyGiven(Names g) { return groupTest(Condition::Kind::AnyGiven, std::move(g)); }
constexpr Condition existsAny(Names g) { return groupTest(Condition::Kind::ExistsAny, std::move(g)); }
constexpr Condition noneGiven(Names g) { return groupTest(Condition::Kind::NoneGiven, std::move(g)); }
constexpr Condition partiallyGiven(Names g) { return groupTest(Condition::Kind::PartiallyGiven, std::move(g)); }
constexpr Condition notAllGiven(Names g) { return groupTest(Condition::Kind::NotAllGiven, std::move(g)); }
constexpr Condition allGiven(std::initializer_list<const char*> n) { return allGiven(names(n)); }
constexpr Condition existsAll(std::initializer_list<const char*> n) { return existsAll(names(n)); }
constexpr Condition anyGiven(std::initializer_list<const char*> n) { return anyGiven(names(n)); }
constexpr Condition existsAny(std::initializer_list<const char*> n) { return existsAny(names(n)); }
constexpr Condition noneGiven(std::initializer_list<const char*> n) { return noneGiven(names(n)); }
constexpr Condition partiallyGiven(std::initializer_list<const char*> n) { return partiallyGiven(names(n)); }
constexpr Condition notAllGiven(std::initializer_list<const char*> n) { return notAllGiven(names(n)); }

// The comparison operators of the rows, by the runtime's operator codes.
enum class Op : int {
  Greater = 0,
  NotEqual = 1,
  Less = 2,
  Equal = 3,
  GreaterOrEqual = 4,
  LessOrEqual = 5,
};

constexpr Condition comparison(Condition::Kind kind, Op op, Operand left, Operand right, Operand::Type type) {
  if (left.type() != type || right.type() != type) codeFault("Operandentyp passt nicht zum Vergleich");
  Condition c;
  c.kind = kind;
  c.op = static_cast<int>(op);
  c.operands.push_back(std::move(left));
  c.operands.push_back(std::move(right));
  return c;
}

constexpr Condition compareNumbers(Op op, Operand left, Operand right) {
  return comparison(Condition::Kind::CompareNumbers, op, std::move(left), std::move(right), Operand::Type::Number);
}

constexpr Condition compareDates(Op op, Operand left, Operand right) {
  return comparison(Condition::Kind::CompareDates, op, std::move(left), std::move(right), Operand::Type::Date);
}

constexpr Condition compareString(Op op, Operand left, Str right) {
  if (left.type() != Operand::Type::Text) codeFault("Textvergleich ohne Text");
  Condition c;
  c.kind = Condition::Kind::CompareString;
  c.op = static_cast<int>(op);
  c.operands.push_back(std::move(left));
  c.text = std::move(right);
  return c;
}

constexpr Condition notOneOf(Str field, std::initializer_list<const char*> texts) {
  Condition c;
  c.kind = Condition::Kind::NotOneOf;
  c.group.push_back(std::move(field));
  c.texts = names(texts);
  return c;
}

constexpr Condition all(std::vector<Condition> tests) {
  Condition c;
  c.kind = Condition::Kind::All;
  c.children = std::move(tests);
  return c;
}

constexpr Condition any(std::vector<Condition> alternatives) {
  Condition c;
  c.kind = Condition::Kind::Any;
  c.children = std::move(alternatives);
  return c;
}

// The tests of a join as separate arguments: all(a, b, c).
template <class... More>
constexpr Condition all(Condition first, More... more) {
  std::vector<Condition> list;
  list.push_back(std::move(first));
  (list.push_back(std::move(more)), ...);
  return all(std::move(list));
}
template <class... More>
constexpr Condition any(Condition first, More... more) {
  std::vector<Condition> list;
  list.push_back(std::move(first));
  (list.push_back(std::move(more)), ...);
  return any(std::move(list));
}

constexpr Operand literal(Str decimal) {
  Operand o;
  o.kind = Operand::Kind::Literal;
  o.literal = std::move(decimal);
  return o;
}

constexpr Operand fieldOperand(Operand::Kind kind, Str field) {
  Operand o;
  o.kind = kind;
  o.field = std::move(field);
  return o;
}

constexpr Operand number(Str field) { return fieldOperand(Operand::Kind::Number, std::move(field)); }

constexpr Operand sum(Names g) {
  Operand o;
  o.kind = Operand::Kind::Sum;
  o.group = std::move(g);
  return o;
}
constexpr Operand sum(std::initializer_list<const char*> n) { return sum(names(n)); }

constexpr Operand substringAsNumber(Str field, int from, int to) {
  Operand o = fieldOperand(Operand::Kind::SubstringAsNumber, std::move(field));
  o.from = from;
  o.to = to;
  return o;
}

constexpr Operand length(Str field) { return fieldOperand(Operand::Kind::Length, std::move(field)); }

constexpr Operand unary(Operand::Kind kind, Operand arg, Operand::Type argType) {
  if (arg.type() != argType) codeFault("Operandentyp passt nicht");
  Operand o;
  o.kind = kind;
  o.args.push_back(std::move(arg));
  return o;
}

constexpr Operand binary(Operand::Kind kind, Operand left, Operand right) {
  if (left.type() != Operand::Type::Number || right.type() != Operand::Type::Number) {
    codeFault("Rechenoperation ohne Zahlen");
  }
  Operand o;
  o.kind = kind;
  o.args.push_back(std::move(left));
  o.args.push_back(std::move(right));
  return o;
}

constexpr Operand year(Operand d) { return unary(Operand::Kind::Year, std::move(d), Operand::Type::Date); }
constexpr Operand month(Operand d) { return unary(Operand::Kind::Month, std::move(d), Operand::Type::Date); }
constexpr Operand quarter(Operand d) { return unary(Operand::Kind::Quarter, std::move(d), Operand::Type::Date); }
constexpr Operand multiply(Operand l, Operand r) { return binary(Operand::Kind::Multiply, std::move(l), std::move(r)); }
constexpr Operand subtract(Operand l, Operand r) { return binary(Operand::Kind::Subtract, std::move(l), std::move(r)); }
constexpr Operand date(Str field) { return fieldOperand(Operand::Kind::Date, std::move(field)); }

constexpr Operand veranlagungszeitraum() {
  Operand o;
  o.kind = Operand::Kind::Veranlagungszeitraum;
  return o;
}

constexpr Operand today() {
  Operand o;
  o.kind = Operand::Kind::Today;
  return o;
}

constexpr Operand text(Str field) { return fieldOperand(Operand::Kind::Text, std::move(field)); }

// A complete row.
constexpr RuleRow rule(Str name, Str context, int kind, Str reportedField, Str messageId, Str text,
                       Condition condition) {
  if (kind != kFehler && kind != kHinweis) codeFault("Regelart bei " + std::string(name.view()));
  return RuleRow{std::move(name), std::move(context),  kind, std::move(reportedField), std::move(messageId),
                 std::move(text), std::move(condition)};
}

// --- shapes shared by many rules ---------------------------------------------------------------

// "_Pflichtfeld": noneGiven([field]), reported on the field (kind 0).
constexpr RuleRow pflichtfeld(Str name, Str context, Str field, Str messageId, Str text) {
  Condition test = noneGiven(Names{field});
  return rule(std::move(name), std::move(context), kFehler, std::move(field), std::move(messageId), std::move(text),
              std::move(test));
}

// A whole number in decimal digits.
constexpr Str decimal(int n) {
  if (n == 0) return "0";
  char digits[12] = {};
  std::size_t at = sizeof digits;
  const bool negative = n < 0;
  for (long v = negative ? -static_cast<long>(n) : n; v > 0; v /= 10) digits[--at] = static_cast<char>('0' + v % 10);
  if (negative) digits[--at] = '-';
  return Str(std::string_view(digits + at, sizeof digits - at));
}

// The breakdown rules of a Kennzahl K (fields K, K_Vorjahr, K_lfdJahr, K_Folgejahr; context
// Quivelbogen; reported on K; named "Tesk_" + K + suffix). Their texts are the texts of Kz61 with
// "Kz61" replaced by K (aufteilungsText).
inline constexpr std::string_view kKz61EinzelwertOhneSummeText =
    "Es wurde mindestens eine Angabe zu den Feldern '$Kz61_Vorjahr@-2@1@1@1@1$', '$Kz61_lfdJahr@-2@1@1@1@1$' und "
    "'$Kz61_Folgejahr@-2@1@1@1@1$' getätigt. Bitte geben Sie auch das Feld '$Kz61@-2@1@1@1@1$' an.";
inline constexpr std::string_view kKz61SummeOhneEinzelwertText =
    "Es wurde die Kennzahl '$Kz61@-2@1@1@1@1$' angegeben, aber es wurde keines der Felder für die "
    "Einzelaufstellung ('$Kz61_Vorjahr@-2@1@1@1@1$', '$Kz61_lfdJahr@-2@1@1@1@1$' und "
    "'$Kz61_Folgejahr@-2@1@1@1@1$') angegeben.";
inline constexpr std::string_view kSummenwertText =
    "Die sich rechnerisch ergebende Summe aus den erklärten Beträgen stimmt nicht mit dem erklärten Gesamtbetrag "
    "überein.";

constexpr Str aufteilungsText(std::string_view kz61Text, std::string_view k) {
  constexpr std::string_view kKz61 = "Kz61";
  Str text;
  std::size_t from = 0;
  for (std::size_t at = kz61Text.find(kKz61); at != std::string_view::npos; at = kz61Text.find(kKz61, from)) {
    text.append(kz61Text.substr(from, at - from)).append(k);
    from = at + kKz61.size();
  }
  text.append(kz61Text.substr(from));
  return text;
}

constexpr Str vorjahr(const Str& k) { return k + "_Vorjahr"; }
constexpr Str lfdJahr(const Str& k) { return k + "_lfdJahr"; }
constexpr Str folgejahr(const Str& k) { return k + "_Folgejahr"; }
// The breakdown fields in the order of most tests.
constexpr Names aufteilung(const Str& k) { return Names{vorjahr(k), lfdJahr(k), folgejahr(k)}; }

// "_EinzelwertOhneSumme"
constexpr RuleRow einzelwertOhneSumme(const Str& k, Str messageId) {
  return rule("Tesk_" + k + "_EinzelwertOhneSumme", kQuivelbogen, kFehler, k, std::move(messageId),
              aufteilungsText(kKz61EinzelwertOhneSummeText, k),
              all(anyGiven(Names{folgejahr(k), vorjahr(k), lfdJahr(k)}), noneGiven(Names{k})));
}

// "_SummeOhneEinzelwert"
constexpr RuleRow summeOhneEinzelwert(const Str& k, Str messageId) {
  return rule("Tesk_" + k + "_SummeOhneEinzelwert", kQuivelbogen, kFehler, k, std::move(messageId),
              aufteilungsText(kKz61SummeOhneEinzelwertText, k),
              all(allGiven(Names{k}), compareNumbers(Op::NotEqual, number(k), literal("0")), noneGiven(aufteilung(k))));
}

// "_Summenwert"
constexpr RuleRow summenwert(const Str& k, Str messageId) {
  return rule(
      "Tesk_" + k + "_Summenwert", kQuivelbogen, kFehler, k, std::move(messageId), Str(kSummenwertText),
      all(allGiven(Names{k}), anyGiven(aufteilung(k)), compareNumbers(Op::NotEqual, number(k), sum(aufteilung(k)))));
}

// "_Nullwertangabe_Hinweis" (kind 1): noneGiven([Kz10]); allGiven([K]); compareNumbers(Op::Equal, K, "0").
constexpr RuleRow nullwertHinweis(const Str& k, Str messageId, Str text) {
  return rule("Tesk_" + k + "_Nullwertangabe_Hinweis", kQuivelbogen, kHinweis, k, std::move(messageId), std::move(text),
              all(noneGiven({"Kz10"}), allGiven(Names{k}), compareNumbers(Op::Equal, number(k), literal("0"))));
}

}  // namespace regel

}  // namespace vemo_tesk_2024
