#include "formats/CheckCommand.h"

#include <algorithm>
#include <cstddef>
#include <locale>
#include <memory>
#include <memory_resource>
#include <sstream>
#include <set>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include <boost/any.hpp>

#include "engine/RtExternalIdentifier.h"
#include "formats/FehlerLookup.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionString.h"
#include "formats/IFormatDefinition.h"
#include "util/SpareVector.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

const char* const CheckCommand::REGELPFAD_FORMALE_PRUEFUNG = "formalePruefung";

namespace {

// Numbers of the formal error texts used here.
constexpr int kTextZuKleineLfdNummer = 66;
constexpr int kTextZuGrosseLfdNummer = 67;
constexpr int kTextZuKleineZeile = 68;
constexpr int kTextZuGrosseZeile = 69;
constexpr int kTextZuKleinerUsb = 70;
constexpr int kTextZuGrosserUsb = 71;
constexpr int kTextKeinUsbAngegeben = 72;
constexpr int kTextUsbAngegebenBeiMaxUsbNull = 73;
constexpr int kTextFeldLeer = 74;
constexpr int kTextWertZuLang = 75;
constexpr int kTextFuehrendesBlank = 76;
constexpr int kTextNachfolgendesBlank = 77;
constexpr int kTextFeldUnbekannt = 78;
constexpr int kTextZeichenNichtImZeichensatz = 79;
constexpr int kTextFalscheAnzahlIndices = 80;
constexpr int kTextZuKleineKontextnummer = 81;
constexpr int kTextZuGrosseKontextnummer = 82;

// Values of 100000 code points or more are not checked further.
constexpr std::size_t kMaxWertLaenge = 99999;

const char* const kMarker = "X";

std::string decimal(long long n) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << n;
  return out.str();
}

IMetaDataValidierung* requireMetaDaten(IMetaDataValidierung* metaDaten) {
  if (metaDaten == nullptr) throw std::invalid_argument("Fehlerhafter Aufruf: CheckCommand ohne Metadaten");
  return metaDaten;
}

bool endsWithBlank(const std::string& text) {
  return !text.empty() && (text.back() == ' ' || text.back() == '\t');
}

bool isEnumerationFormat(const IFormatDefinition* format) {
  if (format == nullptr) return false;
  const boost::any* feldtyp = format->getWert("Feldtyp");
  if (feldtyp == nullptr) return false;
  const std::string* text = boost::any_cast<std::string>(feldtyp);
  return text != nullptr && *text == "Enumeration";
}

// The usb an unknown occurrence is reported with: none stays none, any other becomes 0.
int gemeldeterUsb(const IIdentifier& id) { return id.getUsb() == kNoUsb ? kNoUsb : 0; }

// The order of RtExternalIdentifier (name, usb, indexes) over unknown occurrences as reported.
struct GemeldetesVorkommenOrdnung {
  bool operator()(const RtExternalIdentifier* a, const RtExternalIdentifier* b) const {
    const int c = a->getName().compare(b->getName());
    if (c != 0) return c < 0;
    if (gemeldeterUsb(*a) != gemeldeterUsb(*b)) return gemeldeterUsb(*a) < gemeldeterUsb(*b);
    return a->getIndices() < b->getIndices();
  }
};

// The order of RtInternalIdentifier, which also places the enclosing group of a ContainerTest
// among identifiers: a group is looked for before it is made.
struct GruppenOrdnung {
  using is_transparent = void;
  bool operator()(const RtInternalIdentifier& a, const RtInternalIdentifier& b) const { return a < b; }
  bool operator()(const ContainerTest& a, const RtInternalIdentifier& b) const { return a.compare(b) < 0; }
  bool operator()(const RtInternalIdentifier& a, const ContainerTest& b) const { return b.compare(a) > 0; }
};

}  // namespace

// --- LegalCharTester ---------------------------------------------------------------------------

LegalCharTester::~LegalCharTester() = default;

LegalCharTester::LegalCharTester(const ErlaubteZeichen* zeichen) : zeichen(zeichen) {
  if (zeichen != nullptr) ascii = asciiZeichenVon(*zeichen);
}

LegalCharTester::LegalCharTester(const IMetaDataValidierung& metaDaten)
    : zeichen(&metaDaten.getErlaubteZeichen()), ascii(metaDaten.getErlaubteAsciiZeichen()) {}

