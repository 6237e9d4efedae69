/*
 * Adds a label that depends on the state to the basic field handling. onField lets the base class
 * work first, derives the state number from the receiver of the user data block and, if there is a
 * label for the field, stores it as the field text in the local variables. A missing service,
 * block or variable store is logged and ends only this extra step.
 */
#include "print/attendant/TeskIteratorAttendant.h"

#include "plugin/HostAccess.h"
#include "plugin/JVDDaten.h"
#include "print/PrintAccess.h"
#include "print/iface/IPrintDaten.h"
#include "print/attendant/CodeTexts.h"
#include "print/iface/PrintNames.h"

namespace vemo::tesk {

namespace {
namespace host = vemo::plugin2::iface;
using vemo::jvd2::logLine;
}  // namespace

void TeskIteratorAttendant::onField(print2::FormatState* state, print2::BaseObject* value,
                                    print2::DataField* field) {
  // Runs first, so that the label written at the end replaces a field text stored before it.
  BasicIteratorAttendant::onField(state, value, field);
  const auto service = print2::findDataSetService(state, "wird ignoriert");
  if (!service) {
    logLine(host::kLogError, "No Data Service found!");
    return;
  }
  host::IPrintDaten* daten = service->getPrintDaten();
  const auto* block = daten == nullptr ? nullptr : dynamic_cast<const jvd2::JVDDaten*>(daten->getNutzdatenblock());
  if (block == nullptr) {
    logLine(host::kLogError, "Nutzdaten liegen nicht im erwarteten Format vor");
    return;
  }
  const int landesNummer = print2::landesNummer(block->getEmpfaengerId(), block->getEmpfaenger());
  const auto locals = print2::findLocalVariables(state);
  if (!locals) {
    logLine(host::kLogError, "No Variables found!");
    return;
  }
  if (field == nullptr) return;
  const std::string label = print2::kirchensteuerLabel(field->getIdentifier(), landesNummer);
  // An empty label leaves the field text untouched.
  if (!label.empty()) locals->setStringVariable(print2::getPrintOutput_FIELD_TEXT(), label);
}

}  // namespace vemo::tesk
