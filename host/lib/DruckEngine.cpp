#include "DruckEngine.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <hpdf.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "plugin/iface/IControlData.h"
#include "print/iface/DataSetService.h"
#include "print/iface/FormatConditionalAssignmentPredicate.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/FormatState.h"
#include "print/iface/PrintNames.h"
#include "print/iface/XMLConfigComponent.h"

namespace tesk::host {

namespace {

namespace p2 = vemo::print2::iface;
namespace xc = XERCES_CPP_NAMESPACE;

constexpr int kBeschreibungUnlesbar = 1;
constexpr int kKlasseFehlt = 2;
constexpr int kAusgabeFehlgeschlagen = 3;

// The rendering classes of the engine itself, which "registrierklasse" may bind.
const std::set<std::string>& eigeneKlassen() {
  static const std::set<std::string> klassen = {
      "FormatTemplateRendererIndexed", "FormatPage",      "FormatPageHeader",          "FormatPageFooter",
      "FormatTextLine",                "FormatForm",      "FormatBlock",               "FormatFieldLine",
      "FormatConditionalTemplate",     "FormatCondition", "FormatWatermark"};
  return klassen;
}

std::string text(const XMLCh* value) {
  if (value == nullptr) return {};
  std::string out;
  platform::utf16ToUtf8(value, xc::XMLString::stringLen(value), out);
  return out;
}

struct XmlName {
  explicit XmlName(const char* name) : value(xc::XMLString::transcode(name)) {}
  ~XmlName() { xc::XMLString::release(&value); }
  XMLCh* value;
};

std::string attribut(const xc::DOMElement* element, const char* name) {
  const XmlName key(name);
  return text(element->getAttribute(key.value));
}

std::string name(const xc::DOMElement* element) { return text(element->getTagName()); }

std::vector<const xc::DOMElement*> kinder(const xc::DOMElement* element, const char* tag) {
  std::vector<const xc::DOMElement*> found;
  if (element == nullptr) return found;
  for (const xc::DOMElement* child = element->getFirstElementChild(); child != nullptr;
       child = child->getNextElementSibling()) {
    if (tag == nullptr || name(child) == tag) found.push_back(child);
  }
  return found;
}

const xc::DOMElement* kind(const xc::DOMElement* element, const char* tag) {
  const auto found = kinder(element, tag);
  return found.empty() ? nullptr : found.front();
}

// The "variable" children as (name, wert).
std::map<std::string, std::string> variablen(const xc::DOMElement* element) {
  std::map<std::string, std::string> result;
  for (const xc::DOMElement* variable : kinder(element, "variable"))
    result[attribut(variable, "name")] = attribut(variable, "wert");
  return result;
}

std::map<std::string, std::string> attribute(const xc::DOMElement* element) {
  std::map<std::string, std::string> result;
  const xc::DOMNamedNodeMap* map = element->getAttributes();
  for (XMLSize_t i = 0; map != nullptr && i < map->getLength(); ++i)
    result[text(map->item(i)->getNodeName())] = text(map->item(i)->getNodeValue());
  return result;
}

p2::BaseIntrusivePtr<p2::SimplyTypedMap> alsMap(const std::map<std::string, std::string>& werte) {
  p2::BaseIntrusivePtr<p2::SimplyTypedMap> map(new p2::SimplyTypedMap());
  for (const auto& [key, value] : werte) map->setStringVariable(key, value);
  return map;
}

// The page description as a DOM; null when it is not well-formed, has a document type or a
// root other than "vemoprint".
class Seitenbeschreibung {
 public:
  explicit Seitenbeschreibung(const std::string& xml) {
    parser_.setValidationScheme(xc::XercesDOMParser::Val_Never);
    parser_.setDoNamespaces(false);
    parser_.setDoSchema(false);
    parser_.setLoadExternalDTD(false);
    parser_.setDisableDefaultEntityResolution(true);
    parser_.setCreateEntityReferenceNodes(false);
    security_.setEntityExpansionLimit(100);
    parser_.setSecurityManager(&security_);
    parser_.setErrorHandler(&fehler_);
    const xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "vemoprint");
    try {
      parser_.parse(source);
    } catch (...) {
      return;
    }
    const xc::DOMDocument* doc = parser_.getDocument();
    if (parser_.getErrorCount() != 0 || doc == nullptr || doc->getDoctype() != nullptr) return;
    const xc::DOMElement* root = doc->getDocumentElement();
    if (root != nullptr && name(root) == "vemoprint") root_ = root;
  }
  const xc::DOMElement* root() const { return root_; }

