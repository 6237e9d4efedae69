#include "engine/zxml/ZXMLReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include "engine/Exceptions.h"
#include "engine/iface/IDoviDaten.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "util/xml/SaxReader.h"
#include "util/xml/XercesInit.h"
#include "util/xml/XmlTranscoding.h"

namespace pellorrules_49_0 {

const char* const kVersionNotSet = "VersionNotSet";
const char* const kVersionNotSetMessage = "The version information for the model is not set.";
const char* const kAnhaengeVersionNotSet = "AnhaengeVersionNotSet";
const char* const kAnhaengeVersionNotSetMessage = "The version for the root group 'Anhaenge' is not set.";
const char* const kInvalidAttributesPresent = "InvalidAttributesPresent";
const char* const kInvalidAttributesPresentMessage = "There are XML elements with additional invalid attributes.";

namespace {

namespace xc = XERCES_CPP_NAMESPACE;

const char16_t* const kXsiNamespace = u"http://www.w3.org/2001/XMLSchema-instance";

// Reads several memory blocks in a row, in place.
class BinMemSequenceInputStream : public xc::BinInputStream {
 public:
  explicit BinMemSequenceInputStream(const std::vector<std::pair<const XMLByte*, XMLSize_t>>& blocks)
      : blocks_(blocks) {
    for (const auto& b : blocks_) total_ += b.second;
  }
  XMLFilePos curPos() const override { return position_; }
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    XMLSize_t n = maxToRead < total_ - position_ ? maxToRead : total_ - position_;
    XMLSize_t done = 0;
    while (done < n && current_ < blocks_.size()) {
      const auto& block = blocks_[current_];
      const XMLSize_t available = block.second - offset_;
      const XMLSize_t take = available < n - done ? available : n - done;
      std::memcpy(toFill + done, block.first + offset_, take);
      done += take;
      offset_ += take;
      if (offset_ >= block.second) {
        ++current_;
        offset_ = 0;
      }
    }
    position_ += done;
    return done;
  }
  const XMLCh* getContentType() const override { return nullptr; }

 private:
  std::vector<std::pair<const XMLByte*, XMLSize_t>> blocks_;
  XMLSize_t total_ = 0;
  XMLSize_t position_ = 0;
  std::size_t current_ = 0;
  XMLSize_t offset_ = 0;
};

class MemBufSequenceInputSource : public xc::InputSource {
 public:
  MemBufSequenceInputSource() : xc::InputSource("") {}
  void append(const XMLByte* bytes, XMLSize_t length) { blocks_.emplace_back(bytes, length); }
  xc::BinInputStream* makeStream() const override { return new BinMemSequenceInputStream(blocks_); }

 private:
  std::vector<std::pair<const XMLByte*, XMLSize_t>> blocks_;
};

// A payload refused by the reader's own limits.
class PayloadRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses a document whose XML declaration names an encoding other than UTF-8 or US-ASCII, as
// soon as the declaration is read.
class DeclaredEncodingGate : public vemo::util::xml::AbstractXmlDocumentHandler {
 public:
  explicit DeclaredEncodingGate(const vemo::util::xml::Utf8Transcoder& transcoder) : transcoder_(transcoder) {}
  void XMLDecl(const XMLCh* const, const XMLCh* const encoding, const XMLCh* const, const XMLCh* const) override {
    if (encoding == nullptr || encoding[0] == 0) return;
    const std::string name = transcoder_.toUtf8(encoding);
    if (vemo::util::xml::sameEncodingName(name, "UTF-8") || vemo::util::xml::sameEncodingName(name, "US-ASCII")) return;
    throw PayloadRefused("Die Nutzdaten deklarieren die Kodierung \"" + name +
                         "\"; erlaubt sind nur UTF-8 und US-ASCII");
  }

 private:
  const vemo::util::xml::Utf8Transcoder& transcoder_;
};

// The paths of the open elements and the occurrence counts of every path, as a tree of path
// nodes: one node per distinct path (parent node and element name), each holding the count of its
// path. A count rises at each start tag of its path and falls back to none when the parent's
// element ends; the counts of the top level are never reset. The tree grows by one node per
// distinct path, so it stays within the size of the payload. Payloads of one kind repeat their
// paths in the same order: each node remembers the child opened first below it and the sibling
// opened after it, and a name that matches the remembered node needs no search.
class PathTree {
 public:
  static constexpr std::uint32_t kTop = 0;

