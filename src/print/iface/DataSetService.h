#pragma once
// The print run's data-set service: the block's print data and its fields by path.
//
// Contract of the stand-in:
// - The engine registers one service per block print with the format state, under
//   getDataSetServiceName().
// - getDataField(path): the field of the path's first occurrence (IPrintDaten::findIterator),
//   built by DataItemDataFieldFactory; false without print data or when the block lacks it.
// - notifyClientMode and notifyServerMode record the operating mode (0 before either).
// - The current data field is the one the engine is printing (null outside a field).
#include <string>

#include "print/iface/DataField.h"
#include "print/iface/FormatState.h"

namespace vemo::print2::iface {

class TESK_IFACE DataSetServiceVeMoDataImpl : public BaseObject {
 public:
  enum Mode { Unknown = 0, Server = 1, Client = 2 };

  explicit DataSetServiceVeMoDataImpl(vemo::plugin2::iface::IPrintDaten* daten);
  // Host; key function.
  void dump(std::ostream& out) const override;

  static const std::string& getDataSetServiceName();
  vemo::plugin2::iface::IPrintDaten* getPrintDaten() const { return daten_; }
  bool getDataField(const std::string& path, BaseIntrusivePtr<DataField>& field) const;
  void notifyClientMode(const BaseIntrusivePtr<FormatStateVariables>& globals);
  void notifyServerMode(const BaseIntrusivePtr<FormatStateVariables>& globals);
  int getMode() const { return mode_; }
  void setCurrentDataField(BaseIntrusivePtr<DataField> field) { current_ = std::move(field); }
  const BaseIntrusivePtr<DataField>& getCurrentDataField() const { return current_; }

 private:
  vemo::plugin2::iface::IPrintDaten* daten_;
  int mode_ = Unknown;
  BaseIntrusivePtr<DataField> current_;
};

}  // namespace vemo::print2::iface
