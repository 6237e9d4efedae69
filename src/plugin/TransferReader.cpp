#include "plugin/TransferReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <xercesc/sax2/Attributes.hpp>

#include "engine/Exceptions.h"
#include "engine/zxml/ZXMLReader.h"
#include "plugin/HostAccess.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/JvdLoggerAdapter.h"
#include "plugin/JvdSteuerungsInformation.h"
#include "util/Conversion.h"
#include "util/xml/XercesInit.h"
#include "util/xml/XmlResultSet.h"

namespace vemo::jvd2 {

namespace iface = vemo::plugin2::iface;
namespace xml = vemo::util::xml;
using vemo::util::toString;

namespace {

const int32_t kPhaseLesen = 10;
// Result codes of reading.
const int32_t kUnlesbar = 610301006;
const int32_t kKeinDatenTeil = 610301252;
const int32_t kMehrereNutzdaten = 610301109;
const int32_t kKeinLeser = 610301001;
const int32_t kLaufzeitfehler = 610001001;

const char* const kDatenTeil = "/Pellor[1]/DatenTeil[1]";
const char* const kBloecke = "/Pellor[1]/DatenTeil[1]/Nutzdatenblock";

// Columns of a block's sub-result and of its header's sub-result, in query order.
enum BlockSpalte : unsigned { kHeader = 0, kNutzdaten = 1 };
enum HeaderSpalte : unsigned {
  kVersion = 0,
  kTicket,
  kEmpfaenger,
  kEmpfaengerId,
  kProduktName,
  kProduktVersion,
  kDatenLieferant,
  kZusatzInfo,
};
const char* const kHeaderPfade[] = {
    "@version",
    "NutzdatenTicket[1]",
    "Empfaenger[1]",
    "Empfaenger[1]/@id",
    "Hersteller[1]/ProduktName[1]",
    "Hersteller[1]/ProduktVersion[1]",
    "DatenLieferant[1]",
    "Zusatz/Info",
};
// Block query first (column 0), then the data part (column 1).
enum DokumentSpalte : unsigned { kBlockSpalte = 0, kDatenTeilSpalte = 1 };

// Every block with its header's values and its payloads, and the data part.
xml::XmlQuery transferQuery() {
  xml::XmlQuery header("NutzdatenHeader", -1);
  for (const char* pfad : kHeaderPfade) header.addChild(xml::XmlQuery(pfad, -1));
  xml::XmlQuery block(kBloecke, -1);
  block.addChild(header);
  block.addChild(xml::XmlQuery("Nutzdaten", -1));
  xml::XmlQuery root;
  root.addChild(block);
  root.addChild(xml::XmlQuery(kDatenTeil, -1));
  return root;
}

// The data part alone (column 0), for a read whose tap takes the blocks from the parse's events:
// below the data part nothing can match, so the result set passes over the blocks.
xml::XmlQuery datenTeilQuery() {
  xml::XmlQuery root;
  root.addChild(xml::XmlQuery(kDatenTeil, -1));
  return root;
}

std::string nummer(std::size_t n) { return toString(static_cast<unsigned long long>(n)); }

// The path of the payload of the block with that number (from 1), built in one piece.
std::string blockPfad(std::size_t n) {
  static constexpr std::string_view kNutzdaten = "]/Nutzdaten[1]";
  const std::string zahl = nummer(n);
  std::string pfad;
  pfad.reserve(std::char_traits<char>::length(kBloecke) + 1 + zahl.size() + kNutzdaten.size());
  pfad.append(kBloecke).append(1, '[').append(zahl).append(kNutzdaten);
  return pfad;
}

// The raw ranges of a block's header values and payloads in the document, as the block query's
// selections give them: the first match of each header column (none: no match), every
// "Zusatz/Info" in document order, the number of payloads and the first one's content.
struct KopfBereiche {
  std::array<xml::XmlRange, kZusatzInfo> werte{};
  std::vector<xml::XmlRange> zusatzInfo;
  xml::XmlRange nutzdaten;
  std::size_t nutzdatenAnzahl = 0;

  void clear() {
    werte.fill(xml::XmlRange());
    zusatzInfo.clear();
    nutzdaten = xml::XmlRange();
    nutzdatenAnzahl = 0;
  }

  // From a block's sub-result of the block query.
  static KopfBereiche aus(const xml::XmlResultSet& block) {
    KopfBereiche b;
    b.nutzdatenAnzahl = block.getValueCount(kNutzdaten);
    block.getRawValue(kNutzdaten, b.nutzdaten.data, b.nutzdaten.length);
    const xml::XmlResultSet header = block.getSubResult(kHeader);
    for (unsigned spalte = kVersion; spalte < kZusatzInfo; ++spalte)
      header.getRawValue(spalte, b.werte[spalte].data, b.werte[spalte].length);
    b.zusatzInfo = header.getRawValues(kZusatzInfo);
    return b;
  }
};

// What a block's header ranges tell, taken as soon as the block ends, so that nothing of the
// block's match need be held until the parse ends: the number of its payloads, the first one's
// range in the document and the header's values. A failure to decode a header value is kept and
// raised when the block is built, where reading the header from the block's match raised it.
struct BlockKopf {
  const char* nutzdaten = nullptr;
  // The values of the header's columns kVersion to kDatenLieferant: a text without markup or
  // references is its value (as getValue gives it) and stays where it is in the document; only
  // the others are decoded, into one text of the header's own. Each value is a range of the one
  // or the other, counted from the document's start or from the text's.
  std::string dekodiert;
  std::array<std::uint32_t, kZusatzInfo> anfang{};
  std::array<std::uint32_t, kZusatzInfo> laenge{};
  std::uint8_t inDekodiert = 0;  // one bit per column: the value lies in `dekodiert`
  // Counts and lengths within the document, which is below 4 GiB.
  std::uint32_t nutzdatenAnzahl = 0;
  std::uint32_t nutzdatenLaenge = 0;
  std::vector<std::string> zusatzInfo;
  std::exception_ptr fehler;

