/*
 * Fills the export variables that a print layout shows, from the data block, the submission data
 * and the configuration. fixate is the main path: it fetches the service, the print data and the
 * global variables, throws if one is missing, and then runs the general export steps. The methods
 * for sender boxes, taxpayer names, tax office, tax number, period, description and file name are
 * separate steps that fixate does not call. Results go to the exports, except signature state and
 * operating mode, which are kept in the globals and set only when not yet present.
 */
#include "print/fixations/BaseFixation2.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "plugin/HostAccess.h"
#include "plugin/JVDDaten.h"
#include "print/PrintAccess.h"
#include "print/PrintMode.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"
#include "util/Conversion.h"
#include "util/DateHelpers.h"
#include "util/TextUtil.h"
#include "util/VemoDate.h"

namespace vemo::print2::businesslogic {

namespace {

namespace host = vemo::plugin2::iface;
using vemo::jvd2::logLine;

const char* const kSource = "print/fixations/BaseFixation2";

const char* const kKeinDatenfeldservice =
    "Absender kann nicht exportiert werden, da kein Zugriff auf Datenfeldservice!";
const char* const kSteuerfallNichtGesetzt = "Steuerfall ist nicht gesetzt!";
// The conditions in Basic_Bedingung.cpp read this variable and the next one by the same literal
// names, so a rename has to be made in both places.
const char* const kIstSigniert = "export.steuerfall.istSigniert";
const char* const kBetriebsmodus = "export.vemoprint.betriebsmodus";
// The requested mode as a number; exportOperatingMode turns it into the text kept under
// kBetriebsmodus.
const char* const kBetriebsmodusVorgabe = "vemo.betriebsmodus";

// A configuration (or export) text, empty when absent.
std::string textOf(const SimplyTypedMap& map, const std::string& name) {
  std::string text;
  map.getStringVariable(name, text);
  return text;
}

std::string globalText(const FormatStateVariables& globals, const std::string& name) {
  std::string text;
  globals.getStringVariable(name, text);
  return text;
}

// The submission data reached through the print data, or null.
host::Einreichungsdaten* einreichungVon(host::IPrintDaten* daten) {
  // Either step may give null; the callers here then go on with empty texts or "not signed".
  host::IControlData* control = daten != nullptr ? daten->getControlData() : nullptr;
  return control != nullptr ? control->getEinreichungsdaten() : nullptr;
}

// Looks the field up when the path is not empty; true and its value when the block holds it.
bool feldWert(DataSetServiceVeMoDataImpl* service, const std::string& pfad, std::string& wert) {
  BaseIntrusivePtr<DataField> feld;
  // An empty path means the field is not configured and counts as not found without asking the
  // service. On failure wert keeps its old content, so callers that reuse one variable must test
  // the result. A field that exists with an empty value still gives true.
  if (service == nullptr || pfad.empty() || !service->getDataField(pfad, feld) || !feld) return false;
  wert = feld->getValue();
  return true;
}

std::string feldWertOderLeer(DataSetServiceVeMoDataImpl* service, const std::string& pfad) {
  std::string wert;
  feldWert(service, pfad, wert);
  return wert;
}

// The export variable of an item of sender box n.
std::string absenderVariable(int senderBlockNumber, const std::string& item) {
  // Box 2 and item "name" give "export.absender.2.name".
  return "export.absender." + vemo::util::toString(senderBlockNumber) + "." + item;
}

// Appends a blank and the value of each found field.
void haengeFelderAn(std::string& zeile, DataSetServiceVeMoDataImpl* service, const std::string& pfadPrefix,
                    std::initializer_list<const std::string*> namen) {
  for (const std::string* name : namen) {
    std::string wert;
    // The blank comes before each value, so a line that was empty starts with one: "Weg" and "5"
    // give " Weg 5". The caller trims the finished line.
    if (feldWert(service, pfadPrefix + *name, wert)) zeile += " " + wert;
  }
}

// A 14-digit compact time YYYYMMDDhhmmss naming a date and time that exist.
bool istGueltigerZeitpunkt(const std::string& text) {
  // Length and digits are checked before the parts are cut out, so std::stoi below gets only two
  // or four digits and cannot throw.
  if (text.size() != 14) return false;
  for (char zeichen : text) {
    if (zeichen < '0' || zeichen > '9') return false;
  }
  const auto teil = [&text](std::size_t anfang, std::size_t laenge) { return std::stoi(text.substr(anfang, laenge)); };
  const int jahr = teil(0, 4), monat = teil(4, 2), tag = teil(6, 2);
  const int stunde = teil(8, 2), minute = teil(10, 2), sekunde = teil(12, 2);
  // The month range is tested before daysInMonth is called with it. For "20230229120000" the day
  // 29 exceeds the 28 days of that February, so the result is false. Hours, minutes and seconds
  // need no lower bound, since digits alone cannot give a negative number.
  return jahr >= 1 && monat >= 1 && monat <= 12 && tag >= 1 && tag <= vemo::util::daysInMonth(monat, jahr) &&
         stunde <= 23 && minute <= 59 && sekunde <= 59;
}

}  // namespace

AbsenderPfade AbsenderPfade::unter(const std::string& prefix) {
  // The texts are assigned by position, so their order must match the members of AbsenderPfade;
  // swapping two would print one field in the place of another without an error. With the prefix
  // "X." the place is looked up as "X.Ort".
  return {prefix + "Bezeichnung", prefix + "Vorname",   prefix + "Name",        prefix + "Str",
          prefix + "Hausnummer",  prefix + "HNrZusatz", prefix + "PLZ",         prefix + "Ort",
          prefix + "Land",        prefix + "AuslandsPLZ", prefix + "Postfach",  prefix + "PostfachPLZ",
          prefix + "PostfachOrt", prefix + "GKPLZ",     prefix + "Telefon",     prefix + "Email"};
}

BaseFixation2::BaseFixation2() = default;

BaseFixation2::~BaseFixation2() = default;

void BaseFixation2::fixate(FormatState* state, Parameters, SimplyTypedMap& configuration, SimplyTypedMap& exports) {
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  // The service, the print data and the globals are fetched before anything is exported, so a run
  // that lacks one of them stops without half-filled exports.
  if (!getDataSetService(state, service) || !service) {
    throw PrintException("DataSetService nicht vorhanden - BaseFixation wird abgebrochen", kSource, __LINE__);
  }
  IPrintDaten* daten = service->getPrintDaten();
  if (daten == nullptr) {
    throw PrintException(
        "Keine Steuerfalldaten vorhanden. Besteht eine VeMoData Anbindung? Klasse nicht funktionsfaehig - "
        "BaseFixation wird abgebrochen",
        kSource, __LINE__);
  }
  Globals globals;
  if (!getVariables(state, kGlobalScope, globals) || !globals) {
    throw PrintException("Keine globalen Variablen gefunden - BaseFixation wird abgebrochen", kSource, __LINE__);
  }
  // Needs the print data checked above, because the signature check throws when it gets null.
  exportSignaturStatus(globals, daten);
  exportTestfall(service.get(), exports);
  exportOperatingMode(state, globals);
  exportProgrammversion(daten, globals, configuration, exports);
  const host::Einreichungsdaten* einreichung = einreichungVon(daten);
  // Without submission data an empty text goes in, and exportHashcode then leaves its variable
  // unset.
  exportHashcode(einreichung != nullptr ? einreichung->getHashcode() : std::string(), exports);
  exportUebermittlungszeitpunkt(daten, exports);
  // The same routine runs over two configured lists; the flag tells exportDataField whether a
  // field may be missing.
  exportFeldvariablen(state, configuration, exports, "feldvariablen.feldids", false);
  exportFeldvariablen(state, configuration, exports, "feldvariablen.feldids.optional", true);
  // These variables take their names from the data, so they are written after the regular exports;
  // the print mode is set after them.
  exportDebugVariablen(state, exports, "VemoPrintDebugVariable");
  exportDruckmodus(readPrintMode(*globals), exports);
  exports.setStringVariable("export.meta.copyright", "");
}

// --- sender, taxpayer, tax office, tax number

bool BaseFixation2::absenderZugang(FormatState* state, const SimplyTypedMap& configuration,
                                   AbsenderZugang& zugang) const {
  // Shared entry of the three sender exports. A missing service costs only the sender box here:
  // the callers return before writing any variable, while fixate would end the print.
  if (!getDataSetService(state, zugang.service) || !zugang.service) {
    logLine(4, kKeinDatenfeldservice);
    return false;
  }
  zugang.telefonPrefix = textOf(configuration, "absender.prefix.telefonnr");
  zugang.emailPrefix = textOf(configuration, "absender.prefix.email");
  return true;
}

void BaseFixation2::exportDatenLieferant(FormatState* state, const SimplyTypedMap& configuration,
                                         SimplyTypedMap& exports, int senderBlockNumber, const std::string& heading,
                                         const DatenLieferantPfade& pfade) {
  AbsenderZugang zugang;
  if (!absenderZugang(state, configuration, zugang)) return;
  DataSetServiceVeMoDataImpl* dienst = zugang.service.get();
  const std::string& telefonPrefix = zugang.telefonPrefix;
  const std::string& emailPrefix = zugang.emailPrefix;
  // All values are read up front and a missing field becomes empty text. Heading, name, street and
  // place are then written in any case, phone and email only when they have a value.
  const std::string plz = feldWertOderLeer(dienst, pfade.plz);
  const std::string ort = feldWertOderLeer(dienst, pfade.ort);
  const std::string telefon = feldWertOderLeer(dienst, pfade.telefon);
  const std::string email = feldWertOderLeer(dienst, pfade.email);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "ueberschrift"), heading);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "name"), feldWertOderLeer(dienst, pfade.name));
  exports.setStringVariable(absenderVariable(senderBlockNumber, "strasseMitHausNr"),
                            feldWertOderLeer(dienst, pfade.strasse));
  // "12345" and "Ort" give "12345 Ort"; without a postcode the place stands alone, with no leading
  // blank.
  exports.setStringVariable(absenderVariable(senderBlockNumber, "plzort"), plz.empty() ? ort : plz + " " + ort);
  if (!telefon.empty()) exports.setStringVariable(absenderVariable(senderBlockNumber, "telefonnr"), telefonPrefix + telefon);
  if (!email.empty()) exports.setStringVariable(absenderVariable(senderBlockNumber, "email"), emailPrefix + email);
}

