#pragma once
// The generated rule set of the declaration "Tesk" 2024: 126 rule operations, the run lists by
// rule kind (mandatory-field rules once per payload, error and hint rules for the first root
// occurrence) and the partial run through the checkers of TVCheck_vemo_tesk_2024.h.
//
// Every rule operation is named after its rule and runs the rule's definition (RuleRunner.h)
// through the one rule runner. The three lists below are the run lists in their order.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/iface/Interfaces.h"
#include "generated/RuleRunner.h"
#include "generated/TVCheck_vemo_tesk_2024.h"

namespace vemo_tesk_2024 {

class Meta_vemo_tesk_2024;

// clang-format off
#define TESK_PFLICHTFELD_REGELN(X) \
  X(Erstellungsdatum_Pflichtfeld) \
  X(Name_Pflichtfeld) \
  X(Strasse_Pflichtfeld) \
  X(PLZ_Pflichtfeld) \
  X(Ort_Pflichtfeld) \
  X(Tesk_Zeitraum_Pflichtfeld) \
  X(Tesk_Steuernummer_Pflichtfeld) \
  X(Tesk_Jahr_Pflichtfeld) \
  X(Tesk_Kz09_Pflichtfeld) \
  X(Tesk_LoSt_Pflichtfeld) \
  X(Tesk_Kz49_Soli_Pflichtfeld) \
  X(Tesk_Kz83_Gesamtbetrag_Pflichtfeld) \
  X(Tesk_Kz86_AnzahlAN_Pflichtfeld)

#define TESK_FEHLER_REGELN(X) \
  X(Tesk_Laenge_Kz09) \
  X(Berater_Name) \
  X(Berater_Adresse) \
  X(Berater_Anschrift) \
  X(Berater_Ort) \
  X(Berater_PostfachOrt) \
  X(Berater_PLZ) \
  X(Berater_Land) \
  X(Berater_Land_Ausland) \
  X(Berater_Postfachanschrift) \
  X(Berater_Hausnummerzusatz) \
  X(Unternehmer_Name) \
  X(Unternehmer_Adresse) \
  X(Unternehmer_Anschrift) \
  X(Unternehmer_Ort) \
  X(Unternehmer_PostfachOrt) \
  X(Unternehmer_PLZ) \
  X(Unternehmer_Land) \
  X(Unternehmer_Land_Ausland) \
  X(Unternehmer_Postfachanschrift) \
  X(Unternehmer_Hausnummerzusatz) \
  X(Tesk_Jahr_gleich_VZ) \
  X(Tesk_Kz42_EinzelwertOhneSumme) \
  X(Tesk_Kz42_SummeOhneEinzelwert) \
  X(Tesk_Kz42_Summenwert) \
  X(Tesk_Kz48_Summenplausi) \
  X(Tesk_Kz48_BedingtesPflichtfeld) \
  X(Tesk_Kz49_EinzelwertOhneSumme) \
  X(Tesk_Kz49_SummeOhneEinzelwert) \
  X(Tesk_Kz49_Summenwert) \
  X(Tesk_Kz61_EinzelwertOhneSumme) \
  X(Tesk_Kz61_SummeOhneEinzelwert) \
  X(Tesk_Kz62_EinzelwertOhneSumme) \
  X(Tesk_Kz62_SummeOhneEinzelwert) \
  X(Tesk_Kz62_Summenwert) \
  X(Tesk_Kz61_Summenwert) \
  X(Tesk_Kz63_EinzelwertOhneSumme) \
  X(Tesk_Kz63_SummeOhneEinzelwert) \
  X(Tesk_Kz63_Summenwert) \
  X(Tesk_Kz64_EinzelwertOhneSumme) \
  X(Tesk_Kz64_SummeOhneEinzelwert) \
  X(Tesk_Kz64_Summenwert) \
  X(Tesk_Kz65_EinzelwertOhneSumme) \
  X(Tesk_Kz65_SummeOhneEinzelwert) \
  X(Tesk_Kz65_Summenwert) \
  X(Tesk_Kz66_EinzelwertOhneSumme) \
  X(Tesk_Kz66_SummeOhneEinzelwert) \
  X(Tesk_Kz66_Summenwert) \
  X(Tesk_Kz67_EinzelwertOhneSumme) \
  X(Tesk_Kz67_SummeOhneEinzelwert) \
  X(Tesk_Kz67_Summenwert) \
  X(Tesk_Kz68_EinzelwertOhneSumme) \
  X(Tesk_Kz68_SummeOhneEinzelwert_vemo) \
  X(Tesk_Kz68_Summenwert) \
  X(Tesk_Kz72_EinzelwertOhneSumme) \
  X(Tesk_Kz72_SummeOhneEinzelwert) \
  X(Tesk_Kz72_Summenwert) \
  X(Tesk_Kz73_EinzelwertOhneSumme) \
  X(Tesk_Kz73_SummeOhneEinzelwert) \
  X(Tesk_Kz73_Summenwert) \
  X(Tesk_Kz74_EinzelwertOhneSumme) \
  X(Tesk_Kz74_SummeOhneEinzelwert) \
  X(Tesk_Kz74_Summenwert) \
  X(Tesk_Kz78_EinzelwertOhneSumme) \
  X(Tesk_Kz78_SummeOhneEinzelwert) \
  X(Tesk_Kz78_Summenwert) \
  X(Tesk_Kz83_Summenplausi) \
  X(Tesk_Vorjahrangabe_unzulaessig) \
  X(Tesk_Folgejahrangabe_unzulaessig) \
  X(Tesk_Kz23_Begr_Gemeinsam) \
  X(Tesk_LoKi_BB) \
  X(Tesk_LoKi_BE) \
  X(Tesk_LoKi_BW) \
  X(Tesk_LoKi_BY) \
  X(Tesk_LoKi_HB) \
  X(Tesk_LoKi_HE) \
  X(Tesk_LoKi_HH) \
  X(Tesk_LoKi_MV) \
  X(Tesk_LoKi_ND) \
  X(Tesk_LoKi_NW) \
  X(Tesk_LoKi_RP) \
  X(Tesk_LoKi_SH) \
  X(Tesk_LoKi_SL) \
  X(Tesk_LoKi_SN) \
  X(Tesk_LoKi_ST) \
  X(Tesk_LoKi_TH) \
  X(Tesk_Kz90_Gemeinsam) \
  X(Kz68_Jahreszuordnung_Arbeitnehmerkammer_nicht_gewuenscht_vemo) \
  X(Tesk_KZ29_bei_positiver_Kz83)

#define TESK_HINWEIS_REGELN(X) \
  X(Berater_Str_Hausnummer) \
  X(Unternehmer_Str_Hausnummer) \
  X(Tesk_Kz45_Plausibilitaets_Pruefung) \
  X(Tesk_Zeitraum_Zukunft) \
  X(Tesk_Zeitraum_nicht_beendet) \
  X(Tesk_Kz23_Hinweis) \
  X(Tesk_Kz33_Nullwertangabe_Hinweis) \
  X(Tesk_Kz45_Nullwertangabe_Hinweis) \
  X(Tesk_Kz47_Nullwertangabe_Hinweis) \
  X(Tesk_Kz61_Nullwertangabe_Hinweis) \
  X(Tesk_Kz62_Nullwertangabe_Hinweis) \
  X(Tesk_Kz63_Nullwertangabe_Hinweis) \
  X(Tesk_Kz64_Nullwertangabe_Hinweis) \
  X(Tesk_Kz65_Nullwertangabe_Hinweis) \
  X(Tesk_Kz66_Nullwertangabe_Hinweis) \
  X(Tesk_Kz67_Nullwertangabe_Hinweis) \
  X(Tesk_Kz68_Nullwertangabe_Hinweis) \
  X(Tesk_Kz70_Nullwertangabe_Hinweis) \
  X(Tesk_Kz72_Nullwertangabe_Hinweis) \
  X(Tesk_Kz73_Nullwertangabe_Hinweis) \
  X(Tesk_Kz74_Nullwertangabe_Hinweis) \
  X(Tesk_Kz78_Nullwertangabe_Hinweis) \
  X(Tesk_Kz90_Nullwertangabe_Hinweis) \
  X(Tesk_Kz86_Nullwertangabe_HW)
// clang-format on

#define TESK_ALLE_REGELN(X) TESK_PFLICHTFELD_REGELN(X) TESK_FEHLER_REGELN(X) TESK_HINWEIS_REGELN(X)

class R_vemo_tesk_2024 : public pellorrules_49_0::IValidatorIntern {
 public:
  // The rules, in the order of the run lists.
  enum class Regel : int {
#define TESK_ENUM(name) name,
    TESK_ALLE_REGELN(TESK_ENUM)
#undef TESK_ENUM
  };
  static constexpr int kAnzahlRegeln = 126;
  // The largest internal field number that has rules.
  static constexpr int kHoechsteFeldnummer = 124;