  // `dokument`: where the document the block's ranges lie in starts.
  static BlockKopf aus(const KopfBereiche& b, const char* dokument) {
    BlockKopf kopf;
    kopf.nutzdatenAnzahl = static_cast<std::uint32_t>(b.nutzdatenAnzahl);
    kopf.nutzdaten = b.nutzdaten.data;
    kopf.nutzdatenLaenge = static_cast<std::uint32_t>(b.nutzdaten.length);
    try {
      for (unsigned spalte = kVersion; spalte < kZusatzInfo; ++spalte) {
        const char* daten = b.werte[spalte].data;
        const std::size_t n = b.werte[spalte].length;
        if (n == 0) continue;
        if (std::memchr(daten, '<', n) == nullptr && std::memchr(daten, '&', n) == nullptr) {
          kopf.anfang[spalte] = static_cast<std::uint32_t>(daten - dokument);
          kopf.laenge[spalte] = static_cast<std::uint32_t>(n);
        } else {
          // A value is never longer than its text in the document.
          std::string wert;
          try {
            wert = xml::decodeValue(daten, n);
          } catch (xml::XmlResultSet::ParseException& e) {
            e.setPath(kHeaderPfade[spalte]);
            throw;
          }
          kopf.anfang[spalte] = static_cast<std::uint32_t>(kopf.dekodiert.size());
          kopf.laenge[spalte] = static_cast<std::uint32_t>(wert.size());
          kopf.dekodiert += wert;
          kopf.inDekodiert |= static_cast<std::uint8_t>(1u << spalte);
        }
      }
      // Every value with references resolved, comments kept (as getValues gives them).
      kopf.zusatzInfo.reserve(b.zusatzInfo.size());
      for (const xml::XmlRange& info : b.zusatzInfo) kopf.zusatzInfo.push_back(xml::decodeEntities(info.data, info.length));
    } catch (const xml::XmlResultSet::ParseException&) {
      kopf.fehler = std::current_exception();
    }
    return kopf;
  }

  bool hatNutzdaten() const { return nutzdatenAnzahl > 0; }

  std::string wert(HeaderSpalte spalte, const char* dokument) const {
    const char* text = (inDekodiert >> spalte) & 1u ? dekodiert.data() : dokument;
    return std::string(text + anfang[spalte], laenge[spalte]);
  }
};

void setzeHeader(JVDDaten& block, const BlockKopf& kopf, const char* dokument) {
  if (kopf.fehler) std::rethrow_exception(kopf.fehler);
  block.setHeaderVersion(kopf.wert(kVersion, dokument));
  block.setNutzdatenTicket(kopf.wert(kTicket, dokument));
  block.setEmpfaenger(kopf.wert(kEmpfaenger, dokument));
  block.setEmpfaengerId(kopf.wert(kEmpfaengerId, dokument));
  block.setProduktName(kopf.wert(kProduktName, dokument));
  block.setProduktVersion(kopf.wert(kProduktVersion, dokument));
  block.setDatenLieferant(kopf.wert(kDatenLieferant, dokument));
  for (const std::string& info : kopf.zusatzInfo) block.addZusatzInfo(info);
}

// The values of a payload read beside the parse, packed in the order read, their names kept once
// for all payloads of the transfer. One of these takes the values of every payload in turn; at a
// payload's end they are sorted into room of exactly their size (three allocations), kept so until
// the parse ends and then taken by the block as they are.
class GepackteWerte : public pellorrules_49_0::IDaten {
 public:
  explicit GepackteWerte(std::shared_ptr<JVDNamen> namen) : werte_(std::move(namen)) {}
  // Only values are taken in: there is nothing to read back.
  std::string getWert(const pellorrules_49_0::IIdentifier&) override { return std::string(); }
  std::string getPfad(const pellorrules_49_0::IIdentifier&) override { return std::string(); }
  pellorrules_49_0::IDatenIterator* iterator() override { return nullptr; }
  void addWert(const pellorrules_49_0::IIdentifier& id, std::string value) override {
    werte_.add(id.getName(), id.getIndices(), id.getUsb(), value);
  }
  void clear() { werte_.clear(); }
  // In identifier order, a later value of an occurrence over an earlier one.
  JVDGepackteWerte geordnet() { return werte_.geordnet(ordnung_); }