bool LegalCharTester::test(const std::string& text) const {
  std::size_t position = 0;
  while (position < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
      // A one-byte character is its own code unit.
      if ((ascii[byte / 64] & (std::uint64_t{1} << (byte % 64))) == 0) return false;
      ++position;
      continue;
    }
    const std::uint16_t unit = StringUtil::utf8NextCodePoint(position, text);
    // A bad sequence leaves the position where it is; it fails the test in any case.
    if (unit == StringUtil::BAD_SEQUENCE) return false;
    if (zeichen == nullptr || zeichen->count(unit) == 0) return false;
  }
  return true;
}

// --- FeldWerteIteratorWrapper ------------------------------------------------------------------

FeldWerteIteratorWrapper::FeldWerteIteratorWrapper(ILogger* log, IDatenIterator* iterator)
    : log(log), iterator(iterator), trace(log != nullptr && log->isTraceEnabled()) {
  if (trace) log->trace("Neuer FeldWerteIteratorWrapper fuer iterator @" + address());
}

FeldWerteIteratorWrapper::~FeldWerteIteratorWrapper() { delete iterator; }

std::string FeldWerteIteratorWrapper::address() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << static_cast<const void*>(iterator);
  return out.str();
}

bool FeldWerteIteratorWrapper::isValid() { return iterator != nullptr && iterator->isValid(); }

const IIdentifier& FeldWerteIteratorWrapper::current() {
  if (isValid()) {
    const IIdentifier& id = iterator->getIdentifier();
    if (trace) {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << static_cast<const void*>(&id);
      log->trace("Aktuelles Element des FeldWerteIterators @" + address() + " liefert <" + out.str() + ">.");
    }
    return id;
  }
  const std::string text = "Es wird versucht das aktuelle Element fuer den FeldWerteIterator @" + address() +
                           " abzufragen, aber dieser iterator ist nicht gueltig.";
  if (log != nullptr && log->isErrorEnabled()) log->error(text);
  throw std::runtime_error(text);
}

std::string FeldWerteIteratorWrapper::currentValue() { return iterator->getWert(); }

void FeldWerteIteratorWrapper::next() {
  if (trace) log->trace("FeldWerteIterator @" + address() + " wird weitergeschaltet.");
  if (iterator != nullptr) iterator->next();
}

// --- CheckCommand ------------------------------------------------------------------------------

CheckCommand::CheckCommand(IValidatorIntern* regelwerk, const ValidierungsModus& modus,
                           IMetaDataValidierung* metaDaten, ILogger& log)
    : logger(log),
      modus(modus),
      darstellung(requireMetaDaten(metaDaten)->getDezimaltrenner(), this->modus.darstellungsInformation,
                  metaDaten->getJahr()),
      regelwerk(regelwerk),
      metaDaten(metaDaten),
      daten(metaDaten, &this->modus, &darstellung),
      zeichenTester(*metaDaten),
      meldeFormaleFehler(this->modus.regelArt == ValidierungsModus::REGELART_FEHLER ||
                         this->modus.regelArt == ValidierungsModus::REGELART_ALLE),
      defdatenSteuernummer(this->modus.defdatenSteuernummer) {}

CheckCommand::CheckCommand(IValidatorIntern* regelwerk, IMetaDataValidierung* metaDaten, ILogger& log, IDaten& daten)
    : CheckCommand(regelwerk, ValidierungsModus(), metaDaten, log) {
  this->daten.setDaten(&daten);
}

CheckCommand::~CheckCommand() = default;

std::string CheckCommand::pfadVon(const IIdentifier& vorkommen) {
  IDaten* payload = daten.getDaten();
  return payload != nullptr ? payload->getPfad(vorkommen) : vorkommen.getName();
}

void CheckCommand::report(IErgebnis& ergebnis, const IIdentifier& vorkommen, const std::string& fehlerSchluessel,
                          const std::string& text, bool mitLog) {
  if (!meldeFormaleFehler) return;
  const std::string pfad = pfadVon(vorkommen);
  if (mitLog && logger.isInfoEnabled())
    logger.info("Feld <" + pfad + "> hat formalen Fehler " + fehlerSchluessel + ": " + text);
  const std::string meldung = StringUtil::replaceAll(text, "<fieldName>", pfad);
  ergebnis.addFehler(REGELPFAD_FORMALE_PRUEFUNG, fehlerSchluessel, vorkommen, meldung);
  ++gemeldeteFormaleFehler;
}

void CheckCommand::reportFormalError(IErgebnis& ergebnis, const IIdentifier& vorkommen,
                                     const std::string& fehlerSchluessel, const std::string& text) {
  report(ergebnis, vorkommen, fehlerSchluessel, text, true);
}

