/*
 * Drives a validation run in two forms, over a whole payload or over a selection of fields and
 * groups. Both put the payload and conditions into the shared model `daten`, run the formal check,
 * and let continueAfterFormalCheck decide whether rules run at all. A partial run first expands
 * its selection into field occurrences, and after the formal check renumbers them, records them in
 * the model and works out which groups they cover wholly. Only then is the controller built and
 * handed to the rules, which depend on the model being filled by that point.
 */
#include "engine/ValidationCommand.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/MainValidatorController.h"

namespace pellorrules_49_0 {

namespace {

// The classic locale keeps the digits free of grouping marks that a global locale could insert, so
// 12345 stays "12345" in the log.
std::string decimal(long long n) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << n;
  return out.str();
}

// Called only once the formal check has let the run go on, so a run that ends with the formal
// check works without a rule set.
IValidatorIntern& requireRegelwerk(IValidatorIntern* regelwerk) {
  if (regelwerk == nullptr) throw std::logic_error("Fehlerhafter Aufruf: Validierung ohne Regelwerk");
  return *regelwerk;
}

}  // namespace

ValidationCommand::ValidationCommand(IValidatorIntern* regelwerk, const ValidierungsModus& modus,
                                     IMetaDataValidierung* metaDaten, ILogger& log)
    : CheckCommand(regelwerk, modus, metaDaten, log) {}

ValidationCommand::~ValidationCommand() = default;

// --- complete check ----------------------------------------------------------------------------

void ValidationCommand::runValidation(IDaten& payload, const ApplikationsBedingungen& bedingungen,
                                      IErgebnis& ergebnis) {
  const ValidationLogger::TimeStamp start = logger.startTimer();
  daten.setApplikationsBedingungen(bedingungen);
  // The model stores just the address of the payload, while the conditions are assigned by value,
  // so the payload has to outlive the model's use of it.
  daten.setDaten(&payload);
  runAllRules(ergebnis);
  if (logger.isTraceEnabled()) logger.logElapsed("Die Validierung der neuen Schnittstelle benoetigt ", start);
}

void ValidationCommand::runAllRules(IErgebnis& ergebnis) {
  // A null selection marks the complete check; the partial check passes its set of occurrences
  // here instead.
  formalCheck(nullptr, ergebnis);
  if (!continueAfterFormalCheck(ergebnis)) return;
  IValidatorIntern& regeln = requireRegelwerk(regelwerk);
  MainValidatorController kontext(ergebnis, daten, logger, modus, *metaDaten, *this);
  // Written whenever the log writes information lines.
  logger.info("Starte alleRegeln");
  regeln.prepare(kontext);
  regeln.runAll(kontext, modus);
}

// Decides from the configured scope whether rules follow the formal check; a scope other than the
// two tested here goes on regardless of errors.
bool ValidationCommand::continueAfterFormalCheck(IErgebnis& ergebnis) {
  if (modus.pruefUmfang == ValidierungsModus::PRUEFUMFANG_NUR_FORMAL) {
    if (logger.isInfoEnabled()) logger.info("Ende der Plausibilitaetspruefung, da nur formale Pruefung.");
    return false;
  }
  if (modus.pruefUmfang == ValidierungsModus::PRUEFUMFANG_STOPP_BEI_FORMALFEHLER) {
    // The comparison is against formaleFehlerAnzahl, not zero: with a value of 3, a result holding
    // 3 errors goes on and one holding 4 stops.
    if (ergebnis.getAnzahlFehler() > formaleFehlerAnzahl) {
      if (logger.isInfoEnabled())
        logger.info("Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung");
      return false;
    }
  }
  return true;
}

// --- partial check -----------------------------------------------------------------------------