 private:
  JVDGepackteWerte werte_;
  JVDGepackteWerte::Ordnung ordnung_;  // of the payload before
};

// A block's payload read from the events of the transfer document's parse, beside it, so that the
// payload's text need not be parsed a second time. It stands for what the payload reader gives for
// the text alone only where the payload is plainly one element of its own: nothing but white space
// around the payload's root element, no prefixed name (a prefix declared outside the payload would
// be unknown to the text alone), no failure of the reader, no structural error and the debug switch
// off. Every other payload is read from its text as before. Until the parse ends the values of all
// payloads are held, so a payload keeps no more than its values, sorted, its control texts (as
// numbers of texts kept once for the transfer) and what its end told of its use here.
struct VorabGelesen;
// Held until the parse ends, one per block: a deque grows in chunks, without the spare room of a
// doubling vector, and its elements stay where they are as it grows.
using Koepfe = std::deque<BlockKopf>;
using Vorab = std::deque<VorabGelesen>;

struct VorabGelesen {
  const char* anfang = nullptr;  // where the content of the "Nutzdaten" element starts
  std::size_t pfadBytes = 0;
  JVDGepackteWerte werte;  // sorted
  // A failure to sort the values, raised where the block takes them, as sorting them there raised it.
  std::exception_ptr ordnungsFehler;
  std::uint32_t art = 0;
  std::uint32_t version = 0;
  std::uint32_t anhaengeVersion = 0;
  // The payload ended as one root element read without failure: only then may it stand for its text.
  bool brauchbar = false;
};

// The host's log for the payload reader, with the debug switch answered off; a payload whose
// reader asks for the switch while it is on is marked for reading from its text, where the reader
// writes its debug lines in their place.
class VorabLogger : public pellorrules_49_0::ILogger {
 public:
  explicit VorabLogger(iface::IHostContext* host) : host_(host) {}
  void debug(const std::string&) override {}
  void info(const std::string& text) override { host_.info(text); }
  void trace(const std::string&) override {}
  void warn(const std::string& text) override { host_.warn(text); }
  void error(const std::string& text) override { host_.error(text); }
  void fatal(const std::string& text) override { host_.fatal(text); }
  bool isDebugEnabled() override {
    if (host_.isDebugEnabled()) debugAn = true;
    return false;
  }
  bool isInfoEnabled() override { return host_.isInfoEnabled(); }
  bool isTraceEnabled() override { return isDebugEnabled(); }
  bool isWarnEnabled() override { return host_.isWarnEnabled(); }
  bool isErrorEnabled() override { return host_.isErrorEnabled(); }
  bool isFatalEnabled() override { return host_.isFatalEnabled(); }

  bool debugAn = false;  // reset by the caller for each payload

