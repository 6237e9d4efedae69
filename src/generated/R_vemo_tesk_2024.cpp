/*
 * Runs the declaration's rules, either complete run lists or only the rules reported on selected
 * fields. Names, rule operations and definitions are tables indexed by the Regel value, so one
 * number leads to all three. A full run walks the run lists in order; a partial run turns field
 * names into numbers, and a checker passes the rules of each number back to runTimed. The derived
 * tables are function-local statics, built on first use and shared by all rule sets. The
 * constructor fetches the definitions before any rule can run, since the rule operations read them
 * through regelDefinitionen.
 */
#include "generated/R_vemo_tesk_2024.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RtInternalIdentifier.h"
#include "engine/iface/ValidierungsModus.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "values/LogicValue.h"
#include "values/RuntimeController.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::LogicValue;
using pellorrules_49_0::RuntimeController;
using pellorrules_49_0::ValidierungsModus;
using Regel = R_vemo_tesk_2024::Regel;

namespace {

// This table and kFunktionen expand the same rule list, so equal positions mean the same rule. The
// Regel value serves as the index into both, which requires the enumeration to keep the order of
// that list.
constexpr const char* kNamen[] = {
#define TESK_NAME(name) #name,
    TESK_ALLE_REGELN(TESK_NAME)
#undef TESK_NAME
};
// Catches a differing number of rules at compile time; it does not compare their order.
static_assert(sizeof(kNamen) / sizeof(kNamen[0]) == R_vemo_tesk_2024::kAnzahlRegeln);

constexpr R_vemo_tesk_2024::Regelfunktion kFunktionen[] = {
#define TESK_FUNKTION(name) &R_vemo_tesk_2024::name,
    TESK_ALLE_REGELN(TESK_FUNKTION)
#undef TESK_FUNKTION
};

std::size_t nummer(Regel r) { return static_cast<std::size_t>(r); }

// Reports generated tables that contradict each other. It throws a logic_error because no input
// data can cause this state.
[[noreturn]] void codeFault(const std::string& what) { throw std::logic_error("Fehlerhafte Codeerzeugung: " + what); }

// The definition of every rule, by the rule's position, matched by name.
const std::vector<const RuleDefinition*>& definitionen() {
  // The lambda runs once. If it throws, the static stays uninitialised and the next call builds
  // the table again.
  static const std::vector<const RuleDefinition*> table = [] {
    NameIndex<R_vemo_tesk_2024::kAnzahlRegeln> position;
    for (std::size_t i = 0; i < R_vemo_tesk_2024::kAnzahlRegeln; ++i) {
      position.add(kNamen[i], static_cast<std::uint16_t>(i));
    }
    // A null entry means that no definition has been found yet. Both the duplicate test and the
    // completeness test below rely on it.
    std::vector<const RuleDefinition*> t(R_vemo_tesk_2024::kAnzahlRegeln, nullptr);
    for (const RuleDefinition& d : allRuleDefinitions()) {
      const int i = position.find(d.name());
      if (i < 0) codeFault("Regel " + std::string(d.name()) + " steht in keiner Laufliste");
      const RuleDefinition*& eintrag = t[static_cast<std::size_t>(i)];
      if (eintrag != nullptr) codeFault("Regel " + std::string(d.name()) + " ist mehrfach definiert");
      // Stores the address of the element and not a copy, so the collection behind
      // allRuleDefinitions() must keep its elements in place for as long as the table is used.
      eintrag = &d;
    }
    // After this loop no entry is null, which is why definition() and the rule operations can
    // dereference theirs without a test.
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == nullptr) codeFault(std::string("Regel ") + kNamen[i] + " hat keine Definition");
    }
    return t;
  }();
  return table;
}

// Lets the rule macros be used in a braced list. Their expansion leaves a comma after the last
// rule, which is allowed inside braces but not among plain function arguments.
std::vector<Regel> liste(std::initializer_list<Regel> regeln) { return std::vector<Regel>(regeln); }