void ValidationCommand::runPartialValidation(IDaten& payload, const IdentifierSelection& auswahl,
                                             const ApplikationsBedingungen& bedingungen, IErgebnis& ergebnis) {
  const ValidationLogger::TimeStamp start = logger.startTimer();
  daten.setDaten(&payload);
  daten.setApplikationsBedingungen(bedingungen);
  checkRelevantFields(auswahl, ergebnis);
  if (logger.isTraceEnabled()) logger.logElapsed("Die Teilvalidierung der neuen Schnittstelle benoetigt ", start);
}

// Turns a selected group into the field occurrences below it, descending through its subgroups.
// The recursion passes the same `gruppe` down, so each field's indexes start from those selected
// and not from ones already padded for another level.
void ValidationCommand::addGroupFields(const IIdentifier& gruppe, const std::string& pfad, OccurrenceSet& relevant) {
  const bool nichtA12 = metaDaten->isNichtA12DV();
  for (const std::string& feld : metaDaten->getFeldNamen(pfad)) {
    std::vector<int> indices = gruppe.getIndices();
    // Levels below the selected group are padded with 0, which stands for any index: a group at
    // {2} and a field with three levels give {2, 0, 0}. Surplus indexes are cut off.
    indices.resize(nichtA12 ? 2 : metaDaten->getMaxIndicesFeld(feld).size(), 0);
    relevant.insert(RtInternalIdentifier(feld, std::move(indices), gruppe.getUsb()));
    // Usb 0 means any usb, so here the field is also marked relevant by name, independent of an
    // occurrence.
    if (gruppe.getUsb() == 0) daten.markRelevant(feld);
  }
  for (const std::string& untergruppe : metaDaten->getContainerPfade(pfad)) {
    // A malformed metadata tree must not recurse for ever: a subgroup lies strictly below.
    if (untergruppe.size() <= pfad.size()) continue;
    addGroupFields(gruppe, untergruppe, relevant);
  }
}

void ValidationCommand::checkRelevantFields(const IdentifierSelection& auswahl, IErgebnis& ergebnis) {
  daten.setSelection(auswahl);

  OccurrenceSet relevant;
  for (const IIdentifier* gewaehlt : auswahl) {
    if (gewaehlt == nullptr) continue;
    const std::string& name = gewaehlt->getName();
    if (metaDaten->isFeld(name)) {
      RtInternalIdentifier id = toRtInternalIdentifier(*gewaehlt, metaDaten);
      if (gewaehlt->getUsb() == 0) daten.markRelevant(id.getName());
      relevant.insert(std::move(id));
    } else if (metaDaten->isContainer(name)) {
      addGroupFields(*gewaehlt, name, relevant);
    } else {
      daten.addUnknownIdentifier(*gewaehlt);
    }
  }

  // The formal check gets the occurrences with the usb numbers of the selection; the mapped
  // numbers are used from mapAll onwards.
  formalCheck(&relevant, ergebnis);

  if (logger.isInfoEnabled())
    logger.info("Ende der formalen Ueberpruefung fuer relevante Felder - " + decimal(gemeldeteFormaleFehler) +
                " Fehler gefunden.");
  if (!continueAfterFormalCheck(ergebnis)) return;

  const OccurrenceSet mapped = daten.getUsbMapping().mapAll(relevant);
  daten.relevantOccurrences() = mapped;
  // The flag becomes true when every selected occurrence names a usb and their distinct count
  // differs from maxUsb. With maxUsb 3, usbs {1, 2} set it and {1, 2, 3} do not; a single usb 0
  // leaves it false. A maxUsb of -1 leaves the flag untouched.
  if (maxUsb != -1) {
    daten.setOptionFlag(false);
    std::set<int> usbNummern;
    bool alleMitUsb = true;
    for (const RtInternalIdentifier& o : mapped) {
      if (o.getUsb() == 0) {
        alleMitUsb = false;
        break;
      }
      usbNummern.insert(o.getUsb());
    }
    if (alleMitUsb) daten.setOptionFlag(static_cast<long long>(usbNummern.size()) != maxUsb);
  }

  const bool nichtA12 = metaDaten->isNichtA12DV();
  GroupingMap grouping;
  PartialSelection auswahlNachName;
  for (const RtInternalIdentifier& o : mapped) {
    daten.addRelevantIdentifier(o);
    daten.addRelevantGroups(o, nichtA12);
    if (!nichtA12) {
      OptionalRtInternalIdentifier gruppe = makeContainerIdentifier(o, daten.pfadName(o.getName()));
      if (gruppe) grouping[gruppe->getName()][*gruppe].insert(o);
    }
    // The rules get one identifier per field name, so several occurrences are merged into a
    // pattern. Indexes {1, 2} and {1, 3} become {1, 0}, and usbs 1 and 2 become 0. A place once
    // set to 0 stays 0, since it either differs from the next value or equals it as 0.
    auto [eintrag, neu] = auswahlNachName.try_emplace(o.getName(), o.getName(), o.getIndices(), o.getUsb());
    if (!neu) {
      RtInternalIdentifier& gespeichert = eintrag->second;
      std::vector<int> indices = gespeichert.getIndices();
      const std::vector<int>& andere = o.getIndices();
      for (std::size_t i = 0; i < indices.size(); ++i)
        if (i >= andere.size() || indices[i] != andere[i]) indices[i] = 0;
      gespeichert.setIndices(std::move(indices));
      if (gespeichert.getUsb() != o.getUsb()) gespeichert.setUsb(0);
    }
  }
  if (!nichtA12) computeRelevantContainers(grouping);

  IValidatorIntern& regeln = requireRegelwerk(regelwerk);
  MainValidatorController kontext(ergebnis, daten, logger, modus, *metaDaten, *this);
  kontext.initActiveIndexLevels();
  regeln.runPartial(kontext, modus, auswahlNachName);
}