 private:
  JvdLoggerAdapter host_;
};

// The attributes of a start tag without the namespace declarations, as a parse that does not
// report declarations among the attributes hands them on.
class OhneDeklarationen : public xercesc::Attributes {
 public:
  OhneDeklarationen(const xercesc::Attributes& alle, const std::vector<XMLSize_t>& auswahl)
      : alle_(alle), auswahl_(auswahl) {}
  XMLSize_t getLength() const override { return auswahl_.size(); }
  const XMLCh* getURI(const XMLSize_t i) const override {
    return i < auswahl_.size() ? alle_.getURI(auswahl_[i]) : nullptr;
  }
  const XMLCh* getLocalName(const XMLSize_t i) const override {
    return i < auswahl_.size() ? alle_.getLocalName(auswahl_[i]) : nullptr;
  }
  const XMLCh* getQName(const XMLSize_t i) const override {
    return i < auswahl_.size() ? alle_.getQName(auswahl_[i]) : nullptr;
  }
  const XMLCh* getType(const XMLSize_t i) const override {
    return i < auswahl_.size() ? alle_.getType(auswahl_[i]) : nullptr;
  }
  const XMLCh* getValue(const XMLSize_t i) const override {
    return i < auswahl_.size() ? alle_.getValue(auswahl_[i]) : nullptr;
  }
  bool getIndex(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const override {
    XMLSize_t k = 0;
    return alle_.getIndex(uri, localPart, k) && position(k, index);
  }
  int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const override {
    XMLSize_t index = 0;
    return getIndex(uri, localPart, index) ? static_cast<int>(index) : -1;
  }
  bool getIndex(const XMLCh* const qName, XMLSize_t& index) const override {
    XMLSize_t k = 0;
    return alle_.getIndex(qName, k) && position(k, index);
  }
  int getIndex(const XMLCh* const qName) const override {
    XMLSize_t index = 0;
    return getIndex(qName, index) ? static_cast<int>(index) : -1;
  }
  const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const override {
    const int i = getIndex(uri, localPart);
    return i < 0 ? nullptr : getType(static_cast<XMLSize_t>(i));
  }
  const XMLCh* getType(const XMLCh* const qName) const override {
    const int i = getIndex(qName);
    return i < 0 ? nullptr : getType(static_cast<XMLSize_t>(i));
  }
  const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const override {
    const int i = getIndex(uri, localPart);
    return i < 0 ? nullptr : getValue(static_cast<XMLSize_t>(i));
  }
  const XMLCh* getValue(const XMLCh* const qName) const override {
    const int i = getIndex(qName);
    return i < 0 ? nullptr : getValue(static_cast<XMLSize_t>(i));
  }

 private:
  bool position(XMLSize_t k, XMLSize_t& index) const {
    for (std::size_t i = 0; i < auswahl_.size(); ++i) {
      if (auswahl_[i] == k) {
        index = i;
        return true;
      }
    }
    return false;
  }
  const xercesc::Attributes& alle_;
  const std::vector<XMLSize_t>& auswahl_;
};

bool istLeerraum(XMLCh c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool hatPraefix(const XMLCh* name) {
  for (; name != nullptr && *name != 0; ++name)
    if (*name == u':') return true;
  return false;
}
bool istDeklaration(const XMLCh* qname) {
  const std::u16string_view name = qname != nullptr ? std::u16string_view(qname) : std::u16string_view();
  return name == u"xmlns" || name.substr(0, 6) == u"xmlns:";
}
bool gleich(const XMLCh* name, std::u16string_view text) {
  return name != nullptr && std::u16string_view(name) == text;
}

// Follows the parse of the transfer document and reads the payload of every block (the first
// "Nutzdaten" of each "Nutzdatenblock" of the first "DatenTeil") into a VorabGelesen, in document
// order, and takes each block's header facts from the same events, as the block query would match
// them, into a BlockKopf as the block ends. It never throws into the parse: a failure marks the
// payload for reading from its text (or, for the header facts, the read as out of memory).
class NutzdatenMitleser : public xml::XmlReadTap {
 public:
  NutzdatenMitleser(iface::IHostContext* host, const pellorrules_49_0::ZXMLReader& reader, const char* text)
      : leser_(reader), logger_(host), text_(text) {}

  Vorab& gelesen() { return gelesen_; }
  // The control texts of the payloads, kept once for all of them.
  std::shared_ptr<const JVDNamen> steuertexte() const { return steuertexte_; }
  // The blocks' headers in document order, taken from the events as each block ends; false when
  // one could not be taken (out of memory).
  Koepfe& koepfe() { return koepfe_; }
  bool alleKoepfe() const { return alleKoepfe_; }
  // Whether the headers were followed exactly as the block query matches them. Where the read
  // finds its ranges otherwise than by searching back for a tag's '<', or a block holds what is
  // left to the block query (a second header, a prefixed attribute on a tag whose attribute is
  // read), the blocks are read with the block query instead.
  bool koepfeGenau() const { return tagsInText() && !kopfUngewiss_; }

  void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                    const xercesc::Attributes& attrs) override {
    ++tiefe_;
    if (aktuell_ != nullptr) {
      nutzdatenElement(uri, localname, qname, attrs);
      return;
    }
    try {
      if (tiefe_ == 1) {
        imWurzel_ = gleich(localname, u"Pellor");
      } else if (tiefe_ == 2) {
        imDatenTeil_ = imWurzel_ && gleich(localname, u"DatenTeil") && ++datenTeile_ == 1;
      } else if (tiefe_ == 3) {
        imBlock_ = imDatenTeil_ && gleich(localname, u"Nutzdatenblock");
        if (imBlock_) blockBeginnt();
      } else if (imBlock_ && tiefe_ <= kTiefsteKopfEbene) {
        kopfElement(localname, attrs);
      }
    } catch (...) {
      // Only the header's facts need room: without it the read fails as out of memory.
      alleKoepfe_ = false;
    }
  }

  void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
    if (aktuell_ != nullptr) {
      if (tiefe_ == 4) {
        beende();
      } else {
        if (tiefe_ == 5) wurzelZu_ = true;
        weiter([&](xercesc::DefaultHandler& h) { h.endElement(uri, localname, qname); });
        --tiefe_;
        return;
      }
    }
    if (imBlock_ && tiefe_ >= 3 && tiefe_ <= kTiefsteKopfEbene) {
      try {
        kopfElementEndet();
      } catch (...) {
        alleKoepfe_ = false;
      }
    }
    --tiefe_;
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (aktuell_ == nullptr) return;
    if (tiefe_ == 4) {
      for (XMLSize_t i = 0; i < length; ++i)
        if (!istLeerraum(chars[i])) brauchbar_ = false;
      return;
    }
    weiter([&](xercesc::DefaultHandler& h) { h.characters(chars, length); });
  }
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override { verwerfe(); }
  void processingInstruction(const XMLCh* const, const XMLCh* const) override {
    if (tiefe_ == 4) verwerfe();
  }
  void comment(const XMLCh* const, const XMLSize_t) override {
    if (tiefe_ == 4) verwerfe();
  }
  void startCDATA() override {
    if (tiefe_ == 4) verwerfe();
  }
  void startEntity(const XMLCh* const) override { verwerfe(); }

 private:
  // The header's facts lie in the block's children (depth 4: "NutzdatenHeader", "Nutzdaten") and
  // in theirs, down to "Hersteller/ProduktName" and "Zusatz/Info" (depth 6).
  static constexpr std::size_t kTiefsteKopfEbene = 6;
  // What an open element at depth 4 to 6 of a block is to the header: one of its columns, or one
  // of these (keine: nothing).
  static constexpr int kKeine = -1;
  static constexpr int kKopf = 10;       // the block's first header
  static constexpr int kErsteNutzdaten = 11;
  static constexpr int kHersteller = 12;  // the header's first "Hersteller"
  static constexpr int kZusatz = 13;
  static constexpr int kInfo = 14;
  // The bits of erste_: a column's own, and one that no column uses for "Hersteller".
  static constexpr unsigned kHerstellerBit = kZusatzInfo;

  void blockBeginnt() {
    bereiche_.clear();
    koepfeImBlock_ = 0;
    erste_ = 0;
    rolle_.fill(kKeine);
  }

  // The role of the first element of its name among its siblings (as "[1]" selects it), kKeine
  // for a later one.
  int erstes(int rolle, unsigned bit) {
    if ((erste_ & (1u << bit)) != 0) return kKeine;
    erste_ |= 1u << bit;
    return rolle;
  }

