// The print data of one payload block and the print order of its repeated groups.
#include "print/PrintDaten.h"

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include <boost/any.hpp>

#include "engine/FormalUngueltigException.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/HostAccess.h"
#include "print/iface/PrintException.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

namespace {

using namespace pellorrules_49_0;
using vemo::plugin2::iface::IPrintIdentifier;
using vemo::plugin2::iface::kLogDetail;
using vemo::plugin2::iface::kLogError;
using vemo::plugin2::iface::kLogWarning;

// The depth of a path is its number of slashes: "/A/B/C" has depth 3. The index lists below are
// sized by it, one index per level.
std::size_t tiefe(const std::string& pfad) { return static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')); }

// The value of a key; none when it is unset, not defined for the entity or of another type.
template <class T>
std::optional<T> wert(const IMetaEntity& entity, const MetaKey<T>& key) {
  // An exception from the lookup counts as "not set", so callers give their default with value_or
  // and need no handler of their own.
  try {
    if (const T* p = metaWertOderNull(entity, key)) {
      return *p;
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// "MetaFeld" or "MetaContainer" of a path; null when the metadata know none.
template <class T>
const T* suche(const IMetaDatenartVZApp& meta, const MetaKey<const T*>& key, const std::string& pfad) {
  try {
    const boost::any gefunden = meta.getWertParams(key.text(), {boost::any(pfad)});
    // The pointer form of any_cast answers null for a value of another type instead of throwing.
    const T* const* p = boost::any_cast<const T*>(&gefunden);
    return p != nullptr ? *p : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Tests the character after the leading slash: "/_Name" is exempt from the log line, "/Name" is
// not.
bool ohneMetaLog(const std::string& pfad) { return pfad.size() > 1 && pfad[1] == '_'; }

// The field's metadata; the level-3 line when there are none (not for "_" paths).
const IMetaFeld* feldMeta(const IMetaDatenartVZApp* meta, const std::string& pfad) {
  const IMetaFeld* feld = meta != nullptr ? suche(*meta, AppKey::MetaFeld, pfad) : nullptr;
  if (feld == nullptr && !ohneMetaLog(pfad)) {
    logLine(kLogWarning, "Meta-Informationen zum Feld " + pfad + " nicht gefunden");
  }
  return feld;
}

const IMetaDatenartVZApp* metaVon(IKqValidator* validator) {
  return validator != nullptr ? validator->getMeta() : nullptr;
}

// The runtime's side of an identifier the engine hands back; null for a foreign one.
const IIdentifier* alsIdentifier(const IPrintIdentifier& id) { return dynamic_cast<const IIdentifier*>(&id); }

// One repeated group that its first index field puts into order.
struct Reihung {
  std::string indexPfad;
  std::size_t indexTiefe = 0;
  std::size_t gruppenTiefe = 0;
  // Text put in for a missing or empty index value; while this is empty itself, nothing is
  // substituted.
  std::string ersatz;
  bool zahl = false;
  // Enumeration: the listed values in their order.
  std::optional<std::vector<std::string>> enumeration;
  // Filled before the rebuild: the position of every occurrence, keyed by its index identifier.
  std::map<JVDIdentifier, int> position;

  // The index field of the occurrence the identifier lies in; none when it has too few indexes.
  std::optional<JVDIdentifier> indexKennung(const std::vector<int>& indices) const {
    // Keeps the indexes down to the group and fills the levels below with 1. For group "/A/B"
    // (depth 2) and index field "/A/B/Nr" (depth 3), a field with indexes {1,4,2} leads to
    // {1,4,1}. Fields of one occurrence thus share one key.
    if (indices.size() < gruppenTiefe) {
      return std::nullopt;
    }
    std::vector<int> index(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(gruppenTiefe));
    index.resize(std::max(indexTiefe, gruppenTiefe), 1);
    return JVDIdentifier(indexPfad, index);
  }
};

using Reihungen = std::map<std::string, Reihung>;

// Walks the group tree depth first and records under its path each group whose first index field
// can be used for sorting. A group without such a field is left out, but its children are still
// visited; a group the metadata cannot find ends its branch.
void besuche(const IMetaDatenartVZApp& meta, const std::string& pfad, Reihungen& reihungen) {
  const IMetaContainer* gruppe = suche(meta, AppKey::MetaContainer, pfad);
  if (gruppe == nullptr) {
    logLine(kLogError, "Unerwarteter Fehler: MetaContainer für Kontext " + pfad + " ist NULL.");
    return;
  }
  const auto indexFelder = wert(*gruppe, ContainerKey::IndexFields);
  if (indexFelder && *indexFelder != nullptr && !(*indexFelder)->empty() && (*indexFelder)->front() != nullptr) {
    const IMetaFeld& indexFeld = *(*indexFelder)->front();
    Reihung reihung;
    reihung.indexPfad = wert(indexFeld, FeldKey::PfadName).value_or("");
    reihung.indexTiefe = tiefe(reihung.indexPfad);
    reihung.gruppenTiefe = tiefe(pfad);
    reihung.ersatz = wert(indexFeld, FeldKey::SValue).value_or("");
    const std::string typ = wert(indexFeld, FeldKey::Feldtyp).value_or("");
    reihung.zahl = typ == "Zahl";
    // Depth 0 means that the index field's path is unknown or has no levels, so no identifier
    // could be built from it. An enumeration also needs its value list, which is what gives the
    // order.
    bool gilt = reihung.indexTiefe > 0;
    if (typ == "Enumeration") {
      reihung.enumeration = wert(indexFeld, FeldKey::EnumerationWerte);
      gilt = gilt && reihung.enumeration.has_value();
    }
    if (gilt) {
      reihungen[pfad] = std::move(reihung);
    }
  }
  const auto kinder = wert(*gruppe, ContainerKey::ContainerListe).value_or(MetaContainerListe());
  for (const IMetaContainer* kind : kinder) {
    if (kind == nullptr) {
      logLine(kLogError, "Unerwarteter Fehler: MetaContainer in Kontext " + pfad + " ist NULL.");
      continue;
    }
    besuche(meta, wert(*kind, ContainerKey::PfadName).value_or(""), reihungen);
  }
}

// The groups of the records that contain the path, outermost first.
std::vector<const Reihung*> reihungenVon(const Reihungen& reihungen, const std::string& pfad) {
  std::vector<const Reihung*> gefunden;
  // The search starts behind the leading slash and tests proper prefixes: "/A/B/C" looks up "/A"
  // and then "/A/B", but not itself. The outermost-first order matters to the rebuild, where the
  // innermost group's index value must win.
  for (auto stelle = pfad.find('/', 1); stelle != std::string::npos; stelle = pfad.find('/', stelle + 1)) {
    const auto reihung = reihungen.find(pfad.substr(0, stelle));
    if (reihung != reihungen.end()) {
      gefunden.push_back(&reihung->second);
    }
  }
  return gefunden;
}

using Rangschluessel = std::variant<std::int64_t, std::string>;

// Positions 1, 2, ... of the occurrences of one group by their index values: a stable sort, so
// that equal values keep the stored order; unranked occurrences follow in stored order.
void vergebePositionen(Reihung& reihung, const JVDDaten::Werte& werte, const std::set<JVDIdentifier>& ersetzt,
                       const std::set<JVDIdentifier>& vorkommen) {
  // Builds one sort key per occurrence, sorts, then numbers the result. With a number index, the
  // values 10, 2, 2 of occurrences 1, 2, 3 give the positions 3, 1, 2; compared as text, "10"
  // would come before "2" and the order would stay.
  std::vector<std::pair<std::optional<Rangschluessel>, JVDIdentifier>> folge;
  for (const JVDIdentifier& kennung : vorkommen) {
    const auto gefunden = werte.find(kennung);
    std::optional<Rangschluessel> schluessel;
    if (reihung.enumeration) {
      const auto& liste = *reihung.enumeration;
      // A missing value is looked up as empty text, and a substituted one ranks like any other
      // value. What the list does not contain stays unranked.
      const std::string wert = gefunden != werte.end() ? gefunden->second : std::string();
      const auto stelle = std::find(liste.begin(), liste.end(), wert);
      if (stelle != liste.end()) {
        schluessel = static_cast<std::int64_t>(stelle - liste.begin());
      }
    } else if (gefunden != werte.end() && ersetzt.count(kennung) == 0) {
      // Outside enumerations a substituted value gets no key, so its occurrence goes behind those
      // that brought their own value.
      schluessel = reihung.zahl ? Rangschluessel(vemo::util::toInt64(gefunden->second))
                                : Rangschluessel(gefunden->second);
    }
    folge.emplace_back(std::move(schluessel), kennung);
  }
  // Two unranked occurrences compare as equal, which leaves them in stored order. The keys of one
  // group share one variant type, so the comparison is between two numbers or two texts.
  std::stable_sort(folge.begin(), folge.end(), [](const auto& a, const auto& b) {
    if (a.first.has_value() != b.first.has_value()) {
      return a.first.has_value();
    }
    return a.first.has_value() && *a.first < *b.first;
  });
  int position = 0;
  for (const auto& [schluessel, kennung] : folge) {
    // The count runs on through the whole group and does not restart in each outer occurrence, so
    // no two occurrences of a group get the same position.
    reihung.position[kennung] = ++position;
  }
}

}  // namespace

// Sorts the block in place: collect the sortable groups, check number indexes, fill in missing
// index values, assign positions, then rebuild the values under new indexes. Positions are keyed
// by the stored identifiers, so they must be complete before the rebuild starts.
void ordneWiederholungen(JVDDaten& block, const IMetaDatenartVZApp& meta) {
  Reihungen reihungen;
  const auto gruppen = wert(meta, AppKey::ContainerListe).value_or(MetaContainerListe());
  for (std::size_t stelle = 0; stelle < gruppen.size(); ++stelle) {
    if (gruppen[stelle] == nullptr) {
      logLine(kLogError, "Unerwarteter Fehler: MetaContainer[" + vemo::util::toString(stelle) + "] ist NULL.");
      continue;
    }
    besuche(meta, wert(*gruppen[stelle], ContainerKey::PfadName).value_or(""), reihungen);
  }
  // Without a sortable group the block stays as it is; the usb numbers are not recalculated
  // either.
  if (reihungen.empty()) {
    return;
  }
  // A number index: every value the block holds there must be a whole number.
  for (const auto& [pfad, reihung] : reihungen) {
    for (const auto& [kennung, text] : block.getWerte()) {
      if (reihung.zahl && kennung.getName() == reihung.indexPfad) {
        // The result is dropped on purpose: a value that cannot be converted has to fail here,
        // before the steps below change the block.
        vemo::util::toInt64(text);
      }
    }
  }

  // Substitutes for missing index values; the occurrences of every group.
  std::map<const Reihung*, std::set<JVDIdentifier>> vorkommen;
  // Substitutes are gathered first and inserted afterwards, because inserting would change the
  // values this loop is walking through.
  std::vector<std::pair<JVDIdentifier, std::string>> ersatzwerte;
  for (const auto& [kennung, text] : block.getWerte()) {
    for (const Reihung* reihung : reihungenVon(reihungen, kennung.getName())) {
      const auto index = reihung->indexKennung(kennung.getIndices());
      if (!index) {
        continue;
      }
      // The occurrence counts as soon as one of its fields is present, even if its index field is
      // missing. Since each field reports it, the set is needed to keep it once.
      vorkommen[reihung].insert(*index);
      const auto vorhanden = block.getWerte().find(*index);
      if ((vorhanden == block.getWerte().end() || vorhanden->second.empty()) && !reihung->ersatz.empty()) {
        ersatzwerte.emplace_back(*index, reihung->ersatz);
      }
    }
  }
  std::set<JVDIdentifier> ersetzt;
  for (const auto& [index, ersatz] : ersatzwerte) {
    // An occurrence can be listed once for each of its fields; just the inserts that succeed mark
    // its index value as substituted.
    if (block.insertWert(index, ersatz)) {
      ersetzt.insert(index);
    }
  }
  for (auto& [pfad, reihung] : reihungen) {
    // The group's address serves as key. It stays valid because the map's entries do not move and
    // none is added after the collection.
    vergebePositionen(reihung, block.getWerte(), ersetzt, vorkommen[&reihung]);
  }

  JVDDaten::Werte neu;
  for (const auto& [kennung, text] : block.getWerte()) {
    std::vector<int> indices = kennung.getIndices();
    std::string letzterIndexwert;
    for (const Reihung* reihung : reihungenVon(reihungen, kennung.getName())) {
      // The lookup uses the stored indexes, not the partly changed copy, since positions and block
      // values are still filed under the old identifiers.
      const auto index = reihung->indexKennung(kennung.getIndices());
      if (!index || reihung->gruppenTiefe == 0) {
        continue;
      }
      const auto position = reihung->position.find(*index);
      if (position == reihung->position.end()) {
        continue;
      }
      const auto wertDort = block.getWerte().find(*index);
      // Overwritten at each level, so the innermost group with a position decides, even when its
      // value is empty.
      letzterIndexwert = wertDort != block.getWerte().end() ? wertDort->second : std::string();
      // Replaces the index at the group's own level. With group "/A/B" at position 1, "/A/B/C"
      // with {1,3,1} becomes {1,1,1}. The subscript is in range because indexKennung demanded at
      // least gruppenTiefe indexes.
      indices[reihung->gruppenTiefe - 1] = position->second;
    }
    int usb = kennung.getUsb();
    const IMetaFeld* feld = suche(meta, AppKey::MetaFeld, kennung.getName());
    // A field without this metadata entry yields -1 and keeps its usb number. Otherwise the index
    // value is used as a number, or -2 if it is not one. Without an index value, the new index at
    // that zero-based level counts: level 1 of {1,4,1} gives 4, and a level beyond the list gives
    // -2.
    const int ebene = feld != nullptr ? wert(*feld, FeldKey::HierarchyLevel4UsbMapping).value_or(-1) : -1;
    if (ebene >= 0) {
      if (!letzterIndexwert.empty()) {
        usb = vemo::util::lexicalCastOr(letzterIndexwert, std::int32_t{-2});
      } else {
        usb = static_cast<std::size_t>(ebene) < indices.size() ? indices[static_cast<std::size_t>(ebene)] : -2;
      }
    }
    neu.emplace(JVDIdentifier(kennung.getName(), indices, usb), text);
  }
  // Swapped in at the end, because the loop reads index values from the old content up to its last
  // step.
  block.replaceWerte(std::move(neu));
}

// Keeps a reference to the block and plain pointers to the other objects, so the block must
// outlive this object. Construction also reorders the caller's block itself, not a copy; an
// exception from the reordering means that no object is created.
PrintDaten::PrintDaten(JVDDaten& block, int index, int anzahl, IKqValidator* validator,
                       vemo::plugin2::iface::IControlData* controlData, std::string ausgabename,
                       vemo::plugin2::iface::IDefdaten* defdaten)
    : block_(block),
      index_(index),
      anzahl_(anzahl),
      validator_(validator),
      controlData_(controlData),
      defdaten_(defdaten),
      ausgabename_(std::move(ausgabename)) {
  // Handed to the field's convert call in getOberflaechenwert.
  optionen_.setWert("KonvertiereEnumerationen", "j");
  // Without a validator or its metadata the repeated groups keep their stored order.
  if (const IMetaDatenartVZApp* meta = metaVon(validator_)) {
    ordneWiederholungen(block_, *meta);
  }
}

PrintDaten::~PrintDaten() = default;

std::string PrintDaten::getWert(const IPrintIdentifier& id) {
  const IIdentifier* kennung = alsIdentifier(id);
  return kennung != nullptr ? block_.getWert(kennung) : std::string();
}

vemo::plugin2::iface::IPrintDatenIterator* PrintDaten::getIterator() { return block_.printIterator(); }

std::string PrintDaten::getPfad(const IPrintIdentifier& id) {
  const IIdentifier* kennung = alsIdentifier(id);
  return kennung != nullptr ? block_.getPfad(kennung) : std::string();
}

// Shared by getSbKzText and getSbKz, which differ just in the lookup called at the end. Some
// fields need the value of an index field for that lookup, so it is read from the block first.
// Switched off, unknown field and failed lookup all give an empty text.
std::string PrintDaten::sbKz(const IPrintIdentifier& id, SbKzTeil teil) {
  if (sbKzAus_ != 0) {
    return std::string();
  }
  const IMetaDatenartVZApp* meta = metaVon(validator_);
  const IMetaFeld* feld = feldMeta(meta, getPfadText(id));
  if (feld == nullptr) {
    return std::string();
  }
  std::string indexWert;
  const auto indexFeld = wert(*feld, FeldKey::IndexFieldRequired4SbKzQuery);
  if (indexFeld && *indexFeld != nullptr) {
    const std::string indexPfad = wert(**indexFeld, FeldKey::PfadName).value_or("");
    const std::size_t stufen = tiefe(indexPfad);
    // Takes the indexes of the levels above the index field, pads them with 1 and adds 1 for the
    // field itself. For "/A/B/Nr" (depth 3), {1,4,2} gives {1,4,1} and the shorter {5} gives
    // {5,1,1}. Taking the minimum keeps the copy from running past a short list.
    std::vector<int> indices(id.getIndices().begin(),
                             id.getIndices().begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(stufen > 0 ? stufen - 1 : 0, id.getIndices().size())));
    indices.resize(stufen > 0 ? stufen - 1 : 0, 1);
    indices.push_back(1);
    indexWert = block_.getWert(JVDIdentifier(indexPfad, indices));
  }
  try {
    return teil == SbKzTeil::Kennzahl ? feld->lookupSbKzText(id.getIndices(), indexWert)
                                      : feld->lookupSbKz(id.getIndices(), indexWert);
  } catch (const std::exception&) {
    return std::string();
  }
}

std::string PrintDaten::getSbKzText(const IPrintIdentifier& id) { return sbKz(id, SbKzTeil::Kennzahl); }

std::string PrintDaten::getSbKz(const IPrintIdentifier& id) { return sbKz(id, SbKzTeil::Sachbereich); }

std::string PrintDaten::getFeldtyp(const IPrintIdentifier& id) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), getPfadText(id));
  return feld != nullptr ? wert(*feld, FeldKey::Feldtyp).value_or("") : std::string();
}

std::string PrintDaten::getSonderdruck(const IPrintIdentifier& id) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), getPfadText(id));
  return feld != nullptr ? wert(*feld, FeldKey::Sonderdruck).value_or("") : std::string();
}

