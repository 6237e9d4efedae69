#pragma once
// The runtime's zXML result writer: groups the values of an IDaten into an element tree along
// their paths, orders it as the declaration's metadata orders fields and groups, checks the
// occurrence numbering for gaps and writes the model part and the attachments part.

#include <string>

#include "engine/iface/IXMLWriter.h"

namespace pellorrules_49_0 {

class IMetaDatenartVZApp;

class ZXMLWriter : public IXMLWriter {
 public:
  // The metadata must describe an A12DV model; otherwise std::invalid_argument.
  explicit ZXMLWriter(const IMetaDatenartVZApp* metadata);
  ~ZXMLWriter() override;

  std::string& write(std::string& result, IDaten& daten, IDaten* zusatzDaten, IDoviDaten* doviDaten,
                     const ZXMLWriteParameter& parameter, int nummer) const override;

 private:
  const IMetaDatenartVZApp* metadata_;
};

// Replaces & " ' < > by their entities; every other byte is copied.
std::string zxmlEscape(const std::string& text);

// Factory for the declaration's metadata (key "XMLWriter").
IXMLWriter* createZXMLWriter(const IMetaDatenartVZApp* metadata);

}  // namespace pellorrules_49_0