  void kopfElement(const XMLCh* const localname, const xercesc::Attributes& attrs) {
    const std::size_t ebene = tiefe_ - 4;
    const std::u16string_view name = localname != nullptr ? std::u16string_view(localname) : std::u16string_view();
    int rolle = kKeine;
    if (ebene == 0) {
      if (name == u"Nutzdaten") {
        if (++bereiche_.nutzdatenAnzahl == 1) {
          rolle = kErsteNutzdaten;
          try {
            beginne();
          } catch (...) {
            // Read from its text.
            aktuell_ = nullptr;
            lesend_ = false;
          }
        }
      } else if (name == u"NutzdatenHeader") {
        // The values of a block's first header are its values; a second one is left to the
        // block query.
        if (++koepfeImBlock_ == 1) {
          rolle = kKopf;
          attribut(attrs, u"version", "version", bereiche_.werte[kVersion]);
        } else {
          kopfUngewiss_ = true;
        }
      }
    } else if (rolle_[0] == kKopf && ebene == 1) {
      if (name == u"NutzdatenTicket") {
        rolle = erstes(kTicket, kTicket);
      } else if (name == u"Empfaenger") {
        rolle = erstes(kEmpfaenger, kEmpfaenger);
        if (rolle != kKeine) attribut(attrs, u"id", "id", bereiche_.werte[kEmpfaengerId]);
      } else if (name == u"Hersteller") {
        rolle = erstes(kHersteller, kHerstellerBit);
      } else if (name == u"DatenLieferant") {
        rolle = erstes(kDatenLieferant, kDatenLieferant);
      } else if (name == u"Zusatz") {
        rolle = kZusatz;
      }
    } else if (rolle_[0] == kKopf && ebene == 2) {
      if (rolle_[1] == kHersteller) {
        if (name == u"ProduktName")
          rolle = erstes(kProduktName, kProduktName);
        else if (name == u"ProduktVersion")
          rolle = erstes(kProduktVersion, kProduktVersion);
      } else if (rolle_[1] == kZusatz && name == u"Info") {
        rolle = kInfo;
      }
    }
    rolle_[ebene] = rolle;
    inhalt_[ebene] = sourceOffset();
  }

  void kopfElementEndet() {
    if (tiefe_ == 3) {
      koepfe_.push_back(BlockKopf::aus(bereiche_, text_));
      return;
    }
    const std::size_t ebene = tiefe_ - 4;
    const int rolle = rolle_[ebene];
    rolle_[ebene] = kKeine;
    if (rolle == kKeine || rolle == kKopf || rolle == kHersteller || rolle == kZusatz) return;
    // The content runs up to the end tag's '<' (an empty-element tag has none).
    const std::size_t anfang = inhalt_[ebene];
    const std::size_t endTag = xml::lastTagBefore(text_, sourceOffset());
    const xml::XmlRange inhalt{text_ + anfang, endTag > anfang ? endTag - anfang : 0};
    if (rolle == kErsteNutzdaten)
      bereiche_.nutzdaten = inhalt;
    else if (rolle == kInfo)
      bereiche_.zusatzInfo.push_back(inhalt);
    else
      bereiche_.werte[static_cast<std::size_t>(rolle)] = inhalt;
  }

  // The value of the start tag's attribute of that unprefixed name, as written, found in the tag
  // as the result set finds it. A prefixed attribute is left to the block query: its local name
  // may be the one asked for.
  void attribut(const xercesc::Attributes& attrs, std::u16string_view name, std::string_view geschrieben,
                xml::XmlRange& wert) {
    bool da = false;
    for (XMLSize_t i = 0, n = attrs.getLength(); i < n; ++i) {
      const XMLCh* qname = attrs.getQName(i);
      if (hatPraefix(qname)) {
        kopfUngewiss_ = true;
        return;
      }
      if (gleich(qname, name)) da = true;
    }
    if (!da) return;
    const std::size_t inhalt = sourceOffset();
    xml::scanStartTag(text_, xml::lastTagBefore(text_, inhalt), inhalt, geschrieben_);
    for (const xml::WrittenAttribute& w : geschrieben_) {
      if (w.name == geschrieben) {
        wert = xml::XmlRange{text_ + w.valueStart, w.valueLength};
        return;
      }
    }
  }

  void beginne() {
    gelesen_.emplace_back();
    aktuell_ = &gelesen_.back();
    aktuell_->anfang = text_ + sourceOffset();
    brauchbar_ = true;
    wurzeln_ = 0;
    wurzelZu_ = false;
    logger_.debugAn = false;
    steuerung_ = JvdSteuerungsInformation();
    fehler_.clear();
    pellorrules_49_0::ZXMLReadTargets ziele;
    ziele.steuerungsInformation = &steuerung_;
    ziele.daten = &ziel_;
    ziel_.clear();
    leser_.begin(ziele, &logger_, fehler_);
    lesend_ = true;
  }

  void beende() {
    if (lesend_) aktuell_->pfadBytes = leser_.pathBytes();
    // Only a payload that can stand for its text keeps its values and control texts.
    if (brauchbar_ && !logger_.debugAn && wurzeln_ == 1 && wurzelZu_ && fehler_.empty()) {
      try {
        aktuell_->art = steuertexte_->nummer(steuerung_.getArt());
        aktuell_->version = steuertexte_->nummer(steuerung_.getVersion());
        aktuell_->anhaengeVersion = steuertexte_->nummer(steuerung_.getAnhaengeVersion());
        aktuell_->brauchbar = true;
      } catch (...) {
        // Read from its text.
      }
      if (aktuell_->brauchbar) {
        try {
          aktuell_->werte = ziel_.geordnet();
        } catch (...) {
          aktuell_->ordnungsFehler = std::current_exception();
        }
      }
    }
    lesend_ = false;
    aktuell_ = nullptr;
  }