void CheckCommand::reportFormalErrorWithoutLog(IErgebnis& ergebnis, const IIdentifier& vorkommen,
                                               const std::string& fehlerSchluessel, const std::string& text) {
  report(ergebnis, vorkommen, fehlerSchluessel, text, false);
}

void CheckCommand::formalCheck(const RelevantSet* relevant, IErgebnis& ergebnis) {
  if (logger.isDebugEnabled()) logger.debug("Starte die formale Pruefung");
  const ValidationLogger::TimeStamp start = logger.startTimer();

  IDaten* payload = daten.getDaten();
  if (payload == nullptr) throw std::logic_error("Fehlerhafter Aufruf: formale Pruefung ohne Daten");

  // The scope: the relevant occurrences and, for an A12 declaration, their enclosing groups,
  // grouped by name. Without a relevant set every value is in scope; an empty relevant set (a
  // selection of unknown fields only) brings no value of the payload into the check.
  RuntimeDataModel::IdentifierSetsByName grouping;
  if (relevant != nullptr) {
    RelevantSet scope = *relevant;
    if (!metaDaten->isNichtA12DV()) {
      for (const RtInternalIdentifier& id : *relevant) {
        RtInternalIdentifier current = id;
        std::string pfad = daten.pfadName(id.getName());
        while (true) {
          OptionalRtInternalIdentifier group = makeContainerIdentifier(current, pfad);
          if (!group || !scope.insert(*group).second) break;
          pfad = group->getName();
          current = *group;
        }
      }
    }
    for (const RtInternalIdentifier& id : scope) grouping[id.getName()].insert(id);
  }
  const RuntimeDataModel::IdentifierSetsByName* scopeByName = relevant == nullptr ? nullptr : &grouping;
  feldTrace = logger.isTraceEnabled();

  // The list keeps its room on the thread for the next check: every block of a transfer makes one.
  vemo::util::SpareVector<PendingValue> pending;
  pending->reserve(32);
  {
    FeldWerteIteratorWrapper werte(&logger.getLogger(), payload->iterator());
    while (werte.isValid()) {
      checkOccurrence(werte, scopeByName, *pending, ergebnis);
      werte.next();
    }
  }

  storePendingValues(*pending, scopeByName);
  daten.indexValues();

  // An unknown occurrence that is both selected and in the payload is recorded twice; it is
  // reported once. The occurrences reported are remembered as pointers into the run data.
  std::set<const RtExternalIdentifier*, GemeldetesVorkommenOrdnung> gemeldet;
  for (const auto& [name, vorkommen] : daten.getUnknownIdentifiers()) {
    for (const RtExternalIdentifier& unbekannt : vorkommen) {
      if (!gemeldet.insert(&unbekannt).second) continue;
      const RtExternalIdentifier id(unbekannt.getName(), unbekannt.getIndices(), gemeldeterUsb(unbekannt));
      reportFormalError(ergebnis, id, "feldUnbekannt", formalErrorText(kTextFeldUnbekannt));
    }
  }

  if (logger.isTraceEnabled()) logger.logElapsed("Die formale Pruefung benoetigt ", start);
}

