#pragma once
// One payload block as the host's print engine reads it, for the duration of one engine call:
// values, paths, the field metadata the print needs, display texts of enumeration values,
// receipt-reference data, the control data and tax-office reference data of the request, and the
// block's position in the transfer. Building it with a validator puts the occurrences of the
// repeated groups that the metadata mark with index fields into print order, in the block.
#include <memory>
#include <string>

#include "engine/iface/DarstellungsInformation.h"
#include "engine/iface/Interfaces.h"
#include "plugin/JVDDaten.h"
#include "print/iface/IPrintDaten.h"

namespace vemo::jvd2 {

class PrintDaten : public vemo::plugin2::iface::IPrintDaten {
 public:
  using IPrintIdentifier = vemo::plugin2::iface::IPrintIdentifier;

  // Nothing is owned. With a validator the block's values are put into print order here.
  PrintDaten(JVDDaten& block, int index, int anzahl, pellorrules_49_0::IKqValidator* validator,
             vemo::plugin2::iface::IControlData* controlData, std::string ausgabename,
             vemo::plugin2::iface::IDefdaten* defdaten);
  ~PrintDaten() override;
  PrintDaten(const PrintDaten&) = delete;
  PrintDaten& operator=(const PrintDaten&) = delete;

  // Identifiers are those of getIterator and findIterator; any other gives empty answers.
  std::string getWert(const IPrintIdentifier& id) override;
  vemo::plugin2::iface::IPrintDatenIterator* getIterator() override;
  std::string getPfad(const IPrintIdentifier& id) override;
  std::string getSbKzText(const IPrintIdentifier& id) override;
  std::string getFeldtyp(const IPrintIdentifier& id) override;
  std::string getSbKz(const IPrintIdentifier& id) override;
  std::string getOberflaechenwert(const std::string& feldname, const std::string& wert) override;
  std::string getSonderdruck(const IPrintIdentifier& id) override;
  std::string getFormat(const IPrintIdentifier& id) override;
  int getNachkommastellen(const IPrintIdentifier& id) override;
  std::string getDoviReferenzId(const IPrintIdentifier& id) override;
  bool isErsteSeiteFeld(const IPrintIdentifier& id) override;
  bool isAusgeblendet(const IPrintIdentifier& id) override;
  bool isA12DV() override;
  bool hasDoviDaten() override;
  vemo::plugin2::iface::IControlData* getControlData() override { return controlData_; }
  vemo::plugin2::iface::IDefdaten* getDefdaten() override { return defdaten_; }
  vemo::plugin2::iface::INutzdatenblock* getNutzdatenblock() override { return &block_; }
  bool findIterator(const std::string& pfad,
                    std::shared_ptr<vemo::plugin2::iface::IPrintDatenIterator>& iterator) override;
  bool hasFeld(const std::string& pfad) override;
  bool getPfadName(const std::string& feldname, std::string& pfad) override;
  int getIndex() override { return index_; }
  int getAnzahl() override { return anzahl_; }
  std::string getAusgabename() override { return ausgabename_; }
  void setSbKzAus(int aus) override { sbKzAus_ = aus; }
  std::string getEindeutigenWert(const std::string& feldname) override;
  std::string getPfadText(const IPrintIdentifier& id);

 private:
  enum class SbKzTeil { Sachbereich, Kennzahl };
  std::string sbKz(const IPrintIdentifier& id, SbKzTeil teil);
  // The first occurrence of the path: as many indexes as the path has "/" for A12DV, else two.
  JVDIdentifier ersteFundstelle(const std::string& pfad);

  JVDDaten& block_;
  int index_;
  int anzahl_;
  pellorrules_49_0::IKqValidator* validator_;
  vemo::plugin2::iface::IControlData* controlData_;
  vemo::plugin2::iface::IDefdaten* defdaten_;
  std::string ausgabename_;
  int sbKzAus_ = 0;
  pellorrules_49_0::DarstellungsInformation optionen_;
};

// Puts the occurrences of every repeated group that the metadata mark with an index field into
// the order of their index values (the block's value map is replaced). Occurrences with equal
// index values keep the order in which they were stored and get distinct positions, so no value
// is lost; occurrences whose index value the ranking does not list follow the ranked ones in
// stored order.
void ordneWiederholungen(JVDDaten& block, const pellorrules_49_0::IMetaDatenartVZApp& meta);

}  // namespace vemo::jvd2