  PathTree() { addTop(); }

  // Ready for the next document: no element open, no count set. The nodes stay for the paths
  // of the next payload, unless there are more of them than a payload usually has.
  void reset() {
    if (nodes_.size() > kKeptNodes || nameBytes_ > kKeptNameBytes) {
      children_.clear();
      nodes_.clear();
      names_.clear();
      addTop();
      nameBytes_ = 0;
    } else {
      for (const std::uint32_t node : counted_) nodes_[node].count = 0;
    }
    counted_.clear();
    open_.clear();
    lastTopChild_ = kNone;
    if (openPath_.capacity() > kKeptNameBytes) std::string().swap(openPath_);
    openPath_.clear();
    openIndices_.clear();
  }

  // Opens an element of the name below the innermost open one (or at the top level).
  void open(const std::string& name) {
    const std::uint32_t parent = open_.empty() ? kTop : open_.back().node;
    std::uint32_t& previous = open_.empty() ? lastTopChild_ : open_.back().lastChild;
    std::uint32_t node = previous == kNone ? nodes_[parent].firstChild : nodes_[previous].nextSibling;
    if (node == kNone || (nodes_[node].name != &name && *nodes_[node].name != name)) {
      node = child(parent, name);
      // Taken after child(), which may move the nodes.
      (previous == kNone ? nodes_[parent].firstChild : nodes_[previous].nextSibling) = node;
    }
    previous = node;
    if (nodes_[node].count++ == 0) counted_.push_back(node);
    open_.push_back(Frame{node, static_cast<std::uint32_t>(counted_.size()), openPath_.size(), kNone});
    openPath_ += '/';
    openPath_ += *nodes_[node].name;
    openIndices_.push_back(nodes_[node].count);
  }
  // Payloads of one kind repeat their names: when the parser's name is, in ASCII, the name of the
  // element open() would try first below the innermost open one, that name as the tree keeps it,
  // so that it needs no transcoding and open() knows it at once. Null otherwise.
  const std::string* expectedName(const XMLCh* name) const {
    const std::uint32_t parent = open_.empty() ? kTop : open_.back().node;
    const std::uint32_t previous = open_.empty() ? lastTopChild_ : open_.back().lastChild;
    const std::uint32_t node = previous == kNone ? nodes_[parent].firstChild : nodes_[previous].nextSibling;
    if (node == kNone || name == nullptr || !nodes_[node].ascii) return nullptr;
    const std::string& expected = *nodes_[node].name;
    const std::size_t size = expected.size();
    for (std::size_t i = 0; i < size; ++i)
      if (name[i] != static_cast<unsigned char>(expected[i])) return nullptr;
    return name[size] == 0 ? &expected : nullptr;
  }
  // Closes the innermost open element: the counts of its children begin again.
  void close() {
    const Frame frame = open_.back();
    open_.pop_back();
    for (std::size_t i = frame.firstCounted; i < counted_.size(); ++i) nodes_[counted_[i]].count = 0;
    counted_.resize(frame.firstCounted);
    openPath_.resize(frame.pathStart);
    openIndices_.pop_back();
  }
  bool empty() const { return open_.empty(); }
  const std::string& firstName() const { return *nodes_[open_.front().node].name; }
  // The path of the open elements ("/" before each name) and the count of each level.
  const std::string& openPath() const { return openPath_; }
  const std::vector<int>& openIndices() const { return openIndices_; }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  struct Node {
    const std::string* name;  // in names_
    int count;
    bool ascii;  // the name is ASCII without a zero byte: a parser's name can be compared unit by unit
    std::uint32_t firstChild = kNone;   // the child opened first below the node, the last time
    std::uint32_t nextSibling = kNone;  // the child of the same parent opened after it, the last time
  };
  struct Frame {
    std::uint32_t node;
    std::uint32_t firstCounted;  // where the counted children of this element begin in counted_
    std::size_t pathStart;       // where the element's part of openPath_ begins
    std::uint32_t lastChild;     // the child opened last in this element, kNone before the first
  };
  struct Key {
    std::uint32_t parent;
    std::string_view name;  // the node's own name
    bool operator==(const Key& other) const { return parent == other.parent && name == other.name; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::string_view>()(key.name) ^ (static_cast<std::size_t>(key.parent) * 0x9E3779B97F4A7C15ULL);
    }
  };