void CheckCommand::checkOccurrence(FeldWerteIteratorWrapper& werte,
                                   const RuntimeDataModel::IdentifierSetsByName* relevant, PendingValues& pending,
                                   IErgebnis& ergebnis) {
  const IIdentifier& vorkommen = werte.current();
  const std::string& name = vorkommen.getName();
  const FeldFakten fakten = metaDaten->getFeldFaktenPfadOderName(name);
  if (fakten.uniqueName == nullptr) {
    if (metaDaten->isContainer(name) && !metaDaten->isNichtA12DV())
      checkGroupValue(werte, relevant, pending, ergebnis);
    else
      daten.addUnknownIdentifier(vorkommen);
    return;
  }

  // The field's facts are looked up once: its unique name names it in the run data.
  RtInternalIdentifier id(*fakten.uniqueName, vorkommen.getIndices(), vorkommen.getUsb());
  const std::string& uniqueName = id.getName();
  if (!checkIndices(vorkommen, uniqueName, *fakten.maxIndices, ergebnis)) return;
  const int usbLimit = fakten.maxUsb;
  if (!checkUsb(vorkommen, usbLimit, ergebnis)) return;

  if (feldTrace) logger.trace("Field == " + pfadVon(vorkommen));

  if (!isRelevantIdentifier(id, relevant)) return;

  const IFormatDefinition* format = fakten.format;
  // Only a text format can be one without conversion. Its type code says so without a cast, and
  // the text format's class is final, so that comparing the dynamic type stands for the cast.
  const auto* text = format != nullptr && format->getTypCode() == IFormatDefinition::TYP_STRING &&
                             typeid(*format) == typeid(FormatDefinitionString)
                         ? static_cast<const FormatDefinitionString*>(format)
                         : nullptr;
  if (text != nullptr && text->isOhneKonvertierung()) {
    pending.emplace_back(std::move(id), kMarker, kMarker, false, &fakten);
    return;
  }

  std::string wert = werte.currentValue();
  // A text has no more code points than bytes, so only long texts need counting.
  if (wert.size() > kMaxWertLaenge && StringUtil::utf8Length(wert) > kMaxWertLaenge) {
    reportFormalError(ergebnis, vorkommen, "wertZuLang", formalErrorText(kTextWertZuLang));
    daten.excludeIdentifier(vorkommen);
    return;
  }
  if (wert.find('\r') != std::string::npos) wert = StringUtil::replaceAll(wert, "\r\n", "\n");

  const int ergebnisPruefung = checkValue(vorkommen, wert, format, ergebnis);
  if (ergebnisPruefung == 1) {
    daten.excludeIdentifier(vorkommen);
    return;
  }
  if (ergebnisPruefung == 2) ++formaleFehlerAnzahl;
  std::string intern =
      format != nullptr ? format->konvertiere(wert, &darstellung, false, defdatenSteuernummer) : wert;
  pending.emplace_back(std::move(id), std::move(wert), std::move(intern), usbLimit != kNoUsb, &fakten);
}

void CheckCommand::checkGroupValue(FeldWerteIteratorWrapper& werte,
                                   const RuntimeDataModel::IdentifierSetsByName* relevant, PendingValues& pending,
                                   IErgebnis& ergebnis) {
  const IIdentifier& vorkommen = werte.current();
  const std::string& pfad = vorkommen.getName();
  if (!checkIndices(vorkommen, pfad, metaDaten->getMaxIndicesContainer(pfad), ergebnis)) return;
  RtInternalIdentifier id(pfad, vorkommen.getIndices(), vorkommen.getUsb());
  if (!isRelevantIdentifier(id, relevant)) return;
  std::string wert = werte.currentValue();
  if (wert.empty()) return;
  std::string intern = wert;
  pending.emplace_back(std::move(id), std::move(wert), std::move(intern), false, nullptr);
}

bool CheckCommand::checkIndices(const IIdentifier& vorkommen, const std::string& name,
                                const std::vector<long>& maxIndices, IErgebnis& ergebnis) {
  const std::vector<int>& indices = vorkommen.getIndices();
  if (indices.size() != maxIndices.size()) {
    std::string text = formalErrorText(kTextFalscheAnzahlIndices);
    text = StringUtil::replaceAll(text, "<fieldPathName>", vorkommen.getName());
    text = StringUtil::replaceAll(text, "<numberOfIndicesSpecified>", decimal(static_cast<long long>(indices.size())));
    text = StringUtil::replaceAll(text, "<numberOfIndicesExpected>", decimal(static_cast<long long>(maxIndices.size())));
    reportFormalError(ergebnis, vorkommen, "falscheAnzahlIndices", text);
    return false;
  }
  if (indices.empty()) return true;
  const std::size_t last = indices.size() - 1;

  // Lower bounds (reported without the log line).
  if (indices[0] < 1) {
    reportFormalErrorWithoutLog(ergebnis, vorkommen, "zuKleineLfdNummer", formalErrorText(kTextZuKleineLfdNummer));
    return false;
  }
  for (std::size_t p = 1; p < indices.size(); ++p) {
    if (indices[p] >= 1) continue;
    if (p == last) {
      reportFormalErrorWithoutLog(ergebnis, vorkommen, "zuKleineZeile", formalErrorText(kTextZuKleineZeile));
    } else {
      std::string text = formalErrorText(kTextZuKleineKontextnummer);
      text = StringUtil::replaceAll(text, "<groupName>", pathPrefix(daten.pfadName(name), p));
      text = StringUtil::replaceAll(text, "<groupIndexSpecified>", decimal(indices[p]));
      reportFormalErrorWithoutLog(ergebnis, vorkommen, "zuKleineKontextnummer", text);
    }
    return false;
  }

  // Upper bounds (reported with the log line).
  if (indices[0] > maxIndices[0]) {
    reportFormalError(ergebnis, vorkommen, "zuGrosseLfdNummer", formalErrorText(kTextZuGrosseLfdNummer));
    return false;
  }
  for (std::size_t p = 1; p < indices.size(); ++p) {
    if (indices[p] <= maxIndices[p]) continue;
    if (p == last) {
      reportFormalError(ergebnis, vorkommen, "zuGrosseZeile", formalErrorText(kTextZuGrosseZeile));
    } else {
      std::string text = formalErrorText(kTextZuGrosseKontextnummer);
      text = StringUtil::replaceAll(text, "<groupName>", pathPrefix(daten.pfadName(name), p));
      text = StringUtil::replaceAll(text, "<groupIndexSpecified>", decimal(indices[p]));
      text = StringUtil::replaceAll(text, "<maxGroupIndex>", decimal(maxIndices[p]));
      reportFormalError(ergebnis, vorkommen, "zuGrosseKontextnummer", text);
    }
    return false;
  }
  return true;
}

