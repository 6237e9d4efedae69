#pragma once
// The runtime's zXML payload reader: parses one payload block with the SAX2 parser and hands
// every leaf value to an IDaten under its element path and one occurrence index per level.
// Outside input is handled safely: a document type declaration is refused, no external entity is
// resolved, and character data is converted by the length the parser reports. A payload is UTF-8
// text: one in another encoding family, or declaring an encoding other than UTF-8 or US-ASCII,
// is refused before its content is read; so is one with more than kMaxPayloadElements elements,
// an element name longer than kMaxElementNameBytes bytes, nesting deeper than the parser's limit
// or values whose paths together outgrow the payload (kPathBytesPerPayloadByte): each value is
// handed on with its whole path, so deep paths shared by many small leaves would otherwise turn a
// small payload into a huge data set. The reader keeps its parsers for the next read: each read takes one that no other
// read is using, so reads through one reader may run at once.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include "engine/iface/IXMLReader.h"

XERCES_CPP_NAMESPACE_BEGIN
class DefaultHandler;
XERCES_CPP_NAMESPACE_END

namespace pellorrules_49_0 {

// Most elements a payload may hold (a wrapper element the reader adds not counted).
inline constexpr std::size_t kMaxPayloadElements = 65536;
// Longest element name (as written, prefix included) in bytes of UTF-8.
inline constexpr std::size_t kMaxElementNameBytes = 1024;
// Bytes of value paths, all values together, allowed per byte of payload; at least kMinPathBytes.
inline constexpr std::size_t kPathBytesPerPayloadByte = 8;
inline constexpr std::size_t kMinPathBytes = 65536;

class ZXMLReader : public IXMLReader {
 public:
  ZXMLReader(std::string datenart, std::string modellName, bool includeRoot, std::string rootPathName,
             bool wrapNutzdaten, bool withDoviDaten);
  ZXMLReader(bool includeRoot, bool withDoviDaten);
  explicit ZXMLReader(bool includeRoot);
  ~ZXMLReader() override;

  void read(const std::string& payload, const ZXMLReadTargets& targets, ILogger* logger,
            ZXMLErrorList& errors) const override;

 private:
  std::string datenart_;
  std::string modellName_;
  bool includeRoot_;
  std::string rootPathName_;
  bool wrapNutzdaten_;
  bool withDoviDaten_;
  std::string systemId_;

  friend class ZXMLEventReader;
  class Parser;
  std::unique_ptr<Parser> takeParser() const;
  void giveBack(std::unique_ptr<Parser> parser) const;
  static void abandon(std::vector<std::unique_ptr<Parser>>& parsers);
  mutable std::mutex idleMutex_;
  mutable std::vector<std::unique_ptr<Parser>> idle_;
};

// Reads payloads from the events of a parse that the caller runs over a larger document that holds
// their texts, one payload after the other: begin() starts a payload's read into its targets, and
// the caller hands the handler the events of the payload's elements (its root element first),
// without namespace declarations among the attributes. The targets receive what the reader's
// read() gives them for the payload's text alone. Where read() would fail the handler throws; the
// caller then reads the text with read() to have the failure as read() reports it. The limit of
// the values' path bytes depends on the payload's length, which the events do not tell: the caller
// compares pathBytes with zxmlPathBytesLimit of that length.
class ZXMLEventReader {
 public:
  explicit ZXMLEventReader(const ZXMLReader& reader);
  ~ZXMLEventReader();
  ZXMLEventReader(const ZXMLEventReader&) = delete;
  ZXMLEventReader& operator=(const ZXMLEventReader&) = delete;

  // Forgets the payload before; the targets and errors must outlive the payload's read.
  void begin(const ZXMLReadTargets& targets, ILogger* logger, ZXMLErrorList& errors);
  // The handler of the payload begun last; begin() must have been called.
  XERCES_CPP_NAMESPACE::DefaultHandler& handler() { return *handler_; }
  // Bytes of the paths of the values read so far.
  std::size_t pathBytes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  XERCES_CPP_NAMESPACE::DefaultHandler* handler_ = nullptr;  // in state_, asked for at every event
};

// Bytes of value paths, all values together, that read() allows for a payload of that length.
std::size_t zxmlPathBytesLimit(std::size_t payloadBytes);

// A field occurrence as the reader names it: the element path and one index per level; no usb.
class ZXMLIdentifierImpl : public IIdentifier {
 public:
  ZXMLIdentifierImpl(std::string path, std::vector<int> indices)
      : name_(std::move(path)), indices_(std::move(indices)) {}
  ZXMLIdentifierImpl(const ZXMLIdentifierImpl&) = default;
  ~ZXMLIdentifierImpl() override = default;
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return -2; }
  IIdentifier* clone() const override { return new ZXMLIdentifierImpl(*this); }

 private:
  std::string name_;
  std::vector<int> indices_;
};

// Error codes and messages of the structural checks.
extern const char* const kVersionNotSet;
extern const char* const kVersionNotSetMessage;
extern const char* const kAnhaengeVersionNotSet;
extern const char* const kAnhaengeVersionNotSetMessage;
extern const char* const kInvalidAttributesPresent;
extern const char* const kInvalidAttributesPresentMessage;

// The display form of an identifier used in the reader's debug listing.
std::string zxmlDisplayIdentifier(const IIdentifier& identifier);

// Factories for the declaration's metadata (keys "XMLReader"/"XMLWriter").
IXMLReader* createZXMLReader(const std::string& datenart, const std::string& modellName, bool includeRoot,
                             const std::string& rootPathName, bool wrapNutzdaten, bool withDoviDaten);

}  // namespace pellorrules_49_0