  static constexpr std::size_t kKeptNodes = 4096;
  static constexpr std::size_t kKeptNameBytes = 256 * 1024;

  std::uint32_t child(std::uint32_t parent, const std::string& name) {
    const auto found = children_.find(Key{parent, name});
    if (found != children_.end()) return found->second;
    const auto node = static_cast<std::uint32_t>(nodes_.size());
    names_.push_back(name);
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
    nodes_.push_back(Node{&names_.back(), 0, ascii});
    nameBytes_ += name.size();
    children_.emplace(Key{parent, names_.back()}, node);
    return node;
  }
  // The node of the top level, with no name.
  void addTop() {
    names_.emplace_back();
    nodes_.push_back(Node{&names_.back(), 0, true});
  }

  // The names stay where they are while more are added: the nodes and the keys look at them there.
  std::deque<std::string> names_;
  std::vector<Node> nodes_;
  std::unordered_map<Key, std::uint32_t, KeyHash> children_;
  std::vector<Frame> open_;
  std::vector<std::uint32_t> counted_;  // the nodes whose count is set, innermost element's last
  // The path of the open elements and the count of each level, kept as they open and close.
  std::string openPath_;
  std::vector<int> openIndices_;
  std::uint32_t lastTopChild_ = kNone;  // the top-level element opened last in this document
  std::size_t nameBytes_ = 0;
};

// Element names the reader treats apart.
constexpr std::string_view kNutzdaten = "Nutzdaten";
constexpr std::string_view kAnhaenge = "Anhaenge";

// The attributes the reader looks at, by local name, unqualified; the first of a name counts.
enum Known { kVersion, kArt, kDoviId, kVerifikationsId, kAlias, kReferenzId, kKnownCount };
const char16_t* const kKnownNames[kKnownCount] = {u"version",         u"art",   u"doviId",
                                                  u"verifikationsId", u"alias", u"referenzId"};

// What a read works in, kept with the parser from one read to the next.
struct ReadScratch {
  vemo::util::xml::Utf8Transcoder transcoder;
  PathTree paths;
  std::string buffer;  // character data of the element at hand
  std::string local;   // local name of the element at hand
  std::string path;    // path and indices of the value at hand
  std::vector<int> indices;
  std::array<std::string, kKnownCount> knownTexts;  // the values of the attributes the reader looks at

  void reset() {
    transcoder.reset();
    paths.reset();
    // A huge value is not kept for the next read.
    if (buffer.capacity() > kKeptBufferBytes) std::string().swap(buffer);
    if (path.capacity() > kKeptBufferBytes) std::string().swap(path);
    for (std::string& text : knownTexts)
      if (text.capacity() > kKeptBufferBytes) std::string().swap(text);
    buffer.clear();
  }
  static constexpr std::size_t kKeptBufferBytes = 64 * 1024;
};

// The identifier of the value at hand, over the path and indices in the read's scratch room: the
// targets copy what they keep, so the reader builds no identifier of its own per value.
class ScratchIdentifier : public IIdentifier {
 public:
  ScratchIdentifier(const std::string& path, const std::vector<int>& indices) : name_(path), indices_(indices) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return -2; }
  IIdentifier* clone() const override { return new ZXMLIdentifierImpl(name_, indices_); }

 private:
  const std::string& name_;
  const std::vector<int>& indices_;
};

class ZXMLNutzdatenHandler : public xc::DefaultHandler {
 public:
  struct Config {
    std::string datenart;
    std::string modellName;
    bool includeRoot;
    std::string rootPathName;
    bool withDoviDaten;
    std::size_t maxElements;
    std::size_t maxPathBytes;
  };

