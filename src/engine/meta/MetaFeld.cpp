/*
 * Answers the metadata of one field from its table row, its group, its format definition and the
 * app, computing most of it on first request. Filling has two stages, each behind a once-flag:
 * getFakten puts path, unique name and occurrence limits into the store, and store() runs that
 * stage first and then adds the remaining row values. getWert reads from the store or passes the
 * key on to the app or the format, keeping derived answers in members so that it can return
 * references. Validation and conversion run the format in a private, silent environment. The SbKz
 * lookups translate occurrence indices into the keys of a table built in the second stage.
 */
#include "engine/meta/MetaFeld.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/DatenImpl.h"
#include "engine/ErgebnisFacade.h"
#include "engine/LoggerImpl.h"
#include "engine/meta/MetaContainer.h"
#include "engine/meta/MetaDatenartVZApp.h"
#include "engine/meta/MetaPfad.h"
#include "engine/RtExternalIdentifier.h"
#include "engine/ValidationLogger.h"
#include "formats/DarstellungsEinstellungen.h"
#include "engine/iface/DarstellungsInformation.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionString.h"
#include "formats/IFormatDefinition.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

const std::string& leererText() {
  static const std::string leer;
  return leer;
}

// Lengths beyond the int range are capped at the largest int instead of wrapping to a negative
// number.
int laenge(const std::string& t) {
  const std::size_t n = StringUtil::utf8Length(t);
  return n > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(n);
}

// Null when the format has no value for the key or holds something other than a text. The result
// points into the format's own value, so it must not outlive the format.
const std::string* formatText(const IFormatDefinition* format, const std::string& key) {
  const boost::any* wert = format->getWert(key);
  return wert != nullptr ? boost::any_cast<std::string>(wert) : nullptr;
}

// The silent environment of an isolated format check of one value.
struct StillePruefung {
  // Must stay declared before validationLogger, which is constructed with it.
  LoggerImpl logger;
  ValidationLogger validationLogger{logger};
  DatenImpl daten;
  ErgebnisFacade ergebnis;
};

}  // namespace

// Keeps pointers and computes nothing from the app, so app, row, group and format must all outlive
// the field. Anything that needs other fields waits until the first request.
MetaFeld::MetaFeld(MetaDatenartVZApp* app, const FeldMetaEintrag* row, const MetaContainer& gruppe,
                   IFormatDefinition* format, int maxUsb)
    : app_(app), format_(format), row_(row), gruppe_(&gruppe), maxUsb_(maxUsb), store_(SchluesselListe::feld()) {
  if (!format_)
    throw std::runtime_error("Inkonsistente Metadatentabellen: kein Format fuer das Feld '" + text(row->xpath) + "'");
}

const MetaEntity& MetaFeld::store() const {
  storeFlag_.einmal([this] { fuelleStore(); });
  return store_;
}

