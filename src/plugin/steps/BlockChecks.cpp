/*
 * Checks one payload block in separate steps, each of which answers kRcOk or a result code and
 * logs the reason. Two steps read only header texts of the block; the other two look names up in
 * the declaration's metadata. The inserted-field step walks the values and keeps what it learnt of
 * a name for later blocks. The receipt-reference step stops at its first failure and goes from the
 * data type over the block's own ids to the single reference ids, leaving their spelling to the
 * form checks of DoviFormen.
 */
#include "plugin/steps/BlockChecks.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/steps/DoviFormen.h"
#include "plugin/steps/MetaLookup.h"
#include "util/CharacterTable.h"
#include "util/TextUtil.h"

namespace vemo::jvd2 {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A form's container and a field can both carry this annotation; either one bars reference ids.
constexpr const char* kKeineDoviFelder = "KEINE_DOVI_NUTZDATEN_FELDER";

struct DoviZeile {
  std::string datenart;
  const char* testmerker;  // empty: any
};

const std::vector<DoviZeile>& doviTabelle() {
  static const std::vector<DoviZeile> zeilen = {
      {std::string("!Ruxa_2023@") + "Xb9pLm4qRt7vWz2c", ""},
      {std::string("!Ruxabeschraenkt_2023@") + "Hd3sNq8wPe5yTa6k", ""},
      {"Ruxa_2023", "700000001"},
      {"Ruxabeschraenkt_2023", "700000001"},
  };
  return zeilen;
}

// What a metadata lookup answers; null when it fails (an answer of another type).
template <class Lookup>
auto orNull(Lookup lookup) -> decltype(lookup()) {
  try {
    return lookup();
  } catch (const std::exception&) {
    // A failed lookup thus looks like a missing entry, and CheckDoviDaten answers both with
    // kRcInternerFehler.
    return nullptr;
  }
}

}  // namespace

int32_t CheckNdhZusatzInfo::run(iface::IControlData& /*controlData*/, JVDDaten& block,
                                const processingContext& /*context*/, iface::IResultSink* /*sink*/) {
  for (const std::string& info : block.getZusatzInfo()) {
    // The text is not trimmed, so a blank before "#!" lets it pass.
    if (info.size() > 1 && info.compare(0, 2, "#!") == 0) {
      logLine(iface::kLogError,
              "In einem NutzdatenHeader beginnt der Inhalt eines Zusatz/Info-Elements mit der Zeichenfolge \"#!\".");
      return kRcUnlesbaresDokument;
    }
  }
  return kRcOk;
}

// Commas, colons and semicolons separate the permitted values in expected, so no value can contain
// one. The code is fixed to kRcFehler because run uses the sink only for that code.
CheckContent::CheckContent(std::string name, HeaderAccessor accessor, const std::string& expected,
                           int32_t findingNumber, std::string findingText)
    : name_(std::move(name)),
      accessor_(accessor),
      permitted_(vemo::util::splitText(expected, ",:;")),
      findingNumber_(findingNumber),
      findingText_(std::move(findingText)),
      code_(kRcFehler) {}

// The code should differ from kRcFehler, since run would otherwise report number 0 with an empty
// text to the sink.
CheckContent::CheckContent(std::string name, HeaderAccessor accessor, const std::string& expected, int32_t code)
    : name_(std::move(name)),
      accessor_(accessor),
      permitted_(vemo::util::splitText(expected, ",:;")),
      findingNumber_(0),
      code_(code) {}

int32_t CheckContent::run(iface::IControlData& /*controlData*/, JVDDaten& block,
                          const processingContext& /*context*/, iface::IResultSink* sink) {
  // Only the outer whitespace is ignored; upper and lower case count as different. A blank header
  // passes only if the empty text is itself permitted.
  const std::string_view value = trimmedView((block.*accessor_)());
  for (const std::string& p : permitted_)
    if (value == p) return kRcOk;
  logLine(iface::kLogError, quoted(name_) + " ist nicht " + vemo::util::joinAlternatives(permitted_));
  // Without a sink the finding is dropped, but the caller still gets the code.
  if (code_ == kRcFehler && sink != nullptr) sink->addFinding(block.getNutzdatenTicket(), findingNumber_, findingText_);
  return code_;
}

