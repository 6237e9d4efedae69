#include "engine/zxml/ZXMLReader.h"

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "engine/Exceptions.h"
#include "engine/iface/IDoviDaten.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "util/xml/XercesInit.h"

namespace pellorrules_49_0 {

const char* const kVersionNotSet = "VersionNotSet";
const char* const kVersionNotSetMessage = "The version information for the model is not set.";
const char* const kAnhaengeVersionNotSet = "AnhaengeVersionNotSet";
const char* const kAnhaengeVersionNotSetMessage = "The version for the root group 'Anhaenge' is not set.";
const char* const kInvalidAttributesPresent = "InvalidAttributesPresent";
const char* const kInvalidAttributesPresentMessage = "There are XML elements with additional invalid attributes.";

namespace {

namespace xc = XERCES_CPP_NAMESPACE;

const char* const kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Turns UTF-16 text of the parser into UTF-8 with one transcoder for the whole parse. A high
// surrogate at the end of a chunk is kept back and joined with the start of the next chunk.
class UniversalStringTranscoder {
public:
    UniversalStringTranscoder() {
        xc::XMLTransService::Codes result = xc::XMLTransService::Ok;
        try {
            transcoder_.reset(xc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor("UTF-8", result, 4096));
        } catch (const xc::OutOfMemoryException&) {
            throw std::runtime_error("Could not create transcoder: Out of memory");
        }
        if (!transcoder_ || result != xc::XMLTransService::Ok)
            throw std::runtime_error("Could not create UTF-8-std::string transcoder.");
    }

    // A zero-terminated text (null counts as empty).
    std::string toUtf8(const XMLCh* text) {
        if (text == nullptr) return std::string();
        std::string out;
        append(text, xc::XMLString::stringLen(text), out, false);
        return out;
    }

    // A chunk of character data of the given length.
    void appendChunk(const XMLCh* text, XMLSize_t length, std::string& out) { append(text, length, out, true); }

private:
    void append(const XMLCh* text, XMLSize_t length, std::string& out, bool keepTrailingHighSurrogate) {
        std::u16string units;
        if (keepTrailingHighSurrogate && pending_ != 0) {
            units.push_back(pending_);
            pending_ = 0;
        }
        units.append(reinterpret_cast<const char16_t*>(text), length);
        if (keepTrailingHighSurrogate && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
            pending_ = units.back();
            units.pop_back();
        }
        const XMLCh* src = reinterpret_cast<const XMLCh*>(units.data());
        XMLSize_t remaining = units.size();
        std::vector<XMLByte> buffer(4 * 1024 + 1);
        while (remaining > 0) {
            const XMLSize_t chunk = remaining < 1024 ? remaining : 1024;
            XMLSize_t eaten = 0;
            const XMLSize_t produced = transcoder_->transcodeTo(src, chunk, buffer.data(), buffer.size() - 1, eaten,
                                                                xc::XMLTranscoder::UnRep_Throw);
            out.append(reinterpret_cast<const char*>(buffer.data()), produced);
            if (eaten == 0) {
                // A lone high surrogate at the very end of the data cannot be represented.
                throw std::runtime_error("UTF-16 text could not be converted to UTF-8");
            }
            src += eaten;
            remaining -= eaten;
        }
    }

    std::unique_ptr<xc::XMLTranscoder> transcoder_;
    XMLCh pending_ = 0;
};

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

// Raised from the DTD callback: a document type declaration is refused before any of it is
// processed (internal subset, entity declarations, external subset).
struct DoctypeRefused {};
// Thrown from the handler when elements nest deeper than any payload of a declaration can; deeper
// documents would only cost time (path texts grow with the depth).
struct NestingTooDeep {};
constexpr std::size_t kMaxNestingDepth = 256;

class ZXMLNutzdatenHandler : public xc::DefaultHandler {
public:
    struct Config {
        std::string datenart;
        std::string modellName;
        bool includeRoot;
        std::string rootPathName;
        bool withDoviDaten;
    };

    ZXMLNutzdatenHandler(const ZXMLReadTargets& targets, const Config& config, ILogger* logger, ZXMLErrorList& errors)
        : daten_(targets.daten), steuerung_(targets.steuerungsInformation), aliasDaten_(targets.aliasDaten),
          doviDaten_(targets.doviDaten), logger_(logger), errors_(errors), config_(config) {}

    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const xc::Attributes& attrs) override {
        buffer_.clear();
        const std::string local = transcoder_.toUtf8(localname);
        if (local == "Nutzdaten") return;
        if (open_.size() >= kMaxNestingDepth) throw NestingTooDeep();
        leaf_ = true;
        std::string pathName = local;

        // Unqualified attributes by local name; attributes of the schema-instance namespace counted.
        std::map<std::string, std::string> plain;
        std::size_t xsiCount = 0;
        const XMLSize_t attrCount = attrs.getLength();
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const std::string ns = transcoder_.toUtf8(attrs.getURI(i));
            if (ns == kXsiNamespace) {
                ++xsiCount;
            } else if (ns.empty()) {
                plain.emplace(transcoder_.toUtf8(attrs.getLocalName(i)), transcoder_.toUtf8(attrs.getValue(i)));
            }
        }
        auto find = [&](const char* name) -> const std::string* {
            auto it = plain.find(name);
            return it == plain.end() ? nullptr : &it->second;
        };