bool CheckCommand::checkUsb(const IIdentifier& vorkommen, int usbLimit, IErgebnis& ergebnis) {
  if (usbLimit > maxUsb) maxUsb = usbLimit;
  const int usb = vorkommen.getUsb();
  if (usbLimit == kNoUsb) {
    if (usb == kNoUsb) return true;
    reportFormalError(ergebnis, vorkommen, "usbAngegebenBeiMaxUsbNull", formalErrorText(kTextUsbAngegebenBeiMaxUsbNull));
    return false;
  }
  if (usb == kNoUsb) {
    reportFormalError(ergebnis, vorkommen, "keinUsbAngegeben", formalErrorText(kTextKeinUsbAngegeben));
    return false;
  }
  if (usb < 1) {
    reportFormalErrorWithoutLog(ergebnis, vorkommen, "zuKleinerUsb", formalErrorText(kTextZuKleinerUsb));
    return false;
  }
  if (usb > usbLimit) {
    reportFormalError(ergebnis, vorkommen, "zuGrosserUsb", formalErrorText(kTextZuGrosserUsb));
    return false;
  }
  return true;
}

int CheckCommand::checkValue(const IIdentifier& vorkommen, const std::string& wert, const IFormatDefinition* format,
                             IErgebnis& ergebnis) {
  if (wert.empty()) {
    reportFormalError(ergebnis, vorkommen, "feldLeer", formalErrorText(kTextFeldLeer));
    return 1;
  }
  const bool zeichenFrei = darstellung.isKonvertiereEnumerationen() && isEnumerationFormat(format);
  if (!zeichenFrei && !zeichenTester.test(wert)) {
    reportFormalError(ergebnis, vorkommen, "ZeichenNichtImZeichensatz", formalErrorText(kTextZeichenNichtImZeichensatz));
    return 1;
  }
  if (StringUtil::startsWithBlank(wert)) {
    reportFormalError(ergebnis, vorkommen, "fuehrendesBlank", formalErrorText(kTextFuehrendesBlank));
    return 1;
  }
  if (endsWithBlank(wert)) {
    reportFormalError(ergebnis, vorkommen, "nachfolgendesBlank", formalErrorText(kTextNachfolgendesBlank));
    return 1;
  }
  if (format == nullptr) return 0;
  FeldWertKontext kontext(wert, &vorkommen, &ergebnis, !meldeFormaleFehler, &darstellung, defdatenSteuernummer,
                          &logger, daten.getDaten());
  return format->validate(kontext, metaDaten);
}

