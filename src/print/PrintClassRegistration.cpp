// The allocators of the module's print classes.
#include "print/PrintClassRegistration.h"

#include "print/attendant/PropertyPublisherAttendant.h"
#include "print/attendant/TeskIteratorAttendant.h"
#include "print/expressions/Basic_Bedingung.h"
#include "print/fixations/TeskVorbereitung.h"
#include "print/iface/FormatConditionalAssignmentPredicate.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/XMLConfigComponent.h"

namespace vemo::jvd2 {

using namespace vemo::print2;

// Each string is the lookup key and is independent of the C++ name: the two classes from
// vemo::tesk are registered without their namespace. If a class is renamed, its string has to
// stay, or templates that use the old name no longer match it.
void registerPrintClasses(ObjectFactory& factory) {
  ObjectFactory::registerClass<vemo::tesk::TeskVorbereitung>(factory, "TeskVorbereitung");
  ObjectFactory::registerClass<vemo::tesk::TeskIteratorAttendant>(factory, "TeskIteratorAttendant");
  ObjectFactory::registerClass<PropertyPublisherAttendant>(factory, "PropertyPublisherAttendant");
  ObjectFactory::registerClass<Bedingung_nichtFuerFABestimmt>(factory, "Bedingung_nichtFuerFABestimmt");
  ObjectFactory::registerClass<Bedingung_istVorschau>(factory, "Bedingung_istVorschau");
}

}  // namespace vemo::jvd2
