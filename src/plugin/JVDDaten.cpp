/*
 * Stores the values of one data block in one of two forms, packed in gepackt_ or as a map inside
 * selten_. Readers ask the packed form first and turn to the map when it is empty; writers go
 * through karte(), which unpacks for good. Rarely used parts sit in selten_, allocated on first
 * write, and header texts are numbers into a table that blocks can share. JVDDatenIterator walks
 * either form behind one interface, and JVDNutzdatenListe holds the blocks in order.
 */
#include "plugin/JVDDaten.h"

#include <stdexcept>

#include "plugin/HostAccess.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

using vemo::util::toString;

// With every header field marked empty, the block needs no text table yet.
JVDDaten::JVDDaten(std::string blockPfad) : blockPfad_(std::move(blockPfad)) { kopftexte_.fill(kLeererText); }

// The delegated constructor copies all but the values and has already created selten_ if the other
// block has one; both value forms are added here. The text table is shared with the other block,
// not duplicated.
JVDDaten::JVDDaten(const JVDDaten& other)
    : JVDDaten(other, OhneWerte{}) {
  gepackt_ = other.gepackt_;
  if (other.selten_ != nullptr) selten().werte = other.selten_->werte;
}

JVDDaten::JVDDaten(const JVDDaten& other, OhneWerte)
    : blockPfad_(other.blockPfad_),
      ticket_(other.ticket_),
      texte_(other.texte_),
      kopftexte_(other.kopftexte_),
      selten_(other.selten_ == nullptr
                  ? nullptr
                  : std::make_unique<Selten>(Selten{other.selten_->zusatzInfo, other.selten_->anhaengeVersion,
                                                    other.selten_->dovi, Werte()})) {}

JVDDaten::~JVDDaten() = default;

namespace {

// What a block answers for the parts it does not have.
const JVDDaten::Werte& keineWerte() {
  static const JVDDaten::Werte leer;
  return leer;
}

}  // namespace

// For writers only: it allocates. Readers test selten_ and fall back to static empty objects, so
// that reading a plain block costs no allocation and references stay valid.
JVDDaten::Selten& JVDDaten::selten() {
  if (selten_ == nullptr) selten_ = std::make_unique<Selten>();
  return *selten_;
}

const JVDDaten::Werte& JVDDaten::alleWerte() const { return selten_ != nullptr ? selten_->werte : keineWerte(); }

const std::string& JVDDaten::getAnhaengeVersion() const {
  static const std::string keine;
  return selten_ != nullptr ? selten_->anhaengeVersion : keine;
}

const JVDDoviDaten& JVDDaten::getDoviDaten() const {
  static const JVDDoviDaten keine;
  return selten_ != nullptr ? selten_->dovi : keine;
}

// The number is tested before the table is touched, because texte_ may be null while all header
// texts are empty.
const std::string& JVDDaten::kopftext(Kopftext feld) const {
  static const std::string leer;
  return kopftexte_[feld] == kLeererText ? leer : texte_->name(kopftexte_[feld]);
}

void JVDDaten::setzeKopftext(Kopftext feld, std::string text) {
  if (text.empty()) {
    kopftexte_[feld] = kLeererText;
    return;
  }
  if (texte_ == nullptr) texte_ = std::make_shared<JVDNamen>();
  kopftexte_[feld] = texte_->nummer(text);
}

// Numbers mean something only in their own table, so each text is read from the old table and
// numbered anew in the given one. texte_ must be replaced last, as the loop still reads from it.
// texte must not be null while a header text is set.
void JVDDaten::teileKopftexte(std::shared_ptr<JVDNamen> texte) {
  if (texte == texte_) return;
  for (std::uint32_t& nummer : kopftexte_)
    if (nummer != kLeererText) nummer = texte->nummer(texte_->name(nummer));
  texte_ = std::move(texte);
}

// Moves the block from packed to map form. Emptying gepackt_ is what switches the readers over to
// the map, and it happens only once the map is complete. Iterators made over the packed form point
// at gepackt_ and must not be used after this.
JVDDaten::Werte& JVDDaten::karte() {
  Werte& werte = selten().werte;
  if (!gepackt_.empty()) {
    werte = gepackt_.alsKarte();
    gepackt_ = JVDGepackteWerte();
  }
  return werte;
}

