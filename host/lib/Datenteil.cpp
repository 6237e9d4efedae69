#include "Datenteil.h"

#include <memory>
#include <optional>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "HostDienste.h"
#include "SaxLeser.h"

namespace tesk::host {

namespace {

namespace xc = xercesc;

std::string utf8(const XMLCh* text, XMLSize_t laenge) {
  if (laenge == 0) return std::string();
  xc::TranscodeToStr bytes(text, laenge, "UTF-8");
  return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
}

std::string utf8(const XMLCh* text) { return text == nullptr ? std::string() : utf8(text, xc::XMLString::stringLen(text)); }

bool ist(const XMLCh* name, const char16_t* gesucht) { return xc::XMLString::equals(name, gesucht); }

// Reads the headers in one pass over the data part, wrapped in a root element: level 1 is that
// root, level 2 the blocks, level 3 a block's first "NutzdatenHeader", level 4 its fields and level
// 5 the fields of its first "Hersteller" and of every "Zusatz". Of a field that may occur once the
// first occurrence counts; a text is every character below the element (CDATA and entities
// included, comments not).
class KopfLeser final : public xc::DefaultHandler {
 public:
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xc::Attributes& attribute) override {
    ++tiefe_;
    const XMLCh* name = lokalerName(qname);
    switch (tiefe_) {
      case 2:
        imBlock_ = ist(name, u"Nutzdatenblock");
        if (imBlock_) {
          koepfe.emplace_back();
          kopfGesehen_ = false;
        }
        break;
      case 3:
        imKopf_ = imBlock_ && !kopfGesehen_ && ist(name, u"NutzdatenHeader");
        if (imKopf_) {
          kopfGesehen_ = true;
          gesehen_ = Gesehen{};
          koepfe.back().version = utf8(attribute.getValue(u"version"));
        }
        break;
      case 4:
        eltern_ = Eltern::Andere;
        if (imKopf_) kopfFeld(name, attribute);
        break;
      case 5:
        if (eltern_ == Eltern::Hersteller) {
          if (ist(name, u"ProduktName") && erstes(gesehen_.produktName)) sammle(koepfe.back().produktName);
          if (ist(name, u"ProduktVersion") && erstes(gesehen_.produktVersion)) sammle(koepfe.back().produktVersion);
        } else if (eltern_ == Eltern::Zusatz && ist(name, u"Info")) {
          koepfe.back().zusatzInfo.emplace_back();
          sammle(koepfe.back().zusatzInfo.back());
        }
        break;
      default:
        break;
    }
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    if (ziel_ != nullptr && tiefe_ == zielTiefe_) {
      *ziel_ = utf8(text_.data(), text_.size());
      ziel_ = nullptr;
      text_.clear();
    }
    --tiefe_;
  }

  void characters(const XMLCh* const zeichen, const XMLSize_t laenge) override {
    if (ziel_ != nullptr) text_.append(zeichen, laenge);
  }
  void ignorableWhitespace(const XMLCh* const zeichen, const XMLSize_t laenge) override { characters(zeichen, laenge); }

  void fatalError(const xc::SAXParseException& fehler) override { throw fehler; }

  std::vector<BlockKopf> koepfe;

 private:
  enum class Eltern { Andere, Hersteller, Zusatz };
  struct Gesehen {
    bool ticket = false, empfaenger = false, hersteller = false, datenLieferant = false;
    bool produktName = false, produktVersion = false;
  };

  static bool erstes(bool& gesehen) { return !gesehen && (gesehen = true); }

  void kopfFeld(const XMLCh* name, const xc::Attributes& attribute) {
    BlockKopf& k = koepfe.back();
    if (ist(name, u"NutzdatenTicket")) {
      if (erstes(gesehen_.ticket)) sammle(k.ticket);
    } else if (ist(name, u"Empfaenger")) {
      if (erstes(gesehen_.empfaenger)) {
        k.empfaengerId = utf8(attribute.getValue(u"id"));
        sammle(k.empfaenger);
      }
    } else if (ist(name, u"Hersteller")) {
      if (erstes(gesehen_.hersteller)) eltern_ = Eltern::Hersteller;
    } else if (ist(name, u"DatenLieferant")) {
      if (erstes(gesehen_.datenLieferant)) sammle(k.datenLieferant);
    } else if (ist(name, u"Zusatz")) {
      eltern_ = Eltern::Zusatz;
    }
  }