  ZXMLNutzdatenHandler(const ZXMLReadTargets& targets, const Config& config, ILogger* logger, ZXMLErrorList& errors,
                       ReadScratch& scratch)
      : daten_(targets.daten),
        steuerung_(targets.steuerungsInformation),
        aliasDaten_(targets.aliasDaten),
        doviDaten_(targets.doviDaten),
        logger_(logger),
        errors_(errors),
        config_(config),
        transcoder_(scratch.transcoder),
        paths_(scratch.paths),
        buffer_(scratch.buffer),
        local_(scratch.local),
        path_(scratch.path),
        indices_(scratch.indices),
        knownTexts_(scratch.knownTexts) {}

  void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                    const xc::Attributes& attrs) override {
    if (++elements_ > config_.maxElements)
      throw PayloadRefused("Die Nutzdaten enthalten mehr als " + std::to_string(kMaxPayloadElements) + " Elemente");
    // Three bytes of UTF-8 at most per UTF-16 unit: only a long name needs counting.
    if (xc::XMLString::stringLen(qname) * 3 > kMaxElementNameBytes &&
        vemo::util::xml::utf8Length(qname) > kMaxElementNameBytes)
      throw PayloadRefused("Ein Elementname der Nutzdaten ist laenger als " + std::to_string(kMaxElementNameBytes) +
                           " Bytes");
    buffer_.clear();
    const std::string* local = paths_.expectedName(localname);
    if (local == nullptr) {
      transcoder_.assignUtf8(localname, local_);
      local = &local_;
    }
    const std::string& name = *local;
    if (name == kNutzdaten) return;
    leaf_ = true;
    const std::string* pathName = &name;

    // Unqualified attributes by local name; attributes of the schema-instance namespace counted.
    // Each points to its text in the scratch room once its attribute is found.
    const std::string* known[kKnownCount] = {};
    std::size_t xsiCount = 0;
    const XMLSize_t attrCount = attrs.getLength();
    for (XMLSize_t i = 0; i < attrCount; ++i) {
      const XMLCh* ns = attrs.getURI(i);
      if (ns != nullptr && ns[0] != 0) {
        if (xc::XMLString::equals(ns, kXsiNamespace)) ++xsiCount;
        continue;
      }
      const XMLCh* attrName = attrs.getLocalName(i);
      for (int k = 0; k < kKnownCount; ++k) {
        if (known[k] == nullptr && xc::XMLString::equals(attrName, kKnownNames[k])) {
          transcoder_.assignUtf8(attrs.getValue(i), knownTexts_[k]);
          known[k] = &knownTexts_[k];
        }
      }
    }
    auto find = [&](Known k) -> const std::string* { return known[k]; };
    auto optionalText = [&](Known k) { return known[k] ? std::optional<std::string>(*known[k]) : std::nullopt; };

    if (atRoot_) {
      const std::string* version = find(kVersion);
      const std::string* art = find(kArt);
      if (version) steuerung_->setVersion(*version);
      std::string artText;
      if (art)
        artText = *art;
      else if ((config_.includeRoot || !config_.modellName.empty()) && !config_.datenart.empty())
        artText = config_.datenart;
      else
        artText = name;
      if (version == nullptr || version->empty()) addError(kVersionNotSet, kVersionNotSetMessage);
      steuerung_->setArt(artText);
      const std::string* doviId = find(kDoviId);
      const std::string* verifikationsId = find(kVerifikationsId);
      const std::size_t allowed =
          (version ? 1 : 0) + (art ? 1 : 0) + xsiCount + (doviId ? 1 : 0) + (verifikationsId ? 1 : 0);
      if (config_.withDoviDaten && doviDaten_ != nullptr) {
        if (doviId && !doviId->empty()) doviDaten_->setDoviId(*doviId);
        if (verifikationsId && !verifikationsId->empty()) doviDaten_->setVerifikationsId(*verifikationsId);
      }
      atRoot_ = false;
      if (attrCount > allowed) addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
      if (config_.includeRoot && name != kAnhaenge && !config_.rootPathName.empty())
        pathName = &config_.rootPathName;
      if (!config_.includeRoot) return;
    } else if (name != kAnhaenge) {
      alias_ = optionalText(kAlias);
      referenzId_ = optionalText(kReferenzId);
      const std::size_t present = (alias_ ? 1 : 0) + (referenzId_ ? 1 : 0);
      if (attrCount > present) addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
    }
    if (name == kAnhaenge) {
      const std::string* version = find(kVersion);
      if (version == nullptr || version->empty())
        addError(kAnhaengeVersionNotSet, kAnhaengeVersionNotSetMessage);
      else if (attrCount > 1)
        addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
      else
        steuerung_->setAnhaengeVersion(*version);
    }
    paths_.open(*pathName);
    (void)uri;
  }

  void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
    if (xc::XMLString::equals(localname, u"Nutzdaten")) return;
    if (leaf_) {
      // The open path as it is, or a changed copy of it in the scratch room.
      const std::string* openPath = &paths_.openPath();
      const std::vector<int>* openIndices = &paths_.openIndices();
      pathBytes_ += openPath->size();
      if (pathBytes_ > config_.maxPathBytes)
        throw PayloadRefused("Die Elementpfade der Werte sind zusammen laenger als " +
                             std::to_string(kPathBytesPerPayloadByte) + " Bytes je Byte der Nutzdaten");
      if (!openIndices->empty() && !openPath->empty()) {
        const std::string& anhaengeVersion = steuerung_->getAnhaengeVersion();
        if (!anhaengeVersion.empty() && anhaengeVersion != "1" && paths_.firstName() == kAnhaenge) {
          path_.assign(*openPath);
          indices_.assign(openIndices->begin(), openIndices->end());
          path_.insert(0, "/Anhaenge");
          indices_.insert(indices_.begin() + 1, 1);
          openPath = &path_;
          openIndices = &indices_;
        }
        const std::string& path = *openPath;
        const std::vector<int>& indices = *openIndices;
        if (debugLines()) {
          std::string list;
          for (std::size_t i = 0; i < indices.size(); ++i) list += (i ? "," : "") + std::to_string(indices[i]);
          logger_->debug("Fuege Element '" + path + "' mit Indices [" + list + "] und Wert hinzu.");
        }
        const ScratchIdentifier identifier(path, indices);
        daten_->addWert(identifier, buffer_);
        if (aliasDaten_ != nullptr && alias_ && !alias_->empty()) aliasDaten_->addWert(identifier, *alias_);
        if (config_.withDoviDaten && doviDaten_ != nullptr && referenzId_ && !referenzId_->empty())
          doviDaten_->setReferenzId(identifier, *referenzId_);
      }
    }
    leaf_ = false;
    buffer_.clear();
    alias_.reset();
    referenzId_.reset();
    if (!paths_.empty()) paths_.close();
    (void)uri;
    (void)qname;
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    // Text outside a leaf is never a value: what would only be appended is passed by.
    if (!leaf_ && transcoder_.isPlainChunk(chars, length)) return;
    transcoder_.appendChunk(chars, length, buffer_);
  }

  // Bytes of the paths of the values delivered so far.
  std::size_t pathBytes() const { return pathBytes_; }

  void warning(const xc::SAXParseException& e) override {
    if (logger_ != nullptr && logger_->isWarnEnabled()) logger_->warn(transcoder_.toUtf8(e.getMessage()));
  }
  void error(const xc::SAXParseException& e) override {
    if (logger_ != nullptr && logger_->isErrorEnabled()) logger_->error(transcoder_.toUtf8(e.getMessage()));
  }
  void fatalError(const xc::SAXParseException& e) override {
    if (logger_ != nullptr && logger_->isErrorEnabled()) logger_->error(transcoder_.toUtf8(e.getMessage()));
    throw xc::SAXParseException(e);
  }

 private:
  void addError(const char* code, const char* message) { errors_.emplace_back(code, message); }

  bool debugLines() {
    if (!debug_) debug_ = logger_ != nullptr && logger_->isDebugEnabled();
    return *debug_;
  }

  bool atRoot_ = true;
  bool leaf_ = false;
  // The logger's debug switch, asked at the first value of the payload and kept for the others:
  // it is the host's setting, which stays as it is while a payload is read.
  std::optional<bool> debug_;
  std::size_t elements_ = 0;
  std::size_t pathBytes_ = 0;  // of the values delivered so far
  std::optional<std::string> alias_;
  std::optional<std::string> referenzId_;
  IDaten* daten_;
  ISteuerungsInformation* steuerung_;
  IDaten* aliasDaten_;
  IDoviDaten* doviDaten_;
  ILogger* logger_;
  ZXMLErrorList& errors_;
  Config config_;
  vemo::util::xml::Utf8Transcoder& transcoder_;
  PathTree& paths_;
  std::string& buffer_;
  std::string& local_;
  std::string& path_;
  std::vector<int>& indices_;
  std::array<std::string, kKnownCount>& knownTexts_;
};