void MetaFeld::fuelleStore() const {
  // Has to come first: the SbKz table below needs the occurrence limits, and the remembered values
  // include path and unique name, which this step stores.
  getFakten();
  const FeldMetaEintrag* row = row_;
  store_.setWert(FeldKey::Name, metapfad::lastPathStep(row->xpath));
  store_.setWert(FeldKey::MaxZeile, static_cast<long>(row->maxZeile));
  store_.setWert(FeldKey::Validierung, static_cast<int>(row->interneNr));
  store_.setWert(FeldKey::FormatKennzeichen, text(row->formatKennzeichen));
  store_.setWert(FeldKey::EingefuegtKennzeichen, text(row->eingefuegtKennzeichen));
  store_.setWert(FeldKey::Sonderdruck, text(row->sonderdruck));
  store_.setWert(FeldKey::ErsteSeiteFeld, row->ersteSeiteFeld);
  store_.setWert(FeldKey::VordruckZeilennummer, text(row->vordruckZeilennummer));
  store_.setWert(FeldKey::TransientField, row->transientField);
  store_.setWert(FeldKey::ExplicitlyMandatory, row->explicitlyMandatory);
  // Stored as the table's text; getWert answers the field it names.
  store_.setWert(FeldKey::IndexFieldRequired4SbKzQuery.text(), boost::any(text(row->indexFieldRequired4SbKzQuery)));
  store_.setWert(FeldKey::IndexField, row->indexField);
  store_.setWert(FeldKey::HierarchyLevel4UsbMapping, static_cast<int>(row->hierarchyLevel4UsbMapping));
  // Without a repetition list the key stays unset, and baueSbKzSchluessel then leaves the indices
  // as they are.
  if (row->sbKzRepetition1 != nullptr) {
    MaxIndicesListe liste;
    for (int32_t i = 0; i < row->sbKzRepetition1Anzahl; ++i) liste.push_back(row->sbKzRepetition1[i]);
    store_.setWert(FeldKey::SbKzRepetition1, std::move(liste));
  }
  if (row->annotationen != nullptr) {
    std::map<std::string, std::string> annotationen = MetaDatenartVZApp::leseAnnotationsliste(row->annotationen);
    if (!annotationen.empty()) store_.setWert(FeldKey::Annotation, std::move(annotationen));
  }
  store_.setWert(FeldKey::SbKz, baueSbKzTabelle(*fakten_.maxIndices));
  // Remembering comes after all the stores above. A key that is still unset would be remembered
  // with the address of the shared empty value and would go on answering empty.
  merkeSchnellenWert(FeldKey::PfadName);
  merkeSchnellenWert(FeldKey::UniqueName);
  merkeSchnellenWert(FeldKey::Validierung);
  merkeSchnellenWert(FeldKey::IndexField);
  merkeSchnellenWert(FeldKey::ExplicitlyMandatory);
  merkeSchnellenWert(FeldKey::MaxZeile);
  merkeSchnellenWert(FeldKey::HierarchyLevel4UsbMapping);
  merkeSchnellenWert(FeldKey::MaxIndices);
}

// Slots fill from the front and are matched by the address of the key text, not by its content.
// When no slot is left the key is simply not remembered, and getWert still finds it through the
// slower text comparisons.
void MetaFeld::merkeSchnellenWert(const std::string& key) const {
  for (SchnellerWert& eintrag : schnelleWerte_) {
    if (eintrag.key == nullptr || eintrag.key == &key) {
      eintrag.key = &key;
      eintrag.wert = &store_.getWert(key);
      return;
    }
  }
}

MetaFeld::~MetaFeld() = default;

// Names the keys whose answers come from the format definition and not from the field's store. A
// key missing here is looked up in the store, even if the format has a value for it.
bool MetaFeld::isFormatSchluessel(const std::string& key) {
  static const char* const formatSchluessel[] = {"MinLaenge",
                                                 "MaxLaenge",
                                                 "Feldtyp",
                                                 "Fehlertext",
                                                 "Nachkommastellen",
                                                 "Format",
                                                 "WertWahr",
                                                 "WertFalsch",
                                                 "EnumerationWerte",
                                                 "EnumerationOberflaechenwerte",
                                                 "EnumerationCategoryValues",
                                                 "SValue"};
  for (const char* k : formatSchluessel)
    if (key == k) return true;
  return false;
}

bool MetaFeld::isSteuernummerTyp(const std::string& feldtyp) {
  return feldtyp == "Steuernummer" || feldtyp == "Laenderkuerzel" || feldtyp == "Bundesfinanzamtsnummer" ||
         feldtyp == "Bundessteuernummer";
}

const FeldFakten& MetaFeld::getFakten() const {
  faktenFlag_.einmal([this] { fuelleFakten(); });
  return fakten_;
}

