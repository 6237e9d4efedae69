#include "util/xml/XmlResultSet.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include <strings.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "util/CharacterTable.h"
#include "util/xml/SaxReader.h"
#include "util/xml/XercesInit.h"
#include "util/xml/XmlTransformation.h"

namespace vemo::util::xml {

namespace {

// The handler's own failure (status 4).
class XmlReaderHandlerException : public std::exception {
 public:
  explicit XmlReaderHandlerException(std::string text) : text(std::move(text)) {}
  const char* what() const noexcept override { return text.c_str(); }

 private:
  std::string text;
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWith(const char* p, std::size_t n, std::size_t i, const char* lit) {
  const std::size_t m = std::strlen(lit);
  return i + m <= n && std::memcmp(p + i, lit, m) == 0;
}

void appendCodePoint(std::string& out, std::uint32_t c) {
  if (c <= 0xFFFF) {
    vemo::util::appendUtf8(out, static_cast<std::uint16_t>(c));
    return;
  }
  out.push_back(static_cast<char>(0xF0 | (c >> 18)));
  out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// Whether a pattern can take an attribute step (an attribute step or a descendant step), and whether
// one holds a descendant step.
void attributeReach(const QueryMatcher& node, bool& attributes, bool& descendants) {
  for (const StepKey& k : node.keys) {
    if (k.kind == PathStep::Attribute) attributes = true;
    if (k.kind == PathStep::Descendant) attributes = descendants = true;
  }
  for (const QueryMatcher& c : node.children) attributeReach(c, attributes, descendants);
}

class XmlReaderHandler : public xercesc::DefaultHandler {
 public:
  XmlReaderHandler(ReaderState& state, xercesc::SAX2XMLReader& reader, const char* source, std::size_t length,
                   const XmlQuery& query, const std::string& stopPath, TransformationRegistry* registry,
                   std::string* output, bool wholeScan)
      : state(state), reader(reader), source(source), length(length), registry(registry), output(output) {
    compileQuery(query, rootMatcher, stopWhenSatisfied);
    compileKeys(rootMatcher, state.names);
    attributeReach(rootMatcher, attributesMatter, descendantPatterns);
    rootColumn.path = std::make_shared<const std::string>(query.getPath());
    rootMatcher.column = &rootColumn;
    hasStopPath = !stopPath.empty();
    if (hasStopPath) stopSteps = compileSteps(parsePath(stopPath), state.names);
    if (registry != nullptr)
      for (const auto& entry : registry->entries()) xpaths.push_back(compileSteps(parsePath(entry.xpath), state.names));
    passOver = wholeScan && !hasStopPath && output == nullptr;
  }

  void setTap(XmlReadTap* t) { tap = t; }
  bool stopped() const { return stop; }
  // Whether the read may stop before the text's end: at a stop path, or once every selection has
  // what its limit asks for.
  bool mayStop() const { return hasStopPath || stopWhenSatisfied; }
  const XmlResultColumn& root() const { return rootColumn; }
  XmlResultColumn& root() { return rootColumn; }

  // Takes the sub-result lists of occurrences beyond a selection's limit off the result: they
  // served only to tell when every selection has what it asked for, and the result shows one list
  // per recorded match.
  void dropListsBeyondLimits() {
    for (auto it = beyondLimit.rbegin(); it != beyondLimit.rend(); ++it)
      if (it->first->subResults.size() > it->second) it->first->subResults.resize(it->second);
    beyondLimit.clear();
  }

  void finishTransformation() {
    if (output != nullptr && state.copyPosition < length) {
      output->append(source + state.copyPosition, length - state.copyPosition);
      state.copyPosition = length;
    }
  }

  void startElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const,
                    const xercesc::Attributes& attributes) override {
    if (stop) return;
    if (passedOver > 0) {
      ++passedOver;
      return;
    }
    const int id = elementName(localName);
    const int occurrence = state.siblingCounters.count(id);
    state.currentPath.push_back(StepKey{id, occurrence, PathStep::Element});
    if (passOver && !canMatchAtOrBelow(rootMatcher, state.currentPath)) {
      // Nothing in this element can match: it is passed over, counted among its siblings only.
      state.currentPath.pop_back();
      passedOver = 1;
      return;
    }
    state.siblingCounters.pushRow();

    const std::size_t contentStart = clamp(reader.getSrcOffset());
    const std::size_t tagStart = state.tagsFoundInText ? lastTagBefore(source, contentStart) : tagAfterLastToken(contentStart);
    state.openElements.push_back(ReaderState::OpenElement{contentStart, -1, tagStart});

    if (hasStopPath && matchPath(stopSteps, state.currentPath) == 2) {
      stop = true;
      state.namespaceMaps.emplace_back();
      return;
    }

    // Attribute values are located in the start tag as written, matched by qualified name (which
    // the parser keeps unique within a tag). An attribute that no pattern can take is passed by.
    const XMLSize_t attributeCount = attributesMatter ? attributes.getLength() : 0;
    bool scanned = false;
    for (XMLSize_t i = 0; i < attributeCount; ++i) {
      utf8(attributes.getLocalName(i), name);
      const int attributeId = state.names.find(name);
      if (attributeId == -1 && !descendantPatterns) continue;
      if (!scanned) {
        scanStartTag(source, tagStart, contentStart, written);
        scanned = true;
      }
      utf8(attributes.getQName(i), qname);
      WrittenAttribute* found = nullptr;
      for (WrittenAttribute& w : written) {
        if (!w.used && w.name == qname) {
          found = &w;
          break;
        }
      }
      if (found == nullptr) continue;
      found->used = true;
      state.currentPath.push_back(StepKey{attributeId, -1, PathStep::Attribute});
      const bool recorded =
          recordMatches(rootMatcher, XmlRange{source + found->valueStart, found->valueLength}, XmlRange{source, 0});
      state.currentPath.pop_back();
      if (recorded && stopWhenSatisfied && isSatisfied(rootMatcher)) {
        stop = true;
        return;
      }
    }
    state.namespaceMaps.emplace_back();

    if (output != nullptr) {
      for (const StepKeys& xpath : xpaths) {
        if (matchPath(xpath, state.currentPath) == 2) {
          if (state.copyPosition < contentStart) {
            output->append(source + state.copyPosition, contentStart - state.copyPosition);
            state.copyPosition = contentStart;
          }
          break;
        }
      }
    }
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qName) override {
    if (passedOver > 0) {
      --passedOver;
      return;
    }
    if (stop || state.openElements.empty()) return;
    const ReaderState::OpenElement record = state.openElements.back();
    const std::size_t contentStart = record.contentStart;
    const std::size_t elementStart = record.elementStart;
    const std::size_t elementEnd = std::max(clamp(reader.getSrcOffset()), elementStart);
    // The end tag (or, for an empty element, its only tag) is the token at hand.
    const std::size_t endTag = state.tagsFoundInText ? lastTagBefore(source, elementEnd) : clamp(state.lastOffset);
    const std::size_t contentLength = endTag > contentStart ? endTag - contentStart : 0;
    if (state.namespaceMaps.size() > 1) state.namespaceMaps.pop_back();

    const bool recorded = recordMatches(rootMatcher, XmlRange{source + contentStart, contentLength},
                                        XmlRange{source + elementStart, elementEnd - elementStart});
    if (recorded && stopWhenSatisfied && isSatisfied(rootMatcher)) stop = true;

    state.openElements.pop_back();
    if (output != nullptr) transform(utf8(qName), contentStart, endTag, elementEnd);
    if (!state.currentPath.empty()) state.currentPath.pop_back();
    state.siblingCounters.popRow();
  }

  void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
    if (stop || passedOver > 0 || declarationsPassedBy()) return;
    if (state.namespaceMaps.empty()) state.namespaceMaps.emplace_back();
    (*writableTopMap())[utf8(prefix)] = utf8(uri);
  }