std::string debugListing(IDaten& daten, ISteuerungsInformation& steuerung) {
  std::string text;
  try {
    const std::string art = steuerung.getArt();
    const std::string version = steuerung.getVersion();
    text += "<Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\"Datenartversion laut zXML-Reader: ";
    text += art + "-" + version;
    text += "\" ";
    text += "methodName=\"checkAll\">";
    text += "<Daten>";
    std::unique_ptr<IDatenIterator> it(daten.iterator());
    for (; it && it->isValid(); it->next())
      text += "<Feld name=\"" + zxmlDisplayIdentifier(it->getIdentifier()) + "\"/>";
    text += "</Daten><Ergebnis></Ergebnis></Testfall>";
  } catch (const std::exception& e) {
    text += "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: ";
    text += e.what();
  }
  return text;
}

}  // namespace

std::string zxmlDisplayIdentifier(const IIdentifier& identifier) {
  std::vector<std::string> parts;
  const std::string& name = identifier.getName();
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string piece = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!first) parts.push_back(piece);
    first = false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::vector<int>& ix = identifier.getIndices();
  const std::size_t k = ix.size();
  const std::size_t n = parts.size();
  std::string out = "/[";
  if (identifier.getUsb() != -2) out += std::to_string(identifier.getUsb());
  out += "]";
  if (k < 2 || n < 2 || (k != n && k != 2)) {
    const std::size_t m = n > k ? n : k;
    for (std::size_t i = 0; i < m; ++i) {
      out += "/" + (i < n ? parts[i] : std::string()) + "[" + (i < k ? std::to_string(ix[i]) : std::string()) + "]";
    }
  } else if (k == n) {
    for (std::size_t i = 0; i < n; ++i) out += "/" + parts[i] + "[" + std::to_string(ix[i]) + "]";
  } else {
    out += "/" + parts.front() + "[" + std::to_string(ix[0]) + "]";
    for (std::size_t i = 1; i + 1 < n; ++i) out += "/" + parts[i] + "[]";
    out += "/" + parts.back() + "[" + std::to_string(ix[1]) + "]";
  }
  return out;
}