bool BaseFixation2::exportAbsender(FormatState* state, const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                                   int senderBlockNumber, const std::string& heading, const AbsenderPfade& pfade) {
  AbsenderZugang zugang;
  if (!absenderZugang(state, configuration, zugang)) return false;
  const std::string& telefonPrefix = zugang.telefonPrefix;
  const std::string& emailPrefix = zugang.emailPrefix;
  DataSetServiceVeMoDataImpl* dienst = zugang.service.get();
  std::string bezeichnung, name, wert;
  const bool mitBezeichnung = feldWert(dienst, pfade.bezeichnung, bezeichnung);
  const bool mitName = feldWert(dienst, pfade.name, name);
  // A designation or a name must be present, a first name alone is not enough. Nothing has been
  // written to the exports at this point, so the caller can use the same box number for another
  // sender.
  if (!mitBezeichnung && !mitName) return false;

  std::string nameZeile;
  // Built from left to right: designation "B", first name "V" and name "N" grow from "B " over "B
  // V" to "B V N". The trim removes the leading blank when only the name is found.
  if (mitBezeichnung) nameZeile += bezeichnung + " ";
  if (feldWert(dienst, pfade.vorname, wert)) nameZeile += wert;
  if (mitName) nameZeile = vemo::util::trimCopy(nameZeile + " " + name);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "name"), nameZeile);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "ueberschrift"), heading);

  std::string strasse, plzOrt;
  feldWert(dienst, pfade.strasse, strasse);
  // The blank before the number is added only if the number field exists, and the same goes for
  // the suffix: "Weg", "5" and "a" give "Weg 5 a". Only the number is normalized, the suffix is
  // taken as stored.
  if (feldWert(dienst, pfade.hausnummer, wert)) strasse += " " + vemo::util::normalizeNumberText(wert);
  if (feldWert(dienst, pfade.hausnummerZusatz, wert)) strasse += " " + wert;
  // The place behind a post-box or large-customer postcode: the post-box place, else the place.
  const auto postfachOrt = [&]() {
    if (feldWert(dienst, pfade.postfachOrt, wert) || feldWert(dienst, pfade.ort, wert)) plzOrt += " " + wert;
  };
  // The first kind of postcode found decides the form of the address: domestic, foreign, large
  // customer, then post box. Each test also fills plzOrt with the postcode, so the branches only
  // append. A block with a domestic postcode therefore keeps its street, even if it holds a post
  // box as well.
  if (feldWert(dienst, pfade.plz, plzOrt)) {
    if (feldWert(dienst, pfade.ort, wert)) plzOrt += " " + wert;
  } else if (feldWert(dienst, pfade.auslandsPlz, plzOrt)) {
    if (feldWert(dienst, pfade.ort, wert)) plzOrt += " " + wert;
    // Only the foreign form names the country, after the place.
    if (feldWert(dienst, pfade.land, wert)) plzOrt += " " + wert;
  } else if (feldWert(dienst, pfade.grosskundenPlz, plzOrt)) {
    postfachOrt();
  } else if (feldWert(dienst, pfade.postfach, wert)) {
    // Replaces the street collected above instead of extending it, because a box number and a
    // street would compete for the same line.
    strasse = "Postfach " + wert;
    feldWert(dienst, pfade.postfachPlz, plzOrt);
    postfachOrt();
  }
  // An empty street leaves its variable unset, while the place line is written even when it is
  // empty.
  if (!strasse.empty()) exports.setStringVariable(absenderVariable(senderBlockNumber, "strasseMitHausNr"), strasse);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "plzort"), plzOrt);

  // Phone and email are passed as optional with their configured prefix; an email path left empty
  // skips the email altogether.
  exportDataField(state, pfade.telefon, exports, absenderVariable(senderBlockNumber, "telefonnr"), true, telefonPrefix);
  if (!pfade.email.empty()) {
    exportDataField(state, pfade.email, exports, absenderVariable(senderBlockNumber, "email"), true, emailPrefix);
  }
  return true;
}