// An absent value and a stored empty text both give an empty string; hasWert tells them apart. In
// the packed form find answers size() for an absent key.
std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier& id) {
  const JVDIdentifierTeile teile(checkedLookupKey(id));
  if (!gepackt_.empty()) {
    const std::size_t i = gepackt_.find(teile);
    return i == gepackt_.size() ? std::string() : std::string(gepackt_.wert(i));
  }
  const Werte& werte = alleWerte();
  const auto it = werte.find(teile);
  return it == werte.end() ? std::string() : it->second;
}

std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getWert(*id);
}

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier& id) { return blockPfad_ + formatDisplayPath(id); }

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getPfad(*id);
}

// The caller owns the iterator. Over packed values it points into this block, which must therefore
// outlive it and not be written to meanwhile.
pellorrules_49_0::IDatenIterator* JVDDaten::iterator() {
  return gepackt_.empty() ? new JVDDatenIterator(alleWerte()) : new JVDDatenIterator(gepackt_);
}

// Replaces an existing value, whereas insertWert keeps it and returns false. In both the key is
// built before karte() can drop the packed values, since an id handed out by an iterator was set
// from them.
void JVDDaten::addWert(const pellorrules_49_0::IIdentifier& id, std::string value) {
  JVDIdentifier key(id);
  karte().insert_or_assign(std::move(key), std::move(value));
}

vemo::plugin2::iface::IPrintDatenIterator* JVDDaten::printIterator() {
  return gepackt_.empty() ? new JVDDatenIterator(alleWerte()) : new JVDDatenIterator(gepackt_);
}

const std::vector<std::string>& JVDDaten::getZusatzInfo() {
  static const std::vector<std::string> keine;
  return selten_ != nullptr ? selten_->zusatzInfo : keine;
}

void JVDDaten::addZusatzInfo(const std::string& text) { selten().zusatzInfo.push_back(text); }

bool JVDDaten::hasWert(const pellorrules_49_0::IIdentifier& id) const {
  const JVDIdentifierTeile teile(checkedLookupKey(id));
  if (!gepackt_.empty()) return gepackt_.find(teile) != gepackt_.size();
  const Werte& werte = alleWerte();
  return werte.find(teile) != werte.end();
}

bool JVDDaten::insertWert(const pellorrules_49_0::IIdentifier& id, const std::string& value) {
  JVDIdentifier key(id);
  return karte().emplace(std::move(key), value).second;
}

// Blocks in different forms can be equal, so a packed side is unpacked into a local map, which has
// to outlive the reference to it; the blocks themselves keep their form. The extra info,
// attachment version and Dovi data in selten_ are not compared.
bool JVDDaten::operator==(const JVDDaten& other) const {
  Werte hier, dort;
  const Werte& a = gepackt_.empty() ? alleWerte() : (hier = gepackt_.alsKarte());
  const Werte& b = other.gepackt_.empty() ? other.alleWerte() : (dort = other.gepackt_.alsKarte());
  if (a != b || blockPfad_ != other.blockPfad_ || ticket_ != other.ticket_) return false;
  // Compared as text: the same text can have different numbers in two tables.
  for (std::size_t feld = 0; feld < kKopftexte; ++feld)
    if (kopftext(Kopftext(feld)) != other.kopftext(Kopftext(feld))) return false;
  return true;
}

// Not a pure read: with level 1 enabled, karte() turns a packed block into map form. Names and
// indices are logged, the values are not.
void JVDDaten::dump() {
  if (!isLogLevelEnabled(1)) return;
  const Werte& werte = karte();
  logLine(1, "JVDDaten  Nutzdaten mit " + toString(static_cast<unsigned long>(werte.size())) + " Feldern.");
  for (const auto& [id, wert] : werte) {
    (void)wert;
    std::string indices;
    // Indices 1 and 2 come out as "1, 2"; without any the brackets stay empty.
    for (const int index : id.getIndices()) indices += (indices.empty() ? "" : ", ") + toString(index);
    logLine(1, "JVDDaten  " + id.getName() + " (" + indices + "), Usb: " + toString(id.getUsb()) +
                   ", Index Lieferung: " + id.getQualifier());
  }
}