// The rules of each partial-run checker in the order a partial run runs them. Each rule runs
// for its reported field: the tables by field number are derived from these lists.
const std::vector<Regel>& fehlerTeillauf() {
  // The required-field rules stand in this list too, because a partial run has no separate pass
  // for them. A rule left out here is never reached by a partial run for errors, even if a full
  // run includes it.
  static const std::vector<Regel> l = {
      Regel::Erstellungsdatum_Pflichtfeld,
      Regel::Name_Pflichtfeld,
      Regel::Strasse_Pflichtfeld,
      Regel::PLZ_Pflichtfeld,
      Regel::Ort_Pflichtfeld,
      Regel::Berater_Name,
      Regel::Berater_Adresse,
      Regel::Berater_Anschrift,
      Regel::Berater_Hausnummerzusatz,
      Regel::Berater_Ort,
      Regel::Berater_PLZ,
      Regel::Berater_Land,
      Regel::Berater_Land_Ausland,
      Regel::Berater_PostfachOrt,
      Regel::Berater_Postfachanschrift,
      Regel::Unternehmer_Name,
      Regel::Unternehmer_Adresse,
      Regel::Unternehmer_Anschrift,
      Regel::Unternehmer_Hausnummerzusatz,
      Regel::Unternehmer_Ort,
      Regel::Unternehmer_PLZ,
      Regel::Unternehmer_Land,
      Regel::Unternehmer_Land_Ausland,
      Regel::Unternehmer_PostfachOrt,
      Regel::Unternehmer_Postfachanschrift,
      Regel::Tesk_Jahr_Pflichtfeld,
      Regel::Tesk_Jahr_gleich_VZ,
      Regel::Tesk_Zeitraum_Pflichtfeld,
      Regel::Tesk_Vorjahrangabe_unzulaessig,
      Regel::Tesk_Folgejahrangabe_unzulaessig,
      Regel::Tesk_Steuernummer_Pflichtfeld,
      Regel::Tesk_Laenge_Kz09,
      Regel::Tesk_Kz09_Pflichtfeld,
      Regel::Tesk_Kz23_Begr_Gemeinsam,
      Regel::Tesk_KZ29_bei_positiver_Kz83,
      Regel::Tesk_LoSt_Pflichtfeld,
      Regel::Tesk_Kz42_EinzelwertOhneSumme,
      Regel::Tesk_Kz42_SummeOhneEinzelwert,
      Regel::Tesk_Kz42_Summenwert,
      Regel::Tesk_Kz48_Summenplausi,
      Regel::Tesk_Kz48_BedingtesPflichtfeld,
      Regel::Tesk_Kz49_Soli_Pflichtfeld,
      Regel::Tesk_Kz49_EinzelwertOhneSumme,
      Regel::Tesk_Kz49_SummeOhneEinzelwert,
      Regel::Tesk_Kz49_Summenwert,
      Regel::Tesk_Kz61_EinzelwertOhneSumme,
      Regel::Tesk_Kz61_SummeOhneEinzelwert,
      Regel::Tesk_Kz61_Summenwert,
      Regel::Tesk_Kz62_EinzelwertOhneSumme,
      Regel::Tesk_Kz62_SummeOhneEinzelwert,
      Regel::Tesk_Kz62_Summenwert,
      Regel::Tesk_Kz63_EinzelwertOhneSumme,
      Regel::Tesk_Kz63_SummeOhneEinzelwert,
      Regel::Tesk_Kz63_Summenwert,
      Regel::Tesk_Kz64_EinzelwertOhneSumme,
      Regel::Tesk_Kz64_SummeOhneEinzelwert,
      Regel::Tesk_Kz64_Summenwert,
      Regel::Tesk_LoKi_BW,
      Regel::Tesk_Kz65_EinzelwertOhneSumme,
      Regel::Tesk_Kz65_SummeOhneEinzelwert,
      Regel::Tesk_Kz65_Summenwert,
      Regel::Tesk_LoKi_BE,
      Regel::Tesk_LoKi_BY,
      Regel::Tesk_LoKi_HB,
      Regel::Tesk_LoKi_HH,
      Regel::Tesk_LoKi_MV,
      Regel::Tesk_LoKi_ND,
      Regel::Tesk_LoKi_NW,
      Regel::Tesk_LoKi_SH,
      Regel::Tesk_LoKi_SL,
      Regel::Tesk_LoKi_SN,
      Regel::Tesk_LoKi_ST,
      Regel::Tesk_LoKi_TH,
      Regel::Tesk_Kz66_EinzelwertOhneSumme,
      Regel::Tesk_Kz66_SummeOhneEinzelwert,
      Regel::Tesk_Kz66_Summenwert,
      Regel::Tesk_LoKi_BB,
      Regel::Tesk_LoKi_RP,
      Regel::Tesk_Kz67_EinzelwertOhneSumme,
      Regel::Tesk_Kz67_SummeOhneEinzelwert,
      Regel::Tesk_Kz67_Summenwert,
      Regel::Tesk_LoKi_HE,
      Regel::Tesk_Kz68_EinzelwertOhneSumme,
      Regel::Tesk_Kz68_SummeOhneEinzelwert_vemo,
      Regel::Tesk_Kz68_Summenwert,
      Regel::Kz68_Jahreszuordnung_Arbeitnehmerkammer_nicht_gewuenscht_vemo,
      Regel::Tesk_Kz72_EinzelwertOhneSumme,
      Regel::Tesk_Kz72_SummeOhneEinzelwert,
      Regel::Tesk_Kz72_Summenwert,
      Regel::Tesk_Kz73_EinzelwertOhneSumme,
      Regel::Tesk_Kz73_SummeOhneEinzelwert,
      Regel::Tesk_Kz73_Summenwert,
      Regel::Tesk_Kz74_EinzelwertOhneSumme,
      Regel::Tesk_Kz74_SummeOhneEinzelwert,
      Regel::Tesk_Kz74_Summenwert,
      Regel::Tesk_Kz78_EinzelwertOhneSumme,
      Regel::Tesk_Kz78_SummeOhneEinzelwert,
      Regel::Tesk_Kz78_Summenwert,
      Regel::Tesk_Kz83_Gesamtbetrag_Pflichtfeld,
      Regel::Tesk_Kz83_Summenplausi,
      Regel::Tesk_Kz86_AnzahlAN_Pflichtfeld,
      Regel::Tesk_Kz90_Gemeinsam,
  };
  return l;
}

