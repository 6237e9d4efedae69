#pragma once
// The module's print classes, made known to the host's print engine by the class names of the
// print template.
#include "print/iface/ObjectFactory.h"

namespace vemo::jvd2 {

// Registers, in this order: "TeskVorbereitung", "TeskIteratorAttendant",
// "PropertyPublisherAttendant", "Bedingung_nichtFuerFABestimmt", "Bedingung_istVorschau".
void registerPrintClasses(vemo::print2::ObjectFactory& factory);

}  // namespace vemo::jvd2
