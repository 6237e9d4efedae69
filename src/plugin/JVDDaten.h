#pragma once
// The payload model: one JVDDaten per payload block (header texts, field values keyed by
// JVDIdentifier, receipt-reference data) and the JVDNutzdatenListe of all blocks of a transfer.
// The runtime sees a block as IDaten, the host as INutzdatenblock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/iface/Interfaces.h"
#include "plugin/JVDDoviDaten.h"
#include "plugin/JVDGepackteWerte.h"
#include "plugin/JVDIdentifier.h"
#include "plugin/iface/INutzdaten.h"

namespace vemo::jvd2 {

class JVDDatenIterator;

class JVDDaten : public pellorrules_49_0::IDaten, public vemo::plugin2::iface::INutzdatenblock {
 public:
  using Werte = JVDWerteMap;

  explicit JVDDaten(std::string blockPfad = std::string());
  JVDDaten(const JVDDaten& other);
  JVDDaten& operator=(const JVDDaten&) = delete;
  ~JVDDaten() override;

  // The value under an equal identifier; empty when there is none. Identifiers are copied into a
  // JVDIdentifier first: an empty index list throws std::invalid_argument.
  std::string getWert(const pellorrules_49_0::IIdentifier& id) override;
  // The block path followed by the identifier's display path.
  std::string getPfad(const pellorrules_49_0::IIdentifier& id) override;
  // A new iterator over the values, owned by the caller; the block must outlive it.
  pellorrules_49_0::IDatenIterator* iterator() override;
  // Stores the value; an existing one is overwritten.
  void addWert(const pellorrules_49_0::IIdentifier& id, std::string value) override;
  virtual vemo::plugin2::iface::IPrintDatenIterator* printIterator();
  // Writes the block to the host log.
  virtual void dump();
  virtual const std::vector<std::string>& getZusatzInfo();
  virtual void addZusatzInfo(const std::string& text);

  const std::string& getNutzdatenTicket() const override { return ticket_; }

  // Null-safe forms: a null identifier has no value and no path.
  std::string getWert(const pellorrules_49_0::IIdentifier* id);
  std::string getPfad(const pellorrules_49_0::IIdentifier* id);

  void setNutzdatenTicket(std::string text) { ticket_ = std::move(text); }
  void setHeaderVersion(std::string text) { setzeKopftext(kHeaderVersion, std::move(text)); }
  void setNutzdatenVersion(std::string text) { setzeKopftext(kNutzdatenVersion, std::move(text)); }
  void setNutzdatenArt(std::string text) { setzeKopftext(kNutzdatenArt, std::move(text)); }
  void setEmpfaengerId(std::string text) { setzeKopftext(kEmpfaengerId, std::move(text)); }
  void setEmpfaenger(std::string text) { setzeKopftext(kEmpfaenger, std::move(text)); }
  void setProduktName(std::string text) { setzeKopftext(kProduktName, std::move(text)); }
  void setProduktVersion(std::string text) { setzeKopftext(kProduktVersion, std::move(text)); }
  void setDatenLieferant(std::string text) { setzeKopftext(kDatenLieferant, std::move(text)); }
  void setAnhaengeVersion(std::string text) {
    if (selten_ != nullptr || !text.empty()) selten().anhaengeVersion = std::move(text);
  }
  void setDoviDaten(const JVDDoviDaten& dovi) { selten().dovi = dovi; }

  const std::string& getBlockPfad() const { return blockPfad_; }
  const std::string& getHeaderVersion() const { return kopftext(kHeaderVersion); }
  const std::string& getNutzdatenVersion() const { return kopftext(kNutzdatenVersion); }
  const std::string& getNutzdatenArt() const { return kopftext(kNutzdatenArt); }
  const std::string& getEmpfaengerId() const { return kopftext(kEmpfaengerId); }
  const std::string& getEmpfaenger() const { return kopftext(kEmpfaenger); }
  const std::string& getProduktName() const { return kopftext(kProduktName); }
  const std::string& getProduktVersion() const { return kopftext(kProduktVersion); }
  const std::string& getDatenLieferant() const { return kopftext(kDatenLieferant); }
  const std::string& getAnhaengeVersion() const;
  // The non-const form makes the block's own receipt-reference data at the first call; the const
  // form answers empty data while there are none.
  JVDDoviDaten& getDoviDaten() { return selten().dovi; }
  const JVDDoviDaten& getDoviDaten() const;