const std::vector<Regel>& hinweisTeillauf() {
  // Kept apart from the error list so that a partial run can be limited to one kind. A run for all
  // kinds uses both lists.
  static const std::vector<Regel> l = {
      Regel::Berater_Str_Hausnummer,
      Regel::Unternehmer_Str_Hausnummer,
      Regel::Tesk_Zeitraum_Zukunft,
      Regel::Tesk_Zeitraum_nicht_beendet,
      Regel::Tesk_Kz23_Hinweis,
      Regel::Tesk_Kz33_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz45_Plausibilitaets_Pruefung,
      Regel::Tesk_Kz45_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz47_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz61_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz62_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz63_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz64_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz65_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz66_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz67_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz68_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz70_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz72_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz73_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz74_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz78_Nullwertangabe_Hinweis,
      Regel::Tesk_Kz86_Nullwertangabe_HW,
      Regel::Tesk_Kz90_Nullwertangabe_Hinweis,
  };
  return l;
}

// The internal field number of a unique field name (its row in the field-meta table).
int feldnummerVon(const std::string& uniqueName) {
  // A linear search is enough, because it serves only the building of the two field tables, each
  // of which is built once. The bound kFeldAnzahl keeps the end row out of the comparison.
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    if (uniqueName == kFeldMetaTabelle[i].uniqueName) return kFeldMetaTabelle[i].interneNr;
  }
  codeFault("Feld " + uniqueName + " fehlt in der Feld-Meta-Tabelle");
}