  // The current payload is read from its text.
  void verwerfe() {
    if (aktuell_ == nullptr) return;
    brauchbar_ = false;
    lesend_ = false;
  }

  template <class Ereignis>
  void weiter(Ereignis ereignis) {
    if (!brauchbar_ || !lesend_) return;
    try {
      ereignis(leser_.handler());
    } catch (...) {
      verwerfe();
    }
  }

  void nutzdatenElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                        const xercesc::Attributes& attrs) {
    if (tiefe_ == 5 && ++wurzeln_ > 1) verwerfe();
    // The parser mostly hands an unprefixed name on as its local name itself, which holds no ':'.
    if (qname != localname && hatPraefix(qname)) verwerfe();
    if (!brauchbar_ || !lesend_) return;
    try {
      const XMLSize_t n = attrs.getLength();
      if (n == 0) {
        // Nothing to leave out.
        leser_.handler().startElement(uri, localname, qname, attrs);
        return;
      }
      auswahl_.clear();
      for (XMLSize_t i = 0; i < n; ++i) {
        const XMLCh* name = attrs.getQName(i);
        if (istDeklaration(name)) continue;
        if (hatPraefix(name)) {
          verwerfe();
          return;
        }
        auswahl_.push_back(i);
      }
      const OhneDeklarationen attribute(attrs, auswahl_);
      leser_.handler().startElement(uri, localname, qname, attribute);
    } catch (...) {
      verwerfe();
    }
  }

  pellorrules_49_0::ZXMLEventReader leser_;
  // The values of the payload at hand, sorted into its VorabGelesen at its end.
  GepackteWerte ziel_{std::make_shared<JVDNamen>()};
  VorabLogger logger_;
  const char* text_;
  Vorab gelesen_;
  std::shared_ptr<JVDNamen> steuertexte_ = std::make_shared<JVDNamen>();
  Koepfe koepfe_;
  bool alleKoepfe_ = true;
  bool kopfUngewiss_ = false;
  // The block at hand: its header's ranges so far, its headers, the names whose first element was
  // seen (one bit each) and what its open elements at depth 4 to 6 are to the header, with where
  // their content starts.
  KopfBereiche bereiche_;
  std::size_t koepfeImBlock_ = 0;
  unsigned erste_ = 0;
  std::array<int, 3> rolle_{kKeine, kKeine, kKeine};
  std::array<std::size_t, 3> inhalt_{};
  std::vector<xml::WrittenAttribute> geschrieben_;
  // The payload at hand: its entry, its control texts and errors as the reader gives them, and
  // what tells whether it can stand for its text.
  VorabGelesen* aktuell_ = nullptr;
  JvdSteuerungsInformation steuerung_;
  pellorrules_49_0::ZXMLErrorList fehler_;
  bool brauchbar_ = true;
  std::size_t wurzeln_ = 0;  // elements directly in "Nutzdaten"
  bool wurzelZu_ = false;    // the root element has ended
  bool lesend_ = false;      // the current payload is still being read
  std::vector<XMLSize_t> auswahl_;
  std::size_t tiefe_ = 0;
  bool imWurzel_ = false;
  bool imDatenTeil_ = false;
  bool imBlock_ = false;
  std::size_t datenTeile_ = 0;
};

// Whether the payload read beside the parse is what reading its text (nutzdaten, laenge) gives.
bool verwendbar(const VorabGelesen& v, const char* nutzdaten, std::size_t laenge) {
  if (!v.brauchbar || v.anfang != nutzdaten) return false;
  if (v.pfadBytes > pellorrules_49_0::zxmlPathBytesLimit(laenge)) return false;
  const auto leer = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t a = 0, e = laenge;
  while (a < e && leer(nutzdaten[a])) ++a;
  while (e > a && leer(nutzdaten[e - 1])) --e;
  return e - a >= 2 && nutzdaten[a] == '<' && nutzdaten[a + 1] != '!' && nutzdaten[a + 1] != '?' &&
         nutzdaten[e - 1] == '>';
}

// The headers of the blocks of the transfer query's result, in document order.
void leseKoepfe(const xml::XmlResultSet& dokument, const char* text, Koepfe& koepfe) {
  for (const xml::XmlResultSet& block : dokument.getSubResults(kBlockSpalte))
    koepfe.push_back(BlockKopf::aus(KopfBereiche::aus(block), text));
}

void meldeFortschritt(iface::IProgressReporter* reporter, std::size_t done, std::size_t total) {
  if (reporter != nullptr) reporter->report(kPhaseLesen, static_cast<int32_t>(done), static_cast<int32_t>(total));
}

int32_t leseNutzdaten(iface::IHostContext* host, const char* nutzdaten, std::size_t laenge, std::size_t blockNummer,
                      const pellorrules_49_0::IXMLReader* reader, JVDDaten& block, bool erklaerung, VorabGelesen* vorab,
                      const JVDNamen* steuertexte);

// The blocks' headers are released one by one as their blocks are built, and so is what was read
// of each payload beside the parse: its values move into the block.
int32_t leseBloecke(iface::IHostContext* host, iface::IProcessingRequest& request, const char* dokument,
                    const std::string& weitergabe, const pellorrules_49_0::IXMLReader* reader, bool erklaerung,
                    Koepfe bloecke, Vorab vorab, const JVDNamen* steuertexte) {
  if (bloecke.empty()) {
    logLine(iface::kLogError, "Kein Nutzdatenblock in den XML-Daten gefunden");
    return kUnlesbar;
  }

  const std::unique_ptr<iface::IProgressReporter> fortschritt = createProgressReporter(host);
  auto liste = std::make_unique<JVDNutzdatenListe>();
  // The header texts, which mostly repeat from block to block, are kept once for all blocks.
  const auto kopftexte = std::make_shared<JVDNamen>();
  const std::size_t n = bloecke.size();
  for (std::size_t i = 0; i < n; ++i) {
    BlockKopf b = std::move(bloecke.front());
    bloecke.pop_front();
    if (b.nutzdatenAnzahl > 1) {
      logLine(iface::kLogError,
              "Mehrere Nutzdaten-Elemente innerhalb des " + nummer(i + 1) + ". Nutzdatenblocks gefunden");
      return kMehrereNutzdaten;
    }
    std::unique_ptr<JVDDaten> block;
    if (erklaerung)
      block = std::make_unique<JVDZErklDaten>();
    else
      block = std::make_unique<JVDDaten>(blockPfad(i + 1));
    block->teileKopftexte(kopftexte);
    setzeHeader(*block, b, dokument);

    if (!b.hatNutzdaten()) {
      logLine(iface::kLogError, "Kein Nutzdaten-Element innerhalb des " + nummer(i + 1) + ". Nutzdatenblock gefunden");
      return kUnlesbar;
    }
    // The payload's range lies in the document: the header is done with, its room goes to the values.
    const char* const nutzdaten = b.nutzdaten;
    const std::size_t laenge = b.nutzdatenLaenge;
    b = BlockKopf();
    meldeFortschritt(fortschritt.get(), i, n);
    if (reader == nullptr) {
      logLine(iface::kLogError, "Kein JVD-Reader vorhanden");
      return kKeinLeser;
    }
    logLine(iface::kLogDetail, "Lese mit JVD-XML Reader");
    // The payloads read beside the parse come in document order, as the blocks do.
    while (!vorab.empty() && vorab.front().anfang < nutzdaten) vorab.pop_front();
    std::optional<VorabGelesen> vorabGelesen;
    if (!vorab.empty() && vorab.front().anfang == nutzdaten) {
      vorabGelesen.emplace(std::move(vorab.front()));
      vorab.pop_front();
    }
    const int32_t code = leseNutzdaten(host, nutzdaten, laenge, i + 1, reader, *block, erklaerung,
                                       vorabGelesen ? &*vorabGelesen : nullptr, steuertexte);
    if (code != 0) return code;
    liste->append(std::move(block));
  }
  request.setNutzdaten(liste.release());
  meldeFortschritt(fortschritt.get(), n, n);
  return 0;
}

}  // namespace

