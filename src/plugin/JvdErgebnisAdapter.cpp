/*
 * Turns each hint and error of a check into a host message, passes it to the sink and counts it.
 * Both kinds run through send, which has the host create the message, lets fill complete it and
 * then delivers it. The field's texts come from the metadata, while ticket, private number and
 * index field values come from the data or from a view created at the first message and reused
 * afterwards.
 */
#include "plugin/JvdErgebnisAdapter.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/meta/MetaKeys.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/JVDIdentifier.h"
#include "plugin/steps/MetaLookup.h"
#include "util/TextUtil.h"

namespace vemo::jvd2 {

namespace iface = plugin2::iface;
using pellorrules_49_0::IMetaContainer;
using pellorrules_49_0::IMetaFeld;
using pellorrules_49_0::MetaContainerListe;
using pellorrules_49_0::MetaFeldListe;

namespace {

// The pointer form of any_cast yields null for a missing value or another type, so both count as
// false instead of throwing.
bool a12dv(const pellorrules_49_0::IMetaDatenartVZApp& meta) {
  const bool* wert = boost::any_cast<bool>(&meta.getWert(pellorrules_49_0::AppKey::A12DV.text()));
  return wert != nullptr && *wert;
}

// Null means that the metadata holds no value under the key; a value that is not a std::string
// makes the cast throw.
const std::string* textOf(const pellorrules_49_0::IMetaEntity& entity, const std::string& key) {
  const boost::any& wert = entity.getWert(key);
  return wert.empty() ? nullptr : &boost::any_cast<const std::string&>(wert);
}

// The (name, value) pairs of the index fields of the groups that enclose the finding's field.
std::vector<std::pair<std::string, std::string>> indexFieldPairs(const pellorrules_49_0::IMetaDatenartVZApp& meta,
                                                                 pellorrules_49_0::IDaten& data,
                                                                 const pellorrules_49_0::IIdentifier& id) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> components;
  std::string rest = id.getName();
  while (!rest.empty()) {
    std::string c = vemo::util::cutToken(rest, "/");
    if (!c.empty()) components.push_back(std::move(c));
  }
  const MetaContainerListe* groups = pellorrules_49_0::metaWertOderNull(meta, pellorrules_49_0::AppKey::ContainerListe);
  // Walks down one group level per name component and stops before the last one, which is the
  // field itself. For "/A/B/F" it looks for A in the top list, then for B in the list of A.
  for (std::size_t k = 0; groups != nullptr && k + 1 < components.size(); ++k) {
    const IMetaContainer* group = nullptr;
    for (const IMetaContainer* g : *groups)
      if (g != nullptr && g->getName() == components[k]) group = g;
    // Without a matching group there is no list to descend into; the pairs gathered so far are
    // still returned.
    if (group == nullptr) break;
    const MetaFeldListe* const* felder =
        pellorrules_49_0::metaWertOderNull(*group, pellorrules_49_0::ContainerKey::IndexFields);
    if (felder != nullptr && *felder != nullptr) {
      for (const IMetaFeld* feld : **felder) {
        if (feld == nullptr) continue;
        const std::string& pfad = pellorrules_49_0::metaWert(*feld, pellorrules_49_0::FeldKey::PfadName);
        const std::size_t n = vemo::util::countChar(pfad, '/');
        // A path without a slash has no level to index, and the code below needs at least one
        // index for back() and for the JVDIdentifier.
        if (n == 0) continue;
        // The index field shares the finding's occurrence on the enclosing levels, and its own
        // level is set to 1. With the finding at {3, 2, 5} and an index field "/A/I", n is 2: the
        // first two indices {3, 2} become {3, 1}. A finding with fewer indices than n is filled up
        // with 1.
        std::vector<int> indices(id.getIndices().begin(),
                                 id.getIndices().begin() + static_cast<std::ptrdiff_t>(std::min(n, id.getIndices().size())));
        indices.resize(n, 1);
        indices.back() = 1;
        const std::string value = data.getWert(JVDIdentifier(pfad, indices));
        const std::string& name = pellorrules_49_0::metaWert(*feld, pellorrules_49_0::FeldKey::Name);
        // A value in the data goes before the SValue of the metadata; with neither, the field adds
        // no pair.
        if (!value.empty()) {
          pairs.emplace_back(name, value);
        } else if (const std::string* svalue = textOf(*feld, pellorrules_49_0::FeldKey::SValue.text())) {
          pairs.emplace_back(name, *svalue);
        }
      }
    }
    groups = pellorrules_49_0::metaWertOderNull(*group, pellorrules_49_0::ContainerKey::ContainerListe);
  }
  return pairs;
}

}  // namespace