using Feldtabelle = std::vector<std::vector<Regel>>;

// Groups the rules by the number of their reported field, each field's rules in list order.
Feldtabelle nachFeldnummer(const std::vector<Regel>& regeln) {
  // One more slot than the highest number, so that a field number is its own index: a rule whose
  // reported field has number 5 lands in t[5]. Fields without rules keep an empty list.
  Feldtabelle t(R_vemo_tesk_2024::kHoechsteFeldnummer + 1);
  for (Regel r : regeln) {
    const int nr = feldnummerVon(R_vemo_tesk_2024::definition(r).reportedField());
    // Tested before the number is used as an index; a number outside the table would otherwise
    // write beyond the vector.
    if (nr < 0 || nr > R_vemo_tesk_2024::kHoechsteFeldnummer)
      codeFault(std::string("Feldnummer der Regel ") + R_vemo_tesk_2024::name(r));
    t[static_cast<std::size_t>(nr)].push_back(r);
  }
  return t;
}

const std::vector<Regel>& regelnFuer(const Feldtabelle& t, int nr) {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  // Numbers below 0 or beyond the table get this empty list and not an error.
  static const std::vector<Regel> keine;
  if (nr < 0 || nr >= static_cast<int>(t.size())) return keine;
  return t[static_cast<std::size_t>(nr)];
}

// The definitions of the rules of a run list, in the list's order, taken once.
template <const std::vector<Regel>& (*Liste)()>
const std::vector<const RuleDefinition*>& definitionenDer() {
  // Each list function passed as the template argument makes its own instantiation and so its own
  // static vector. The lists therefore never share or overwrite each other's definitions.
  static const std::vector<const RuleDefinition*> d = [] {
    std::vector<const RuleDefinition*> v;
    for (Regel r : Liste()) v.push_back(&R_vemo_tesk_2024::definition(r));
    return v;
  }();
  return d;
}

R_vemo_tesk_2024* requireOwner(R_vemo_tesk_2024* owner) {
  if (owner == nullptr) throw std::logic_error("Fehlerhafter Aufruf: Teilpruefung ohne Regelsatz");
  return owner;
}

void runChecker(R_vemo_tesk_2024* owner, const std::vector<Regel>& regeln, RuntimeController& context,
                const std::vector<int>& indices) {
  // Comes before the owner test, so a field without rules passes even when no rule set is
  // attached. The missing owner is reported only once there is a rule to run.
  if (regeln.empty()) return;
  R_vemo_tesk_2024* r = requireOwner(owner);
  for (Regel regel : regeln) r->runTimed(regel, context, indices);
}

[[noreturn]] void regelartNichtUnterstuetzt(int art) {
  throw std::runtime_error("Regelart " + std::to_string(art) + " wird nicht unterstuetzt.");
}

}  // namespace

// --- tables --------------------------------------------------------------------------------------

const char* R_vemo_tesk_2024::name(Regel regel) { return kNamen[nummer(regel)]; }

// The first call may build the definition table and can therefore throw std::logic_error; later
// calls are a plain lookup.
const RuleDefinition& R_vemo_tesk_2024::definition(Regel regel) { return *definitionen()[nummer(regel)]; }

const std::vector<Regel>& R_vemo_tesk_2024::pflichtfeldListe() {
  static const std::vector<Regel> l = liste({
#define TESK_EINTRAG(name) Regel::name,
      TESK_PFLICHTFELD_REGELN(TESK_EINTRAG)});
  return l;
}