pellorrules_49_0::IXMLReader* createZXMLReader() { return new pellorrules_49_0::ZXMLReader(true); }

int32_t readNutzdaten(iface::IHostContext* host, iface::IProcessingRequest& request, std::string weitergabe,
                      const pellorrules_49_0::IXMLReader* reader, bool erklaerung) {
  ScopeTrace trace(iface::kLogDetail, "vemo::jvd2::readNutzdaten");
  logLine(iface::kLogDetail, "Lese DatenTeil...");
  std::string_view text = request.getXml();
  // A UTF-8 byte-order mark is no part of the document: XML allows one before the declaration,
  // and the source offsets of the parse, from which the raw ranges of the data part and the
  // payloads are cut, count from behind it.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  // The host describes the data part by a 32-bit length: a larger document cannot be read.
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    logLine(iface::kLogError, "Fehler beim Lesen der XML-Daten: Das Dokument ist mit " + nummer(text.size()) +
                                  " Bytes zu gross, erlaubt sind hoechstens " +
                                  nummer(std::numeric_limits<uint32_t>::max()) + " Bytes");
    return kUnlesbar;
  }
  try {
    Koepfe bloecke;
    Vorab vorab;
    std::shared_ptr<const JVDNamen> steuertexte;
    {
      // The document's result set lives only until the blocks' headers are taken.
      const auto* zxml = erklaerung ? nullptr : dynamic_cast<const pellorrules_49_0::ZXMLReader*>(reader);
      std::optional<NutzdatenMitleser> mitleser;
      // Without the parser library started the read fails on its own.
      if (zxml != nullptr && vemo::util::isXercesInitialised()) mitleser.emplace(host, *zxml, text.data());
      // With the tap the blocks' headers come from the parse's events and the result set answers
      // the data part alone.
      const xml::XmlResultSet dokument =
          mitleser ? xml::readXmlResultSet(text.data(), text.size(), datenTeilQuery(), "UTF-8", *mitleser)
                   : xml::readXmlResultSet(text.data(), text.size(), transferQuery(), std::string(), nullptr, "UTF-8");
      const unsigned datenTeilSpalte = mitleser ? 0u : unsigned{kDatenTeilSpalte};
      if (mitleser) {
        if (!mitleser->alleKoepfe()) throw std::bad_alloc();
        vorab = std::move(mitleser->gelesen());
        steuertexte = mitleser->steuertexte();
        bloecke = std::move(mitleser->koepfe());
      }
      if (dokument.hasError()) {
        logLine(iface::kLogError, "Fehler beim Lesen der XML-Daten: " + dokument.getErrorMessage());
        return kUnlesbar;
      }
      if (!dokument.hasValue(datenTeilSpalte)) {
        logLine(iface::kLogError, "Keinen DatenTeil in den XML-Daten gefunden");
        return kKeinDatenTeil;
      }
      const char* datenTeil = nullptr;
      std::size_t datenTeilLaenge = 0;
      dokument.getRawValue(datenTeilSpalte, datenTeil, datenTeilLaenge);
      // The document is below 4 GiB (checked before reading), so is its data part.
      request.setDatenTeilPosition(datenTeil, static_cast<uint32_t>(datenTeilLaenge));
      if (!mitleser) {
        // Without the tap the blocks' sub-results are all held until here.
        leseKoepfe(dokument, text.data(), bloecke);
      } else if (!mitleser->koepfeGenau()) {
        // What the tap could not follow exactly, the block query reads: the whole text once more.
        bloecke.clear();
        const xml::XmlResultSet voll =
            xml::readXmlResultSet(text.data(), text.size(), transferQuery(), std::string(), nullptr, "UTF-8");
        leseKoepfe(voll, text.data(), bloecke);
      }
    }
    return leseBloecke(host, request, text.data(), weitergabe, reader, erklaerung, std::move(bloecke), std::move(vorab),
                       steuertexte.get());
  } catch (const xml::XmlResultSet::ParseException& e) {
    logLine(iface::kLogError, std::string("Fehler beim Einlesen des XML-Daten: ") + e.what() + e.getPath());
    return kUnlesbar;
  }
}