// The limits run from the outermost level inwards, with the row's own maximum last: group limits
// {1, 5} and a maxZeile of 20 give {1, 5, 20}. Index lists passed to the SbKz lookups must have
// this same length.
void MetaFeld::fuelleFakten() const {
  MaxIndicesListe maxIndices = gruppe_->getGesetzteMaxIndices();
  maxIndices.push_back(row_->maxZeile);
  store_.setWert(FeldKey::PfadName, text(row_->xpath));
  store_.setWert(FeldKey::UniqueName, text(row_->uniqueName));
  store_.setWert(FeldKey::MaxIndices, std::move(maxIndices));
  fakten_.eindeutig = true;
  // The facts point into the store, so they are taken after the values are set. fuelleStore must
  // not set these three keys again, or the pointed-to values would be replaced under readers that
  // already hold them.
  fakten_.pfadName = metaWertOderNull(store_, FeldKey::PfadName);
  fakten_.uniqueName = metaWertOderNull(store_, FeldKey::UniqueName);
  fakten_.maxIndices = metaWertOderNull(store_, FeldKey::MaxIndices);
  fakten_.indexFeld = row_->indexField;
  fakten_.format = format_;
  // Resolved once and kept, so the app's name lookup has to be complete before the first request
  // for facts.
  nachUniqueName_ = app_->findeMetaFeldNachUniqueName(*fakten_.uniqueName);
  // The MaxUSB of the unique name: that of the field the name stands for.
  fakten_.maxUsb = nachUniqueName_ != nullptr ? nachUniqueName_->getMaxUsb() : -2;
}

const FeldFakten& MetaFeld::getFaktenNachUniqueName() const {
  getFakten();
  // When several rows share a unique name, the facts come from the field the app's lookup holds
  // for it, which can be another than this one.
  return nachUniqueName_ == this ? fakten_ : nachUniqueName_->getFakten();
}

// The reference leads into the cached name_ and stays valid as long as the field. The first call
// fills the whole store.
const std::string& MetaFeld::getName() const { return boost::any_cast<const std::string&>(getWert(FeldKey::Name)); }

// A format without a type text gives the empty text, which matches none of the type names compared
// in this class, so the general branches apply.
const std::string& MetaFeld::feldtyp() const {
  const std::string* t = formatText(format_, FeldKey::Feldtyp);
  return t != nullptr ? *t : leererText();
}

char MetaFeld::dezimalTrenner() const {
  const char* c = anyWertOderNull(getWert(FeldKey::DezimalTrenner), FeldKey::DezimalTrenner);
  return c != nullptr ? *c : '.';
}

int MetaFeld::getJahr() const {
  const std::string* vz = metaWertOderNull(*app_, AppKey::VZ);
  // The year 2000 stands in only when the app has no VZ value; a text that does not start with a
  // number gives 0 through atoi.
  return vz != nullptr ? std::atoi(vz->c_str()) : 2000;
}