void JVDNutzdatenListe::dump() {
  logLine(2, "JVDNutzdatenListe  Nutzdatenliste mit " + toString(static_cast<unsigned long>(bloecke_.size())) +
                 " Nutzdatensaetzen");
  // Spares the walk over all blocks, whose lines are all of level 1; the summary above is of level
  // 2 and is sent regardless.
  if (!isLogLevelEnabled(1)) return;
  for (std::size_t i = 0; i < bloecke_.size(); ++i) {
    logLine(1, "JVDNutzdatenListe  - " + toString(static_cast<unsigned long>(i + 1)) + ". Nutzdatensatz:");
    bloecke_[i]->dump();
  }
}

// The caller owns the copy, a full JVDIdentifier. The unique_ptr frees it should setze throw.
pellorrules_49_0::IIdentifier* JVDWertStelle::clone() const {
  auto kopie = std::make_unique<JVDIdentifier>();
  kopie->setze(*name_, indices_.data(), indices_.size(), usb_);
  return kopie.release();
}

// A position in packed values has no qualifier of its own and answers with that of a default-built
// JVDIdentifier.
const std::string& JVDWertStelle::getQualifier() const {
  static const JVDIdentifier beispiel;
  return beispiel.getQualifier();
}

// The walk over packed values keeps an empty map position: past the end it throws what a walk
// over a map throws there.
JVDDatenIterator::JVDDatenIterator(const JVDGepackteWerte& werte) : position_(keineWerte()), gepackt_(&werte) {}

// In the packed form the position stops at size(), so further calls past the end change nothing.
void JVDDatenIterator::next() {
  if (gepackt_ == nullptr)
    position_.advance();
  else if (stelle_ < gepackt_->size())
    ++stelle_;
}

// Only for the packed form, as gepackt_ is used unchecked. One identifier_ serves all positions
// and is refilled only when the position has changed, so a reference obtained earlier shows the
// new position after next() and another call. Use clone() to keep one.
const JVDWertStelle& JVDDatenIterator::aktuell() {
  if (stelle_ >= gepackt_->size()) (void)position_.current();  // throws
  if (gesetzt_ != stelle_) {
    identifier_.setze(*gepackt_, stelle_);
    gesetzt_ = stelle_;
  }
  return identifier_;
}

const pellorrules_49_0::IIdentifier& JVDDatenIterator::getIdentifier() {
  if (gepackt_ == nullptr) return position_.current().first;
  return aktuell();
}

const vemo::plugin2::iface::IPrintIdentifier& JVDDatenIterator::getPrintIdentifier() {
  if (gepackt_ == nullptr) return position_.current().first;
  return aktuell();
}

// Reads the name straight from the packed values and spares filling identifier_.
const std::string& JVDDatenIterator::getName() {
  if (gepackt_ == nullptr) return position_.current().first.getName();
  if (stelle_ >= gepackt_->size()) (void)position_.current();  // throws
  return gepackt_->name(stelle_);
}

std::string JVDDatenIterator::getWert() {
  if (gepackt_ == nullptr) return position_.current().second;
  if (stelle_ >= gepackt_->size()) return position_.current().second;  // throws
  return std::string(gepackt_->wert(stelle_));
}

// The reference belongs to the list; a position equal to the size already throws.
JVDDaten& JVDNutzdatenListe::at(std::size_t position) const {
  if (position >= bloecke_.size())
    throw std::out_of_range("JVDNutzdatenListe: no block at position " + toString(static_cast<unsigned long>(position)));
  return *bloecke_[position];
}

// The iterator comes from new and is deleted here by the unique_ptr. The walk ends at the first
// identifier whose leading name segment equals name; a block without values gives false.
bool hasTopLevelElement(pellorrules_49_0::IDaten& daten, const std::string& name) {
  const std::unique_ptr<pellorrules_49_0::IDatenIterator> it(daten.iterator());
  for (; it->isValid(); it->next())
    if (firstNameSegment(it->getIdentifier()) == name) return true;
  return false;
}

}  // namespace vemo::jvd2
