// The stand-in's data-set service, the fields it builds from the print data and the fixation
// base's host operations (contracts in print/iface/DataSetService.h, DataField.h and
// FormatFixationExternalClass.h).
#include "print/iface/DataSetService.h"

#include "HostFacilities.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/IPrintDaten.h"

namespace vemo::print2::iface {

// Gathers what the print data knows about one identifier into a DataFieldInfo. The value is handed
// in by the caller, as getDataField already has it from its iterator. Without print data the
// result is a null pointer.
BaseIntrusivePtr<DataItemDataField> DataItemDataFieldFactory::createDataField(IPrintDaten* daten,
                                                                              const IPrintIdentifier& id,
                                                                              const std::string& value) const {
  if (daten == nullptr) {
    return nullptr;
  }
  DataFieldInfo info;
  info.identifier = id.getPfad();
  info.value = value;
  info.feldformat = daten->getFeldtyp(id);
  info.format = daten->getFormat(id);
  info.decimalPlaces = daten->getNachkommastellen(id);
  info.sachbereich = daten->getSbKz(id);
  info.kennzahl = daten->getSbKzText(id);
  info.sonderdruck = daten->getSonderdruck(id);
  info.referenzId = daten->getDoviReferenzId(id);
  info.indices = id.getIndices();
  info.usb = id.getUsb();
  // The constructor derives the field's property list from the info, so every member has to be
  // filled before this line.
  return new DataItemDataField(std::move(info));
}

// The pointer is kept and used again at each lookup, so the print data must live as long as fields
// are asked for. Null is allowed and makes getDataField return false.
DataSetServiceVeMoDataImpl::DataSetServiceVeMoDataImpl(IPrintDaten* daten) : daten_(daten) {}

void DataSetServiceVeMoDataImpl::dump(std::ostream& out) const { out << getDataSetServiceName(); }

// Also the key under which getDataSetService looks in the FormatState, so the service has to be
// added there under exactly this name.
const std::string& DataSetServiceVeMoDataImpl::getDataSetServiceName() {
  static const std::string name("DataSetServiceVeMoDataImpl");
  return name;
}

// The field is assigned only on success; on false the caller's pointer keeps its old value.
bool DataSetServiceVeMoDataImpl::getDataField(const std::string& path, BaseIntrusivePtr<DataField>& field) const {
  if (daten_ == nullptr) {
    return false;
  }
  std::shared_ptr<IPrintDatenIterator> position;
  // The order matters: the iterator may be dereferenced only after the search succeeded and the
  // pointer was found to be set.
  if (!daten_->findIterator(path, position) || !position || !position->isValid()) {
    return false;
  }
  field = DataItemDataFieldFactory().createDataField(daten_, position->getPrintIdentifier(), position->getWert());
  return true;
}

// Only the mode is stored and the variables are not used. The later of the two notifications
// decides.
void DataSetServiceVeMoDataImpl::notifyClientMode(const BaseIntrusivePtr<FormatStateVariables>&) { mode_ = Client; }

void DataSetServiceVeMoDataImpl::notifyServerMode(const BaseIntrusivePtr<FormatStateVariables>&) { mode_ = Server; }

FormatFixationExternalClass::FormatFixationExternalClass() = default;

void FormatFixationExternalClass::dump(std::ostream& out) const { out << "FormatFixationExternalClass"; }

bool FormatFixationExternalClass::getDataSetService(FormatState* state,
                                                    BaseIntrusivePtr<DataSetServiceVeMoDataImpl>& service) const {
  BaseIntrusivePtr<BaseObject> found;
  if (state == nullptr || !state->getService(DataSetServiceVeMoDataImpl::getDataSetServiceName(), found)) {
    return false;
  }
  // An object of another class registered under this name is treated like a missing service.
  auto typed = dynamicPointerCast<DataSetServiceVeMoDataImpl>(found);
  if (!typed) {
    return false;
  }
  service = typed;
  return true;
}

// FormatState::getVariables takes its arguments the other way round, with the scope last.
bool FormatFixationExternalClass::getVariables(FormatState* state, int scope,
                                               BaseIntrusivePtr<FormatStateVariables>& variables) const {
  return state != nullptr && state->getVariables(variables, scope);
}

// Copies one field's value into the exports. With prefix "A" and value "12" the variable becomes
// "A12" and the result is true. A field with an empty value counts as missing.
bool FormatFixationExternalClass::exportDataField(FormatState* state, const std::string& path, SimplyTypedMap& exports,
                                                  const std::string& variable, bool optional,
                                                  const std::string& prefix) {
  if (state == nullptr) {
    return false;
  }
  // Recorded before the lookup, so exports that find no value are recorded too.
  state->recordExportDataField({path, variable, optional, prefix});
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  BaseIntrusivePtr<DataField> field;
  // Each condition fills what the next one needs: the service first, then the field, then its
  // value.
  if (getDataSetService(state, service) && service->getDataField(path, field) && !field->getValue().empty()) {
    exports.setStringVariable(variable, prefix + field->getValue());
    return true;
  }
  // A missing mandatory field still sets its variable, to an empty text without the prefix, and
  // logs a warning. A missing optional field leaves the exports untouched. Both return false.
  if (!optional) {
    exports.setStringVariable(variable, "");
    tesk::host::pluginLog().log(vemo::plugin2::iface::kLogWarning,
                                "Pflichtfeld " + path + " fuer Variable " + variable + " nicht vorhanden");
  }
  return false;
}

}  // namespace vemo::print2::iface