const std::vector<Regel>& R_vemo_tesk_2024::fehlerListe() {
  static const std::vector<Regel> l = liste({TESK_FEHLER_REGELN(TESK_EINTRAG)});
  return l;
}

const std::vector<Regel>& R_vemo_tesk_2024::hinweisListe() {
  static const std::vector<Regel> l = liste({TESK_HINWEIS_REGELN(TESK_EINTRAG)
#undef TESK_EINTRAG
  });
  return l;
}

// The table is built on the first query and not in the constructor. A reported field that is
// missing from the field-meta table therefore shows up in the first partial run that needs this
// list.
const std::vector<Regel>& R_vemo_tesk_2024::fehlerRegelnFuer(int interneFeldnummer) {
  static const Feldtabelle t = nachFeldnummer(fehlerTeillauf());
  return regelnFuer(t, interneFeldnummer);
}

const std::vector<Regel>& R_vemo_tesk_2024::hinweisRegelnFuer(int interneFeldnummer) {
  static const Feldtabelle t = nachFeldnummer(hinweisTeillauf());
  return regelnFuer(t, interneFeldnummer);
}

// --- the rule set --------------------------------------------------------------------------------

R_vemo_tesk_2024::R_vemo_tesk_2024(Meta_vemo_tesk_2024* m) : meta(m), regelDefinitionen(nullptr) {
  alleChecker.setOwner(this);
  fehlerChecker.setOwner(this);
  hinweisChecker.setOwner(this);
  // Builds and checks the rule definitions once; a faulty table fails the construction.
  regelDefinitionen = &definitionen();
  // After the definitions, which reserve the slots of their references.
  if (meta != nullptr) slotFormats = std::make_unique<pellorrules_49_0::SlotFormats>(meta->getMetaDataValidierung());
}

// The metadata object is only borrowed, so the pointer is cleared and nothing is deleted.
R_vemo_tesk_2024::~R_vemo_tesk_2024() { meta = nullptr; }

void R_vemo_tesk_2024::prepare(RuntimeController&) {}

void R_vemo_tesk_2024::runAll(RuntimeController& context, const ValidierungsModus& modus) {
  // Both settings must reach the context before the first rule runs. The formats pointer is null
  // when the rule set was built without metadata.
  context.useSlotFormats(slotFormats.get());
  context.useBoundSlotIndex(&ruleReferenceIndex());
  switch (modus.regelArt) {
    case ValidierungsModus::REGELART_FEHLER:
      // Runs outside the root loop, so the required-field rules run even when the data hold no
      // root occurrence and the error rules after them are skipped.
      runPflichtfeldRegeln(context);
      forEachWurzelVorkommen(context, &R_vemo_tesk_2024::runFehlerRegeln);
      return;
    case ValidierungsModus::REGELART_HINWEIS:
      forEachWurzelVorkommen(context, &R_vemo_tesk_2024::runHinweisRegeln);
      return;
    case ValidierungsModus::REGELART_INFO:
      return;  // the declaration has no information rules
    case ValidierungsModus::REGELART_ALLE:
      runPflichtfeldRegeln(context);
      forEachWurzelVorkommen(context, &R_vemo_tesk_2024::runFehlerUndHinweisRegeln);
      return;
    default:
      regelartNichtUnterstuetzt(modus.regelArt);
  }
}

void R_vemo_tesk_2024::runPflichtfeldRegeln(RuntimeController& context) {
  // Index 0 marks a run that belongs to no occurrence; the lists run for the root use 1. The
  // number appears in the time log.
  static const std::vector<int> kIndex{0};
  runListe(pflichtfeldListe(), definitionenDer<&R_vemo_tesk_2024::pflichtfeldListe>(), context, kIndex);
}