// --- groups a partial check covers wholly ------------------------------------------------------

void ValidationCommand::computeRelevantContainers(GroupingMap& grouping) {
  RuntimeDataModel::IdentifierSetsByName result;
  while (!grouping.empty()) {
    auto erster = grouping.begin();
    // The path is copied and the members are moved out before the erase, which destroys the entry
    // both live in. Taking begin() anew each round also allows the loop to add entries while it
    // runs.
    const std::string pfad = erster->first;
    MembersByOccurrence vorkommen = std::move(erster->second);
    grouping.erase(erster);

    OccurrenceSet abgedeckt = collapseOccurrences(pfad, coveredOccurrences(pfad, vorkommen));
    if (abgedeckt.empty()) continue;
    // A group that is whole in its last index counts as a member of its enclosing group and is
    // queued there; the climb ends where no enclosing group identifier can be made.
    for (const RtInternalIdentifier& ganz : wholeOccurrences(abgedeckt)) {
      OptionalRtInternalIdentifier gruppe = makeContainerIdentifier(ganz, daten.pfadName(ganz.getName()));
      if (gruppe) grouping[gruppe->getName()][*gruppe].insert(ganz);
    }
    result[pfad] = std::move(abgedeckt);
  }
  daten.relevantContainers() = std::move(result);
}

