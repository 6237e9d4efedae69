#include "plugin/TransferReader.h"

#include <limits>
#include <map>
#include <vector>

#include "engine/Exceptions.h"
#include "engine/zxml/ZXMLReader.h"
#include "plugin/HostAccess.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/JvdLoggerAdapter.h"
#include "plugin/JvdSteuerungsInformation.h"
#include "util/Conversion.h"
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

std::string nummer(std::size_t n) { return toString(static_cast<unsigned long long>(n)); }

void setzeHeader(JVDDaten& block, const xml::XmlResultSet& header) {
  block.setHeaderVersion(header.getValue(kVersion));
  block.setNutzdatenTicket(header.getValue(kTicket));
  block.setEmpfaenger(header.getValue(kEmpfaenger));
  block.setEmpfaengerId(header.getValue(kEmpfaengerId));
  block.setProduktName(header.getValue(kProduktName));
  block.setProduktVersion(header.getValue(kProduktVersion));
  block.setDatenLieferant(header.getValue(kDatenLieferant));
  for (const std::string& info : header.getValues(kZusatzInfo)) block.addZusatzInfo(info);
}

void meldeFortschritt(iface::IProgressReporter* reporter, std::size_t done, std::size_t total) {
  if (reporter != nullptr) reporter->report(kPhaseLesen, static_cast<int32_t>(done), static_cast<int32_t>(total));
}

// The blocks' sub-results are released one by one as their blocks are built: the result set and
// the payload list are never both held in full.
int32_t leseBloecke(iface::IHostContext* host, iface::IProcessingRequest& request, const std::string& weitergabe,
                    const pellorrules_49_0::IXMLReader* reader, bool erklaerung, std::vector<xml::XmlResultSet> bloecke) {
  if (bloecke.empty()) {
    logLine(iface::kLogError, "Kein Nutzdatenblock in den XML-Daten gefunden");
    return kUnlesbar;
  }

  const std::unique_ptr<iface::IProgressReporter> fortschritt = createProgressReporter(host);
  auto liste = std::make_unique<JVDNutzdatenListe>();
  const std::size_t n = bloecke.size();
  for (std::size_t i = 0; i < n; ++i) {
    const xml::XmlResultSet b = std::move(bloecke[i]);
    bloecke[i] = xml::XmlResultSet();
    if (b.getValueCount(kNutzdaten) > 1) {
      logLine(iface::kLogError, "Mehrere Nutzdaten-Elemente innerhalb des " + nummer(i + 1) + ". Nutzdatenblocks gefunden");
      return kMehrereNutzdaten;
    }
    std::unique_ptr<JVDDaten> block;
    if (erklaerung)
      block = std::make_unique<JVDZErklDaten>();
    else
      block = std::make_unique<JVDDaten>(std::string(kBloecke) + "[" + nummer(i + 1) + "]" + "/Nutzdaten[1]");
    setzeHeader(*block, b.getSubResult(kHeader));

    const char* nutzdaten = nullptr;
    std::size_t laenge = 0;
    if (!b.getRawValue(kNutzdaten, nutzdaten, laenge)) {
      logLine(iface::kLogError, "Kein Nutzdaten-Element innerhalb des " + nummer(i + 1) + ". Nutzdatenblock gefunden");
      return kUnlesbar;
    }
    meldeFortschritt(fortschritt.get(), i, n);
    if (reader == nullptr) {
      logLine(iface::kLogError, "Kein JVD-Reader vorhanden");
      return kKeinLeser;
    }
    logLine(iface::kLogDetail, "Lese mit JVD-XML Reader");
    const int32_t code = readXml(host, nutzdaten, laenge, i + 1, reader, weitergabe, *block, erklaerung);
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
  const xml::XmlQuery query = transferQuery();
  logLine(iface::kLogDetail, "Lese DatenTeil...");
  const std::string_view text = request.getXml();
  // The host describes the data part by a 32-bit length: a larger document cannot be read.
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    logLine(iface::kLogError, "Fehler beim Lesen der XML-Daten: Das Dokument ist mit " + nummer(text.size()) +
                                  " Bytes zu gross, erlaubt sind hoechstens " +
                                  nummer(std::numeric_limits<uint32_t>::max()) + " Bytes");
    return kUnlesbar;
  }
  try {
    std::vector<xml::XmlResultSet> bloecke;
    {
      // The document's result set lives only until the blocks' sub-results are taken from it.
      const xml::XmlResultSet dokument =
          xml::readXmlResultSet(text.data(), text.size(), query, std::string(), nullptr, "UTF-8");
      if (dokument.hasError()) {
        logLine(iface::kLogError, "Fehler beim Lesen der XML-Daten: " + dokument.getErrorMessage());
        return kUnlesbar;
      }
      if (!dokument.hasValue(kDatenTeilSpalte)) {
        logLine(iface::kLogError, "Keinen DatenTeil in den XML-Daten gefunden");
        return kKeinDatenTeil;
      }
      const char* datenTeil = nullptr;
      std::size_t datenTeilLaenge = 0;
      dokument.getRawValue(kDatenTeilSpalte, datenTeil, datenTeilLaenge);
      // The document is below 4 GiB (checked before reading), so is its data part.
      request.setDatenTeilPosition(datenTeil, static_cast<uint32_t>(datenTeilLaenge));
      bloecke = dokument.getSubResults(kBlockSpalte);
    }
    return leseBloecke(host, request, weitergabe, reader, erklaerung, std::move(bloecke));
  } catch (const xml::XmlResultSet::ParseException& e) {
    logLine(iface::kLogError, std::string("Fehler beim Einlesen des XML-Daten: ") + e.what() + e.getPath());
    return kUnlesbar;
  }
}

int32_t readXml(iface::IHostContext* host, const char* nutzdaten, std::size_t laenge, std::size_t blockNummer,
                const pellorrules_49_0::IXMLReader* reader, const std::string& weitergabe, JVDDaten& block,
                bool erklaerung) {
  (void)weitergabe;
  ScopeTrace trace(iface::kLogInfo, "vemo::jvd2::readXml");
  logLine(iface::kLogInfo, "nutzdatenIdx=" + nummer(blockNummer));
  try {
    const std::string text(nutzdaten, laenge);
    JvdSteuerungsInformation steuerung;
    std::map<std::string, std::string> zuordnung;
    JVDDaten vorsatz;
    JVDDoviDaten dovi;
    pellorrules_49_0::ZXMLErrorList fehler;
    JvdLoggerAdapter logger(host);
    logLine(iface::kLogInfo, "Beginne einlesen XML...");
    pellorrules_49_0::ZXMLReadTargets ziele;
    ziele.steuerungsInformation = &steuerung;
    ziele.daten = &block;
    ziele.unused = &zuordnung;
    ziele.aliasDaten = &vorsatz;
    ziele.doviDaten = &dovi;
    reader->read(text, ziele, &logger, fehler);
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

}  // namespace vemo::jvd2