  using Regelfunktion = void (R_vemo_tesk_2024::*)(pellorrules_49_0::RuntimeController&, const std::vector<int>&);
  using Liste = void (R_vemo_tesk_2024::*)(pellorrules_49_0::RuntimeController&, const std::vector<int>&);

  explicit R_vemo_tesk_2024(Meta_vemo_tesk_2024* meta);
  ~R_vemo_tesk_2024() override;
  R_vemo_tesk_2024(const R_vemo_tesk_2024&) = delete;
  R_vemo_tesk_2024& operator=(const R_vemo_tesk_2024&) = delete;

  void prepare(pellorrules_49_0::RuntimeController& context) override;
  void runAll(pellorrules_49_0::RuntimeController& context, const pellorrules_49_0::ValidierungsModus& modus) override;
  void runPartial(pellorrules_49_0::RuntimeController& context, const pellorrules_49_0::ValidierungsModus& modus,
                  const pellorrules_49_0::PartialSelection& auswahl) override;

  void runPflichtfeldRegeln(pellorrules_49_0::RuntimeController& context);
  void forEachWurzelVorkommen(pellorrules_49_0::RuntimeController& context, Liste liste);
  void runFehlerRegeln(pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);
  void runHinweisRegeln(pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);
  void runFehlerUndHinweisRegeln(pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);

