#pragma once
// One check of one payload from start to end: puts the caller's data, application conditions
// and selection into the run data, runs the formal check, decides by the check scope whether the
// rules run, builds the rule execution context and hands it to the generated rule set. Two
// entries: the complete check and the partial check of selected fields. Built on the stack for
// one check; it catches nothing.
#include <map>
#include <set>
#include <string>

#include "engine/iface/Interfaces.h"
#include "engine/RtInternalIdentifier.h"
#include "formats/CheckCommand.h"

namespace pellorrules_49_0 {

class ValidationCommand : public CheckCommand {
 public:
  // Occurrences ordered by RtInternalIdentifier.
  using OccurrenceSet = std::set<RtInternalIdentifier>;
  // Group occurrence -> its member occurrences (fields and subgroup occurrences).
  using MembersByOccurrence = std::map<RtInternalIdentifier, OccurrenceSet>;
  // Group path -> its occurrences with their members; deepest paths first.
  using GroupingMap = std::map<std::string, MembersByOccurrence, LongerPathFirst>;

  ValidationCommand(IValidatorIntern* regelwerk, const ValidierungsModus& modus, IMetaDataValidierung* metaDaten,
                    ILogger& log);
  ~ValidationCommand() override;

  // The complete check.
  void runValidation(IDaten& daten, const ApplikationsBedingungen& bedingungen, IErgebnis& ergebnis);
  // The partial check of the selected fields and groups.
  void runPartialValidation(IDaten& daten, const IdentifierSelection& auswahl,
                            const ApplikationsBedingungen& bedingungen, IErgebnis& ergebnis);

  // Formal check and rules of a complete check.
  void runAllRules(IErgebnis& ergebnis);
  // Formal check and rules of a partial check.
  void checkRelevantFields(const IdentifierSelection& auswahl, IErgebnis& ergebnis);
  // Whether the rules run after the formal check, by the check scope of the mode.
  bool continueAfterFormalCheck(IErgebnis& ergebnis);

  // Fills the run data's relevant containers with the group occurrences the selection covers
  // wholly, worked from the deepest groups up. Consumes the map.
  void computeRelevantContainers(GroupingMap& grouping);
  OccurrenceSet coveredOccurrences(const std::string& groupPath, MembersByOccurrence& occurrences);
  OccurrenceSet collapseOccurrences(const std::string& groupPath, const OccurrenceSet& occurrences);
  OccurrenceSet wholeOccurrences(const OccurrenceSet& occurrences);

 private:
  // Adds every field of the group (and of its subgroups) with the group's indexes extended by 0.
  void addGroupFields(const IIdentifier& gruppe, const std::string& pfad, OccurrenceSet& relevant);
};

}  // namespace pellorrules_49_0