 private:
  xc::XercesDOMParser parser_;
  xc::SecurityManager security_;
  xc::HandlerBase fehler_;  // throws on every error
  const xc::DOMElement* root_ = nullptr;
};

// UTF-8 to Windows-1252; "?" for what it lacks.
std::string cp1252(const std::string& utf8) {
  iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Skip one character (its UTF-8 length) and print "?".
      std::size_t skip = 1;
      while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
      in += skip;
      inLeft -= skip;
      out += '?';
    }
  }
  iconv_close(cd);
  return out;
}

// "${name}" replaced by the global text; empty when every variable of the line is empty.
std::string fuelle(const std::string& muster, const p2::FormatStateVariables& globals) {
  std::string out;
  bool etwas = false;
  bool variable = false;
  std::size_t pos = 0;
  while (pos < muster.size()) {
    const std::size_t start = muster.find("${", pos);
    const std::size_t end = start == std::string::npos ? start : muster.find('}', start);
    if (end == std::string::npos) {
      out += muster.substr(pos);
      break;
    }
    out += muster.substr(pos, start - pos);
    std::string wert;
    globals.getStringVariable(muster.substr(start + 2, end - start - 2), wert);
    variable = true;
    etwas = etwas || !wert.empty();
    out += wert;
    pos = end + 1;
  }
  return variable && !etwas ? std::string() : out;
}

void haruFehler(HPDF_STATUS, HPDF_STATUS, void* data) { *static_cast<bool*>(data) = true; }

struct FeldZeile {
  std::string text;
  std::string kennzahl;
  std::string wert;
};

// One PDF: header lines, watermark, field lines, footer lines on every page; empty on failure.
std::string rendere(const std::vector<std::string>& kopf, const std::string& wasserzeichen,
                    const std::vector<FeldZeile>& felder, const std::vector<std::string>& fuss) {
  bool fehler = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(HPDF_New(haruFehler, &fehler), HPDF_Free);
  if (!pdf) return {};
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_Font font = HPDF_GetFont(pdf.get(), "Helvetica", "WinAnsiEncoding");
  HPDF_Font fett = HPDF_GetFont(pdf.get(), "Helvetica-Bold", "WinAnsiEncoding");
  const HPDF_REAL links = 40, rechts = 555, kzSpalte = 400, unten = 40 + 12.0f * static_cast<float>(fuss.size());
  HPDF_Page page = nullptr;
  HPDF_REAL y = 0;
  auto schreibe = [&](HPDF_Font f, HPDF_REAL size, HPDF_REAL x, const std::string& zeile, bool rechtsbuendig = false,
                      HPDF_REAL breite = 0, bool zentriert = false) {
    std::string t = cp1252(zeile);
    HPDF_Page_SetFontAndSize(page, f, size);
    if (breite > 0) {
      while (!t.empty() && HPDF_Page_TextWidth(page, t.c_str()) > breite) t.pop_back();
    }
    if (rechtsbuendig) x -= HPDF_Page_TextWidth(page, t.c_str());
    if (zentriert) x -= HPDF_Page_TextWidth(page, t.c_str()) / 2;
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, x, y, t.c_str());
    HPDF_Page_EndText(page);
  };
  auto neueSeite = [&]() {
    page = HPDF_AddPage(pdf.get());
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    if (!wasserzeichen.empty()) {
      // Across the middle of the page, behind nothing: the field lines pass over it.
      HPDF_Page_SetGrayFill(page, 0.7f);
      y = 430;
      schreibe(fett, 18, (links + rechts) / 2, wasserzeichen, false, rechts - links, true);
      HPDF_Page_SetGrayFill(page, 0);
    }
    y = 40;
    for (auto it = fuss.rbegin(); it != fuss.rend(); ++it) {
      schreibe(font, 8, links, *it);
      y += 12;
    }
    y = 800;
  };
  neueSeite();
  bool erste = true;
  for (const std::string& zeile : kopf) {
    schreibe(erste ? fett : font, erste ? 14 : 10, links, zeile);
    y -= erste ? 20 : 13;
    erste = false;
  }
  y -= 10;
  for (const FeldZeile& feld : felder) {
    if (y < unten + 14) neueSeite();
    schreibe(font, 9, links, feld.text, false, kzSpalte - links - 10);
    if (!feld.kennzahl.empty()) schreibe(font, 9, kzSpalte, feld.kennzahl);
    schreibe(fett, 9, rechts, feld.wert, true, rechts - kzSpalte - 40);
    y -= 14;
  }
  if (fehler || HPDF_SaveToStream(pdf.get()) != HPDF_OK) return {};
  std::string bytes(HPDF_GetStreamSize(pdf.get()), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  if (HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) != HPDF_OK &&
      size != bytes.size())
    return {};
  bytes.resize(size);
  return fehler ? std::string() : bytes;
}

}  // namespace