const boost::any& MetaFeld::getWert(const std::string& key) const {
  // The facts hold these keys: asking for them leaves the rest of the store unfilled.
  if (&key == &FeldKey::PfadName.text() || &key == &FeldKey::UniqueName.text() || &key == &FeldKey::MaxIndices.text()) {
    getFakten();
    return store_.getWert(key);
  }
  // Must run before the loop, because filling the store is what writes the remembered values.
  store();
  for (const SchnellerWert& eintrag : schnelleWerte_) {
    // Matches only callers that pass the vocabulary's own key text. An equal text in another
    // string object falls through to the comparisons below and gets the same value.
    if (eintrag.key == &key) return *eintrag.wert;
    if (eintrag.key == nullptr) break;
  }
  if (key == FeldKey::DezimalTrenner.text()) return app_->getWert(AppKey::Dezimaltrenner);
  if (key == FeldKey::Name.text()) {
    nameFlag_.einmal([this] { name_ = store_.getWert(FeldKey::Name); });
    return name_;
  }
  // The store holds the row's text, the answer is the field it names. This is resolved on request
  // because that field may be built later than this one. The value is held exactly as const
  // IMetaFeld*, the type that sucheSbKz casts to.
  if (key == FeldKey::IndexFieldRequired4SbKzQuery.text()) {
    indexFeldFlag_.einmal([this] {
      const std::string* pfad = boost::any_cast<std::string>(&store_.getWert(FeldKey::IndexFieldRequired4SbKzQuery));
      indexFeld_ = boost::any(app_->findeFeld(pfad != nullptr ? *pfad : std::string()));
    });
    return indexFeld_;
  }
  if (!isFormatSchluessel(key)) return store_.getWert(key);

  const std::string& typ = feldtyp();
  if (key == FeldKey::EnumerationCategoryValues.text()) {
    kategorienFlag_.einmal([this, &typ] {
      if (typ == "Enumeration") {
        const boost::any* wert = format_->getWert(FeldKey::EnumerationCategoryValues);
        kategorien_ = wert != nullptr ? *wert : boost::any();
      } else {
        // Other types answer an empty list of the proper type and not an empty value, so a typed
        // cast by the caller succeeds.
        kategorien_ = boost::any(KategorieWerte());
      }
    });
    return kategorien_;
  }
  const bool laengenSchluessel = key == FeldKey::MinLaenge.text() || key == FeldKey::MaxLaenge.text();
  if (typ == "Enumeration") {
    if (key == FeldKey::Fehlertext.text()) {
      enumFehlertextFlag_.einmal([this] {
        const auto* s = dynamic_cast<const FormatDefinitionString*>(format_);
        // A format derived from FormatDefinitionString is asked through its getter, any other
        // through the general key access.
        enumFehlertext_ = s != nullptr ? boost::any(s->getFehlertext()) : *format_->getWert(FeldKey::Fehlertext);
      });
      return enumFehlertext_;
    }
    if (laengenSchluessel) {
      // Both lengths come from one pass over the permitted values: "1", "10" and "100" give a
      // minimum of 1 and a maximum of 3.
      enumLaengenFlag_.einmal([this] {
        // An enumeration without values answers 0 for both lengths.
        int minimum = 0;
        int maximum = 0;
        const boost::any* werte = format_->getWert(FeldKey::EnumerationWerte);
        const EnumerationWerteListe* liste =
            werte != nullptr ? anyWertOderNull(*werte, FeldKey::EnumerationWerte) : nullptr;
        if (liste != nullptr && !liste->empty()) {
          // Starts at the largest int so that the first value sets the minimum; with 0 as the
          // start the minimum would never rise.
          minimum = std::numeric_limits<int>::max();
          for (const std::string& w : *liste) {
            minimum = std::min(minimum, laenge(w));
            maximum = std::max(maximum, laenge(w));
          }
        }
        enumMaxLaenge_ = boost::any(maximum);
        enumMinLaenge_ = boost::any(minimum);
      });
      return key == FeldKey::MaxLaenge.text() ? enumMaxLaenge_ : enumMinLaenge_;
    }
  } else if (typ == "String" && laengenSchluessel) {
    // The limits are converted to int so that they have the same held type as the enumeration
    // lengths; laengeUnterDarstellung casts to int and would throw on another type.
    if (const auto* s = dynamic_cast<const FormatDefinitionString*>(format_)) {
      if (key == FeldKey::MinLaenge.text()) {
        textMinFlag_.einmal([this, s] { textMin_ = boost::any(static_cast<int>(s->getMinLaenge())); });
        return textMin_;
      }
      textMaxFlag_.einmal([this, s] { textMax_ = boost::any(static_cast<int>(s->getMaxLaenge())); });
      return textMax_;
    }
  }
  const boost::any* wert = format_->getWert(key);
  return wert != nullptr ? *wert : MetaEntity::leererWert();
}

// Takes the value as a text and, optionally, the reference data as an IDefdatenSteuernummer
// pointer; the casts need exactly these types. Success answers true, a value that was not checked
// answers VALID_NICHT_GEPRUEFT, and an invalid value is reported by exception, never by false.
boost::any MetaFeld::validiere(const std::vector<boost::any>& params) const {
  if (params.empty())
    throw std::runtime_error("Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.");
  const std::string& wert = boost::any_cast<const std::string&>(params[0]);
  IDefdatenSteuernummer* defdaten = nullptr;
  if (params.size() >= 2) {
    defdaten = boost::any_cast<IDefdatenSteuernummer*>(params[1]);
  } else if (isSteuernummerTyp(feldtyp())) {
    // Tax-number types cannot be checked without the tax-office reference data.
    return boost::any(VALID_NICHT_GEPRUEFT);
  }
  const std::string& pfad = metaWert(store(), FeldKey::PfadName);
  RtExternalIdentifier id(pfad, std::vector<int>{1, 1}, 1);
  DarstellungsEinstellungen einstellungen(dezimalTrenner(), DarstellungsInformation(), getJahr());
  StillePruefung umgebung;
  FeldWertKontext kontext(wert, &id, &umgebung.ergebnis, false, &einstellungen, defdaten, &umgebung.validationLogger,
                          &umgebung.daten);
  // The format signals an invalid value by returning 1. Its findings stay in the local environment
  // and are dropped here, so the message names only value and path.
  if (format_->validate(kontext, app_->getMetaDataValidierung()) == 1)
    throw std::runtime_error("Der Wert '" + wert + "' ist fuer das Feld '" + pfad + "' nicht gueltig.");
  return boost::any(true);
}