        if (atRoot_) {
            const std::string* version = find("version");
            const std::string* art = find("art");
            if (version) steuerung_->setVersion(*version);
            std::string artText;
            if (art) artText = *art;
            else if ((config_.includeRoot || !config_.modellName.empty()) && !config_.datenart.empty())
                artText = config_.datenart;
            else artText = local;
            if (version == nullptr || version->empty()) addError(kVersionNotSet, kVersionNotSetMessage);
            steuerung_->setArt(artText);
            const std::string* doviId = find("doviId");
            const std::string* verifikationsId = find("verifikationsId");
            const std::size_t allowed = (version ? 1 : 0) + (art ? 1 : 0) + xsiCount + (doviId ? 1 : 0) +
                                        (verifikationsId ? 1 : 0);
            if (config_.withDoviDaten && doviDaten_ != nullptr) {
                if (doviId && !doviId->empty()) doviDaten_->setDoviId(*doviId);
                if (verifikationsId && !verifikationsId->empty()) doviDaten_->setVerifikationsId(*verifikationsId);
            }
            atRoot_ = false;
            if (attrCount > allowed) addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
            if (config_.includeRoot && local != "Anhaenge" && !config_.rootPathName.empty())
                pathName = config_.rootPathName;
            if (!config_.includeRoot) return;
        } else if (local != "Anhaenge") {
            const std::string* alias = find("alias");
            const std::string* referenzId = find("referenzId");
            alias_ = alias ? std::optional<std::string>(*alias) : std::nullopt;
            referenzId_ = referenzId ? std::optional<std::string>(*referenzId) : std::nullopt;
            const std::size_t known = (alias ? 1 : 0) + (referenzId ? 1 : 0);
            if (attrCount > known) addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
        }
        if (local == "Anhaenge") {
            const std::string* version = find("version");
            if (version == nullptr || version->empty()) addError(kAnhaengeVersionNotSet, kAnhaengeVersionNotSetMessage);
            else if (attrCount > 1) addError(kInvalidAttributesPresent, kInvalidAttributesPresentMessage);
            else steuerung_->setAnhaengeVersion(*version);
        }
        open_.push_back(pathName);
        const std::string path = currentPath();
        childNames_.try_emplace(path);
        auto count = counts_.find(path);
        if (count == counts_.end()) counts_.emplace(path, 1);
        else ++count->second;
        (void)uri;
        (void)qname;
    }

    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
        const std::string local = transcoder_.toUtf8(localname);
        if (local == "Nutzdaten") return;
        const std::string value = buffer_;
        if (leaf_) {
            std::string path;
            std::vector<int> indices;
            for (const auto& name : open_) {
                path += "/" + name;
                auto c = counts_.find(path);
                indices.push_back(c == counts_.end() ? 1 : c->second);
            }
            if (!indices.empty() && !path.empty()) {
                const std::string& anhaengeVersion = steuerung_->getAnhaengeVersion();
                if (!anhaengeVersion.empty() && anhaengeVersion != "1" && open_.front() == "Anhaenge") {
                    path = "/Anhaenge" + path;
                    indices.insert(indices.begin() + 1, 1);
                }
                if (logger_ != nullptr && logger_->isDebugEnabled()) {
                    std::string list;
                    for (std::size_t i = 0; i < indices.size(); ++i) list += (i ? "," : "") + std::to_string(indices[i]);
                    logger_->debug("Fuege Element '" + path + "' mit Indices [" + list + "] und Wert hinzu.");
                }
                const ZXMLIdentifierImpl identifier(path, indices);
                daten_->addWert(identifier, value);
                if (aliasDaten_ != nullptr && alias_ && !alias_->empty()) aliasDaten_->addWert(identifier, *alias_);
                if (config_.withDoviDaten && doviDaten_ != nullptr && referenzId_ && !referenzId_->empty())
                    doviDaten_->setReferenzId(identifier, *referenzId_);
            }
        }
        leaf_ = false;
        buffer_.clear();
        alias_.reset();
        referenzId_.reset();
        if (!open_.empty()) {
            const std::string removedPath = currentPath();
            const std::string name = open_.back();
            open_.pop_back();
            if (!open_.empty()) childNames_[currentPath()].insert(name);
            auto children = childNames_.find(removedPath);
            if (children != childNames_.end())
                for (const auto& child : children->second) counts_.erase(removedPath + "/" + child);
        }
        (void)uri;
        (void)qname;
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        transcoder_.appendChunk(chars, length, buffer_);
    }

    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { throw DoctypeRefused(); }

    xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
        // Nothing outside the document is ever read: every external entity is empty.
        static const XMLByte nothing[1] = {0};
        return new xc::MemBufInputSource(nothing, 0, "", false);
    }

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

    std::string toUtf8(const XMLCh* text) { return transcoder_.toUtf8(text); }

