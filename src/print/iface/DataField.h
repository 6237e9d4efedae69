#pragma once
// The print library's data fields: one printed field occurrence with what the print needs of its
// metadata, and the data item with its named properties.
//
// Contract of the stand-in:
// - A field is built once from the block's IPrintDaten, the occurrence's IPrintIdentifier and its
//   value (DataItemDataFieldFactory::createDataField); it keeps copies and no pointer to either.
// - Identifier: the plain path of the occurrence, without indexes.
// - From IPrintDaten: field format and predefined type = getFeldtyp, format and date format =
//   getFormat, decimal places = getNachkommastellen, subject area = getSbKz, Kennzahl =
//   getSbKzText (each present when not empty), special print = getSonderdruck, reference id =
//   getDoviReferenzId (marked for receipt reference when not empty).
// - Sub-subject area: the occurrence's usb when it is 0 or more. Multi-line index: the last
//   occurrence index when the occurrence has more than two.
// - The data item has the 15 properties of DataItemSetVeMoData2, in the order of its getters;
//   the index property stands once per occurrence index, its name followed by the level
//   (1, 2, ...). Types: 1 text, 2 int, 3 unsigned; reading a value as another type throws
//   std::bad_cast.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "print/iface/BaseObject.h"

namespace vemo::plugin2::iface {
class IPrintDaten;
class IPrintIdentifier;
}  // namespace vemo::plugin2::iface

namespace vemo::print2::iface {

// A typed property value.
class TESK_IFACE DataItemPropertyValue {
 public:
  enum Type { Text = 1, Int = 2, Unsigned = 3, Bool = 4 };
  DataItemPropertyValue(std::string value) : value_(std::move(value)) {}
  DataItemPropertyValue(const char* value) : value_(std::string(value)) {}
  DataItemPropertyValue(int value) : value_(value) {}
  DataItemPropertyValue(unsigned value) : value_(value) {}
  DataItemPropertyValue(bool value) : value_(value) {}

  int getType() const;
  const std::string& getString() const;
  int getInt() const;
  unsigned getUnsigned() const;
  bool getBool() const;

 private:
  std::variant<std::string, int, unsigned, bool> value_;
};

class TESK_IFACE DataItemPropertyIterator {
 public:
  using Property = std::pair<std::string, DataItemPropertyValue>;
  explicit DataItemPropertyIterator(std::vector<Property> properties);
  ~DataItemPropertyIterator();
  // Advances to the next property (the first one on the first call); false when there is none.
  bool next();
  const std::string& getName() const;
  const DataItemPropertyValue& getValue() const;

 private:
  std::vector<Property> properties_;
  std::size_t position_ = 0;
};

class TESK_IFACE DataItem : public BaseObject {
 public:
  DataItem(std::string identifierText, std::vector<DataItemPropertyIterator::Property> properties);
  // Host; key function.
  void dump(std::ostream& out) const override;
  const std::string& getIdentifierText() const { return identifierText_; }
  // A new iterator over the properties, owned by the caller.
  std::unique_ptr<DataItemPropertyIterator> createPropertyIterator() const;
  bool getProperty(const std::string& name, DataItemPropertyValue& value) const;

 private:
  std::string identifierText_;
  std::vector<DataItemPropertyIterator::Property> properties_;
};

// The property names of the host's data items.
class TESK_IFACE DataItemSetVeMoData2 {
 public:
  static const std::string& getPropertyFeldkennung();
  static const std::string& getPropertyKennzahl();
  static const std::string& getPropertyKennzahl_ignoriert();
  static const std::string& getPropertyLfdnr_vordruck();
  static const std::string& getPropertyMzi();
  static const std::string& getPropertySachbereich();
  static const std::string& getPropertySonderdruck();
  static const std::string& getPropertyUntersachbereich();
  static const std::string& getPropertyWert();
  static const std::string& getPropertyWertlaenge();
  static const std::string& getPropertyFormat();
  static const std::string& getPropertyAnzahlnachkommastellen();
  static const std::string& getPropertyIndex();
  static const std::string& getPropertyFeldformat();
  static const std::string& getPropertyReferenzId();
};

// What a field knows of itself, as built from the print data.
struct DataFieldInfo {
  std::string identifier;
  std::string value;
  std::string feldformat;
  std::string format;
  int decimalPlaces = -1;
  std::string sachbereich;
  std::string kennzahl;
  std::string sonderdruck;
  std::string referenzId;
  std::vector<int> indices;
  int usb = -2;
};

class TESK_IFACE DataField : public BaseObject {
 public:
  explicit DataField(DataFieldInfo info);
  // Host; key function.
  void dump(std::ostream& out) const override;

  const std::string& getIdentifier() const { return info_.identifier; }
  const std::string& getValue() const { return info_.value; }
  const std::string& getFeldformat() const { return info_.feldformat; }
  const std::string& getFormat() const { return info_.format; }
  int getDecimalPlaces() const { return info_.decimalPlaces; }
  const std::string& getDateFormat() const { return info_.format; }
  const std::string& getPredefinedType() const { return info_.feldformat; }
  bool hasSachbereich() const { return !info_.sachbereich.empty(); }
  const std::string& getSachbereich() const { return info_.sachbereich; }
  bool hasKennzahl() const { return !info_.kennzahl.empty(); }
  const std::string& getKennzahl() const { return info_.kennzahl; }
  bool hasDoviMarkierung() const { return !info_.referenzId.empty(); }
  bool hasUntersachbereich() const { return info_.usb >= 0; }
  int getUntersachbereich() const { return info_.usb; }
  bool hasMzi() const { return info_.indices.size() > 2; }
  int getMzi() const { return hasMzi() ? info_.indices.back() : 0; }

 protected:
  const DataFieldInfo& info() const { return info_; }

 private:
  DataFieldInfo info_;
};

class TESK_IFACE DataItemDataField : public DataField {
 public:
  explicit DataItemDataField(DataFieldInfo info);
  // Engine side: a field with a data item of its own (tests give items properties of any name
  // and type).
  DataItemDataField(DataFieldInfo info, BaseIntrusivePtr<DataItem> dataItem);
  // Host; key function.
  void dump(std::ostream& out) const override;
  // Never null for fields the factory built.
  const BaseIntrusivePtr<DataItem>& getDataItem() const { return dataItem_; }

 private:
  BaseIntrusivePtr<DataItem> dataItem_;
};

class TESK_IFACE DataItemDataFieldFactory : public BaseObject {
 public:
  DataItemDataFieldFactory();
  // Host; key function.
  void dump(std::ostream& out) const override;
  // A field of the occurrence with its value; null without print data.
  BaseIntrusivePtr<DataItemDataField> createDataField(vemo::plugin2::iface::IPrintDaten* daten,
                                                      const vemo::plugin2::iface::IPrintIdentifier& id,
                                                      const std::string& value) const;
};

}  // namespace vemo::print2::iface