boost::any MetaFeld::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
  // The same key has two meanings: getWert answers the row's internal number, while the call with
  // parameters checks a value.
  if (key == FeldKey::Validierung.text()) return validiere(params);
  if ((key == FeldKey::MaxLaenge.text() || key == FeldKey::MinLaenge.text()) && !params.empty()) {
    // The limit on the parameter count holds for every field type, although only types beginning
    // with "Datum" or "Ja" use the parameter. For the others the format's usual length is
    // answered.
    if (params.size() > 1)
      throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein");
    const std::string& typ = feldtyp();
    if (typ.rfind("Datum", 0) == 0 || typ.rfind("Ja", 0) == 0) {
      const DarstellungsInformation* info = boost::any_cast<DarstellungsInformation>(&params[0]);
      if (info == nullptr)
        throw std::runtime_error("Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).");
      return boost::any(laengeUnterDarstellung(*info, key));
    }
  }
  if (key == FeldKey::Annotation.text()) return store().findeAnnotation(key, params);
  return getWert(key);
}

int MetaFeld::laengeUnterDarstellung(const DarstellungsInformation& info, const std::string& key) const {
  DarstellungsEinstellungen einstellungen(dezimalTrenner(), info, getJahr());
  const bool max = key == FeldKey::MaxLaenge.text();
  const std::string& typ = feldtyp();
  if (typ == "Ja") {
    // The text "null" marks a display setting without a text of its own. With one, minimum and
    // maximum are both its length, since this type has a single display value.
    if (einstellungen.getWertWahr() != "null") return laenge(einstellungen.getWertWahr());
    return boost::any_cast<int>(getWert(key));
  }
  // Each side takes the display text if there is one, else the format's own. With "Ja" and "Nein"
  // the minimum is 2 and the maximum 4.
  if (typ == "JaNein") {
    auto eigenerText = [this](const std::string& k) {
      const std::string* t = formatText(format_, k);
      return t != nullptr ? *t : std::string();
    };
    const int t =
        laenge(einstellungen.getWertWahr() != "null" ? einstellungen.getWertWahr() : eigenerText(FeldKey::WertWahr));
    const int f = laenge(einstellungen.getWertFalsch() != "null" ? einstellungen.getWertFalsch()
                                                                 : eigenerText(FeldKey::WertFalsch));
    return max ? std::max(t, f) : std::min(t, f);
  }
  // Tested before the general "Datum" prefix, which this type name also matches; the other way
  // round, a range would be measured as a single date.
  if (typ == "DatumBereich") {
    if (const auto* b = dynamic_cast<const FormatDefinitionDatumBereich*>(format_)) {
      return max ? einstellungen.getMaxLaengeDatumBereich(b->getFormat(), b->getTrenner())
                 : einstellungen.getMinLaengeDatumBereich(b->getFormat(), b->getTrenner());
    }
  } else if (typ.rfind("Datum", 0) == 0) {
    if (const auto* d = dynamic_cast<const FormatDefinitionDatum*>(format_)) {
      return max ? einstellungen.getMaxLaengeDatum(d->getFormat()) : einstellungen.getMinLaengeDatum(d->getFormat());
    }
  }
  return boost::any_cast<int>(getWert(key));
}