std::string PrintDaten::getFormat(const IPrintIdentifier& id) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), getPfadText(id));
  return feld != nullptr ? wert(*feld, FeldKey::Format).value_or("") : std::string();
}

int PrintDaten::getNachkommastellen(const IPrintIdentifier& id) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), getPfadText(id));
  // Two defaults: -1 when the field is known but states no decimal places, 0 when the field itself
  // has no metadata.
  return feld != nullptr ? wert(*feld, FeldKey::Nachkommastellen).value_or(-1) : 0;
}

bool PrintDaten::isErsteSeiteFeld(const IPrintIdentifier& id) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), getPfadText(id));
  return feld != nullptr && wert(*feld, FeldKey::ErsteSeiteFeld).value_or(false);
}

// Turns an enumeration's key into its display text. In the other cases, including a key the
// enumeration does not define, the caller gets the input text back, so something can still be
// printed.
std::string PrintDaten::getOberflaechenwert(const std::string& feldname, const std::string& text) {
  const IMetaFeld* feld = feldMeta(metaVon(validator_), feldname);
  if (feld == nullptr) {
    return text;
  }
  if (wert(*feld, FeldKey::Feldtyp).value_or("") != "Enumeration") {
    logLine(kLogDetail, "Oberflaechenwert konnte nicht bestimmt werden, Feldname: " + feldname);
    return text;
  }
  try {
    return feld->convert(text, &optionen_, true, nullptr);
  } catch (const FormalUngueltigException&) {
    logLine(kLogWarning, "Schluesselwert '" + text + "' ist fuer " + feldname + " nicht definiert");
    return text;
  }
}