bool BaseFixation2::exportAbsenderNachStruktur(FormatState* state, const SimplyTypedMap& configuration,
                                               SimplyTypedMap& exports, int senderBlockNumber, std::string heading,
                                               int namensart, std::string pfadPrefix, AbsenderStruktur struktur) {
  AbsenderZugang zugang;
  if (!absenderZugang(state, configuration, zugang)) return false;
  const std::string& telefonPrefix = zugang.telefonPrefix;
  const std::string& emailPrefix = zugang.emailPrefix;
  exports.setStringVariable(absenderVariable(senderBlockNumber, "ueberschrift"), heading);
  DataSetServiceVeMoDataImpl* dienst = zugang.service.get();
  // The names in struktur are relative, so each lookup puts pfadPrefix in front.
  const auto gefunden = [&](const std::string& name, std::string& wert) {
    return feldWert(dienst, pfadPrefix + name, wert);
  };
  // Read by position: 0, 3 and 4 form the name of kind 0, entry 4 alone serves kinds 1 and 3,
  // entry 1 serves kind 2, 7 is the phone and 8 the email. The arrays must be filled in this
  // order.
  const std::string* namen = struktur.namen;

  std::string nameZeile, wert;
  switch (namensart) {
    case 0:
      // Values "A", "B" and "C" give "A B C". If only the first is found, a trailing blank
      // remains, which the trim at the export removes.
      if (gefunden(namen[0], wert)) nameZeile += wert + " ";
      if (gefunden(namen[3], wert)) nameZeile += wert;
      if (gefunden(namen[4], wert)) nameZeile += " " + wert;
      break;
    case 1:
    case 3:
      gefunden(namen[4], nameZeile);
      break;
    case 2:
      gefunden(namen[1], nameZeile);
      break;
    default:
      return false;
  }
  // A kind without a usable name gives false, just like an unknown kind, and no address is
  // exported.
  if (nameZeile.empty()) return false;
  exports.setStringVariable(absenderVariable(senderBlockNumber, "name"), vemo::util::trimCopy(nameZeile));

  std::string strasse, plzOrt;
  const std::string* a = struktur.adresseA;
  const std::string* b = struktur.adresseB;
  const std::string* c = struktur.adresseC;
  // One key field decides the address form: entry 4 of A, then entry 4 of B, then entry 7 of C,
  // and the first one found wins. In A the key field also opens the place line, followed by entry
  // 5; the street line comes from entries 0 to 2.
  if (gefunden(a[4], wert)) {
    haengeFelderAn(strasse, dienst, pfadPrefix, {&a[0], &a[1], &a[2]});
    haengeFelderAn(plzOrt, dienst, pfadPrefix, {&a[4], &a[5]});
  } else if (gefunden(b[4], wert)) {
    haengeFelderAn(strasse, dienst, pfadPrefix, {&b[0], &b[1], &b[2]});
    // In this form entry 6 stands before the key field, so the order in the list is the order on
    // paper.
    haengeFelderAn(plzOrt, dienst, pfadPrefix, {&b[6], &b[4], &b[5]});
  } else if (gefunden(c[7], wert)) {
    // Here the value of the key field itself is printed, as the box number; wert still holds it
    // from the condition.
    strasse = "Postfach " + wert;
    haengeFelderAn(plzOrt, dienst, pfadPrefix, {&c[4], &c[5]});
  }
  // Removes the leading blank left by haengeFelderAn. If none of the three forms matched, both
  // lines are empty: the street is then left out and the place line is written empty.
  strasse = vemo::util::trimCopy(strasse);
  if (!strasse.empty()) exports.setStringVariable(absenderVariable(senderBlockNumber, "strasseMitHausNr"), strasse);
  exports.setStringVariable(absenderVariable(senderBlockNumber, "plzort"), vemo::util::trimCopy(plzOrt));

  exportDataField(state, pfadPrefix + namen[7], exports, absenderVariable(senderBlockNumber, "telefonnr"), true,
                  telefonPrefix);
  // The bare name is tested, not the full path, because with a prefix in front the path would no
  // longer be empty.
  if (!namen[8].empty()) {
    exportDataField(state, pfadPrefix + namen[8], exports, absenderVariable(senderBlockNumber, "email"), true,
                    emailPrefix);
  }
  return true;
}

