// The allocators of the module's print classes.
#include "print/PrintClassRegistration.h"

#include "print/iface/FormatConditionalAssignmentPredicate.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/XMLConfigComponent.h"

namespace vemo::jvd2 {

namespace {

using namespace vemo::print2;

// Placeholders until the fixation class, the attendants and the conditions are in place; each
// has the base the engine expects of its class name and does nothing.
class TeskVorbereitungPlatzhalter final : public FormatFixationExternalClass {
 public:
  void fixate(FormatState*, Parameters, SimplyTypedMap&, SimplyTypedMap&) override {}
  void postFixate(FormatState*) override {}
};

class AttendantPlatzhalter final : public IteratorAttendant {};

class BedingungPlatzhalter final : public FormatConditionalAssignmentPredicate {
 public:
  bool evaluate(FormatState*, const Parameters&) override { return false; }
};

}  // namespace

void registerPrintClasses(ObjectFactory& factory) {
  ObjectFactory::registerClass<TeskVorbereitungPlatzhalter>(factory, "TeskVorbereitung");
  ObjectFactory::registerClass<AttendantPlatzhalter>(factory, "TeskIteratorAttendant");
  ObjectFactory::registerClass<AttendantPlatzhalter>(factory, "PropertyPublisherAttendant");
  ObjectFactory::registerClass<BedingungPlatzhalter>(factory, "Bedingung_nichtFuerFABestimmt");
  ObjectFactory::registerClass<BedingungPlatzhalter>(factory, "Bedingung_istVorschau");
}

}  // namespace vemo::jvd2