  void endPrefixMapping(const XMLCh* const prefix) override {
    if (stop || passedOver > 0 || state.namespaceMaps.empty() || !state.namespaceMaps.back() || declarationsPassedBy())
      return;
    writableTopMap()->erase(utf8(prefix));
  }

  void fatalError(const xercesc::SAXParseException& e) override { throw e; }
  void error(const xercesc::SAXParseException&) override {}
  void warning(const xercesc::SAXParseException&) override {}

 private:
  // The first '<' from the start of the token at hand up to `end`, or the token's start.
  std::size_t tagAfterLastToken(std::size_t end) const {
    const std::size_t from = std::min(clamp(state.lastOffset), end);
    const void* lt = std::memchr(source + from, '<', end - from);
    return lt != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lt) - source) : from;
  }

  std::string utf8(const XMLCh* text) const {
    std::string out;
    assignFromUnicode(text, state.utf8, 0, out);
    return out;
  }
  void utf8(const XMLCh* text, std::string& out) const { assignFromUnicode(text, state.utf8, 0, out); }

  // The number of an element's local name. Elements mostly follow each other as they did before
  // (the blocks of a long document repeat their structure): the name that followed the last one
  // the time before is tried first, by its text as the parser gives it, before the name is
  // converted and looked up. Equal texts convert to the same name.
  int elementName(const XMLCh* localName) {
    if (lastName >= 0) {
      const int guess = followers[static_cast<std::size_t>(lastName)];
      if (guess >= 0 && parserTexts[static_cast<std::size_t>(guess)] == localName) return lastName = guess;
    }
    utf8(localName, name);
    const int id = state.names.intern(name);
    const auto index = static_cast<std::size_t>(id);
    if (index >= parserTexts.size()) {
      parserTexts.resize(index + 1);
      followers.resize(index + 1, -1);
    }
    if (parserTexts[index].empty()) parserTexts[index] = localName;
    if (lastName >= 0) followers[static_cast<std::size_t>(lastName)] = id;
    return lastName = id;
  }

  // A namespace declaration comes before the start of its element and is taken off after its end,
  // both times with the element's parent open. Where nothing can match below the open element, the
  // element will be passed over and no result sees the declaration: it is passed by.
  bool declarationsPassedBy() const { return passOver && !canMatchBelow(rootMatcher, state.currentPath); }