void BaseFixation2::exportSteuernamen(DataSetServiceVeMoDataImpl* service, const SimplyTypedMap& configuration,
                                      SimplyTypedMap& exports) {
  const std::string nachname1 = textOf(configuration, "feldid.stpfl1.nachname");
  const std::string vorname1 = textOf(configuration, "feldid.stpfl1.vorname");
  const std::string nachname2 = textOf(configuration, "feldid.stpfl2.nachname");
  const std::string vorname2 = textOf(configuration, "feldid.stpfl2.vorname");
  // With neither path of the first taxpayer configured, the export is switched off: nothing is set
  // and nothing is logged.
  if (nachname1.empty() && vorname1.empty()) return;

  std::string namen, wert;
  if (feldWert(service, nachname1, wert)) namen += wert;
  if (feldWert(service, vorname1, wert)) namen += " " + wert;
  // Needed when only the first name is found, as " V" must become "V"; it also turns a name made
  // of blanks into an empty one, which the next test relies on.
  namen = vemo::util::trimCopy(namen);
  if (!namen.empty()) {
    bool mitUnd = false;
    // The second person is added only if the first has a name, and "und" appears once. "N1", "V1",
    // "N2" and "V2" give "N1 V1 und N2 V2"; without "N2" the first name brings the word itself, as
    // in "N1 V1 und V2".
    if (feldWert(service, nachname2, wert)) {
      namen += " und " + wert;
      mitUnd = true;
    }
    if (feldWert(service, vorname2, wert)) namen += (mitUnd ? " " : " und ") + wert;
    exports.setStringVariable("export.steuernamen", vemo::util::trimCopy(namen));
  } else if (textOf(configuration, "stpfl.name.optional") == "ja") {
    // Configured as optional, the missing name becomes an empty variable; otherwise the variable
    // stays unset and the log names the two paths that were tried.
    exports.setStringVariable("export.steuernamen", "");
  } else {
    logLine(4, "Name(n) fuer Steuerpflichtige(r) nicht exportierbar! Entweder >" + nachname1 + "< oder >" + vorname1 +
                   "< muss im Nutzdatensatz vorhanden sein.");
  }
}