ZXMLReader::ZXMLReader(std::string datenart, std::string modellName, bool includeRoot, std::string rootPathName,
                       bool wrapNutzdaten, bool withDoviDaten)
    : datenart_(std::move(datenart)),
      modellName_(std::move(modellName)),
      includeRoot_(includeRoot),
      rootPathName_(std::move(rootPathName)),
      wrapNutzdaten_(wrapNutzdaten),
      withDoviDaten_(withDoviDaten) {}

ZXMLReader::ZXMLReader(bool includeRoot, bool withDoviDaten)
    : ZXMLReader(std::string(), std::string(), includeRoot, std::string(), false, withDoviDaten) {}

ZXMLReader::ZXMLReader(bool includeRoot) : ZXMLReader(includeRoot, false) {}

// A parser kept by the reader, with what belongs to it for one read at a time.
class ZXMLReader::Parser {
 public:
  Parser(const vemo::util::xml::SaxReader::Options& options, std::uint64_t start)
      : start(start), sax(options), encodingGate(scratch.transcoder) {
    sax.parser().installAdvDocHandler(&encodingGate);
  }
  ~Parser() { sax.parser().removeAdvDocHandler(&encodingGate); }
  // Forgets the last read, however it ended.
  void release() {
    sax.setHandler(nullptr);
    scratch.reset();
  }