  // The top namespace map, made or copied first when it is absent or shared with a result.
  NamespaceMap* writableTopMap() {
    std::shared_ptr<NamespaceMap>& top = state.namespaceMaps.back();
    if (!top)
      top = std::make_shared<NamespaceMap>();
    else if (top.use_count() > 1)
      top = std::make_shared<NamespaceMap>(*top);
    return top.get();
  }

  std::shared_ptr<const NamespaceMap> topMapForResult() const {
    if (state.namespaceMaps.empty() || !state.namespaceMaps.back() || state.namespaceMaps.back()->empty())
      return nullptr;
    return state.namespaceMaps.back();
  }

  std::size_t clamp(XMLFilePos offset) const {
    return offset > static_cast<XMLFilePos>(length) ? length : static_cast<std::size_t>(offset);
  }

  static std::size_t indexIn(const QueryMatcher& parent, const QueryMatcher& child) {
    return static_cast<std::size_t>(&child - parent.children.data());
  }

  static void clearColumns(QueryMatcher& node) {
    node.column = nullptr;
    for (QueryMatcher& c : node.children) clearColumns(c);
  }

  void createColumn(QueryMatcher& node) {
    std::vector<QueryMatcher*>& chain = columnChain;
    chain.clear();
    QueryMatcher* m = &node;
    while (m != nullptr && m->column == nullptr) {
      chain.push_back(m);
      m = m->parent;
    }
    if (m == nullptr) return;
    chain.push_back(m);
    std::reverse(chain.begin(), chain.end());
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
      QueryMatcher& p = *chain[k];
      QueryMatcher& q = *chain[k + 1];
      XmlResultColumn& pc = *p.column;
      if (!q.columnPath) q.columnPath = std::make_shared<const std::string>(q.path);
      if (k != 0 || pc.subResults.empty()) {
        // A list opened while the column already holds its limit's matches belongs to an occurrence
        // that is not recorded: its children's matches count for the early stop only.
        const auto limit = static_cast<std::size_t>(static_cast<unsigned>(p.maxCount));
        if (pc.matches.size() >= limit) beyondLimit.emplace_back(&pc, pc.subResults.size());
        pc.subResults.push_back(std::make_shared<XmlResultColumns>());
      }
      XmlResultColumns& list = *pc.subResults.back();
      // Lists are sized once; later resizes keep their size, so pointers into them stay valid.
      if (list.size() < p.children.size()) list.resize(p.children.size());
      q.column = &list[indexIn(p, q)];
      q.column->path = q.columnPath;
    }
  }

  // `agreed` of the node's first steps agree with the path (see matchPath).
  bool recordMatches(QueryMatcher& node, const XmlRange& content, const XmlRange& element, std::size_t agreed = 0) {
    bool recorded = false;
    for (QueryMatcher& c : node.children) {
      // Below a match of a selection without children and descendant steps nothing can be recorded.
      if (c.children.empty() && !c.descendants && state.currentPath.size() > c.keys.size()) continue;
      const int match = matchPath(c, state.currentPath, agreed);
      const auto limit = static_cast<std::size_t>(static_cast<unsigned>(c.maxCount));
      if (match == 2) {
        if (c.column == nullptr) createColumn(c);
        if (c.column == nullptr) continue;
        XmlResultColumn& col = *c.column;
        if (col.matches.size() >= limit) {
          // An occurrence beyond the limit ends as a recorded one does: the next occurrence's
          // children open a list of their own, not the matches of this one.
          if (!c.children.empty()) clearColumns(c);
          continue;
        }
        col.matches.push_back(XmlResultMatch{content, element, topMapForResult()});
        if (col.subResults.size() < col.matches.size() && !c.children.empty())
          col.subResults.push_back(std::make_shared<XmlResultColumns>(c.children.size()));
        if (!c.children.empty()) {
          clearColumns(c);
          if (&node == &rootMatcher) offerSubResult(c, col);
        }
        recorded = true;
      } else if (match == 1) {
        // Also inside an occurrence beyond the selection's limit: its children fill a list of that
        // occurrence of their own (dropped when the read ends), so that a tree of limited
        // selections is satisfied there too and the scan stops.
        // All of the selection's steps agree with the path, unless one is a descendant step.
        if (recordMatches(c, content, element, c.descendants ? 0 : c.keys.size())) recorded = true;
      }
    }
    return recorded;
  }

  // Whether no selection below the node has a limit: only then does no list beyond a limit (which
  // the read keeps a pointer to) lie within the node's sub-results.
  static bool unlimitedBelow(const QueryMatcher& node) {
    for (const QueryMatcher& c : node.children)
      if (c.maxCount >= 0 || !unlimitedBelow(c)) return false;
    return true;
  }

  // The sub-result of the match just recorded, complete, goes to the tap if it takes it.
  void offerSubResult(const QueryMatcher& c, XmlResultColumn& col) {
    if (tap == nullptr || col.subResults.size() != col.matches.size() || !unlimitedBelow(c)) return;
    std::shared_ptr<XmlResultColumns>& list = col.subResults.back();
    const XmlResultSet subResult(std::shared_ptr<const XmlResultColumns>(list), 0, std::string(), nullptr, false);
    if (tap->takeSubResult(static_cast<unsigned>(indexIn(rootMatcher, c)), subResult)) list.reset();
  }

  void transform(const std::string& qualifiedName, std::size_t contentStart, std::size_t endTag,
                 std::size_t elementEnd) {
    // An empty-element tag ends where its content would start.
    const bool emptyElementTag = elementEnd == contentStart;
    bool expanded = false;
    auto& entries = registry->entries();
    for (std::size_t k = 0; k < entries.size() && k < xpaths.size(); ++k) {
      if (matchPath(xpaths[k], state.currentPath) != 2) continue;
      std::size_t& copy = state.copyPosition;
      const std::string content = copy < endTag ? std::string(source + copy, endTag - copy) : std::string();
      const std::string replacement = entries[k].function != nullptr ? entries[k].function->apply(content) : content;
      std::size_t position = output->size();
      if (!emptyElementTag) {
        // Start and end tag: the replacement takes the place of the content, also of an empty one.
        output->append(replacement);
        if (copy < endTag) copy = endTag;
      } else if (!replacement.empty()) {
        const std::string endTagText = "</" + qualifiedName + ">";
        if (expanded) {
          position = output->size() - endTagText.size();
          output->insert(position, replacement);
        } else if (output->size() >= 2 && output->compare(output->size() - 2, 2, "/>") == 0) {
          output->resize(output->size() - 2);
          output->append(">");
          position = output->size();
          output->append(replacement + endTagText);
          expanded = true;
        }
        copy = std::max(copy, elementEnd);
      }
      entries[k].positions.emplace_back(position, emptyElementTag && replacement.empty() ? 0 : replacement.size());
    }
  }

  ReaderState& state;
  xercesc::SAX2XMLReader& reader;
  const char* source;
  std::size_t length;
  QueryMatcher rootMatcher;
  XmlResultColumn rootColumn;
  bool hasStopPath = false;
  StepKeys stopSteps;
  bool stop = false;
  bool stopWhenSatisfied = true;
  TransformationRegistry* registry;
  std::string* output;
  XmlReadTap* tap = nullptr;
  std::vector<StepKeys> xpaths;
  // Elements in which nothing can match are passed over, when the scan reads the whole text in one
  // go and copies nothing: passedOver counts the open elements of the one passed over.
  bool passOver = false;
  std::size_t passedOver = 0;
  bool attributesMatter = false;    // some pattern can take an attribute step
  bool descendantPatterns = false;  // some pattern holds a descendant step
  // Room reused from element to element.
  std::string name;
  std::string qname;
  std::vector<WrittenAttribute> written;
  std::vector<QueryMatcher*> columnChain;  // the nodes createColumn gives columns to
  // For elementName, by name number: the name's text as the parser gave it (empty: none yet) and
  // the name of the element that started after one of that name the last time (-1: none yet).
  std::vector<std::u16string> parserTexts;
  std::vector<int> followers;
  int lastName = -1;  // of the element that started last
  // Columns with a sub-result list beyond their limit, and the number of lists to keep.
  std::vector<std::pair<XmlResultColumn*, std::size_t>> beyondLimit;
};