// Returns the empty text for a valid value, else the text of the first finding. The result is a
// copy, because the findings disappear with the local environment on return.
std::string MetaFeld::pruefeFormal(const std::string& wert, const DarstellungsEinstellungen& einstellungen,
                                   IDefdatenSteuernummer* defdaten) const {
  RtExternalIdentifier id(getName(), std::vector<int>{1, 1}, -2);
  StillePruefung umgebung;
  FeldWertKontext kontext(wert, &id, &umgebung.ergebnis, false, &einstellungen, defdaten, &umgebung.validationLogger,
                          &umgebung.daten);
  if (format_->validate(kontext, app_->getMetaDataValidierung()) != 1) return std::string();
  const auto& eintraege = umgebung.ergebnis.getEintraege();
  // A format that fails without a finding still fails: never report such a value as valid.
  return eintraege.empty() ? std::string("Der Wert ist formal ungueltig.") : eintraege.front().text;
}

// Checks the value and then converts it, raising FormalUngueltigException when the check fails. A
// text format marked as needing no conversion returns the value untouched, with neither check nor
// line-break replacement.
std::string MetaFeld::convert(const std::string& value, const DarstellungsInformation* info, bool toDisplay,
                              IDefdatenSteuernummer* defdaten) const {
  if (const auto* s = dynamic_cast<const FormatDefinitionString*>(format_)) {
    if (s->isOhneKonvertierung()) return value;
  }
  const DarstellungsEinstellungen einstellungen(dezimalTrenner(), info != nullptr ? *info : DarstellungsInformation(),
                                                getJahr());
  // Line breaks are unified before the check, so that check and conversion see the same text and a
  // break counts as one character.
  const std::string wert = value.empty() ? value : StringUtil::replaceAll(value, "\r\n", "\n");
  std::string umgewandelt;
  std::string fehler;
  if (toDisplay) {
    // The value is tested in its internal form.
    const DarstellungsEinstellungen intern(dezimalTrenner(), DarstellungsInformation(), getJahr());
    fehler = pruefeFormal(wert, intern, defdaten);
  } else if (feldtyp() == "Steuernummer") {
    // Here the conversion runs ahead of the check, so an exception from it reaches the caller
    // before any formal finding. Its result is used only once the check has passed.
    umgewandelt = format_->konvertiere(wert, &einstellungen, false, defdaten);
    fehler = pruefeFormal(wert, einstellungen, defdaten);
  } else {
    fehler = pruefeFormal(wert, einstellungen, defdaten);
  }
  if (!fehler.empty())
    throw FormalUngueltigException("Der Wert '" + wert +
                                   "' ist mit der gegebenen Darstellungsinformation formal ungueltig: " + fehler);
  if (!umgewandelt.empty()) return umgewandelt;
  return format_->konvertiere(wert, &einstellungen, toDisplay, defdaten);
}

// --- occurrence limits and SbKz texts -------------------------------------------------------

SbKzTabelle MetaFeld::baueSbKzTabelle(const MaxIndicesListe& maxIndices) const {
  // Builds full-length keys from records that list indices only for repeatable levels. Limits {1,
  // 5, 20} with record indices starting 3, 7 give the key {1, 3, 7}: the first level cannot repeat
  // and gets 1 without using up an index.
  SbKzTabelle tabelle;
  for (int r = 0; row_->sbKz != nullptr && r < row_->sbKzAnzahl; ++r) {
    const SbKzEintrag& eintrag = row_->sbKz[r];
    std::vector<long> schluessel;
    std::size_t naechster = 0;
    for (long maximum : maxIndices) {
      if (maximum < 2) {
        schluessel.push_back(1);
      } else {
        // A record holds five indices; further repeated levels (none in practice) count as 1.
        schluessel.push_back(naechster < 5 ? eintrag.indices[naechster] : 1);
        ++naechster;
      }
    }
    // Of two records with the same key the later one replaces the earlier.
    tabelle[schluessel] = SbKzPaar(text(eintrag.sbKz), text(eintrag.sbKzText));
  }
  return tabelle;
}