  const std::uint64_t start;  // the library's start the parser was made in
  ReadScratch scratch;
  vemo::util::xml::SaxReader sax;

 private:
  DeclaredEncodingGate encodingGate;
};

namespace {

// Idle parsers kept beyond the busiest moment are dropped.
constexpr std::size_t kMaxIdleParsers = 8;

// The encoding family the payload's first bytes show, when it is not UTF-8's (or ASCII's).
const char* foreignEncodingFamily(const std::string& payload) {
  switch (xc::XMLRecognizer::basicEncodingProbe(reinterpret_cast<const XMLByte*>(payload.data()), payload.size())) {
    case xc::XMLRecognizer::EBCDIC:
      return "EBCDIC";
    case xc::XMLRecognizer::UCS_4B:
    case xc::XMLRecognizer::UCS_4L:
      return "UCS-4";
    case xc::XMLRecognizer::UTF_16B:
    case xc::XMLRecognizer::UTF_16L:
      return "UTF-16";
    default:
      return nullptr;
  }
}

}  // namespace

std::size_t zxmlPathBytesLimit(std::size_t payloadBytes) {
  return std::max(kPathBytesPerPayloadByte * payloadBytes, kMinPathBytes);
}

// Parsers of an earlier start of the library can be neither used nor taken down: they stay here,
// reachable, until the process ends.
void ZXMLReader::abandon(std::vector<std::unique_ptr<Parser>>& parsers) {
  static auto* const abandoned = new std::vector<std::unique_ptr<Parser>>();
  static std::mutex abandonedMutex;
  const std::lock_guard<std::mutex> lock(abandonedMutex);
  for (auto& parser : parsers) abandoned->push_back(std::move(parser));
  parsers.clear();
}

ZXMLReader::~ZXMLReader() {
  // A parser can be taken down only in the start of the parser library it was made in; a reader
  // that outlives the library, as one held by a static does at the end of the process, leaves its
  // parsers behind.
  const std::lock_guard<std::mutex> lock(idleMutex_);
  if (!idle_.empty() && (!vemo::util::isXercesInitialised() || vemo::util::xercesStartNumber() != idle_.back()->start))
    abandon(idle_);
}

std::unique_ptr<ZXMLReader::Parser> ZXMLReader::takeParser() const {
  const std::uint64_t start = vemo::util::xercesStartNumber();
  {
    const std::lock_guard<std::mutex> lock(idleMutex_);
    if (!idle_.empty() && idle_.back()->start != start) abandon(idle_);
    if (!idle_.empty()) {
      std::unique_ptr<Parser> parser = std::move(idle_.back());
      idle_.pop_back();
      return parser;
    }
  }
  // The wrapper element the reader adds does not count against the payload's nesting.
  vemo::util::xml::SaxReader::Options options;
  if (wrapNutzdaten_) options.maxDepth = vemo::util::xml::kMaxElementDepth + 1;
  return std::make_unique<Parser>(options, start);
}

void ZXMLReader::giveBack(std::unique_ptr<Parser> parser) const {
  parser->release();
  // Without a known start of the library (0) a parser is not kept.
  if (parser->start == 0) return;
  const std::lock_guard<std::mutex> lock(idleMutex_);
  if (idle_.size() < kMaxIdleParsers && (idle_.empty() || idle_.back()->start == parser->start))
    idle_.push_back(std::move(parser));
}