// Installs the handlers for one read and takes them off the reader again, also on failure.
class HandlerInstallation {
 public:
  HandlerInstallation(SaxReader& reader, XmlReaderHandler& handler, XmlEncodingHandler& encoding, XmlReadTap* tap,
                      std::size_t length)
      : reader(reader), encoding(encoding), tap(tap) {
    reader.setHandler(&handler);
    reader.parser().installAdvDocHandler(&encoding);
    if (tap != nullptr) {
      tap->attach(&reader.parser(), length);
      reader.setTap(tap);
    }
  }
  ~HandlerInstallation() {
    if (tap != nullptr) {
      reader.setTap(nullptr);
      tap->attach(nullptr, 0);
    }
    reader.parser().removeAdvDocHandler(&encoding);
    reader.setHandler(nullptr);
  }
  HandlerInstallation(const HandlerInstallation&) = delete;
  HandlerInstallation& operator=(const HandlerInstallation&) = delete;

 private:
  SaxReader& reader;
  XmlEncodingHandler& encoding;
  XmlReadTap* tap;
};

std::unique_ptr<SaxReader> createReader() {
  SaxReader::Options options;
  options.sourceOffsets = true;
  options.namespacePrefixes = true;
  return std::make_unique<SaxReader>(options);
}

XmlResultSet xmlParseText(const char* text, std::size_t length, const XmlQuery& query, const std::string& stopPath,
                          ReaderState* callerState, const std::string& expectedEncoding,
                          TransformationRegistry* registry, std::string* output, XmlReadTap* tap) {
  if (!vemo::util::isXercesInitialised())
    return XmlResultSet(nullptr, 2, "Fehler beim Einlesen der XML-Daten: die XML-Bibliothek ist nicht gestartet",
                        nullptr, false);
  std::unique_ptr<ReaderState> ownState;
  ReaderState& state = callerState != nullptr ? *callerState : *(ownState = std::make_unique<ReaderState>());
  if (text == nullptr) length = 0;
  static const char kEmpty = '\0';
  const char* source = text != nullptr ? text : &kEmpty;

  int status = 0;
  std::string message;
  bool keepColumns = true;
  bool encodingDeclared = false;
  bool readAgain = false;
  std::shared_ptr<const XmlResultColumns> columns;
  try {
    const bool created = !state.reader;
    if (created) state.reader = createReader();
    SaxReader& saxReader = *state.reader;
    xercesc::SAX2XMLReader& reader = saxReader.parser();
    if (created) {
      auto input = std::make_unique<xercesc::MemBufInputSource>(reinterpret_cast<const XMLByte*>(source), length,
                                                                "XML Document", false);
      input->setCopyBufToStream(false);
      if (!expectedEncoding.empty()) {
        const Utf16Buffer encoding = transcodeToUnicode(expectedEncoding, state.utf8);
        input->setEncoding(encoding.get());
      }
      state.input = std::move(input);
    }
    XmlReaderHandler handler(state, reader, source, length, query, stopPath, registry, output, callerState == nullptr);
    handler.setTap(tap);
    XmlEncodingHandler encodingHandler(expectedEncoding, state.utf8);
    // A read with a tap that goes through the whole text (no stop, nothing copied, no state to
    // continue) of a text the parser is made to read as UTF-8, beginning with an XML declaration,
    // finds its tags in the text: it is parsed in one go rather than token by token, which spares
    // the parser its set-up for every token. Whether the declaration was read as UTF-8 is checked
    // after the parse; if not, the result is read once more token by token (the tap has heard
    // every event once already).
    const bool inOneGo = created && tap != nullptr && callerState == nullptr && output == nullptr &&
                         !handler.mayStop() && sameEncodingName(expectedEncoding, "UTF-8") && length > 5 &&
                         std::memcmp(source, "<?xml", 5) == 0 && isXmlSpace(source[5]);
    try {
      HandlerInstallation installation(saxReader, handler, encodingHandler, tap, length);
      if (inOneGo) {
        state.tagsFoundInText = true;
        tap->setTagsInText(true);
        state.moreToScan = false;
        reader.parse(*state.input);
        state.detectedEncoding = encodingHandler.getDetectedEncoding();
      } else if (created) {
        state.moreToScan = reader.parseFirst(*state.input, state.token);
        state.detectedEncoding = encodingHandler.getDetectedEncoding();
        state.tagsFoundInText = encodingHandler.readsUtf8() && length >= 5 && std::memcmp(source, "<?xml", 5) == 0;
        if (tap != nullptr) tap->setTagsInText(state.tagsFoundInText);
      }
      bool more = state.moreToScan;
      while (more) {
        if (!state.tagsFoundInText) state.lastOffset = reader.getSrcOffset();
        more = reader.parseNext(state.token);
        if (handler.stopped()) break;
      }
      if (output != nullptr) handler.finishTransformation();
      state.moreToScan = more;
      encodingDeclared = encodingHandler.isEncodingDeclared();
    } catch (...) {
      if (inOneGo && !encodingHandler.readsUtf8()) readAgain = true;
      state.moreToScan = false;
      encodingDeclared = encodingHandler.isEncodingDeclared();
      // The values gathered before a malformed part stay.
      handler.dropListsBeyondLimits();
      if (!handler.root().subResults.empty()) columns = handler.root().subResults.front();
      throw;
    }
    if (inOneGo && !encodingHandler.readsUtf8()) readAgain = true;
    handler.dropListsBeyondLimits();
    if (!handler.root().subResults.empty()) columns = std::move(handler.root().subResults.front());
  } catch (const WrongEncodingException& e) {
    status = 1;
    message = e.what();
    keepColumns = false;
  } catch (const xercesc::OutOfMemoryException&) {
    throw std::bad_alloc();
  } catch (const xercesc::XMLException& e) {
    status = 2;
    message = "Fehler beim Einlesen der XML-Daten. Code: " + std::to_string(static_cast<int>(e.getCode())) +
              " Nachricht: \"" + transcodeFromUnicode(e.getMessage(), -1, state.utf8, 0) + "\"";
    keepColumns = false;
  } catch (const xercesc::SAXParseException& e) {
    status = 3;
    message = "Fehler beim Einlesen der XML-Daten in Zeile " + std::to_string(e.getLineNumber()) + " Spalte " +
              std::to_string(e.getColumnNumber()) + ". Nachricht: \"" +
              transcodeFromUnicode(e.getMessage(), -1, state.utf8, 0) + "\"";
  } catch (const XmlReaderHandlerException& e) {
    status = 4;
    message = e.what();
    keepColumns = false;
  } catch (const NestingTooDeep& e) {
    status = 4;
    message = std::string("Fehler beim Einlesen der XML-Daten: ") + e.what();
    keepColumns = false;
  }
  if (readAgain) {
    tap->setTagsInText(false);
    return xmlParseText(text, length, query, stopPath, nullptr, expectedEncoding, nullptr, nullptr, nullptr);
  }
  if (!keepColumns) columns.reset();

  TranscoderHandle transcoder;
  if (!state.detectedEncoding.empty()) transcoder = makeTranscoder(state.detectedEncoding, 128);
  if (status == 0 && !transcoder) {
    status = 1;
    message = "Konnte Transcoder fuer \"" + state.detectedEncoding + "\" nicht initialisieren";
  }
  return XmlResultSet(std::move(columns), status, message, transcoder, encodingDeclared);
}