  // One timed step of a run list or checker: time stamp, the rule, "mvk_" + name with the first
  // index entry.
  void runTimed(Regel regel, pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);

  // The rule operations.
#define TESK_DECLARE(name) void name(pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);
  TESK_ALLE_REGELN(TESK_DECLARE)
#undef TESK_DECLARE

  // --- the rule set's tables ---------------------------------------------------------------------
  static const char* name(Regel regel);
  // The rule's definition. The definitions are checked against the rule list when the first rule
  // set is built: every rule has exactly one, and no definition is left over.
  static const RuleDefinition& definition(Regel regel);
  static const std::vector<Regel>& pflichtfeldListe();
  static const std::vector<Regel>& fehlerListe();
  static const std::vector<Regel>& hinweisListe();
  // The rules the error checker (kind 0) and the hint checker (kind 1) run for an internal field
  // number; empty for a number without rules or out of range.
  static const std::vector<Regel>& fehlerRegelnFuer(int interneFeldnummer);
  static const std::vector<Regel>& hinweisRegelnFuer(int interneFeldnummer);

  Meta_vemo_tesk_2024* getMeta() const { return meta; }

 private:
  // Runs a list's rules; `definitionen` are their definitions in the list's order.
  void runListe(const std::vector<Regel>& liste, const std::vector<const RuleDefinition*>& definitionen,
                pellorrules_49_0::RuntimeController& context, const std::vector<int>& index);

  TVCheckAlle_vemo_tesk_2024 alleChecker;
  TVCheckFehler_vemo_tesk_2024 fehlerChecker;
  TVCheckHinweis_vemo_tesk_2024 hinweisChecker;
  TVCheckInfo_vemo_tesk_2024 infoChecker;
  Meta_vemo_tesk_2024* meta;
  // The definitions by rule position (the table behind definition()), taken once.
  const std::vector<const RuleDefinition*>* regelDefinitionen;
  // The format facts of the rules' field references under the rule set's metadata, shared by its
  // runs; null without metadata.
  std::unique_ptr<pellorrules_49_0::SlotFormats> slotFormats;
};

}  // namespace vemo_tesk_2024