void R_vemo_tesk_2024::forEachWurzelVorkommen(RuntimeController& context, Liste list) {
  // The root's name, made once rather than for every question of every check.
  static const std::string kWurzel = "Anmeldungssteuern";
  // Only a definite False ends the run here. Any other answer goes on to the test of the first
  // occurrence.
  if (context.occurrenceExists(kWurzel, 0, 0) == LogicValue::False) return;
  // The lists run for the first root occurrence only, whatever the data hold; its index is made
  // once.
  static const std::vector<int> kErstesVorkommen{1};
  // With getMaxIndex(0) equal to 3 the list still runs once, for index 1; with 0 it does not run
  // at all.
  if (context.getMaxIndex(0) >= 1 && context.occurrenceExists(kWurzel, 1, 0) != LogicValue::False) {
    (this->*list)(context, kErstesVorkommen);
  }
}

void R_vemo_tesk_2024::runFehlerRegeln(RuntimeController& context, const std::vector<int>& index) {
  runListe(fehlerListe(), definitionenDer<&R_vemo_tesk_2024::fehlerListe>(), context, index);
}

void R_vemo_tesk_2024::runHinweisRegeln(RuntimeController& context, const std::vector<int>& index) {
  runListe(hinweisListe(), definitionenDer<&R_vemo_tesk_2024::hinweisListe>(), context, index);
}

// All error rules finish before the first hint rule starts, so a full run for all kinds reaches
// the context in that order.
void R_vemo_tesk_2024::runFehlerUndHinweisRegeln(RuntimeController& context, const std::vector<int>& index) {
  runFehlerRegeln(context, index);
  runHinweisRegeln(context, index);
}

// Both vectors must describe the same rules in the same order: the untimed path reads only the
// definitions, the timed path only the Regel values. Callers ensure this by deriving the
// definitions from the same list function.
void R_vemo_tesk_2024::runListe(const std::vector<Regel>& l, const std::vector<const RuleDefinition*>& definitionen,
                                RuntimeController& context, const std::vector<int>& index) {
  // Only a trace log writes the times: without it the rules run straight from their definitions,
  // as their rule operations run them.
  if (!context.timingWanted()) {
    runRules(context, definitionen);
    return;
  }
  for (Regel regel : l) runTimed(regel, context, index);
}

// Calls the rule operation through its table entry and logs the elapsed time afterwards. If the
// rule throws, the exception leaves at once and no time is written. The log shows the first index,
// so {1} gives 1 and an empty vector gives 0.
void R_vemo_tesk_2024::runTimed(Regel regel, RuntimeController& context, const std::vector<int>& index) {
  const auto stamp = context.startTimer();
  (this->*kFunktionen[nummer(regel)])(context, index);
  context.logElapsedTime((*regelDefinitionen)[nummer(regel)]->logName(), index.empty() ? 0 : index.front(), stamp);
}