private:
    void addError(const char* code, const char* message) { errors_.emplace_back(code, message); }
    std::string currentPath() const {
        std::string path;
        for (const auto& name : open_) path += "/" + name;
        return path;
    }

    bool atRoot_ = true;
    bool leaf_ = false;
    std::vector<std::string> open_;
    std::map<std::string, std::set<std::string>> childNames_;
    std::map<std::string, int> counts_;
    std::optional<std::string> alias_;
    std::optional<std::string> referenzId_;
    IDaten* daten_;
    ISteuerungsInformation* steuerung_;
    IDaten* aliasDaten_;
    IDoviDaten* doviDaten_;
    std::string buffer_;
    ILogger* logger_;
    ZXMLErrorList& errors_;
    Config config_;
    UniversalStringTranscoder transcoder_;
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
        for (; it && it->isValid(); it->next()) text += "<Feld name=\"" + zxmlDisplayIdentifier(it->getIdentifier()) + "\"/>";
        text += "</Daten><Ergebnis></Ergebnis></Testfall>";
    } catch (const std::exception& e) {
        text += "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: ";
        text += e.what();
    }
    return text;
}

} // namespace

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
    : datenart_(std::move(datenart)), modellName_(std::move(modellName)), includeRoot_(includeRoot),
      rootPathName_(std::move(rootPathName)), wrapNutzdaten_(wrapNutzdaten), withDoviDaten_(withDoviDaten) {}

ZXMLReader::ZXMLReader(bool includeRoot, bool withDoviDaten)
    : ZXMLReader(std::string(), std::string(), includeRoot, std::string(), false, withDoviDaten) {}

ZXMLReader::ZXMLReader(bool includeRoot) : ZXMLReader(includeRoot, false) {}

ZXMLReader::~ZXMLReader() = default;

void ZXMLReader::read(const std::string& payload, const ZXMLReadTargets& targets, ILogger* logger,
                      ZXMLErrorList& errors) const {
    if (payload.empty()) throw std::runtime_error("Die uebergebenen Nutzdaten duerfen nicht leer sein");
    if (targets.daten == nullptr || targets.steuerungsInformation == nullptr)
        throw std::invalid_argument("Fehlerhafter Aufruf: zXML-Reader ohne Datenziel oder Steuerungsinformation");
    vemo::util::requireXercesInitialised();

    std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
    parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(xc::XMLUni::fgXercesSchema, false);
    parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    xc::SecurityManager security;
    security.setEntityExpansionLimit(100);
    parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);

    std::string message;
    {
        ZXMLNutzdatenHandler handler(targets, {datenart_, modellName_, includeRoot_, rootPathName_, withDoviDaten_},
                                     logger, errors);
        parser->setContentHandler(&handler);
        parser->setErrorHandler(&handler);
        parser->setLexicalHandler(&handler);
        parser->setEntityResolver(&handler);

        static const char open[] = "<Nutzdaten>";
        static const char close[] = "</Nutzdaten>";
        MemBufSequenceInputSource source;
        if (wrapNutzdaten_) source.append(reinterpret_cast<const XMLByte*>(open), sizeof(open) - 1);
        source.append(reinterpret_cast<const XMLByte*>(payload.data()), payload.size());
        if (wrapNutzdaten_) source.append(reinterpret_cast<const XMLByte*>(close), sizeof(close) - 1);

        bool failed = false;
        try {
            parser->parse(source);
        } catch (const xc::SAXParseException& e) {
            failed = true;
            message = handler.toUtf8(e.getMessage());
        } catch (const xc::XMLException& e) {
            failed = true;
            message = handler.toUtf8(e.getMessage());
        } catch (const DoctypeRefused&) {
            failed = true;
            message = "a document type declaration (DOCTYPE) is not allowed";
        } catch (const NestingTooDeep&) {
            failed = true;
            message = "elements nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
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
    parser.reset();
    throw XMLException("", "", "", "Fehler beim Parsen des zXMLs: " + message);
}

IXMLReader* createZXMLReader(const std::string& datenart, const std::string& modellName, bool includeRoot,
                             const std::string& rootPathName, bool wrapNutzdaten, bool withDoviDaten) {
    return new ZXMLReader(datenart, modellName, includeRoot, rootPathName, wrapNutzdaten, withDoviDaten);
}

} // namespace pellorrules_49_0
