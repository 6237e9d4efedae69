#pragma once
// The declaration-independent fixation of print variables: before a block is rendered, fixate
// publishes what every form's template prints (signature and test-case marks, operating mode,
// program version and footer, hash code, transmission time, configured field values, debug
// variables, print mode), and the building blocks below give a declaration's own fixation class
// the sender boxes, taxpayer names, tax office, tax number, filing period, output file name and
// document description for its field paths.
//
// Stores: the run's global variables (scope 1), the configuration variables of the template's
// fixation element and the export variables handed to fixate. The class keeps no state.
#include <string>

#include "plugin/iface/IControlData.h"
#include "plugin/iface/IDefdaten.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/IPrintDaten.h"

namespace vemo::print2::businesslogic {

// The field paths of a data supplier's box; an empty path is not looked up.
struct DatenLieferantPfade {
  std::string name, strasse, plz, ort, telefon, email;
};

// The field paths of an employer's or adviser's box, in the order of the payload's address group.
struct AbsenderPfade {
  std::string bezeichnung, vorname, name, strasse, hausnummer, hausnummerZusatz, plz, ort, land, auslandsPlz,
      postfach, postfachPlz, postfachOrt, grosskundenPlz, telefon, email;

  // The sixteen paths below `prefix`, each the prefix followed by the payload's field name.
  static AbsenderPfade unter(const std::string& prefix);
};

// The relative field names of exportAbsenderNachStruktur: the name group (entries 0 to 8) and
// the address groups A, B and C (entries 0 to 7 each).
struct AbsenderStruktur {
  std::string namen[9];
  std::string adresseA[8];
  std::string adresseB[8];
  std::string adresseC[8];
};

class BaseFixation2 : public FormatFixationExternalClass {
 public:
  using IPrintDaten = vemo::plugin2::iface::IPrintDaten;
  using IDefdaten = vemo::plugin2::iface::IDefdaten;
  using IControlData = vemo::plugin2::iface::IControlData;
  using Globals = BaseIntrusivePtr<FormatStateVariables>;

  BaseFixation2();
  ~BaseFixation2() override;

  // Throws PrintException without data-set service, print data or global variables.
  void fixate(FormatState* state, Parameters parameters, SimplyTypedMap& configuration,
              SimplyTypedMap& exports) override;
  void postFixate(FormatState*) override {}

  // Sender, taxpayer, tax office and tax number.
  virtual bool exportSteuernummer(IDefdaten* defdaten, const std::string& steuernummer,
                                  const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                                  const std::string& variable);
  virtual bool exportAbsenderNachStruktur(FormatState* state, const SimplyTypedMap& configuration,
                                          SimplyTypedMap& exports, int senderBlockNumber, std::string heading,
                                          int namensart, std::string pfadPrefix, AbsenderStruktur struktur);
  virtual bool exportAbsender(FormatState* state, const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                              int senderBlockNumber, const std::string& heading, const AbsenderPfade& pfade);

  // Run, period, mode and fields.
  virtual bool exportAnmeldungszeitraum(SimplyTypedMap& exports, const std::string& variable,
                                        const std::string& jahr, const std::string& zeitraum);
  virtual bool isVersandartSigniert(IPrintDaten* daten);
  virtual void exportDokumentBeschreibung(bool flagA, bool flagB, const std::string& k1, const std::string& k2,
                                          const std::string& k3, const std::string& k4, const std::string& k5,
                                          const SimplyTypedMap& configuration, SimplyTypedMap& exports);
  virtual void exportSteuernamen(DataSetServiceVeMoDataImpl* service, const SimplyTypedMap& configuration,
                                 SimplyTypedMap& exports);
  virtual void exportOperatingMode(FormatState* state, const Globals& globals);
  virtual void exportProgrammversion(IPrintDaten* daten, const Globals& globals,
                                     const SimplyTypedMap& configuration, SimplyTypedMap& exports);
  virtual std::string formatVersion(const std::string& version);
  virtual std::string formatPluginName(const std::string& name);
  virtual void exportHashcode(const std::string& hashcode, SimplyTypedMap& exports);
  virtual void exportUebermittlungszeitpunkt(IPrintDaten* daten, SimplyTypedMap& exports);
  virtual void exportDebugVariablen(FormatState* state, SimplyTypedMap& exports, const std::string& debugName);
  virtual void exportSignaturStatus(const Globals& globals, IPrintDaten* daten);
  virtual void exportTestfall(DataSetServiceVeMoDataImpl* service, SimplyTypedMap& exports);
  virtual void exportDruckmodus(int druckmodus, SimplyTypedMap& exports);
  virtual void exportFeldvariablen(FormatState* state, const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                                   const std::string& listVariable, bool optional);

  void exportDatenLieferant(FormatState* state, const SimplyTypedMap& configuration, SimplyTypedMap& exports,
                            int senderBlockNumber, const std::string& heading, const DatenLieferantPfade& pfade);
  void exportFinanzamtname(IPrintDaten* daten, SimplyTypedMap& exports);
  void exportAusgabedateiname(IControlData* controlData, const std::string& jahr, const std::string& steuernummer,
                              SimplyTypedMap& exports);
  void exportUnterfallart(const std::string& unterfallart, SimplyTypedMap& exports);

 private:
  // What every sender box needs: the data-set service and the telephone and e-mail prefixes.
  struct AbsenderZugang {
    BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
    std::string telefonPrefix, emailPrefix;
  };
  // False, with the level-4 line, without a data-set service.
  bool absenderZugang(FormatState* state, const SimplyTypedMap& configuration, AbsenderZugang& zugang) const;
};

}  // namespace vemo::print2::businesslogic