// Picks a checker for the requested rule kind and feeds it each selected field. The checker lives
// for this call only. The kind is decided before the context is touched, so an unsupported one
// throws without having changed it.
void R_vemo_tesk_2024::runPartial(RuntimeController& context, const ValidierungsModus& modus,
                                  const pellorrules_49_0::PartialSelection& auswahl) {
  std::unique_ptr<pellorrules_49_0::ITeilValidierungChecker> checker;
  switch (modus.regelArt) {
    case ValidierungsModus::REGELART_FEHLER: {
      auto c = std::make_unique<TVCheckFehler_vemo_tesk_2024>();
      c->setOwner(this);
      checker = std::move(c);
      break;
    }
    case ValidierungsModus::REGELART_HINWEIS: {
      auto c = std::make_unique<TVCheckHinweis_vemo_tesk_2024>();
      c->setOwner(this);
      checker = std::move(c);
      break;
    }
    case ValidierungsModus::REGELART_INFO: {
      auto c = std::make_unique<TVCheckInfo_vemo_tesk_2024>();
      c->setOwner(this);
      checker = std::move(c);
      break;
    }
    case ValidierungsModus::REGELART_ALLE: {
      auto c = std::make_unique<TVCheckAlle_vemo_tesk_2024>();
      c->setOwner(this);
      checker = std::move(c);
      break;
    }
    default:
      regelartNichtUnterstuetzt(modus.regelArt);
  }

  TVCheckPreliminary_vemo_tesk_2024 preliminary;
  preliminary.setRuleSet(this);
  context.useSlotFormats(slotFormats.get());
  context.useBoundSlotIndex(&ruleReferenceIndex());

  // The rule set's own metadata take precedence; the context's are used only when the rule set was
  // built without any. The field names of the selection cannot be turned into numbers without one
  // of them.
  const pellorrules_49_0::IMetaDataValidierung* md =
      meta != nullptr ? meta->getMetaDataValidierung() : context.getMetadata();
  if (md == nullptr) throw std::logic_error("Fehlerhafter Aufruf: Teilpruefung ohne Metadaten");

  // A full pass of its own, so that the preliminary step has seen the whole selection before the
  // first rule runs. Its check has an empty body for this declaration.
  for (const auto& entry : auswahl) {
    preliminary.check(context, md->getInterneFeldnummer(entry.second.getName()), entry.second.getIndices());
  }
  // Rules run once per selection entry: two entries that name the same field with different
  // indices run that field's rules twice.
  for (const auto& entry : auswahl) {
    checker->check(context, md->getInterneFeldnummer(entry.second.getName()), entry.second.getIndices());
  }
}

// --- rule operations -----------------------------------------------------------------------------

#define TESK_DEFINE(name)                                                            \
  void R_vemo_tesk_2024::name(RuntimeController& context, const std::vector<int>&) { \
    runRule(context, *(*regelDefinitionen)[nummer(Regel::name)]);                    \
  }
// Creates one member function per rule, which kFunktionen points to. The index argument is unnamed
// because the rule works from its definition and the context alone; runTimed uses the index for
// its log line.
TESK_ALLE_REGELN(TESK_DEFINE)
#undef TESK_DEFINE

// --- checkers ------------------------------------------------------------------------------------

void TVCheckFehler_vemo_tesk_2024::check(RuntimeController& context, int nr, const std::vector<int>& indices) {
  // Numbers above the highest one return before the field table is even built. Negative numbers
  // pass this test and then receive the empty list from regelnFuer.
  if (nr > R_vemo_tesk_2024::kHoechsteFeldnummer) return;
  runChecker(owner, R_vemo_tesk_2024::fehlerRegelnFuer(nr), context, indices);
}

void TVCheckHinweis_vemo_tesk_2024::check(RuntimeController& context, int nr, const std::vector<int>& indices) {
  if (nr > R_vemo_tesk_2024::kHoechsteFeldnummer) return;
  runChecker(owner, R_vemo_tesk_2024::hinweisRegelnFuer(nr), context, indices);
}

// Stays empty because the declaration has no information rules; a partial run for that kind
// succeeds without checking anything.
void TVCheckInfo_vemo_tesk_2024::check(RuntimeController&, int, const std::vector<int>&) {}

// For each field the errors come before the hints. Over several fields the two kinds therefore
// alternate, unlike in a full run, where the complete error list comes first.
void TVCheckAlle_vemo_tesk_2024::check(RuntimeController& context, int nr, const std::vector<int>& indices) {
  fehler.check(context, nr, indices);
  hinweis.check(context, nr, indices);
  info.check(context, nr, indices);
}

// The owner must reach the inner checkers, because they and not this object start the rules. An
// inner checker without an owner throws as soon as a field with rules comes up.
void TVCheckAlle_vemo_tesk_2024::setOwner(R_vemo_tesk_2024* r) {
  fehler.setOwner(r);
  hinweis.setOwner(r);
  info.setOwner(r);
}

void TVCheckPreliminary_vemo_tesk_2024::check(RuntimeController&, int, const std::vector<int>&) {}

}  // namespace vemo_tesk_2024