std::string decodeRange(const XmlRange& r) { return decodeEntities(r.data, r.length); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ReaderState

ReaderState::ReaderState() : utf8(makeTranscoder("UTF-8", 4096)) { namespaceMaps.emplace_back(); }

ReaderState::SiblingCounters::SiblingCounters() { rows_.push_back(Row{nextSerial_++, 0}); }

int ReaderState::SiblingCounters::count(int name) {
  const auto index = static_cast<std::size_t>(name);
  if (index >= slots_.size()) slots_.resize(index + 1);
  Slot& slot = slots_[index];
  const std::uint64_t row = rows_.back().serial;
  if (slot.row == row) return ++slot.count;
  saved_.push_back(Saved{name, slot});
  slot = Slot{row, 1};
  return 1;
}

void ReaderState::SiblingCounters::pushRow() { rows_.push_back(Row{nextSerial_++, saved_.size()}); }

void ReaderState::SiblingCounters::popRow() {
  if (rows_.size() <= 1) return;
  const std::size_t start = rows_.back().savedStart;
  for (std::size_t i = saved_.size(); i > start; --i)
    slots_[static_cast<std::size_t>(saved_[i - 1].name)] = saved_[i - 1].slot;
  saved_.resize(start);
  rows_.pop_back();
}

ReaderState::~ReaderState() {
  if (reader && moreToScan) {
    try {
      reader->parser().parseReset(token);
    } catch (...) {
      // The reader is destroyed right after; nothing to keep consistent.
    }
  }
  reader.reset();
}

// ---------------------------------------------------------------------------------------------
// XmlResultSet

XmlResultSet::XmlResultSet(std::vector<XmlResultColumn> columns, int statusCode, std::string statusMessage,
                           TranscoderHandle transcoder, bool encodingDeclared)
    : XmlResultSet(columns.empty() ? nullptr : std::make_shared<const XmlResultColumns>(std::move(columns)), statusCode,
                   std::move(statusMessage), std::move(transcoder), encodingDeclared) {}

XmlResultSet::XmlResultSet(std::shared_ptr<const XmlResultColumns> columns, int statusCode, std::string statusMessage,
                           TranscoderHandle transcoder, bool encodingDeclared)
    : columns(std::move(columns)),
      statusMessage(std::move(statusMessage)),
      statusCode(statusCode),
      transcoder(std::move(transcoder)),
      encodingDeclared(encodingDeclared ? 1 : 0) {}

int XmlResultSet::getColumnIndex(const std::string& path) const {
  if (!columns) return -1;
  for (std::size_t i = 0; i < columns->size(); ++i)
    if ((*columns)[i].path && *(*columns)[i].path == path) return static_cast<int>(i);
  return -1;
}

const XmlResultColumn* XmlResultSet::column(unsigned index) const {
  return columns && index < columns->size() ? &(*columns)[index] : nullptr;
}

bool XmlResultSet::hasValue(unsigned c) const {
  const XmlResultColumn* col = column(c);
  return col != nullptr && !col->matches.empty();
}
bool XmlResultSet::hasValue(const std::string& path) const {
  return hasValue(static_cast<unsigned>(getColumnIndex(path)));
}

std::size_t XmlResultSet::getValueCount(unsigned c) const {
  const XmlResultColumn* col = column(c);
  return col != nullptr ? col->matches.size() : 0;
}
std::size_t XmlResultSet::getValueCount(const std::string& path) const {
  return getValueCount(static_cast<unsigned>(getColumnIndex(path)));
}

bool XmlResultSet::getRawValue(unsigned c, const char*& data, std::size_t& length) const {
  const XmlResultColumn* col = column(c);
  if (col == nullptr || col->matches.empty()) return false;
  data = col->matches.front().value.data;
  length = col->matches.front().value.length;
  return true;
}
bool XmlResultSet::getRawValue(const std::string& path, const char*& data, std::size_t& length) const {
  return getRawValue(static_cast<unsigned>(getColumnIndex(path)), data, length);
}

std::vector<XmlRange> XmlResultSet::getRawValues(unsigned c) const {
  const XmlResultColumn* col = column(c);
  std::vector<XmlRange> out;
  if (col == nullptr) return out;
  out.reserve(col->matches.size());
  for (const XmlResultMatch& m : col->matches) out.push_back(m.value);
  return out;
}
std::vector<XmlRange> XmlResultSet::getRawValues(const std::string& path) const {
  return getRawValues(static_cast<unsigned>(getColumnIndex(path)));
}

std::string XmlResultSet::valueOf(const XmlResultColumn* col, const std::string& path) const {
  if (col == nullptr || col->matches.empty()) return std::string();
  const XmlRange& r = col->matches.front().value;
  try {
    return decodeValue(r.data, r.length);
  } catch (ParseException& e) {
    e.setPath(path);
    throw;
  }
}

std::string XmlResultSet::getValue(unsigned c) const {
  const XmlResultColumn* col = column(c);
  return valueOf(col, col != nullptr && col->path ? *col->path : std::string());
}
std::string XmlResultSet::getValue(const std::string& path) const {
  return valueOf(column(static_cast<unsigned>(getColumnIndex(path))), path);
}

std::vector<std::string> XmlResultSet::getValues(unsigned c) const {
  std::vector<std::string> out;
  const XmlResultColumn* col = column(c);
  if (col == nullptr) return out;
  out.reserve(col->matches.size());
  for (const XmlResultMatch& m : col->matches) out.push_back(decodeRange(m.value));
  return out;
}
std::vector<std::string> XmlResultSet::getValues(const std::string& path) const {
  return getValues(static_cast<unsigned>(getColumnIndex(path)));
}

std::vector<NamespaceMap> XmlResultSet::getNamespaceDeclarations(unsigned c) const {
  std::vector<NamespaceMap> out;
  const XmlResultColumn* col = column(c);
  if (col == nullptr) return out;
  out.reserve(col->matches.size());
  for (const XmlResultMatch& m : col->matches) out.push_back(m.namespaces ? *m.namespaces : NamespaceMap());
  return out;
}
std::vector<NamespaceMap> XmlResultSet::getNamespaceDeclarations(const std::string& path) const {
  return getNamespaceDeclarations(static_cast<unsigned>(getColumnIndex(path)));
}

bool XmlResultSet::getElementRange(unsigned c, std::size_t n, const char*& data, std::size_t& length) const {
  const XmlResultColumn* col = column(c);
  if (col == nullptr || n >= col->matches.size()) return false;
  data = col->matches[n].element.data;
  length = col->matches[n].element.length;
  return true;
}
bool XmlResultSet::getElementRange(const std::string& path, std::size_t n, const char*& data,
                                   std::size_t& length) const {
  return getElementRange(static_cast<unsigned>(getColumnIndex(path)), n, data, length);
}

XmlResultSet XmlResultSet::getSubResult(unsigned c) const {
  const XmlResultColumn* col = column(c);
  if (col == nullptr || col->subResults.empty())
    return XmlResultSet(nullptr, 5, "No results", nullptr, encodingDeclared != 0);
  return XmlResultSet(std::shared_ptr<const XmlResultColumns>(col->subResults.front()), 0, std::string(), transcoder,
                      encodingDeclared != 0);
}
XmlResultSet XmlResultSet::getSubResult(const std::string& path) const {
  return getSubResult(static_cast<unsigned>(getColumnIndex(path)));
}

std::vector<XmlResultSet> XmlResultSet::getSubResults(unsigned c) const {
  std::vector<XmlResultSet> out;
  const XmlResultColumn* col = column(c);
  if (col == nullptr) return out;
  out.reserve(col->subResults.size());
  for (const auto& list : col->subResults)
    out.emplace_back(std::shared_ptr<const XmlResultColumns>(list), 0, std::string(), transcoder,
                     encodingDeclared != 0);
  return out;
}
std::vector<XmlResultSet> XmlResultSet::getSubResults(const std::string& path) const {
  return getSubResults(static_cast<unsigned>(getColumnIndex(path)));
}

// ---------------------------------------------------------------------------------------------
// Entry points

XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query, const std::string& stopPath,
                              ReaderState* state, const std::string& expectedEncoding) {
  return xmlParseText(text, length, query, stopPath, state, expectedEncoding, nullptr, nullptr, nullptr);
}

XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query,
                              const std::string& expectedEncoding, XmlReadTap& tap) {
  return xmlParseText(text, length, query, std::string(), nullptr, expectedEncoding, nullptr, nullptr, &tap);
}

XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query, const std::string& stopPath,
                              ReaderState* state, const std::string& expectedEncoding, TransformationRegistry* registry,
                              std::string* output) {
  if (output == nullptr) registry = nullptr;
  if (registry == nullptr) output = nullptr;
  return xmlParseText(text, length, query, stopPath, state, expectedEncoding, registry, output, nullptr);
}

std::string readXmlValue(const std::string& document, const std::string& xpath) {
  XmlQuery query;
  query.addChild(XmlQuery(xpath, 1));
  const XmlResultSet result = readXmlResultSet(document.data(), document.size(), query);
  if (!result.hasError() || result.hasValue(0u)) {
    try {
      return result.getValue(0u);
    } catch (const XmlResultSet::ParseException& e) {
      throw std::runtime_error("Fehler beim Lesen der XML-Daten (XPath: " + xpath + "): " + e.what());
    }
  }
  throw std::runtime_error("Fehler beim Lesen der XML-Daten (XPath: " + xpath + "): " + result.getErrorMessage());
}

std::string readRawXmlValue(const std::string& document, const std::string& xpath) {
  XmlQuery query;
  query.addChild(XmlQuery(xpath, 1));
  const XmlResultSet result = readXmlResultSet(document.data(), document.size(), query);
  if (!result.hasError() || result.hasValue(0u)) {
    const char* data = nullptr;
    std::size_t length = 0;
    if (result.getRawValue(0u, data, length)) return std::string(data, length);
    return std::string();
  }
  throw std::runtime_error("Fehler beim Lesen der XML-Daten (XPath: " + xpath + "): " + result.getErrorMessage());
}