// Finds the occurrences whose members name every element of the group. Those found in the first
// pass are removed from `occurrences`, so the caller's map is changed and the second pass sees
// just the partly covered ones.
ValidationCommand::OccurrenceSet ValidationCommand::coveredOccurrences(const std::string& groupPath,
                                                                       MembersByOccurrence& occurrences) {
  std::set<std::string> namen = metaDaten->getElementNamen(groupPath);
  OccurrenceSet result;
  for (auto it = occurrences.begin(); it != occurrences.end();) {
    std::set<std::string> offen = namen;
    bool abgedeckt = false;
    for (const RtInternalIdentifier& mitglied : it->second) {
      offen.erase(mitglied.getName());
      if (offen.empty()) {
        abgedeckt = true;
        break;
      }
    }
    if (abgedeckt) {
      result.insert(it->first);
      it = occurrences.erase(it);
    } else {
      ++it;
    }
  }
  if (occurrences.empty()) return result;

  // Partly covered occurrences may together name every element: then the occurrences their
  // members fill in stand for whole ones.
  OccurrenceSet muster;
  std::map<std::string, OccurrenceSet> nachName;
  for (const auto& [gruppe, mitglieder] : occurrences) {
    muster.insert(gruppe);
    for (const RtInternalIdentifier& mitglied : mitglieder) nachName[mitglied.getName()].insert(mitglied);
  }
  for (const auto& eintrag : nachName) namen.erase(eintrag.first);
  // An element that no member names in any of the remaining occurrences rules out a combination,
  // so the first pass's result stands.
  if (!namen.empty()) return result;
  // Each round joins the patterns so far with the members of one element name and keeps only pairs
  // that fuelleAus can combine. A pattern left at the end has thus found a partner under every
  // name; one name without a match empties the set.
  for (const auto& [name, mitglieder] : nachName) {
    OccurrenceSet gefuellt;
    for (const RtInternalIdentifier& p : muster)
      for (const RtInternalIdentifier& m : mitglieder)
        if (OptionalRtInternalIdentifier r = RtInternalIdentifier::fuelleAus(p, m)) gefuellt.insert(std::move(*r));
    muster = std::move(gefuellt);
  }
  result.insert(muster.begin(), muster.end());
  return result;
}

// Replaces a full set of repetitions by one entry with last index 0. With a maximum of 3, {2, 1},
// {2, 2} and {2, 3} become {2, 0}, while {2, 1} and {2, 2} alone stay as they are. Entries already
// ending in 0 pass through, and indexes above the maximum are dropped.
ValidationCommand::OccurrenceSet ValidationCommand::collapseOccurrences(const std::string& groupPath,
                                                                        const OccurrenceSet& occurrences) {
  if (occurrences.size() < 2) return occurrences;
  const std::vector<long>& maxIndices = metaDaten->getMaxIndicesContainer(groupPath);
  if (maxIndices.empty()) return occurrences;
  const long max = maxIndices.back();
  // A group that cannot repeat keeps its index 1; wholeOccurrences accepts that as whole.
  if (max == 1) return occurrences;

  OccurrenceSet result;
  std::map<std::vector<int>, OccurrenceSet> nachPraefix;
  for (const RtInternalIdentifier& c : occurrences) {
    const std::vector<int>& ix = c.getIndices();
    if (ix.empty() || ix.back() == 0) {
      result.insert(c);
      continue;
    }
    if (ix.back() > max) continue;
    nachPraefix[std::vector<int>(ix.begin(), ix.end() - 1)].insert(c);
  }
  for (auto& [praefix, menge] : nachPraefix) {
    if (static_cast<long>(menge.size()) < max) {
      result.insert(menge.begin(), menge.end());
    } else {
      std::vector<int> indices = praefix;
      indices.push_back(0);
      result.insert(RtInternalIdentifier(groupPath, std::move(indices), kNoUsb));
    }
  }
  return result;
}

// Selects the entries that stand for all repetitions of their group: last index 0, or 1 where only
// one is allowed. The maximum is read from the first entry's name, so all entries must belong to
// the same group. Entries without indexes are left out.
ValidationCommand::OccurrenceSet ValidationCommand::wholeOccurrences(const OccurrenceSet& occurrences) {
  OccurrenceSet result;
  if (occurrences.empty()) return result;
  const std::vector<long>& maxIndices = metaDaten->getMaxIndicesContainer(occurrences.begin()->getName());
  const long max = maxIndices.empty() ? 0 : maxIndices.back();
  for (const RtInternalIdentifier& c : occurrences) {
    const std::vector<int>& ix = c.getIndices();
    if (ix.empty()) continue;
    if (ix.back() == 0 || (max == 1 && ix.back() == 1)) result.insert(c);
  }
  return result;
}

}  // namespace pellorrules_49_0