// The path format and the test case flag are read once here and hold for the adapter's whole life.
JvdErgebnisAdapter::JvdErgebnisAdapter(iface::IControlData& controlData, pellorrules_49_0::IDaten& data,
                                       pellorrules_49_0::IMetaDatenartVZApp& meta, iface::IResultSink& sink,
                                       Ansicht ansicht)
    : pathWithIndexes_(a12dv(meta)),
      testCase_(controlData.isTestfall()),
      data_(data),
      ansicht_(std::move(ansicht)),
      sink_(sink),
      meta_(meta) {}

pellorrules_49_0::IDaten& JvdErgebnisAdapter::daten() {
  if (!ansicht_) return data_;
  if (!view_) view_ = ansicht_();
  return *view_;
}

void JvdErgebnisAdapter::addInfo(const std::string&, const std::string&, const pellorrules_49_0::IIdentifier&,
                                 const std::string&) {}

void JvdErgebnisAdapter::addHinweis(const std::string& regelPfad, const std::string& meldungsId,
                                    const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  send(false, regelPfad, meldungsId, id, text);
}

void JvdErgebnisAdapter::addFehler(const std::string& regelPfad, const std::string& meldungsId,
                                   const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  // Returns before send, so the dropped error neither creates a message nor raises the error
  // count.
  if (meldungsId == "testIDNummer" && testCase_) return;
  send(true, regelPfad, meldungsId, id, text);
}

void JvdErgebnisAdapter::send(bool fehler, const std::string& regelPfad, const std::string& meldungsId,
                              const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  // The adapter owns the message and destroys it when send returns; the sink gets it by reference,
  // after fill has completed it.
  const std::unique_ptr<iface::IResultMessage> message(sink_.createResultMessage());
  if (!message) throw std::runtime_error("Die Ergebnissenke liefert keine Ergebnismeldung");
  fill(*message, regelPfad, meldungsId, id, text);
  if (fehler) {
    sink_.addError(*message);
    // Counted after the sink has returned, so an exception from filling or delivering leaves the
    // count unchanged.
    ++errorCount_;
  } else {
    sink_.addHint(*message);
    ++hintCount_;
  }
}

void JvdErgebnisAdapter::fill(iface::IResultMessage& message, const std::string& regelPfad,
                              const std::string& meldungsId, const pellorrules_49_0::IIdentifier& id,
                              const std::string& text) {
  pellorrules_49_0::IDaten& data = daten();
  const auto* block = dynamic_cast<const iface::INutzdatenblock*>(&data);
  message.setNutzdatenTicket(block != nullptr ? block->getNutzdatenTicket() : std::string());
  message.setFeldPfad(pathWithIndexes_ ? formatDisplayPath(id) : lastNameSegment(id));
  const std::vector<int>& indices = id.getIndices();
  message.setIndex(indices.empty() ? std::string() : std::to_string(indices.back()));
  // The first index is sent as "0" for -5 and for an empty list: {-5, 2} gives first index "0" and
  // index "2".
  message.setErsterIndex(indices.empty() || indices.front() == -5 ? std::string("0") : std::to_string(indices.front()));
  // INT_MIN is treated like -2, the mark for no usb number, and then setUsb is not called.
  const int usb = id.getUsb() == INT_MIN ? -2 : id.getUsb();
  if (usb != -2) message.setUsb(std::to_string(usb));
  if (auto* erkl = dynamic_cast<JVDErklDaten*>(&data)) message.setPrivateKennnummer(erkl->getPrivateKennnummer(id));
  if (const IMetaFeld* feld = metaFeldOf(meta_, id.getName())) {
    const std::string* zeile = textOf(*feld, pellorrules_49_0::FeldKey::VordruckZeilennummer.text());
    // A line number of "0" counts as none, just like an empty text.
    if (zeile != nullptr && !zeile->empty() && *zeile != "0") message.setVordruckZeilennummer(*zeile);
  }
  message.setIndexFelder(indexFieldPairs(meta_, data, id));
  message.setRegelPfad(regelPfad);
  message.setMeldungsId(meldungsId);
  message.setText(text);
}

}  // namespace vemo::jvd2