// A field the metadata know but give no mark, or another mark, is ordinary. Unbekannt is kept for
// names without metadata, so that run can tell the two apart.
CheckEingefuegtKennzeichen::Feldart CheckEingefuegtKennzeichen::feldart(const std::string& name) {
  Feldart art = Feldart::Unbekannt;
  if (const pellorrules_49_0::IMetaFeld* feld = metaFeldOf(meta_, name)) {
    const std::string* mark =
        pellorrules_49_0::metaWertOderNull(*feld, pellorrules_49_0::FeldKey::EingefuegtKennzeichen);
    art = mark != nullptr && (*mark == "J" || *mark == "P") ? Feldart::Eingefuegt : Feldart::Gewoehnlich;
  }
  return art;
}

int32_t CheckEingefuegtKennzeichen::run(iface::IControlData& /*controlData*/, JVDDaten& block,
                                        const processingContext& /*context*/, iface::IResultSink* /*sink*/) {
  BlockWalk walk(block);
  bool found = false;
  // The position advances together with the walk, also after a continue, and so stays the place of
  // the name within the block.
  for (std::size_t position = 0; walk.isValid(); walk.next(), ++position) {
    const std::string& name = walk.name();
    try {
      const Feldart art = feldarten_.antwort(position, name, [&] { return feldart(name); });
      if (art == Feldart::Unbekannt) {
        logLine(iface::kLogWarning, "Unbekanntes Feld " + quoted(name) +
                                        " - Meta-Informationen nicht gefunden, evtl. ist der XML-Datensatz nicht "
                                        "korrekt aufgebaut.");
        // An unknown field is only a warning and does not change the result.
        continue;
      }
      if (art == Feldart::Eingefuegt) {
        logLine(iface::kLogError,
                "Nutzdaten enthalten das Feld " + quoted(name) + " mit dem Eingefuegt-Kennzeichen \"J\" oder \"P\"");
        // The walk goes on, so that the log names each inserted field and not just the first.
        found = true;
      }
    } catch (const std::runtime_error& e) {
      logLine(iface::kLogError,
              "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu " + quoted(name) + " : " + e.what());
      // This ends the walk at once and takes precedence over an inserted field found before.
      return kRcInternerFehler;
    }
  }
  return found ? kRcEingefuegtKennzeichen : kRcOk;
}

// Both texts must match a row exactly, but a row with an empty marker accepts any. "Ruxa_2023"
// passes with the marker "700000001" and fails with an empty one, because its row names a marker.
bool isDoviAllowedFor(const std::string& datenart, const std::string& testmerker) {
  for (const DoviZeile& z : doviTabelle())
    if (z.datenart == datenart && (*z.testmerker == '\0' || testmerker == z.testmerker)) return true;
  return false;
}