std::string PrintDaten::getDoviReferenzId(const IPrintIdentifier& id) {
  const IIdentifier* kennung = alsIdentifier(id);
  return kennung != nullptr ? block_.getDoviDaten().getReferenzId(kennung) : std::string();
}

bool PrintDaten::isAusgeblendet(const IPrintIdentifier&) { return false; }

bool PrintDaten::isA12DV() {
  const IMetaDatenartVZApp* meta = metaVon(validator_);
  return meta != nullptr && wert(*meta, AppKey::A12DV).value_or(false);
}

bool PrintDaten::hasDoviDaten() { return block_.getDoviDaten().getAnzahl() > 0; }

JVDIdentifier PrintDaten::ersteFundstelle(const std::string& pfad) {
  // A12DV data take one index per level, other data a fixed two: "/A/B/C" is looked up with
  // {1,1,1} or with {1,1}. The list never gets shorter than one index.
  const std::size_t stufen = isA12DV() ? tiefe(pfad) : 2;
  return JVDIdentifier(pfad, std::vector<int>(std::max<std::size_t>(stufen, 1), 1));
}

// Looks at the first occurrence alone; a field present just in a later one counts as absent.
bool PrintDaten::hasFeld(const std::string& pfad) { return block_.getWerte().count(ersteFundstelle(pfad)) != 0; }