std::string druckEngineCodeName(int code) {
  return code >= 1 && code <= 3 ? "engine-" + std::to_string(code) : std::string();
}

int DruckEngine::createPdf(vemo::plugin2::iface::IProcessingRequest* /*request*/,
                           vemo::plugin2::iface::IPrintDaten* daten, vemo::print2::iface::ObjectFactory* factory,
                           const vemo::plugin2::iface::PropertyList& /*properties*/,
                           const std::string& pageDescription, bool /*severalBlocks*/, int /*reserved*/,
                           int /*finalArgument*/) {
  zeilen_.clear();
  if (daten == nullptr || factory == nullptr) return kBeschreibungUnlesbar;
  const Seitenbeschreibung beschreibung(pageDescription);
  const xc::DOMElement* root = beschreibung.root();
  if (root == nullptr) return kBeschreibungUnlesbar;
  for (const xc::DOMElement* reg : kinder(root, "registrierklasse"))
    if (eigeneKlassen().count(attribut(reg, "klassenname")) == 0) return kKlasseFehlt;

  // The print state of the block.
  p2::FormatState state;
  p2::BaseIntrusivePtr<p2::FormatStateVariables> globals(new p2::FormatStateVariables());
  p2::BaseIntrusivePtr<p2::FormatStateVariables> locals(new p2::FormatStateVariables());
  state.setVariables(1, globals);
  state.setVariables(2, locals);
  p2::BaseIntrusivePtr<p2::DataSetServiceVeMoDataImpl> service(new p2::DataSetServiceVeMoDataImpl(daten));
  state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), service);
  globals->setStringVariable("vemo.betriebsmodus", optionen_.server ? "1" : "2");
  if (optionen_.server)
    service->notifyServerMode(globals);
  else
    service->notifyClientMode(globals);
  globals->setIntVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), optionen_.vorschau ? 1 : 2);
  globals->setStringVariable("vemo.print.vemoPrintVersion", kVersion);
  globals->setStringVariable("export.meta.veranlagungszeitraum", attribut(root, "kq-veranlagungszeitraum"));
  if (optionen_.dokumenttyp) globals->setStringVariable("export.dokument.typ", *optionen_.dokumenttyp);
  for (const auto& [key, value] : variablen(kind(root, "globalevariablen"))) globals->setStringVariable(key, value);

  // The components of the configuration of the operating mode.
  const xc::DOMElement* konfiguration = nullptr;
  for (const xc::DOMElement* k : kinder(kind(root, "konfigurationen"), "konfiguration"))
    if (attribut(k, "name") == (optionen_.server ? "server" : "swhersteller")) konfiguration = k;
  if (konfiguration == nullptr) return kBeschreibungUnlesbar;
  std::map<std::string, p2::BaseIntrusivePtr<p2::XMLConfigComponent>> komponenten;
  std::string benutzt;
  for (const xc::DOMElement* k : kinder(konfiguration, "komponente")) {
    const std::string klasse = attribut(k, "klasse");
    if (eigeneKlassen().count(klasse) != 0) {
      benutzt = variablen(k)["benutzeKomponenten"];
      continue;
    }
    auto komponente = p2::dynamicPointerCast<p2::XMLConfigComponent>(factory->createObject(klasse));
    if (!komponente) return kKlasseFehlt;
    komponente->setName(attribut(k, "name"));
    komponente->setVariables(alsMap(variablen(k)));
    komponenten[attribut(k, "name")] = komponente;
  }
  std::vector<p2::BaseIntrusivePtr<p2::IteratorAttendant>> begleiter;
  std::vector<std::string> namen;
  p2::PrintUtil_splitStringX(benutzt, ",", namen);
  for (const std::string& n : namen) {
    auto found = komponenten.find(n);
    auto attendant = found == komponenten.end() ? nullptr : p2::dynamicPointerCast<p2::IteratorAttendant>(found->second);
    if (!attendant) return kKlasseFehlt;
    begleiter.push_back(attendant);
  }

  // The fixation, its exports into the global variables.
  for (const xc::DOMElement* f : kinder(kind(root, "fixierungen"), "fixierungsklasse")) {
    auto fixierung = p2::dynamicPointerCast<p2::FormatFixationExternalClass>(factory->createObject(attribut(f, "klasse")));
    if (!fixierung) return kKlasseFehlt;
    const auto konfig = alsMap(variablen(f));
    p2::SimplyTypedMap exports;
    if (optionen_.dokumenttyp) exports.setStringVariable("export.dokument.typ", *optionen_.dokumenttyp);
    fixierung->fixate(&state, attribute(f), *konfig, exports);
    fixierung->postFixate(&state);
    for (const auto& [key, value] : exports.getEntryInfoIterator()) globals->setStringVariable(key, value);
  }
  for (auto& b : begleiter) b->onStart(&state, nullptr);

  // The conditions in template order: the first that holds gives the watermark.
  const xc::DOMElement* vorlagen = kind(root, "formatvorlagen");
  std::string wasserzeichen;
  bool gewaehlt = false;
  for (const xc::DOMElement* bedingt : kinder(vorlagen, "bedingtevorlage")) {
    for (const xc::DOMElement* b : kinder(bedingt, "bedingung")) {
      auto bedingung =
          p2::dynamicPointerCast<p2::FormatConditionalAssignmentPredicate>(factory->createObject(attribut(b, "auswerten")));
      if (!bedingung) return kKlasseFehlt;
      const auto parameter = attribute(b);
      bedingung->setParameters(parameter);
      if (bedingung->evaluate(&state, parameter) && !gewaehlt) {
        gewaehlt = true;
        globals->getStringVariable(attribut(bedingt, "wasserzeichen"), wasserzeichen);
      }
    }
  }

  // The form walk.
  std::vector<FeldZeile> felder;
  for (const xc::DOMElement* vordruck : kinder(kind(root, "laufdaten"), "vordruck")) {
    p2::BaseIntrusivePtr<p2::FormatTemplateInstanceAbstract> instanz(
        new p2::FormatTemplateInstanceAbstract(new p2::FormatTemplate(attribut(vordruck, "name"))));
    const int nummer = std::atoi(attribut(vordruck, "nummer").c_str());
    for (auto& b : begleiter) b->onVordruckBegin(&state, instanz.get(), nummer);
    for (const xc::DOMElement* block : kinder(vordruck, "block")) {
      for (auto& b : begleiter) b->onBlockBegin(&state, nullptr);
      for (const xc::DOMElement* feld : kinder(block, "feld")) {
        p2::BaseIntrusivePtr<p2::DataField> datenfeld;
        if (!service->getDataField(attribut(feld, "pfad"), datenfeld) || !datenfeld) continue;
        state.beginField(variablen(feld));
        service->setCurrentDataField(datenfeld);
        for (auto& b : begleiter) b->onField(&state, nullptr, datenfeld.get());
        FeldZeile zeile;
        locals->getStringVariable(p2::getPrintOutput_FIELD_TEXT(), zeile.text);
        locals->getStringVariable(p2::getPrintOutput_VAR_FIELD_VALUE(), zeile.wert);
        std::string kz;
        if (locals->getStringVariable(p2::getPrintOutput_VAR_FIELD_KZ(), kz) && !kz.empty()) zeile.kennzahl = "Kz " + kz;
        state.endField();
        service->setCurrentDataField(nullptr);
        locals->removeVariable(p2::getPrintOutput_VAR_FIELD_KZ());
        felder.push_back(std::move(zeile));
      }
    }
  }

  // The page: header, watermark, fields, footer.
  const xc::DOMElement* seite = kind(vorlagen, "vorlage");
  std::vector<std::string> kopf, fuss;
  for (const xc::DOMElement* z : kinder(kind(seite, "kopf"), "zeile")) {
    const std::string zeile = fuelle(attribut(z, "text"), *globals);
    if (!zeile.empty()) kopf.push_back(zeile);
  }
  for (const xc::DOMElement* z : kinder(kind(seite, "fuss"), "zeile")) {
    const std::string zeile = fuelle(attribut(z, "text"), *globals);
    if (!zeile.empty()) fuss.push_back(zeile);
  }
  zeilen_ = kopf;
  if (!wasserzeichen.empty()) zeilen_.push_back(wasserzeichen);
  for (const FeldZeile& f : felder) zeilen_.push_back(f.text + "\t" + f.kennzahl + "\t" + f.wert);
  zeilen_.insert(zeilen_.end(), fuss.begin(), fuss.end());
  const std::string pdf = rendere(kopf, wasserzeichen, felder, fuss);
  if (pdf.empty()) return kAusgabeFehlgeschlagen;

  vemo::plugin2::iface::IControlData* control = daten->getControlData();
  if (control != nullptr && control->getDruckInSpeicher() != 0) {
    speicher_.emplace_back(daten->getAusgabename(), pdf);
    return 0;
  }
  const platform::PosixPath ziel = platform::toPosixPath(platform::ansiToUtf8(daten->getAusgabename()));
  if (!ziel.ok || ziel.path.empty()) return kAusgabeFehlgeschlagen;
  std::ofstream out(ziel.path, std::ios::binary | std::ios::trunc);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  out.close();
  if (!out) return kAusgabeFehlgeschlagen;
  dateien_.push_back(ziel.path);
  return 0;
}

}  // namespace tesk::host
