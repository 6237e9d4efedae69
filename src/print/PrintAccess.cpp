/*
 * Finds a print run's variable store or its data-set service and turns a failure into one error
 * log line plus a null pointer. The local lookup goes through the scope-based one with a fixed
 * text. A null state is treated like a missing object, so callers have to test the result but not
 * the argument.
 */
#include "print/PrintAccess.h"

#include "plugin/HostAccess.h"
#include "util/Conversion.h"

namespace vemo::print2 {

BaseIntrusivePtr<FormatStateVariables> findVariables(FormatState* state, int scope, const std::string& storeText,
                                                     const std::string& ignoredText) {
  BaseIntrusivePtr<FormatStateVariables> variables;
  if (state != nullptr && state->getVariables(variables, scope) && variables) return variables;
  vemo::jvd2::logLine(vemo::plugin2::iface::kLogError, storeText + util::toString(scope) + ignoredText);
  return nullptr;
}

BaseIntrusivePtr<FormatStateVariables> findLocalVariables(FormatState* state) {
  return findVariables(state, kLocalScope, "Kann auf den Variablenspeicher mit Gueltigkeitsbereich ",
                       " nicht zugreifen - wird ignoriert!");
}

BaseIntrusivePtr<DataSetServiceVeMoDataImpl> findDataSetService(FormatState* state, const std::string& ignoredText) {
  const std::string& name = DataSetServiceVeMoDataImpl::getDataSetServiceName();
  BaseIntrusivePtr<BaseObject> service;
  if (state != nullptr && state->getService(name, service)) {
    // A service registered under the name but of another class fails the cast and is reported like
    // a missing one.
    auto dataSetService = dynamicPointerCast<DataSetServiceVeMoDataImpl>(service);
    if (dataSetService) return dataSetService;
  }
  vemo::jvd2::logLine(vemo::plugin2::iface::kLogError,
                      "Kann Service " + name + " zum Zugriff auf VeMoData nicht auffinden - " + ignoredText);
  return nullptr;
}

}  // namespace vemo::print2