// The index list must have one entry per level, each from 1 up to that level's limit: with {1, 5,
// 20}, {1, 5, 20} passes, while {1, 6, 1} and {1, 5} fail. A text is required exactly when there
// is an index field, and it must be one of that field's enumeration values.
bool MetaFeld::isGueltigeSbKzAnfrage(const std::vector<int>& indices, const std::string& text,
                                     const IMetaFeld* indexFeld) const {
  const MaxIndicesListe* maxIndices = metaWertOderNull(store(), FeldKey::MaxIndices);
  if (maxIndices == nullptr || indices.size() != maxIndices->size()) return false;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 1 || indices[i] > (*maxIndices)[i]) return false;
  }
  if (indexFeld == nullptr) return text.empty();
  if (text.empty()) return false;
  const EnumerationWerteListe* werte = metaWertOderNull(*indexFeld, FeldKey::EnumerationWerte);
  return werte != nullptr && std::find(werte->begin(), werte->end(), text) != werte->end();
}

// Expects a request that isGueltigeSbKzAnfrage has accepted; a text outside the enumeration would
// otherwise give a position one past its last value.
std::vector<long> MetaFeld::baueSbKzSchluessel(const std::vector<int>& indices, const std::string& text,
                                               const IMetaFeld* indexFeld, bool& gueltig) const {
  std::vector<long> schluessel(indices.begin(), indices.end());
  gueltig = true;
  if (indexFeld != nullptr) {
    const std::string& pfad = metaWert(*indexFeld, FeldKey::PfadName);
    // The level follows from the slashes in the index field's path: "/A/B/C" has three, giving
    // level 2 and key position 1. If the text is the second enumeration value, indices {1, 1, 4}
    // become {1, 2, 4}.
    const long ebene = static_cast<long>(std::count(pfad.begin(), pfad.end(), '/')) - 1;
    const long position = ebene - 1;
    const EnumerationWerteListe& werte = metaWert(*indexFeld, FeldKey::EnumerationWerte);
    const long wertPosition = std::find(werte.begin(), werte.end(), text) - werte.begin();
    // A level outside the key cannot name an entry.
    if (position < 0 || position >= static_cast<long>(schluessel.size())) {
      gueltig = false;
      return schluessel;
    }
    schluessel[position] = wertPosition + 1;
  }
  // Levels listed here, counted from 0, share the entry of their first occurrence: with position 2
  // listed, {1, 2, 4} becomes {1, 2, 1}. This runs last, so it also overrides a position set from
  // the index field. Positions outside the key are ignored.
  if (const MaxIndicesListe* wiederholung = metaWertOderNull(store(), FeldKey::SbKzRepetition1)) {
    for (long p : *wiederholung) {
      if (p >= 0 && p < static_cast<long>(schluessel.size())) schluessel[p] = 1;
    }
  }
  return schluessel;
}

const MetaFeld::SbKzPaar& MetaFeld::sucheSbKz(const std::vector<int>& indices, const std::string& text) const {
  // Every miss returns this one static pair, so the references handed out by the two lookups below
  // stay valid in that case too.
  static const SbKzPaar leer;
  const IMetaFeld* indexFeld = boost::any_cast<const IMetaFeld*>(getWert(FeldKey::IndexFieldRequired4SbKzQuery));
  if (!isGueltigeSbKzAnfrage(indices, text, indexFeld)) return leer;
  const SbKzTabelle* tabelle = metaWertOderNull(store(), FeldKey::SbKz);
  if (tabelle == nullptr || tabelle->empty()) return leer;
  bool gueltig = false;
  const std::vector<long> schluessel = baueSbKzSchluessel(indices, text, indexFeld, gueltig);
  if (!gueltig) return leer;
  auto it = tabelle->find(schluessel);
  return it == tabelle->end() ? leer : it->second;
}

// An invalid request and a missing entry both give the empty text, so the caller cannot tell them
// apart. A found text lives in the field's store.
const std::string& MetaFeld::lookupSbKz(const std::vector<int>& indices, const std::string& indexFeldText) const {
  return sucheSbKz(indices, indexFeldText).first;
}

const std::string& MetaFeld::lookupSbKzText(const std::vector<int>& indices, const std::string& indexFeldText) const {
  return sucheSbKz(indices, indexFeldText).second;
}

}  // namespace pellorrules_49_0
