#include "DruckEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>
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

// One line of printed text: its bytes in Windows-1252 (as the PDF gets them) and its UTF-8 form.
struct Zeile {
  std::string ansi;
  std::string utf8;
};

struct FeldZeile {
  std::string text;
  std::string kennzahl;
  std::string wert;
};

// The characters of a UTF-8 text, each in both forms; a character that Windows-1252 lacks (or an
// ill-formed sequence) is "?" there, so every character is exactly one byte of the PDF's text.
std::vector<Zeile> zeichen(const std::string& utf8) {
  std::vector<Zeile> out;
  if (utf8.empty()) return out;
  const int laenge = static_cast<int>(std::min<std::size_t>(utf8.size(), 0x3FFFFFFF));
  std::u16string wide(static_cast<std::size_t>(laenge), u'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), laenge, wide.data(), laenge);
  for (int i = 0; i < units;) {
    const bool paar = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < units && wide[i + 1] >= 0xDC00 &&
                      wide[i + 1] <= 0xDFFF;
    const int n = paar ? 2 : 1;
    Zeile z;
    char ansi[4];
    z.ansi = WideCharToMultiByte(CP_WINDOWS_1252, 0, wide.data() + i, n, ansi, sizeof ansi, nullptr, nullptr) == 1
                 ? std::string(1, ansi[0])
                 : std::string("?");
    platform::utf16ToUtf8(wide.data() + i, static_cast<std::size_t>(n), z.utf8);
    out.push_back(std::move(z));
    i += n;
  }
  return out;
}

Zeile alsZeile(const std::string& utf8) {
  Zeile zeile;
  for (const Zeile& z : zeichen(utf8)) {
    zeile.ansi += z.ansi;
    zeile.utf8 += z.utf8;
  }
  return zeile;
}

// A base font with the advance widths of its 256 Windows-1252 bytes (in points at size 1).
class Schrift {
 public:
  explicit Schrift(HPDF_Font font) : font_(font) {
    for (int b = 1; b < 256; ++b) {
      const HPDF_BYTE zeichen[2] = {static_cast<HPDF_BYTE>(b), 0};
      breiten_[b] = font == nullptr ? 0.5f : static_cast<float>(HPDF_Font_TextWidth(font, zeichen, 1).width) / 1000;
    }
  }
  HPDF_Font font() const { return font_; }
  float breite(const std::string& ansi, float groesse) const {
    float summe = 0;
    for (const char c : ansi) summe += breiten_[static_cast<unsigned char>(c)];
    return summe * groesse;
  }

 private:
  HPDF_Font font_;
  float breiten_[256] = {};
};

// Breaks a text into lines no wider than `breite` points: after the last blank that still fits,
// inside a word that is longer than a line. Blanks at a break are dropped; a control character
// (a line break too) counts as a blank. An empty text is one empty line.
std::vector<Zeile> umbreche(const std::string& text, const Schrift& schrift, float groesse, float breite) {
  std::vector<Zeile> z = zeichen(text);
  for (Zeile& c : z)
    if (static_cast<unsigned char>(c.ansi[0]) < 0x20) c = Zeile{" ", " "};
  std::vector<Zeile> zeilen;
  std::size_t start = 0;
  do {
    while (start < z.size() && z[start].ansi == " ") ++start;
    float w = 0;
    std::size_t j = start, blank = z.size();
    for (; j < z.size(); ++j) {
      const float cw = schrift.breite(z[j].ansi, groesse);
      if (w + cw > breite && j > start) break;
      if (z[j].ansi == " ") blank = j;
      w += cw;
    }
    if (j < z.size() && z[j].ansi != " " && blank != z.size()) j = blank;
    std::size_t ende = j;
    while (ende > start && z[ende - 1].ansi == " ") --ende;
    Zeile zeile;
    for (std::size_t k = start; k < ende; ++k) {
      zeile.ansi += z[k].ansi;
      zeile.utf8 += z[k].utf8;
    }
    zeilen.push_back(std::move(zeile));
    start = j;
    while (start < z.size() && z[start].ansi == " ") ++start;
  } while (start < z.size());
  return zeilen;
}

// A piece of text placed on a page.
struct Stueck {
  const Schrift* schrift;
  float groesse, x, y;
  Zeile text;
};

// The page layout (A4 portrait, in points).
constexpr float kSeitenbreite = 595, kSeitenhoehe = 842, kLinks = 40, kRechts = 555, kOben = 800, kUnten = 40;
constexpr float kKzSpalte = 360, kWertSpalte = 400, kFussAbstand = 10, kFeldAbstand = 11;

// One PDF: on every page the watermark behind the text, the page number, the header (in full on
// the first page, its short form on the others), the field lines and the footer. Every text is
// wrapped within its column. Empty on failure, also when the footer leaves no room for the rest.
std::string rendere(const std::vector<std::string>& kopf, const std::vector<std::string>& kurzkopf,
                    const std::string& wasserzeichen, const std::vector<FeldZeile>& felder,
                    const std::vector<std::string>& fuss, std::vector<std::string>& zeilen) {
  bool fehler = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(HPDF_New(haruFehler, &fehler), HPDF_Free);
  if (!pdf) return {};
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  const Schrift normal(HPDF_GetFont(pdf.get(), "Helvetica", "WinAnsiEncoding"));
  const Schrift fett(HPDF_GetFont(pdf.get(), "Helvetica-Bold", "WinAnsiEncoding"));
  if (fehler) return {};

  std::vector<Zeile> fusszeilen;
  for (const std::string& f : fuss)
    for (Zeile& z : umbreche(f, normal, 8, kRechts - kLinks)) fusszeilen.push_back(std::move(z));
  // The lowest base line of the page's text above the footer.
  const float boden = kUnten + kFussAbstand * static_cast<float>(fusszeilen.size()) + 14;
  if (boden > kSeitenhoehe / 2) return {};
  const float titelBreite = kRechts - kLinks - normal.breite("Seite 9999 von 9999", 9) - 10;

  std::vector<std::vector<Stueck>> seiten;
  float y = kOben;
  auto setze = [&](const Schrift& s, float groesse, float x, Zeile text) {
    seiten.back().push_back(Stueck{&s, groesse, x, y, std::move(text)});
  };
  // A page and its short header: the title and the other lines in a smaller size.
  auto neueSeite = [&]() {
    seiten.emplace_back();
    y = kOben;
    if (seiten.size() == 1) return;
    for (std::size_t i = 0; i < kurzkopf.size(); ++i) {
      const Schrift& s = i == 0 ? fett : normal;
      for (Zeile& z : umbreche(kurzkopf[i], s, i == 0 ? 12 : 9, i == 0 ? titelBreite : kRechts - kLinks)) {
        setze(s, i == 0 ? 12 : 9, kLinks, std::move(z));
        y -= i == 0 ? 15 : 12;
      }
    }
    y -= 8;
  };
  neueSeite();
  // The full header on the first page; a header longer than a page goes on like the fields.
  for (std::size_t i = 0; i < kopf.size(); ++i) {
    const Schrift& s = i == 0 ? fett : normal;
    for (Zeile& z : umbreche(kopf[i], s, i == 0 ? 14 : 10, i == 0 ? titelBreite : kRechts - kLinks)) {
      if (y < boden) neueSeite();
      setze(s, i == 0 ? 14 : 10, kLinks, std::move(z));
      y -= i == 0 ? 18 : 13;
    }
  }
  y -= 10;
  const float platz = kOben - boden;
  for (const FeldZeile& feld : felder) {
    const std::vector<Zeile> text = umbreche(feld.text, normal, 9, kKzSpalte - kLinks - 10);
    const std::vector<Zeile> wert = umbreche(feld.wert, fett, 9, kRechts - kWertSpalte);
    const std::size_t n = std::max(text.size(), wert.size());
    const float hoehe = kFeldAbstand * static_cast<float>(n - 1);
    // A field stays on one page unless it is longer than a page.
    if (y - hoehe < boden && hoehe < platz / 2) neueSeite();
    // Where each line goes; then the label, the Kennzahl and the value one after the other, so that
    // each reads whole in the order of the page's text.
    std::vector<std::pair<std::size_t, float>> orte;
    for (std::size_t k = 0; k < n; ++k) {
      if (y < boden) neueSeite();
      orte.emplace_back(seiten.size() - 1, y);
      y -= kFeldAbstand;
    }
    auto setzeAuf = [&](std::size_t k, const Schrift& s, float x, const Zeile& z) {
      seiten[orte[k].first].push_back(Stueck{&s, 9, x, orte[k].second, z});
    };
    for (std::size_t k = 0; k < text.size(); ++k) setzeAuf(k, normal, kLinks, text[k]);
    if (!feld.kennzahl.empty()) setzeAuf(0, normal, kKzSpalte, alsZeile(feld.kennzahl));
    for (std::size_t k = 0; k < wert.size(); ++k) {
      // A value of one line ends at the right margin; the lines of a longer one begin at the column.
      const float x = wert.size() == 1 ? kRechts - fett.breite(wert[k].ansi, 9) : kWertSpalte;
      setzeAuf(k, fett, x, wert[k]);
    }
    y -= 3;
  }

  // The watermark: light grey behind everything else, across the middle of the page, as large
  // as fits on one line (wrapped when it does not fit even small).
  const float wzBreite = kRechts - kLinks;
  const float wzGroesse =
      wasserzeichen.empty()
          ? 0
          : std::clamp(0.98f * wzBreite / std::max(fett.breite(alsZeile(wasserzeichen).ansi, 1), 0.01f), 18.0f, 40.0f);
  const std::vector<Zeile> wz =
      wasserzeichen.empty() ? std::vector<Zeile>() : umbreche(wasserzeichen, fett, wzGroesse, wzBreite);

  zeilen.clear();
  const std::string von = " von " + std::to_string(seiten.size());
  for (std::size_t i = 0; i < seiten.size(); ++i) {
    HPDF_Page page = HPDF_AddPage(pdf.get());
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    auto schreibe = [&](const Schrift& s, float groesse, float x, float yy, const Zeile& z) {
      HPDF_Page_SetFontAndSize(page, s.font(), groesse);
      HPDF_Page_BeginText(page);
      HPDF_Page_TextOut(page, x, yy, z.ansi.c_str());
      HPDF_Page_EndText(page);
      zeilen.push_back(z.utf8);
    };
    if (!wz.empty()) {
      HPDF_Page_SetGrayFill(page, 0.9f);
      float wy = kSeitenhoehe / 2 + wzGroesse * 1.2f * (static_cast<float>(wz.size()) - 1) / 2 - wzGroesse * 0.35f;
      for (const Zeile& z : wz) {
        schreibe(fett, wzGroesse, (kSeitenbreite - fett.breite(z.ansi, wzGroesse)) / 2, wy, z);
        wy -= wzGroesse * 1.2f;
      }
      HPDF_Page_SetGrayFill(page, 0);
    }
    const std::string nummer = "Seite " + std::to_string(i + 1) + von;
    schreibe(normal, 9, kRechts - normal.breite(nummer, 9), kOben, Zeile{nummer, nummer});
    for (const Stueck& s : seiten[i]) schreibe(*s.schrift, s.groesse, s.x, s.y, s.text);
    float fy = kUnten + kFussAbstand * (static_cast<float>(fusszeilen.size()) - 1);
    for (const Zeile& z : fusszeilen) {
      schreibe(normal, 8, kLinks, fy, z);
      fy -= kFussAbstand;
    }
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

// The file a path names: a symbolic link is followed to its target (which need not exist yet),
// a relative target taken against the link's folder. Empty for a loop or an unreadable link.
std::string linkZiel(std::string pfad) {
  for (int tiefe = 0; tiefe < 40; ++tiefe) {
    struct stat st {};
    if (::lstat(pfad.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return pfad;
    std::string ziel(PATH_MAX, '\0');
    const ssize_t n = ::readlink(pfad.c_str(), ziel.data(), ziel.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= ziel.size()) return {};
    ziel.resize(static_cast<std::size_t>(n));
    const std::size_t slash = pfad.rfind('/');
    pfad = ziel[0] == '/' || slash == std::string::npos ? ziel : pfad.substr(0, slash + 1) + ziel;
  }
  return {};
}

// Writes the bytes to a new file beside the target and renames it over the target once it is
// complete: a reader sees the old file or the new one, never a part. The new file keeps the
// permission bits of the file it replaces, or gets those of any new file (0666 less the umask) where
// there was none. A failed write removes the new file and leaves the target as
// it was; an existing target that is not a regular file (a folder, a device, a pipe) or that may
// not be written is refused.
bool schreibeErsetzend(const std::string& pfad, const std::string& bytes) {
  const std::string datei = linkZiel(pfad);
  if (datei.empty()) return false;
  struct stat st {};
  const bool vorhanden = ::stat(datei.c_str(), &st) == 0;
  if (vorhanden ? !S_ISREG(st.st_mode) || ::access(datei.c_str(), W_OK) != 0 : errno != ENOENT) return false;
  const std::size_t slash = datei.rfind('/');
  const std::string ordner = slash == std::string::npos ? "." : slash == 0 ? "/" : datei.substr(0, slash);
  const std::string name = slash == std::string::npos ? datei : datei.substr(slash + 1);
  if (name.empty()) return false;
  const int dir = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  static std::atomic<unsigned> zaehler{0};
  std::string neu;
  int fd = -1;
  for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
    char kennung[64];
    std::snprintf(kennung, sizeof kennung, ".druck-%ld-%u-%lx.tmp", static_cast<long>(::getpid()), zaehler++,
                  static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    neu = kennung;
    fd = ::openat(dir, neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  bool ok = fd >= 0 && (!vorhanden || ::fchmod(fd, st.st_mode & 07777) == 0);
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  ok = ok && ::renameat(dir, neu.c_str(), dir, name.c_str()) == 0;
  if (!ok && fd >= 0) ::unlinkat(dir, neu.c_str(), 0);
  ::close(dir);
  return ok;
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
        // The form writes Kennzahlen with two digits ("Kz 09").
        if (locals->getStringVariable(p2::getPrintOutput_VAR_FIELD_KZ(), kz) && !kz.empty())
          zeile.kennzahl = (kz.size() == 1 && kz[0] >= '0' && kz[0] <= '9' ? "Kz 0" : "Kz ") + kz;
        state.endField();
        service->setCurrentDataField(nullptr);
        locals->removeVariable(p2::getPrintOutput_VAR_FIELD_KZ());
        felder.push_back(std::move(zeile));
      }
    }
  }

  // The page: header, watermark, fields, footer. Pages after the first repeat the short header:
  // the first line (the title) and the lines that give the tax number or the period.
  const xc::DOMElement* seite = kind(vorlagen, "vorlage");
  std::vector<std::string> kopf, kurzkopf, fuss;
  bool titel = true;
  for (const xc::DOMElement* z : kinder(kind(seite, "kopf"), "zeile")) {
    const std::string muster = attribut(z, "text");
    const std::string zeile = fuelle(muster, *globals);
    if (!zeile.empty()) kopf.push_back(zeile);
    if (!zeile.empty() && (titel || muster.find("${export.steuernummer}") != std::string::npos ||
                           muster.find("${export.anmeldungszeitraum}") != std::string::npos))
      kurzkopf.push_back(zeile);
    titel = false;
  }
  for (const xc::DOMElement* z : kinder(kind(seite, "fuss"), "zeile")) {
    const std::string zeile = fuelle(attribut(z, "text"), *globals);
    if (!zeile.empty()) fuss.push_back(zeile);
  }
  const std::string pdf = rendere(kopf, kurzkopf, wasserzeichen, felder, fuss, zeilen_);
  if (pdf.empty()) return kAusgabeFehlgeschlagen;

  vemo::plugin2::iface::IControlData* control = daten->getControlData();
  if (control != nullptr && control->getDruckInSpeicher() != 0) {
    speicher_.emplace_back(daten->getAusgabename(), pdf);
    return 0;
  }
  const platform::PosixPath ziel = platform::toPosixPath(platform::ansiToUtf8(daten->getAusgabename()));
  if (!ziel.ok || ziel.path.empty()) return kAusgabeFehlgeschlagen;
  if (!schreibeErsetzend(ziel.path, pdf)) return kAusgabeFehlgeschlagen;
  dateien_.push_back(ziel.path);
  return 0;
}

}  // namespace tesk::host
