// Address-consistency rules of the adviser (Berater) and of the employer (Unternehmer): the same
// eleven rules over each party's own fields, message ids and wording.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

// One party: its element, the unique names of its fields, its name in the texts and the message
// ids of its eleven rules.
struct Partei {
  // Forms the start of each rule name, such as "Berater_PLZ". It equals nominativ for both parties
  // but is kept apart because rule names and message wording are separate things.
  const char* praefix;  // rule-name prefix, "Berater" / "Unternehmer"
  const char* kontext;  // element path, also the rules' context
  // Inserted after "zum" and "beim", so it must be a word whose form fits there; genitiv follows
  // "des". A party of another grammatical gender would need different sentences, not just
  // different values here.
  const char* nominativ;
  const char* genitiv;
  // fields
  const char* bezeichnung;
  // Either this field or bezeichnung is enough to identify the party, but a missing identification
  // is reported on this one.
  const char* name;
  const char* str;
  const char* hausnummer;
  const char* hnrZusatz;
  const char* anschriftenZusatz;
  const char* plz;
  const char* ort;
  const char* auslandsPlz;
  const char* land;
  const char* postfach;
  const char* postfachPlz;
  const char* postfachOrt;
  const char* gkPlz;
  // message ids
  const char* idName;
  // The ids stand in the same order as the rules are appended in appendPartei, which makes the two
  // easy to compare.
  const char* idAdresse;
  const char* idAnschrift;
  const char* idOrt;
  const char* idPostfachOrt;
  const char* idPlz;
  const char* idLand;
  const char* idLandAusland;
  const char* idPostfachanschrift;
  const char* idHausnummerzusatz;
  const char* idStrHausnummer;
};

// Initialised by position, and every member is a const char*, so two swapped entries still compile
// and would silently attach a rule to the wrong field or id. Keep the order of the struct.
constexpr Partei kBeraterPartei{
    "Berater", kBerater, "Berater", "Beraters",
    "Bezeichnung_0", "Name_1", "Str_0", "Hausnummer_0", "HNrZusatz_0", "AnschriftenZusatz_0", "PLZ_1", "Ort_1",
    "AuslandsPLZ_0", "Land_0", "Postfach_0", "PostfachPLZ_0", "PostfachOrt_0", "GKPLZ_0",
    "150085144", "150085145", "150085147", "150085149", "150085151", "150085153", "150085155", "150085157",
    "150085159", "150085161", "150085163"};

// The numeric suffixes cannot be derived from the other party: Name_1 becomes Name_3 and PLZ_1
// becomes PLZ_2, while Str_0 becomes Str_1. Each name therefore has to be written out.
constexpr Partei kUnternehmerPartei{
    "Unternehmer", kUnternehmer, "Unternehmer", "Unternehmers",
    "Bezeichnung_1", "Name_3", "Str_1", "Hausnummer_1", "HNrZusatz_1", "AnschriftenZusatz_1", "PLZ_2", "Ort_2",
    "AuslandsPLZ_1", "Land_1", "Postfach_1", "PostfachPLZ_1", "PostfachOrt_1", "GKPLZ_1",
    "150085165", "150085166", "150085168", "150085170", "150085172", "150085174", "150085176", "150085178",
    "150085180", "150085182", "150085184"};