bool PrintDaten::findIterator(const std::string& pfad,
                              std::shared_ptr<vemo::plugin2::iface::IPrintDatenIterator>& iterator) {
  const auto& werte = block_.getWerte();
  const auto gefunden = werte.find(ersteFundstelle(pfad));
  if (gefunden == werte.end()) {
    return false;
  }
  auto position = std::make_shared<JVDDatenIterator>(werte);
  // The iterator is stepped forward in parallel with the map until it stands on the field found,
  // so the cost grows with the field's place in the block. On failure the caller's iterator is
  // left unchanged.
  for (auto stelle = werte.begin(); stelle != gefunden; ++stelle) {
    position->next();
  }
  iterator = std::move(position);
  return true;
}

bool PrintDaten::getPfadName(const std::string& feldname, std::string& pfad) {
  const IMetaDatenartVZApp* meta = metaVon(validator_);
  if (meta == nullptr) {
    return false;
  }
  try {
    // Resolves the field name through the metadata. A runtime_error becomes false and leaves the
    // caller's path untouched; exceptions of other kinds pass through.
    pfad = getMetaPfadName(feldname, *meta);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

std::string PrintDaten::getEindeutigenWert(const std::string& feldname) {
  std::string pfad;
  if (!getPfadName(feldname, pfad)) {
    // Ends the print instead of printing an empty value. Missing metadata also lead here, because
    // getPfadName reports them with the same false.
    throw vemo::print2::AbortPrintException(
        "Feld \"" + feldname + "\" ist nicht in Daten vorhanden oder ist nicht eindeutig.", "print\\PrintDaten", 778);
  }
  const std::size_t stufen = tiefe(pfad);
  // Reads the occurrence with index 1 at each level; a path without levels gives an empty text.
  return stufen > 0 ? block_.getWert(JVDIdentifier(pfad, std::vector<int>(stufen, 1))) : std::string();
}

std::string PrintDaten::getPfadText(const IPrintIdentifier& id) { return id.getPfad(); }

}  // namespace vemo::jvd2