void BaseFixation2::exportFinanzamtname(IPrintDaten* daten, SimplyTypedMap& exports) {
  if (daten == nullptr) {
    logLine(4, kSteuerfallNichtGesetzt);
    return;
  }
  const auto* block = dynamic_cast<const vemo::jvd2::JVDDaten*>(daten->getNutzdatenblock());
  if (block == nullptr) {
    logLine(4, "Steuerfalldaten liegen nicht im erwarteten Format vor");
    return;
  }
  const std::string& nummer = block->getEmpfaenger();
  IDefdaten* defdaten = daten->getDefdaten();
  // The lookup fills all five texts, but only the two name parts are used here.
  std::string name1, name2, strasse, plz, ort;
  // Only a receiver of kind "F" is looked up, and a result of 0 means found. In the other cases
  // the number itself goes into the same variable, so the print still identifies the office.
  if (block->getEmpfaengerId() == "F" && defdaten != nullptr &&
      defdaten->getFinanzamtName(nummer, name1, name2, strasse, plz, ort) == 0) {
    exports.setStringVariable("export.meta.finanzamtname", name2.empty() ? name1 : name1 + " " + name2);
    return;
  }
  logLine(4, "Kann Namen fuer Finanzamt mit Nr=" + nummer + " nicht ermitteln - vermerke Nummer");
  exports.setStringVariable("export.meta.finanzamtname", nummer);
}

bool BaseFixation2::exportSteuernummer(IDefdaten* defdaten, const std::string& steuernummer,
                                       const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                                       const std::string& variable) {
  std::string anzeige;
  // The short-circuit keeps a null defdaten from being called. A result other than 0 counts as
  // failure: the variable stays unset and the caller learns it from the return value.
  if (defdaten == nullptr || defdaten->formatSteuernummer(steuernummer, anzeige) != 0) {
    logLine(4, "Kann Steuernummer nicht in das laenderspezifische Format konvertieren");
    return false;
  }
  exports.setStringVariable(variable, textOf(configuration, "prefix.steuernummer") + anzeige);
  return true;
}

// --- run, period, mode and fields

bool BaseFixation2::isVersandartSigniert(IPrintDaten* daten) {
  // Missing print data ends the print with an exception, whereas missing submission data merely
  // counts as not signed.
  if (daten == nullptr) {
    logLine(4, "Kein Steuerfall übergeben!");
    throw PrintException("Kein Steuerfall übergeben! - Abbruch.", kSource, __LINE__);
  }
  const host::Einreichungsdaten* einreichung = einreichungVon(daten);
  logLine(1, "Steuerfall Versandart: " + (einreichung != nullptr ? einreichung->getVersandart() : std::string()));
  return einreichung != nullptr && einreichung->isSigniert();
}

void BaseFixation2::exportSignaturStatus(const Globals& globals, IPrintDaten* daten) {
  // The check runs on a plain BaseFixation2 object, so a subclass's own version of it is not
  // consulted here.
  BaseFixation2 pruefung;
  const bool signiert = pruefung.isVersandartSigniert(daten);
  // The first value stored in a run wins and later calls leave it alone. The check above has still
  // run by then, so null print data throws in this case too.
  if (globals->hasVariable(kIstSigniert)) {
    logLine(1, "Ausdruck gilt bereits als signiert: " + globalText(*globals, kIstSigniert));
    return;
  }
  const host::Einreichungsdaten* einreichung = einreichungVon(daten);
  logLine(1, "Steuerfall Versandart: " + (einreichung != nullptr ? einreichung->getVersandart() : std::string()));
  globals->setStringVariable(kIstSigniert, signiert ? "ja" : "nein");
  logLine(1, signiert ? "Ausdruck gilt als signiert" : "Ausdruck gilt als nicht signiert");
}

