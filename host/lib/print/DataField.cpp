// The stand-in's data fields, data items and their properties (contract in
// print/iface/DataField.h).
#include "print/iface/DataField.h"

#include <typeinfo>

namespace vemo::print2::iface {

namespace {

// The four getters of DataItemPropertyValue all go through here, so a wrong type request fails
// with std::bad_cast. Nothing is converted: a property that holds an int throws when it is read as
// unsigned.
template <class T>
const T& typed(const std::variant<std::string, int, unsigned, bool>& value) {
  if (!std::holds_alternative<T>(value)) {
    throw std::bad_cast();
  }
  return std::get<T>(value);
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
unsigned characterCount(const std::string& text) {
  unsigned count = 0;
  for (const char byte : text) {
    // The mask keeps the two top bits, and 10 in them marks a continuation byte. The two bytes C3
    // A4 of one umlaut give C0 and 80, so only the first is counted.
    count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

// The list's order is the order in which DataItemPropertyIterator walks it, and
// DataItem::getProperty takes the first entry with a matching name.
std::vector<DataItemPropertyIterator::Property> properties(const DataFieldInfo& info, int mzi) {
  using P = DataItemSetVeMoData2;
  // The literals and casts fix the C++ type each property is built from, so 0 is an int while 1u
  // and the cast mzi are unsigned. Readers must use the getter of that type.
  std::vector<DataItemPropertyIterator::Property> list = {
      {P::getPropertyFeldkennung(), info.identifier},
      {P::getPropertyKennzahl(), info.kennzahl},
      {P::getPropertyKennzahl_ignoriert(), 0},
      {P::getPropertyLfdnr_vordruck(), 1u},
      {P::getPropertyMzi(), static_cast<unsigned>(mzi)},
      {P::getPropertySachbereich(), info.sachbereich},
      {P::getPropertySonderdruck(), info.sonderdruck},
      {P::getPropertyUntersachbereich(), info.usb},
      {P::getPropertyWert(), info.value},
      {P::getPropertyWertlaenge(), characterCount(info.value)},
      {P::getPropertyFormat(), info.format},
      {P::getPropertyAnzahlnachkommastellen(), info.decimalPlaces},
  };
  // Index names count from 1 while the vector counts from 0: indices {2, 5} become Index1 = 2 and
  // Index2 = 5. A field without indices gets no such property.
  for (std::size_t level = 0; level < info.indices.size(); ++level) {
    list.emplace_back(P::getPropertyIndex() + std::to_string(level + 1), static_cast<unsigned>(info.indices[level]));
  }
  list.emplace_back(P::getPropertyFeldformat(), info.feldformat);
  list.emplace_back(P::getPropertyReferenzId(), info.referenzId);
  return list;
}

}  // namespace

// The table is addressed by the variant's index, so its order must follow the order of the
// alternatives string, int, unsigned, bool. A held unsigned has index 2 and gives Unsigned.
int DataItemPropertyValue::getType() const {
  static constexpr int types[] = {Text, Int, Unsigned, Bool};
  return types[value_.index()];
}

const std::string& DataItemPropertyValue::getString() const { return typed<std::string>(value_); }

int DataItemPropertyValue::getInt() const { return typed<int>(value_); }

unsigned DataItemPropertyValue::getUnsigned() const { return typed<unsigned>(value_); }

bool DataItemPropertyValue::getBool() const { return typed<bool>(value_); }

DataItemPropertyIterator::DataItemPropertyIterator(std::vector<Property> properties)
    : properties_(std::move(properties)) {}

DataItemPropertyIterator::~DataItemPropertyIterator() = default;

// The position counts from 1, and 0 stands before the first property. With two properties the
// calls from there give true, true, false. The position then stays at 3, so further calls keep
// returning false.
bool DataItemPropertyIterator::next() {
  if (position_ <= properties_.size()) {
    ++position_;
  }
  return position_ <= properties_.size();
}

// Valid only after next() returned true. At position 0 or past the end, at() gets an index out of
// range and throws std::out_of_range.
const std::string& DataItemPropertyIterator::getName() const { return properties_.at(position_ - 1).first; }

const DataItemPropertyValue& DataItemPropertyIterator::getValue() const {
  return properties_.at(position_ - 1).second;
}

DataItem::DataItem(std::string identifierText, std::vector<DataItemPropertyIterator::Property> properties)
    : identifierText_(std::move(identifierText)), properties_(std::move(properties)) {}

void DataItem::dump(std::ostream& out) const { out << "DataItem " << identifierText_; }

// The iterator gets its own copy of the list, so it does not depend on the item's lifetime, and
// each call returns a fresh one.
std::unique_ptr<DataItemPropertyIterator> DataItem::createPropertyIterator() const {
  return std::make_unique<DataItemPropertyIterator>(properties_);
}

// On false the caller's value is left as it was.
bool DataItem::getProperty(const std::string& name, DataItemPropertyValue& value) const {
  for (const auto& [propertyName, propertyValue] : properties_) {
    if (propertyName == name) {
      value = propertyValue;
      return true;
    }
  }
  return false;
}

// The stringised macro argument is the property's name, so getPropertyWert() returns "Wert". The
// static string is created on first use and lets the getter return a reference that outlives the
// call.
#define TESK_PROPERTY_NAME(property)                          \
  const std::string& DataItemSetVeMoData2::getProperty##property() { \
    static const std::string name(#property);                 \
    return name;                                              \
  }

TESK_PROPERTY_NAME(Feldkennung)
TESK_PROPERTY_NAME(Kennzahl)
TESK_PROPERTY_NAME(Kennzahl_ignoriert)
TESK_PROPERTY_NAME(Lfdnr_vordruck)
TESK_PROPERTY_NAME(Mzi)
TESK_PROPERTY_NAME(Sachbereich)
TESK_PROPERTY_NAME(Sonderdruck)
TESK_PROPERTY_NAME(Untersachbereich)
TESK_PROPERTY_NAME(Wert)
TESK_PROPERTY_NAME(Wertlaenge)
TESK_PROPERTY_NAME(Format)
TESK_PROPERTY_NAME(Anzahlnachkommastellen)
TESK_PROPERTY_NAME(Index)
TESK_PROPERTY_NAME(Feldformat)
TESK_PROPERTY_NAME(ReferenzId)

#undef TESK_PROPERTY_NAME

DataField::DataField(DataFieldInfo info) : info_(std::move(info)) {}

void DataField::dump(std::ostream& out) const { out << "DataField " << info_.identifier << " = " << info_.value; }

// The base class is initialised first and takes over the parameter's contents. The item must
// therefore be built from this->info(), the stored copy; the plain name info would mean the
// parameter that was just moved from.
DataItemDataField::DataItemDataField(DataFieldInfo info)
    : DataField(std::move(info)),
      dataItem_(new DataItem(this->info().identifier, properties(this->info(), getMzi()))) {}

// Takes a ready item instead of deriving one from the info.
DataItemDataField::DataItemDataField(DataFieldInfo info, BaseIntrusivePtr<DataItem> dataItem)
    : DataField(std::move(info)), dataItem_(std::move(dataItem)) {}

void DataItemDataField::dump(std::ostream& out) const {
  out << "DataItemDataField " << getIdentifier() << " = " << getValue();
}

DataItemDataFieldFactory::DataItemDataFieldFactory() = default;

void DataItemDataFieldFactory::dump(std::ostream& out) const { out << "DataItemDataFieldFactory"; }

}  // namespace vemo::print2::iface