// ---------------------------------------------------------------------------------------------
// Value decoding

std::string decodeValue(const char* data, std::size_t length) {
  // Without markup or references the raw text is the value.
  if (std::memchr(data, '<', length) == nullptr && std::memchr(data, '&', length) == nullptr)
    return std::string(data, length);
  // Comments go first, so that escaped comment text in the content stays text.
  std::string raw(data, length);
  stripXmlComments(raw);
  return decodeEntities(raw.data(), raw.size());
}

void scanStartTag(const char* src, std::size_t begin, std::size_t end, std::vector<WrittenAttribute>& out) {
  out.clear();
  std::size_t i = begin;
  if (i < end && src[i] == '<') ++i;
  while (i < end && !isXmlSpace(src[i]) && src[i] != '>' && src[i] != '/') ++i;
  for (;;) {
    while (i < end && isXmlSpace(src[i])) ++i;
    if (i >= end || src[i] == '>' || src[i] == '/') break;
    const std::size_t nameStart = i;
    while (i < end && !isXmlSpace(src[i]) && src[i] != '=') ++i;
    const std::size_t nameEnd = i;
    while (i < end && isXmlSpace(src[i])) ++i;
    if (i >= end || src[i] != '=') break;
    ++i;
    while (i < end && isXmlSpace(src[i])) ++i;
    if (i >= end || (src[i] != '"' && src[i] != '\'')) break;
    const char quote = src[i++];
    const std::size_t valueStart = i;
    while (i < end && src[i] != quote) ++i;
    if (i >= end) break;
    out.push_back(WrittenAttribute{std::string_view(src + nameStart, nameEnd - nameStart), valueStart, i - valueStart});
    ++i;
  }
}