void CheckCommand::storePendingValues(PendingValues& pending,
                                      const RuntimeDataModel::IdentifierSetsByName* relevant) {
  // The values in identifier order; of equal identifiers the one the payload gave first counts.
  // Equal ones are kept in payload order by their place in the list, so the sort needs no room
  // of its own; the list of pointers keeps its room on the thread for the next check.
  vemo::util::SpareVector<PendingValue*> geordnetRaum;
  std::vector<PendingValue*>& geordnet = *geordnetRaum;
  geordnet.reserve(pending.size());
  for (PendingValue& wert : pending) geordnet.push_back(&wert);
  std::sort(geordnet.begin(), geordnet.end(), [](const PendingValue* a, const PendingValue* b) {
    const int c = a->id.compare(b->id);
    return c != 0 ? c < 0 : a < b;
  });
  geordnet.erase(std::unique(geordnet.begin(), geordnet.end(),
                             [](const PendingValue* a, const PendingValue* b) { return a->id == b->id; }),
                 geordnet.end());

  UsbMapping& usbMapping = daten.getUsbMapping();
  for (const PendingValue* wert : geordnet)
    if (wert->usbRegistrieren) usbMapping.registerUsb(wert->id, wert->internerWert);

  // Presence markers of the enclosing groups of every relevant value, unless a group has a value
  // of its own. A group is looked for among the values and the markers before it is made.
  // The markers' nodes are cut from room on the stack (and from the heap only beyond it): they
  // live until the markers are stored below.
  alignas(std::max_align_t) std::byte gruppenRaum[2048];
  std::pmr::monotonic_buffer_resource gruppenArena(gruppenRaum, sizeof(gruppenRaum));
  std::pmr::set<RtInternalIdentifier, GruppenOrdnung> gruppen(&gruppenArena);
  if (!metaDaten->isNichtA12DV()) {
    const auto wertVon = [&geordnet](const ContainerTest& gruppe) -> const RtInternalIdentifier* {
      auto it =
          std::lower_bound(geordnet.begin(), geordnet.end(), gruppe,
                           [](const PendingValue* wert, const ContainerTest& g) { return g.compare(wert->id) > 0; });
      return it != geordnet.end() && gruppe.compare((*it)->id) == 0 ? &(*it)->id : nullptr;
    };
    // The groups of the values walked so far, each once: a value of one of them needs no walk (the
    // walk would stop at once), and the group identifier need not be made to find that out.
    vemo::util::SpareVector<const RtInternalIdentifier*> direkteGruppenRaum;
    std::vector<const RtInternalIdentifier*>& direkteGruppen = *direkteGruppenRaum;
    for (const PendingValue* wert : geordnet) {
      const RtInternalIdentifier& id = wert->id;
      if (!isRelevantIdentifier(id, relevant)) continue;
      // A field known by its unique name has its path among its facts.
      const std::string& name = id.getName();
      const bool eigenerPfad = !name.empty() && name.front() == '/';
      const std::string* pfad =
          !eigenerPfad && wert->mitFakten && wert->fakten.eindeutig ? wert->fakten.pfadName : &daten.pfadNameRef(name);
      // Values of one group mostly come close together: the latest groups are tried first.
      const ContainerTest umschliesst(id, *pfad);
      const bool bekannt =
          std::any_of(direkteGruppen.rbegin(), direkteGruppen.rend(),
                      [&](const RtInternalIdentifier* gruppe) { return umschliesst.isContainer(*gruppe); });
      if (bekannt) continue;
      // Up from the value's group until a group that has a value or is marked already.
      const RtInternalIdentifier* current = &id;
      bool direkteGruppe = true;
      while (true) {
        const ContainerTest test(*current, *pfad);
        if (!test.hasContainer()) break;
        const RtInternalIdentifier* gruppe = wertVon(test);
        bool neu = false;
        if (gruppe == nullptr) {
          auto stelle = gruppen.lower_bound(test);
          if (stelle != gruppen.end() && test.compare(*stelle) == 0) {
            gruppe = &*stelle;
          } else {
            gruppe = &*gruppen.emplace_hint(stelle, test.container());
            neu = true;
          }
        }
        if (direkteGruppe) direkteGruppen.push_back(gruppe);
        direkteGruppe = false;
        if (!neu) break;
        current = gruppe;
        pfad = &current->getName();
      }
    }
  }

  // The pending values are not needed after this: identifiers and texts move into the run data,
  // values and markers together in identifier order.
  daten.reserveValues(geordnet.size() + gruppen.size());
  auto wert = geordnet.begin();
  auto gruppe = gruppen.begin();
  while (wert != geordnet.end() || gruppe != gruppen.end()) {
    if (gruppe == gruppen.end() || (wert != geordnet.end() && (*wert)->id < *gruppe)) {
      PendingValue& eintrag = **wert++;
      eintrag.id.setUsb(usbMapping.mapUsb(eintrag.id));
      if (eintrag.mitFakten)
        daten.setValue(std::move(eintrag.id), std::move(eintrag.wert), std::move(eintrag.internerWert), eintrag.fakten);
      else
        daten.setValue(std::move(eintrag.id), std::move(eintrag.wert), std::move(eintrag.internerWert));
    } else {
      auto knoten = gruppen.extract(gruppe++);
      RtInternalIdentifier& id = knoten.value();
      id.setUsb(usbMapping.mapUsb(id));
      daten.setValue(std::move(id), kMarker, kMarker);
    }
  }
  daten.convertValues();
}

}  // namespace pellorrules_49_0