int32_t readXml(iface::IHostContext* host, const char* nutzdaten, std::size_t laenge, std::size_t blockNummer,
                const pellorrules_49_0::IXMLReader* reader, const std::string& weitergabe, JVDDaten& block,
                bool erklaerung) {
  (void)weitergabe;
  return leseNutzdaten(host, nutzdaten, laenge, blockNummer, reader, block, erklaerung, nullptr, nullptr);
}

namespace {

int32_t leseNutzdaten(iface::IHostContext* host, const char* nutzdaten, std::size_t laenge, std::size_t blockNummer,
                      const pellorrules_49_0::IXMLReader* reader, JVDDaten& block, bool erklaerung, VorabGelesen* vorab,
                      const JVDNamen* steuertexte) {
  ScopeTrace trace(iface::kLogInfo, "vemo::jvd2::readXml");
  logLine(iface::kLogInfo, "nutzdatenIdx=" + nummer(blockNummer));
  try {
    JvdSteuerungsInformation steuerung;
    std::map<std::string, std::string> zuordnung;
    JVDDaten vorsatz;
    JVDDoviDaten dovi;
    pellorrules_49_0::ZXMLErrorList fehler;
    JvdLoggerAdapter logger(host);
    logLine(iface::kLogInfo, "Beginne einlesen XML...");
    // The reader asks for its debug switch once more when it is done; with the switch on it lists
    // what it read, so the text is read again.
    if (vorab != nullptr && steuertexte != nullptr && verwendbar(*vorab, nutzdaten, laenge) &&
        !logger.isDebugEnabled()) {
      if (vorab->ordnungsFehler) std::rethrow_exception(vorab->ordnungsFehler);
      block.replaceWerte(std::move(vorab->werte));
      steuerung.setArt(steuertexte->name(vorab->art));
      steuerung.setVersion(steuertexte->name(vorab->version));
      steuerung.setAnhaengeVersion(steuertexte->name(vorab->anhaengeVersion));
    } else {
      pellorrules_49_0::ZXMLReadTargets ziele;
      ziele.steuerungsInformation = &steuerung;
      ziele.daten = &block;
      ziele.unused = &zuordnung;
      ziele.aliasDaten = &vorsatz;
      ziele.doviDaten = &dovi;
      reader->read(std::string(nutzdaten, laenge), ziele, &logger, fehler);
    }
    if (erklaerung) {
      block.setDoviDaten(dovi);
      if (auto* erkl = dynamic_cast<JVDErklDaten*>(&block)) {
        for (const auto& [id, wert] : vorsatz.getWerte()) erkl->addPrivateKennnummer(id, wert);
      } else {
        logLine(iface::kLogError, "Nutzdaten liegen nicht im erwartetem Typ vor.");
      }
    }
    block.setAnhaengeVersion(steuerung.getAnhaengeVersion());
    logLine(iface::kLogInfo, "Ende einlesen XML.");
    block.setNutzdatenVersion(steuerung.getVersion());
    block.setNutzdatenArt(steuerung.getArt());
    if (!fehler.empty()) {
      logLine(iface::kLogError,
              "Das Einlesen durch den JVD-Reader hat " + nummer(fehler.size()) + " Fehler geliefert: ");
      for (const auto& [code, meldung] : fehler)
        logLine(iface::kLogError, "Einlesefehler: Code " + code + "; Text \"" + meldung + "\"");
      return kUnlesbar;
    }
    return 0;
  } catch (const pellorrules_49_0::XMLException& e) {
    logLine(iface::kLogError, std::string("XMLException aufgetreten, Nachricht: ") + e.what());
    return kUnlesbar;
  } catch (const std::runtime_error& e) {
    logLine(iface::kLogError, std::string("Laufzeitfehler aufgetreten, Nachricht: ") + e.what());
    return kLaufzeitfehler;
  }
}

}  // namespace

}  // namespace vemo::jvd2