void BaseFixation2::exportTestfall(DataSetServiceVeMoDataImpl* service, SimplyTypedMap& exports) {
  const host::Einreichungsdaten* einreichung = einreichungVon(service != nullptr ? service->getPrintDaten() : nullptr);
  const std::string testmerker = einreichung != nullptr ? einreichung->getTestmerker() : std::string();
  const std::string hersteller = einreichung != nullptr ? einreichung->getHerstellerId() : std::string();
  exports.setStringVariable("datensatz.testmerker", testmerker);
  logLine(1, "Testmerker: " + testmerker);
  logLine(1, "Hersteller: " + hersteller);
  // The marker is compared as text: empty, "0" and nine zeros mean no test case, whereas "1" gives
  // "ja".
  const bool testfall = !testmerker.empty() && testmerker != "0" && testmerker != "000000000";
  logLine(1, testfall ? "Steuerfall ist ein Testfall" : "Steuerfall ist kein Testfall");
  exports.setStringVariable("export.steuerfall.istTestfall", testfall ? "ja" : "nein");
}

void BaseFixation2::exportOperatingMode(FormatState* state, const Globals& globals) {
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  if (!getDataSetService(state, service) || !service) {
    throw PrintException("DataSetService nicht vorhanden - exportOperatingMode wird abgebrochen", kSource, __LINE__);
  }
  // A mode that is already set is kept, and the service is not notified a second time.
  if (globals->hasVariable(kBetriebsmodus)) return;
  if (!globals->hasVariable(kBetriebsmodusVorgabe)) {
    logLine(3, std::string("Betriebsmodus per Variable ") + kBetriebsmodusVorgabe +
                   " NICHT angegeben - Annahme: Client - Betrieb");
    // Without a requested mode the run is treated as client mode, including the notification, so
    // later steps see the same state as for the number 2.
    globals->setStringVariable(kBetriebsmodus, "client");
    service->notifyClientMode(globals);
    return;
  }
  // The 0 is the fallback for a text that cannot be converted; it matches neither mode and ends in
  // the last branch.
  const std::int32_t modus = vemo::util::lexicalCastOr(globalText(*globals, kBetriebsmodusVorgabe), std::int32_t{0});
  std::string text;
  if (modus == 1) {
    text = "server";
    service->notifyServerMode(globals);
  } else if (modus == 2) {
    text = "client";
    service->notifyClientMode(globals);
  } else {
    // Neither notification is sent in this case. The text is still stored, because
    // Bedingung_istVorschau accepts it like "client".
    text = "unbekannt";
    logLine(4, "Unbekannter Betriebsmodus von vemoprint: " + vemo::util::toString(modus));
  }
  globals->setStringVariable(kBetriebsmodus, text);
  logLine(1, "VeMoPrint Betriebsmodus: " + text);
}

void BaseFixation2::exportProgrammversion(IPrintDaten* daten, const Globals& globals, const SimplyTypedMap&,
                                          SimplyTypedMap& exports) {
  const IControlData* control = daten != nullptr ? daten->getControlData() : nullptr;
  const std::string fusstext = control != nullptr ? control->getFusstext() : std::string();
  // An empty footer leaves the variable unset, whereas the version line below is written even if
  // its parts are empty.
  if (!fusstext.empty()) exports.setStringVariable("export.meta.fusstext", fusstext);
  const std::string druckVersion = globalText(*globals, "vemo.print.vemoPrintVersion");
  const std::string pluginName = globalText(*globals, "vemo.print.PluginName");
  const std::string pluginVersion = globalText(*globals, "vemo.print.PluginVersion");
  // Versions "1, 2, 3, 4" and "5, 6, 7, 8" with the plugin name "checkABC" give "gedruckt mit
  // VeMo-Print 1.2.3/ABC 5.6.7".
  exports.setStringVariable("export.meta.programmversion", "gedruckt mit VeMo-Print " + formatVersion(druckVersion) +
                                                               "/" + formatPluginName(pluginName) + " " +
                                                               formatVersion(pluginVersion));
}

std::string BaseFixation2::formatVersion(const std::string& version) {
  // The last comma marks the part to drop: "1, 2, 3, 4" is cut to "1, 2, 3", then commas become
  // dots and blanks vanish, giving "1.2.3". Without a comma the position is npos and the whole
  // text is kept.
  const std::size_t komma = version.rfind(',');
  std::string text;
  for (char zeichen : version.substr(0, komma)) {
    if (zeichen == ',') {
      text += '.';
    } else if (zeichen != ' ') {
      text += zeichen;
    }
  }
  return text;
}

std::string BaseFixation2::formatPluginName(const std::string& name) {
  // Cuts off a leading "check", so "checkABC" becomes "ABC"; a name shorter than five characters
  // compares as different and is returned unchanged.
  return name.compare(0, 5, "check") == 0 ? name.substr(5) : name;
}

void BaseFixation2::exportHashcode(const std::string& hashcode, SimplyTypedMap& exports) {
  if (!hashcode.empty()) exports.setStringVariable("export.hashcode", hashcode);
}