int32_t CheckDoviDaten::run(iface::IControlData& controlData, JVDDaten& block, const processingContext& /*context*/,
                            iface::IResultSink* /*sink*/) {
  // Asked through the const block: a block without receipt-reference data makes none.
  if (std::as_const(block).getDoviDaten().isEmpty()) return kRcOk;
  JVDDoviDaten& dovi = block.getDoviDaten();
  const iface::Einreichungsdaten* einreichung = controlData.getEinreichungsdaten();
  // Without submission data the marker is empty, which leaves only the rows that accept any
  // marker.
  const std::string testmerker = einreichung != nullptr ? einreichung->getTestmerker() : std::string();
  if (!isDoviAllowedFor(controlData.getDatenart(), testmerker)) {
    logLine(iface::kLogError,
            "Fuer diese Kombination von Datenart und Testmerker duerfen keine DOVI-bezogenen Angaben gemacht werden");
    return kRcDoviNichtErlaubt;
  }
  // The table alone is not enough: the declaration's metadata must carry the annotation too.
  if (!hasAnnotation(meta_, "DOVI_DV")) {
    logLine(iface::kLogError, "Fuer diese Datenart duerfen keine DOVI-bezogenen Angaben gemacht werden");
    return kRcDoviNichtErlaubt;
  }
  const std::string ticket = quoted(block.getNutzdatenTicket());
  const std::string doviId = dovi.getDoviId();
  if (doviId.empty()) {
    logLine(iface::kLogInfo,
            "DoviDaten: Nutzdatenblock " + ticket + " enthaelt DOVI-bezogene Angaben, aber keine DoviId");
    return kRcDoviOhneId;
  }
  if (!checkDoviIdAlphabet(doviId)) {
    logLine(iface::kLogInfo, "DoviDaten: Ungueltig formatierte DoviId in Nutzdatenblock " + ticket);
    return kRcDoviIdUngueltig;
  }
  const std::string verifikation = dovi.getVerifikationsId();
  // The verification id is optional. If present, it has at most 250 bytes, each from 33 to 126, so
  // a space (32) and the UTF-8 bytes of an umlaut are refused.
  if (!verifikation.empty()) {
    if (verifikation.size() > 250) {
      logLine(iface::kLogInfo, "DoviDaten: VerifikationsId in Nutzdatenblock " + ticket + " enthaelt zu viele Zeichen");
      return kRcDoviVerifikationsIdUngueltig;
    }
    for (const char c : verifikation) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 33 || u > 126) {
        logLine(iface::kLogInfo,
                "DoviDaten: VerifikationsId in Nutzdatenblock " + ticket + " enthaelt unerlaubte Zeichen");
        return kRcDoviVerifikationsIdUngueltig;
      }
    }
  }
  const auto forbidden = [](const std::string& name) {
    logLine(iface::kLogInfo, "DoviDaten: Fuer das Feld " + quoted(name) + " darf keine ReferenzId angegeben werden.");
    return kRcDoviReferenzVerboten;
  };
  std::set<std::string> forms;
  std::set<std::string> ids;
  // The step owns the iterator; the smart pointer deletes it on every early return below.
  const std::unique_ptr<pellorrules_49_0::IDoviDatenIterator> it(dovi.iterator());
  for (; it->isValid(); it->next()) {
    const pellorrules_49_0::IIdentifier& id = it->getIdentifier();
    const std::string referenz = it->getReferenzId();
    std::string reason;
    if (!checkUuidForm(referenz, reason)) {
      logLine(iface::kLogInfo, "DoviDaten: Nutzdatenblock " + ticket + ", ReferenzID von Feld " +
                                   quoted(formatDisplayPath(id)) + " ist nicht im UUID-Format: " + reason);
      return kRcDoviReferenzUngueltig;
    }
    // A reference id needs a value at the same occurrence; an empty one gets the same code as a
    // malformed id.
    if (block.getWert(id).empty()) {
      logLine(iface::kLogInfo, "DoviDaten: Nutzdatenblock " + ticket + ", fuer das Feld " +
                                   quoted(formatDisplayPath(id)) + " wurde eine ReferenzId aber kein Wert angegeben.");
      return kRcDoviReferenzUngueltig;
    }
    // A first segment "ABC" gives "/ABC"; a length below 2 means that the name had no first
    // segment.
    const std::string form = "/" + firstNameSegment(id.getName());
    if (form.size() < 2) {
      logLine(iface::kLogError, "Name des Vordrucks konnte nicht bestimmt werden");
      return kRcInternerFehler;
    }
    // A form or field the metadata cannot give, and one that forbids reference ids.
    const auto checkEntity = [&](const auto* entity, const char* missing) {
      if (entity == nullptr) {
        logLine(iface::kLogError, missing);
        return kRcInternerFehler;
      }
      return hasAnnotation(*entity, kKeineDoviFelder) ? forbidden(id.getName()) : kRcOk;
    };
    // The insertion succeeds only for the first entry of a form, so further fields of that form
    // cost no second container lookup.
    if (forms.insert(form).second) {
      const int32_t code =
          checkEntity(orNull([&] { return metaContainerOf(meta_, form); }), "Kann nicht auf Metacontainer zugreifen");
      if (code != kRcOk) return code;
    }
    // The field is looked up for every entry, since it can carry the bar even when its form does
    // not.
    const int32_t code =
        checkEntity(orNull([&] { return metaFeldOf(meta_, id.getName()); }), "Kann nicht auf Metafeld zugreifen");
    if (code != kRcOk) return code;
    // checkUuidForm accepts hex digits in either case, so the ids are compared in lower case;
    // otherwise one id written in two ways would pass as two. The set is local, so duplicates are
    // found within one block only.
    if (!ids.insert(vemo::util::utf8ToLower(referenz)).second) {
      logLine(iface::kLogInfo, "DoviDaten: Der Nutzdatenblock " + ticket + " enthaelt mehrfach vorkommende ReferenzIDs");
      return kRcDoviReferenzDoppelt;
    }
  }
  return kRcOk;
}

}  // namespace vemo::jvd2