std::string decodeEntities(const char* p, std::size_t n) {
  std::string out;
  if (p == nullptr) return out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const char c = p[i];
    if (c == '<') {
      if (startsWith(p, n, i, "<![CDATA[")) {
        // CDATA content is text as written.
        const char* end = static_cast<const char*>(memmem(p + i + 9, n - i - 9, "]]>", 3));
        const std::size_t stop = end != nullptr ? static_cast<std::size_t>(end - p) : n;
        out.append(p + i + 9, stop - i - 9);
        i = end != nullptr ? stop + 3 : n;
        continue;
      }
      const char* closer = startsWith(p, n, i, "<!--") ? "-->" : startsWith(p, n, i, "<?") ? "?>" : nullptr;
      if (closer != nullptr) {
        // Comments and processing instructions hold no references: copied as written.
        const std::size_t from = i + (closer[0] == '-' ? 4 : 2);
        const char* end = static_cast<const char*>(memmem(p + from, n - from, closer, std::strlen(closer)));
        const std::size_t stop = end != nullptr ? static_cast<std::size_t>(end - p) + std::strlen(closer) : n;
        out.append(p + i, stop - i);
        i = stop;
        continue;
      }
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && p[i + 1] == '#') {
      std::size_t j = i + 2;
      unsigned base = 10;
      if (j < n && p[j] == 'x') {
        base = 16;
        ++j;
      }
      const std::size_t digits = j;
      std::uint64_t value = 0;
      bool tooLarge = false;
      for (; j < n; ++j) {
        const char d = p[j];
        unsigned digit = 0;
        if (d >= '0' && d <= '9') {
          digit = static_cast<unsigned>(d - '0');
        } else if ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')) {
          if (base == 10) return std::string();
          digit = static_cast<unsigned>((d | 0x20) - 'a' + 10);
        } else {
          break;
        }
        value = value * base + digit;
        if (value > 0x10FFFF) {
          tooLarge = true;
          value = 0x110000;  // stays out of range without overflowing
        }
      }
      if (j >= n || p[j] != ';') return std::string();
      if (j == digits)
        throw XmlResultSet::ParseException("Fehler beim Aufloesen einer XML-Entitaet: Zeichen #" +
                                           std::to_string(value) + " nicht zulaessig bei ");
      if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::string();
      appendCodePoint(out, static_cast<std::uint32_t>(value));
      i = j + 1;
      continue;
    }
    static const struct {
      const char* name;
      char text;
    } kEntities[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
    bool known = false;
    for (const auto& e : kEntities) {
      const std::size_t m = std::strlen(e.name);
      if (i + 1 + m <= n && strncasecmp(p + i + 1, e.name, m) == 0) {
        out.push_back(e.text);
        i += 1 + m;
        known = true;
        break;
      }
    }
    if (!known) return std::string();
  }
  return out;
}

void stripXmlComments(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (text.compare(i, 9, "<![CDATA[") == 0) {
      const std::size_t end = text.find("]]>", i + 9);
      const std::size_t stop = end == std::string::npos ? n : end + 3;
      out.append(text, i, stop - i);
      i = stop;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      // A ">" behind two dashes ends the comment; the opening dashes count, so "<!-->" is whole.
      std::size_t k = i + 4;
      while (k < n && !(text[k] == '>' && text[k - 1] == '-' && text[k - 2] == '-')) ++k;
      i = k < n ? k + 1 : n;
      continue;
    }
    out.push_back(text[i]);
    ++i;
  }
  text.swap(out);
}

}  // namespace vemo::util::xml