void BaseFixation2::exportUebermittlungszeitpunkt(IPrintDaten* daten, SimplyTypedMap& exports) {
  if (daten == nullptr) {
    logLine(4, kSteuerfallNichtGesetzt);
    return;
  }
  const host::Einreichungsdaten* einreichung = einreichungVon(daten);
  const std::string zeitpunkt = einreichung != nullptr ? einreichung->getUebermittlungszeitpunkt() : std::string();
  if (zeitpunkt.empty()) {
    logLine(1, "Uebermittlungszeitpunkt nicht gesetzt!");
    return;
  }
  // Only a complete, existing date and time is printed: a partial reading would leave parts of
  // the current date and time in place and print a moment that never was.
  if (!istGueltigerZeitpunkt(zeitpunkt)) {
    logLine(3, "Uebermittlungszeitpunkt \"" + zeitpunkt +
                   "\" ist kein gueltiger Zeitpunkt der Form JJJJMMTThhmmss - wird nicht gedruckt");
    return;
  }
  vemo::util::VemoDate datum;
  // The result needs no test because the text was validated above. "20240305143000" is printed as
  // "05.03.2024" and "14:30:00".
  vemo::util::parseCompactDateTime(zeitpunkt, datum);
  const std::string tag = datum.format("%d.%m.%Y");
  if (!tag.empty()) exports.setStringVariable("export.meta.datenuebermittlung.datum", tag);
  const std::string zeit = datum.format("%H:%M:%S");
  if (!zeit.empty()) exports.setStringVariable("export.meta.datenuebermittlung.zeit", zeit);
}

void BaseFixation2::exportFeldvariablen(FormatState* state, const SimplyTypedMap& configuration,
                                        SimplyTypedMap& exports, const std::string& listVariable, bool optional) {
  std::string liste;
  // A list that is not configured is a normal case and exports nothing.
  if (!configuration.getStringVariable(listVariable, liste)) return;
  const std::string prefix = textOf(configuration, "prefix.feldvariablen");
  std::vector<std::string> pfade;
  PrintUtil_splitStringX(liste, ",", pfade);
  for (const std::string& pfad : pfade) {
    // The path serves twice, for the lookup and as the tail of the variable name: prefix "p." and
    // path "A" export to "p.A".
    exportDataField(state, pfad, exports, prefix + pfad, optional, "");
  }
}

void BaseFixation2::exportDebugVariablen(FormatState* state, SimplyTypedMap& exports, const std::string& debugName) {
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  if (!getDataSetService(state, service) || !service) return;
  if (service->getPrintDaten() == nullptr) {
    logLine(4,
            "Keine Steuerfalldaten vorhanden. Besteht eine VeMoData Anbindung? Klasse nicht funktionsfaehig!");
    return;
  }
  Globals globals;
  if (!getVariables(state, kGlobalScope, globals) || !globals) return;
  // Data fields may set freely named export variables here, which is limited to debug prints.
  if (readPrintMode(*globals) != kPrintModeDebug) {
    logLine(1,
            "Debug-Variablen wurden nicht gesetzt, da diese Funktionalitaet nur im Druckmodus >DEBUG< moeglich ist!");
    return;
  }
  for (int nummer = 1;; ++nummer) {
    BaseIntrusivePtr<DataField> feld;
    // The numbers are tried from 1 upwards and the first one missing ends the loop, so the fields
    // must be numbered without gaps: of 1, 2 and 4 the last would not be read. A field that is
    // present but unusable is only logged, and the search goes on with the next number.
    if (!service->getDataField(debugName + "." + vemo::util::toString(nummer), feld) || !feld) break;
    const auto* itemFeld = dynamic_cast<const DataItemDataField*>(feld.get());
    if (itemFeld == nullptr) {
      logLine(4,
              "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit dem neuen Data "
              "API benutzt werden!");
      continue;
    }
    const BaseIntrusivePtr<DataItem>& item = itemFeld->getDataItem();
    DataItemPropertyValue name("");
    // The property gives the name of the export variable and the field gives its content. A field
    // without the property is logged by its identifier.
    if (item && item->getProperty(debugName, name)) {
      exports.setStringVariable(name.getString(), feld->getValue());
    } else {
      logLine(4, "Bei Feld mit ID >" + (item ? item->getIdentifierText() : feld->getIdentifier()) +
                     "< ist die Eigenschaft >" + debugName +
                     "< nicht gesetzt.Konnte Wert nicht laden - Feld wird ignoriert");
    }
  }
}

void BaseFixation2::exportDruckmodus(int druckmodus, SimplyTypedMap& exports) {
  struct Modus {
    const char* name;
    const char* hinweis;
    bool protokollieren;
  };
  // Indexed directly by the print mode, so the rows must stay in the order of the mode constants,
  // and a new mode needs its row at the matching place.
  static const Modus kModi[] = {
      {"UNKNOWN", "Unbekannter Druckmodus", true},
      {"PREVIEW", "*** Vorschau ***", false},
      {"LIVE", " ", false},
      {"DEBUG", "*** Debugversion ***", false},
  };
  static const Modus kUngueltig = {"UNGUELTIG", "Ungueltiger Druckmodus", true};
  // The range test comes before the table access, so a number outside the known modes gets the row
  // for invalid modes instead of reading past the array.
  const Modus& modus = druckmodus >= kPrintModeUnknown && druckmodus <= kPrintModeDebug ? kModi[druckmodus] : kUngueltig;
  exports.setStringVariable("export.druckmodus", modus.name);
  exports.setStringVariable("export.druckmodus.hinweis", modus.hinweis);
  if (modus.protokollieren) logLine(4, modus.hinweis);
}