  // From here on the block keeps its header texts among the texts given, which the blocks of one
  // transfer share (the texts it has are taken over). Texts are added only by the setters, and
  // the blocks that share them are set by one thread at a time (the one that reads the transfer).
  void teileKopftexte(std::shared_ptr<JVDNamen> texte);

  bool hasWert(const pellorrules_49_0::IIdentifier& id) const;
  // Stores the value only when the occurrence has none; true when it stored it.
  bool insertWert(const pellorrules_49_0::IIdentifier& id, const std::string& value);
  // The values as a map; packed values are turned into one first.
  const Werte& getWerte() { return karte(); }
  std::size_t getWertAnzahl() const { return gepackt_.empty() ? alleWerte().size() : gepackt_.size(); }
  // Whether the values are held packed (as read): a walk over them then needs no iterator.
  bool hatGepackteWerte() const { return !gepackt_.empty(); }
  // The name of the packed value at that place of a walk over the block (the order of
  // iterator()); null past the last one, and always while the values are held in the map.
  const std::string* gepackterName(std::size_t stelle) const {
    return stelle < gepackt_.size() ? &gepackt_.name(stelle) : nullptr;
  }
  // The print preparation renumbers occurrences and puts the renumbered map in place.
  void replaceWerte(Werte werte) {
    gepackt_.clear();
    selten().werte = std::move(werte);
  }
  // Puts values in place that are held packed (made by JVDGepackteWerte::geordnet): the block
  // answers lookups and walks from them, and makes its map only when it is changed or asked for
  // the map.
  void replaceWerte(JVDGepackteWerte werte) {
    if (selten_ != nullptr) selten_->werte.clear();
    gepackt_ = std::move(werte);
  }
  // Hands the values over, leaving none.
  Werte takeWerte() {
    Werte werte;
    werte.swap(karte());
    return werte;
  }

  // Equal values and equal texts of the block path to the data supplier; the additional
  // information, the attachments version and the receipt-reference data do not count.
  bool operator==(const JVDDaten& other) const;
  bool operator!=(const JVDDaten& other) const { return !(*this == other); }

 protected:
  // A copy of everything but the values, for a view of the block that answers every value
  // question from the block itself.
  struct OhneWerte {};
  JVDDaten(const JVDDaten& other, OhneWerte);

 private:
  std::string blockPfad_;
  std::string ticket_;
  // The header texts that mostly repeat from block to block (versions, receiver, product, data
  // supplier): each kept once in texte_, the block holding its number there.
  enum Kopftext : std::size_t {
    kHeaderVersion,
    kNutzdatenVersion,
    kNutzdatenArt,
    kEmpfaengerId,
    kEmpfaenger,
    kProduktName,
    kProduktVersion,
    kDatenLieferant,
    kKopftexte
  };
  static constexpr std::uint32_t kLeererText = 0xFFFFFFFFu;  // a text not set, or set empty
  const std::string& kopftext(Kopftext feld) const;
  void setzeKopftext(Kopftext feld, std::string text);

  std::shared_ptr<JVDNamen> texte_;
  std::array<std::uint32_t, kKopftexte> kopftexte_;
  // What a block read from a transfer mostly lacks, made at the first use: the additional
  // information, the attachments version, the receipt-reference data, and the values as a map
  // (made only when packed values are changed or asked for as a map).
  struct Selten {
    std::vector<std::string> zusatzInfo;
    std::string anhaengeVersion;
    JVDDoviDaten dovi;
    Werte werte;
  };
  Selten& selten();
  // The values are in one of the two: packed as read (gepackt_ not empty) or in the map.
  Werte& karte();
  // The map of values, an empty one while there is none.
  const Werte& alleWerte() const;