  void sammle(std::string& ziel) {
    ziel_ = &ziel;
    zielTiefe_ = tiefe_;
    text_.clear();
  }

  int tiefe_ = 0;
  bool imBlock_ = false;
  bool kopfGesehen_ = false;
  bool imKopf_ = false;
  Eltern eltern_ = Eltern::Andere;
  Gesehen gesehen_;
  std::string* ziel_ = nullptr;
  int zielTiefe_ = 0;
  std::basic_string<XMLCh> text_;
};

// Follows the elements down to root/TransferHeader/DatenArt and collects that element's text;
// done once the root's first element ends (the header stands first), or the root itself. A
// document type declaration ends the reading before its internal subset is read.
class DatenArtLeser final : public xc::DefaultHandler {
 public:
  struct DokumenttypAbgelehnt {};
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    throw DokumenttypAbgelehnt();
  }
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xc::Attributes&) override {
    const std::string name = utf8(lokalerName(qname));
    ++tiefe_;
    if (tiefe_ == 2) imKopf_ = name == "TransferHeader";
    if (tiefe_ == 3 && imKopf_ && name == "DatenArt" && !gefunden_) imWert_ = true;
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    if (tiefe_ == 3 && imWert_) {
      imWert_ = false;
      gefunden_ = true;
    }
    if (tiefe_ <= 2) fertig_ = true;
    --tiefe_;
  }
  void characters(const XMLCh* const zeichen, const XMLSize_t laenge) override {
    if (!imWert_ || tiefe_ != 3) return;
    xc::TranscodeToStr bytes(zeichen, laenge, "UTF-8");
    wert_.append(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  }

  bool fertig() const { return fertig_; }
  // The value as the schema's token type reads it: without leading and trailing white space,
  // each run of it inside one blank.
  std::string wert() const {
    std::string token;
    if (!gefunden_) return token;
    bool luecke = false;
    for (const char c : wert_) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        luecke = !token.empty();
      } else {
        if (luecke) token += ' ';
        luecke = false;
        token += c;
      }
    }
    return token;
  }

 private:
  int tiefe_ = 0;
  bool imKopf_ = false;
  bool imWert_ = false;
  bool gefunden_ = false;
  bool fertig_ = false;
  std::string wert_;
};

}  // namespace

std::string leseDatenArt(std::string_view dokument) {
  // The parser library stays started until the parser's exceptions are gone.
  std::optional<XmlBibliothek> bibliothek;
  try {
    bibliothek.emplace();
  } catch (...) {
    return std::string();  // a parser library that cannot start: no data type
  }
  xc::SecurityManager sicherheit;
  DatenArtLeser leser;
  const std::unique_ptr<xc::SAX2XMLReader> parser = neuerSaxLeser(sicherheit, leser);
  parser->setLexicalHandler(&leser);
  // An unreadable document or a document type declaration: no data type.
  return leseAnfang(*parser, dokument, "Transfer", [&leser] { return leser.fertig(); }) && leser.fertig()
             ? leser.wert()
             : std::string();
}

std::vector<BlockKopf> leseBlockKoepfe(const char* datenTeil, std::size_t laenge) {
  const std::string dokument = "<DatenTeil>" + std::string(datenTeil, laenge) + "</DatenTeil>";
  xc::SecurityManager sicherheit;
  KopfLeser leser;
  const std::unique_ptr<xc::SAX2XMLReader> parser = neuerSaxLeser(sicherheit, leser);
  xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(dokument.data()), dokument.size(), "DatenTeil");
  quelle.setCopyBufToStream(false);  // the text outlives the parse
  try {
    parser->parse(quelle);
  } catch (const xc::SAXParseException& e) {
    throw std::runtime_error("the data part cannot be parsed: " + utf8(e.getMessage()));
  } catch (const xc::XMLException& e) {
    throw std::runtime_error("the data part cannot be parsed: " + utf8(e.getMessage()));
  }
  return std::move(leser.koepfe);
}

}  // namespace tesk::host