bool BaseFixation2::exportAnmeldungszeitraum(SimplyTypedMap& exports, const std::string& variable,
                                             const std::string& jahr, const std::string& zeitraum) {
  static const char* const kMonate[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // An empty period stands for the whole year and keeps this text.
  std::string text = "Kalenderjahr";
  if (!zeitraum.empty()) {
    // A period that is no whole number ends the print with the conversion's error.
    const std::int32_t nummer = vemo::util::toInt(zeitraum);
    // The table starts at 0, so period 3 reads entry 2 and, with the year 2024, gives "März 2024".
    if (nummer >= 1 && nummer <= 12) {
      text = kMonate[nummer - 1];
    } else if (nummer == 19) {
      text = "Kalenderjahr";
    } else if (nummer >= 41 && nummer <= 44) {
      // The quarters are numbered from 41, so 42 gives 42 - 40 = 2 and the text "2.
      // Kalendervierteljahr".
      text = vemo::util::toString(nummer - 40) + ". Kalendervierteljahr";
    } else {
      logLine(4, "Quartal/Monat im Veranlagungszeitraum nicht aufloesbar: " + zeitraum + " - wird ignoriert");
      // Drops the preset text so that an unknown period is not printed as a full calendar year;
      // the year is still exported.
      text.clear();
    }
  }
  exports.setStringVariable(variable, text + " " + jahr);
  return true;
}

void BaseFixation2::exportDokumentBeschreibung(bool flagA, bool flagB, const std::string& k1, const std::string& k2,
                                               const std::string& k3, const std::string& k4, const std::string& k5,
                                               const SimplyTypedMap& configuration, SimplyTypedMap& exports) {
  const std::string beschreibung = "export.block103031.beschreibung";
  // k1 to k5 are names of configuration variables, not texts. flagA chooses between the pairs
  // k1/k2 and k3/k4, flagB chooses within the pair, and k5 supplies the signature line, which is
  // set only when flagA is false.
  if (!flagA) {
    exports.setStringVariable(beschreibung, textOf(configuration, flagB ? k3 : k4));
    exports.setStringVariable("export.block1030.unterschriftlinie", textOf(configuration, k5));
    return;
  }
  const std::string text = textOf(configuration, flagB ? k1 : k2);
  // Read from the exports, so the document type must have been exported before this call; if it is
  // missing, the description stays in one piece.
  const std::string typ = textOf(exports, "export.dokument.typ");
  if (typ != "FZD" && typ != "FZDoMStB" && typ != "KEeU") {
    exports.setStringVariable(beschreibung, text);
    return;
  }
  // One part per sentence: up to and including the "." of each ". ", the rest as the last part.
  std::size_t anfang = 0;
  int nummer = 1;
  // For "A. B. C" the first hit is at 1, so part 1 is "A." and the next start is 3; the hit at 4
  // gives "B." and start 6. The step of 2 skips the dot and the blank.
  for (std::size_t ende = text.find(". "); ende != std::string::npos; ende = text.find(". ", anfang)) {
    exports.setStringVariable(beschreibung + "." + vemo::util::toString(nummer++), text.substr(anfang, ende + 1 - anfang));
    anfang = ende + 2;
  }
  // Written even when no separator was found, so a single sentence becomes part 1. The unnumbered
  // variable then holds only "-", since the text is in the numbered ones.
  exports.setStringVariable(beschreibung + "." + vemo::util::toString(nummer), text.substr(anfang));
  exports.setStringVariable(beschreibung, "-");
}

void BaseFixation2::exportAusgabedateiname(IControlData* controlData, const std::string& jahr,
                                           const std::string& steuernummer, SimplyTypedMap& exports) {
  const host::Einreichungsdaten* einreichung =
      controlData != nullptr ? controlData->getEinreichungsdaten() : nullptr;
  // Null control data is accepted: the name then has neither the middle part nor the preview
  // suffix.
  const std::string teil = einreichung != nullptr ? einreichung->getDateinamensteil() : std::string();
  const bool vorschau = controlData != nullptr && controlData->isVorschau();
  // The parts are joined without separators, so any separator has to come in with teil. The year
  // "2024", the part "_X_" and the number "123" give "2024_X_123_Preview.pdf" for a preview and
  // "2024_X_123.pdf" otherwise.
  exports.setStringVariable("vemoprint.output.filename",
                            jahr + teil + steuernummer + (vorschau ? "_Preview" : "") + ".pdf");
}

void BaseFixation2::exportUnterfallart(const std::string& unterfallart, SimplyTypedMap& exports) {
  exports.setStringVariable("export.meta.unterfallart", unterfallart);
}

}  // namespace vemo::print2::businesslogic