  JVDGepackteWerte gepackt_;
  std::unique_ptr<Selten> selten_;
};

// The identifier a walk over packed values hands out for its current value. The name is the one
// the block's name table keeps, not a copy of it; the indices are taken over only where the record
// of usb number and indices differs from that of the value set before (the fields of one group
// share theirs). Its clone is a JVDIdentifier of the same parts.
class JVDWertStelle final : public pellorrules_49_0::IIdentifier, public vemo::plugin2::iface::IPrintIdentifier {
 public:
  // Points at the value at position i of the packed values. The places of the records are
  // compared, so every call of one identifier names the same packed values (the walk's).
  void setze(const JVDGepackteWerte& werte, std::size_t i) {
    name_ = &werte.name(i);
    usb_ = werte.usb(i);
    if (werte.kennungStelle(i) != kennung_) {
      indices_.assign(werte.indices(i), werte.indices(i) + werte.indexAnzahl(i));
      kennung_ = werte.kennungStelle(i);
    }
  }

  const std::string& getName() const override { return *name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  pellorrules_49_0::IIdentifier* clone() const override;

  const std::string& getPfad() const override { return *name_; }
  // "DEFAULT", as for every JVDIdentifier.
  const std::string& getQualifier() const override;

 private:
  const std::string* name_ = nullptr;
  std::vector<int> indices_;
  int usb_ = -2;
  std::uint32_t kennung_ = 0xFFFFFFFFu;  // where the record indices_ holds lies; none at first
};

// The runtime's and the print engine's walk over the values of one block.
// Over packed values the current identifier is one the walk keeps and sets at each step: it is
// valid until the next step.
class JVDDatenIterator : public pellorrules_49_0::IDatenIterator, public vemo::plugin2::iface::IPrintDatenIterator {
 public:
  explicit JVDDatenIterator(const JVDDaten::Werte& werte) : position_(werte) {}
  explicit JVDDatenIterator(const JVDGepackteWerte& werte);
  ~JVDDatenIterator() override = default;
  bool isValid() override { return gepackt_ != nullptr ? stelle_ < gepackt_->size() : position_.valid(); }
  void next() override;
  // Past the end these throw std::out_of_range.
  const pellorrules_49_0::IIdentifier& getIdentifier() override;
  // The current value's name alone: over packed values it is not copied into an identifier.
  const std::string& getName();
  std::string getWert() override;
  const vemo::plugin2::iface::IPrintIdentifier& getPrintIdentifier() override;

 private:
  // The identifier of the current packed value, set for it; past the end it throws.
  const JVDWertStelle& aktuell();

  JVDWertePosition position_;
  const JVDGepackteWerte* gepackt_ = nullptr;
  std::size_t stelle_ = 0;
  std::size_t gesetzt_ = static_cast<std::size_t>(-1);  // the position identifier_ was set for
  JVDWertStelle identifier_;
};

// The blocks of one transfer in document order; owns them.
class JVDNutzdatenListe : public vemo::plugin2::iface::INutzdaten {
 public:
  JVDNutzdatenListe() = default;
  JVDNutzdatenListe(const JVDNutzdatenListe&) = delete;
  JVDNutzdatenListe& operator=(const JVDNutzdatenListe&) = delete;
  ~JVDNutzdatenListe() override = default;

  void dump() override;

  // Ownership passes to the list.
  void append(std::unique_ptr<JVDDaten> block) { bloecke_.push_back(std::move(block)); }
  std::size_t size() const { return bloecke_.size(); }
  // std::out_of_range at or beyond size().
  JVDDaten& at(std::size_t position) const;

 private:
  std::vector<std::unique_ptr<JVDDaten>> bloecke_;
};

// True when the first path segment of some identifier of the data equals the name.
bool hasTopLevelElement(pellorrules_49_0::IDaten& daten, const std::string& name);

}  // namespace vemo::jvd2