// Appends the eleven rows for one party. Each condition describes the faulty state, so a row
// reports when its condition holds. Several rows can hold at once: an adviser with just Postfach_0
// filled matches PostfachOrt, PLZ and Postfachanschrift.
constexpr void appendPartei(const Partei& p, std::vector<RuleRow>& out) {
  const Str N = p.nominativ;
  const Str G = p.genitiv;
  const Str pre = Str(p.praefix) + "_";
  auto g = [](std::initializer_list<const char*> list) { return names(list); };

  // The address lists the rules share.
  const Names alle = g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.ort, p.auslandsPlz,
                             p.land, p.postfach, p.postfachPlz, p.postfachOrt, p.gkPlz});
  const Names postfach = g({p.postfach, p.postfachPlz, p.postfachOrt});
  const Names postfachGk = g({p.postfach, p.postfachPlz, p.postfachOrt, p.gkPlz});
  // Leaves out the town, because the rule for a missing town needs evidence of a street, foreign
  // or bulk-customer address that does not depend on the town itself.
  const Names strasse =
      g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.auslandsPlz, p.land, p.gkPlz});
  // Adds the town to the list above: a PO box has its own town field, so a filled ordinary town
  // already counts as a second address.
  const Names ohnePostfach =
      g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.ort, p.auslandsPlz, p.land, p.gkPlz});
  const Names element = g({p.kontext});

  // The existence test matters: without it, a return with no such party would also match, since
  // its name fields are not given either.
  out.push_back(rule(pre + "Name", p.kontext, kFehler, p.name, p.idName,
                     "Sie haben Angaben zum " + N +
                         " gemacht. Bitte geben Sie auch die Bezeichnung und/oder den Namen des " + G + " an.",
                     all(existsAll(element), noneGiven(g({p.bezeichnung, p.name})))));

  out.push_back(rule(pre + "Adresse", p.kontext, kFehler, p.str, p.idAdresse,
                     "Sie haben Angaben zum " + N + " gemacht. Bitte geben Sie auch die Anschrift des " + G + " an.",
                     all(existsAll(element), noneGiven(alle))));

  // Four alternatives, one per address type, each pairing a type's fields with those foreign to
  // it. PLZ_1 with GKPLZ_0 matches; PLZ_1 with Str_0 and Ort_1 does not. The town is missing from
  // the bulk-customer list because that address needs one too.
  out.push_back(rule(
      pre + "Anschrift", p.kontext, kFehler, p.str, p.idAnschrift,
      "Bitte geben Sie beim " + N + " nur eine Anschrift (Inlands-, Auslands-, Postfach- oder Großkundenanschrift) an.",
      any(all(allGiven(g({p.plz})),
              anyGiven(g({p.auslandsPlz, p.land, p.postfach, p.postfachPlz, p.postfachOrt, p.gkPlz}))),
          all(anyGiven(g({p.auslandsPlz, p.land})),
              anyGiven(g({p.plz, p.postfach, p.postfachPlz, p.postfachOrt, p.gkPlz}))),
          all(anyGiven(postfach), anyGiven(ohnePostfach)),
          all(allGiven(g({p.gkPlz})),
              anyGiven(g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.auslandsPlz, p.land,
                          p.postfach, p.postfachPlz, p.postfachOrt}))))));

  // Skipped as soon as a PO box field is filled, since that mixture is already reported by the
  // Anschrift rule.
  out.push_back(rule(
      pre + "Ort", p.kontext, kFehler, p.ort, p.idOrt,
      "Bitte geben Sie bei der Inlands-, Auslands- beziehungsweise Großkundenanschrift des " + G + " auch den Ort an.",
      all(anyGiven(strasse), noneGiven(postfach), noneGiven(g({p.ort})))));

  out.push_back(rule(pre + "PostfachOrt", p.kontext, kFehler, p.postfachOrt, p.idPostfachOrt,
                     "Bitte geben bei der Postfachanschrift des " + G + " auch den Ort (Postfach) an.",
                     all(anyGiven(g({p.postfach, p.postfachPlz})), noneGiven(strasse), noneGiven(g({p.postfachOrt})))));

  // Any one of the four postcodes satisfies this rule; whether it suits the address type is left
  // to the other rows. Street, town, country or PO box details without a postcode match.
  out.push_back(rule(pre + "PLZ", p.kontext, kFehler, p.plz, p.idPlz,
                     "Bei der Anschrift des " + G +
                         " wurde keine Postleitzahl angegeben. Bitte geben Sie je nach Anschrifttyp die Postleitzahl, "
                         "die Auslandspostleitzahl, die Postfachpostleitzahl oder die Großkundenpostleitzahl an.",
                     all(existsAll(element),
                         anyGiven(g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.ort, p.land, p.postfach,
                                     p.postfachOrt})),
                         noneGiven(g({p.plz, p.auslandsPlz, p.postfachPlz, p.gkPlz})))));

  // A foreign postcode identifies a foreign address by itself. Fields of the other address types
  // suppress the row, because then the type is unclear and the Anschrift rule reports instead.
  out.push_back(
      rule(pre + "Land", p.kontext, kFehler, p.land, p.idLand,
           "Beim " + N +
               " wurden Angaben zu einer Auslandsanschrift gemacht (Auslandspostleitzahl). Bitte geben Sie "
               "auch das Land an.",
           all(allGiven(g({p.auslandsPlz})), noneGiven(g({p.plz, p.postfach, p.postfachPlz, p.postfachOrt, p.gkPlz})),
               noneGiven(g({p.land})))));

  // Counterpart of the previous rule: country given, foreign postcode missing. Some further field
  // must be filled, so a country on its own does not match here but is caught by the PLZ rule.
  out.push_back(rule(pre + "Land_Ausland", p.kontext, kFehler, p.land, p.idLandAusland,
                     "Die Angabe des Landes bei der Anschrift des " + G +
                         " ist nur bei Auslandsanschriften erlaubt. Bei Auslandsanschriften ist darüber hinaus stets "
                         "auch die Auslandspostleitzahl und der Ort anzugeben.",
                     all(noneGiven(g({p.auslandsPlz})),
                         anyGiven(g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.ort, p.postfach,
                                     p.postfachPlz, p.postfachOrt, p.gkPlz})),
                         allGiven(g({p.land})))));

  // Concerns a pure PO box address with one or two of its three fields filled. With all three
  // filled it stays silent.
  out.push_back(rule(pre + "Postfachanschrift", p.kontext, kFehler, p.postfach, p.idPostfachanschrift,
                     "Die Angaben zur Postfachanschrift des " + G +
                         " sind unvollständig. Bei einer Postfachanschrift sind das Postfach, die "
                         "Postfachpostleitzahl und der Ort (Postfach) anzugeben.",
                     all(anyGiven(postfach), noneGiven(ohnePostfach), partiallyGiven(postfach))));

  out.push_back(rule(pre + "Hausnummerzusatz", p.kontext, kFehler, p.hnrZusatz, p.idHausnummerzusatz,
                     "Die Angabe eines Hausnummerzusatzes bei der Adresse des " + G +
                         " kann nur erfolgen, wenn auch eine Hausnummer angegeben wurde.",
                     all(allGiven(g({p.hnrZusatz})), noneGiven(postfachGk), noneGiven(g({p.hausnummer})))));

  // A hint rather than an error. PLZ_1, Ort_1 and Str_0 without Hausnummer_0 match, since both
  // street and house number must be present to avoid it.
  out.push_back(rule(
      pre + "Str_Hausnummer", p.kontext, kHinweis, p.str, p.idStrHausnummer,
      "Beim " + N +
          " wurde eine Inlands- oder Auslandsanschrift angegeben, jedoch fehlen Angaben zur Straße "
          "beziehungsweise Hausnummer.",
      all(anyGiven(g({p.str, p.hausnummer, p.hnrZusatz, p.anschriftenZusatz, p.plz, p.auslandsPlz, p.ort, p.land})),
          noneGiven(postfachGk), notAllGiven(g({p.str, p.hausnummer})))));
}

constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  appendPartei(kBeraterPartei, out);
  appendPartei(kUnternehmerPartei, out);
  return out;
}

// Being constexpr, the table is built at compile time, so everything rows() calls must be
// constexpr as well. The vector's own memory cannot outlive that evaluation.
constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& anschriftRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