void ZXMLReader::read(const std::string& payload, const ZXMLReadTargets& targets, ILogger* logger,
                      ZXMLErrorList& errors) const {
  if (payload.empty()) throw std::runtime_error("Die uebergebenen Nutzdaten duerfen nicht leer sein");
  if (targets.daten == nullptr || targets.steuerungsInformation == nullptr)
    throw std::invalid_argument("Fehlerhafter Aufruf: zXML-Reader ohne Datenziel oder Steuerungsinformation");
  vemo::util::requireXercesInitialised();
  const char* const kParseError = "Fehler beim Parsen des zXMLs: ";
  if (const char* family = foreignEncodingFamily(payload))
    throw XMLException("", "", "",
                       std::string(kParseError) + "Die Nutzdaten sind nicht UTF-8-kodiert, sondern " + family);

  std::string message;
  {
    struct Lease {
      const ZXMLReader& reader;
      std::unique_ptr<Parser> parser;
      ~Lease() { reader.giveBack(std::move(parser)); }
    } lease{*this, takeParser()};
    Parser& parser = *lease.parser;
    ZXMLNutzdatenHandler handler(targets,
                                 {datenart_, modellName_, includeRoot_, rootPathName_, withDoviDaten_,
                                  kMaxPayloadElements + (wrapNutzdaten_ ? 1 : 0), zxmlPathBytesLimit(payload.size())},
                                 logger, errors, parser.scratch);
    parser.sax.setHandler(&handler);

    static const char open[] = "<Nutzdaten>";
    static const char close[] = "</Nutzdaten>";
    MemBufSequenceInputSource source;
    if (wrapNutzdaten_) source.append(reinterpret_cast<const XMLByte*>(open), sizeof(open) - 1);
    source.append(reinterpret_cast<const XMLByte*>(payload.data()), payload.size());
    if (wrapNutzdaten_) source.append(reinterpret_cast<const XMLByte*>(close), sizeof(close) - 1);

    bool failed = false;
    try {
      parser.sax.parser().parse(source);
    } catch (const xc::SAXParseException& e) {
      failed = true;
      message = parser.scratch.transcoder.toUtf8(e.getMessage());
    } catch (const xc::XMLException& e) {
      failed = true;
      message = parser.scratch.transcoder.toUtf8(e.getMessage());
    } catch (const vemo::util::xml::NestingTooDeep& e) {
      failed = true;
      message = e.what();
    } catch (const PayloadRefused& e) {
      failed = true;
      message = e.what();
    } catch (...) {
      failed = true;
      message = "Unexpected Exception\n";
    }
    if (!failed) {
      if (logger != nullptr && logger->isDebugEnabled()) {
        logger->debug("Ergebnis des zXML-Readers (" + targets.steuerungsInformation->getArt() + "_" +
                      targets.steuerungsInformation->getVersion() +
                      "): " + debugListing(*targets.daten, *targets.steuerungsInformation));
      }
      return;
    }
  }
  throw XMLException("", "", "", kParseError + message);
}

// The handler of the payload at hand, with the room it works in, kept from one payload to the next.
// The path limit is left to the caller, who knows the payload's length.
struct ZXMLEventReader::State {
  explicit State(const ZXMLReader& reader) : reader(reader) {}

  const ZXMLReader& reader;
  ReadScratch scratch;
  std::optional<ZXMLNutzdatenHandler> handler;
};

ZXMLEventReader::ZXMLEventReader(const ZXMLReader& reader) : state_(std::make_unique<State>(reader)) {}

ZXMLEventReader::~ZXMLEventReader() = default;

void ZXMLEventReader::begin(const ZXMLReadTargets& targets, ILogger* logger, ZXMLErrorList& errors) {
  if (targets.daten == nullptr || targets.steuerungsInformation == nullptr)
    throw std::invalid_argument("Fehlerhafter Aufruf: zXML-Reader ohne Datenziel oder Steuerungsinformation");
  handler_ = nullptr;
  state_->handler.reset();
  state_->scratch.reset();
  const ZXMLReader& r = state_->reader;
  state_->handler.emplace(
      targets,
      ZXMLNutzdatenHandler::Config{r.datenart_, r.modellName_, r.includeRoot_, r.rootPathName_, r.withDoviDaten_,
                                   kMaxPayloadElements, std::numeric_limits<std::size_t>::max()},
      logger, errors, state_->scratch);
  handler_ = &*state_->handler;
}

std::size_t ZXMLEventReader::pathBytes() const { return state_->handler ? state_->handler->pathBytes() : 0; }

IXMLReader* createZXMLReader(const std::string& datenart, const std::string& modellName, bool includeRoot,
                             const std::string& rootPathName, bool wrapNutzdaten, bool withDoviDaten) {
  return new ZXMLReader(datenart, modellName, includeRoot, rootPathName, wrapNutzdaten, withDoviDaten);
}

}  // namespace pellorrules_49_0
