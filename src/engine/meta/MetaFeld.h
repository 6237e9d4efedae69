#pragma once
// The metadata of one field: names and path, table marks, occurrence limits, format definition
// and per-occurrence SbKz texts. Besides answering keys it runs an isolated formal check of one
// value ("Validierung" with parameters), converts values between internal and display form and
// looks up the SbKz texts of an occurrence. The field's values are read from its table row when
// the field is first asked (a check asks only the fields it meets); values derived on demand are
// cached per field, each under its own once flag.
#include <string>
#include <utility>
#include <vector>


#include "engine/FormalUngueltigException.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/EinmalFlag.h"
#include "engine/meta/MetaEntity.h"
#include "engine/meta/MetaTabellen.h"

namespace pellorrules_49_0 {

class DarstellungsEinstellungen;
class IFormatDefinition;
class MetaContainer;
class MetaDatenartVZApp;

class MetaFeld : public IMetaFeld {
 public:
  // gruppe: the field's group; "MaxIndices" are the group's set MaxIndex values from the top
  // group down, then the field's MaxZeile. format: the field's format definition, owned by the
  // app (fields with the same format parameters share one). The row and the group outlive the
  // field.
  // maxUsb: the MaxUSB of the field's top group, -2 when it has none.
  MetaFeld(MetaDatenartVZApp* app, const FeldMetaEintrag* row, const MetaContainer& gruppe, IFormatDefinition* format,
           int maxUsb);
  ~MetaFeld() override;
  MetaFeld(const MetaFeld&) = delete;
  MetaFeld& operator=(const MetaFeld&) = delete;

  const std::set<std::string>& getAnnotations() const override { return store_.getAnnotations(); }
  const std::string& getName() const override;
  const boost::any& getWert(const std::string& key) const override;
  const std::string& lookupSbKzText(const std::vector<int>& indices, const std::string& indexFeldText) const override;
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;
  const std::string& lookupSbKz(const std::vector<int>& indices, const std::string& indexFeldText) const override;
  std::string convert(const std::string& value, const DarstellungsInformation* info, bool toDisplay,
                      IDefdatenSteuernummer* defdaten) const override;

  IFormatDefinition* getFormatDefinition() const { return format_; }
  int getMaxUsb() const { return maxUsb_; }
  // The field's facts for storing and checking its values (built on first use, thread-safe).
  // They point at the store's "PfadName", "UniqueName" and "MaxIndices", which are stored with
  // them: a check needs no more of a field, so it leaves the rest of the store unfilled.
  const FeldFakten& getFakten() const;
  // The facts of the field the unique name of this one stands for (the last row of that name).
  const FeldFakten& getFaktenNachUniqueName() const;

  static bool isFormatSchluessel(const std::string& key);
  static bool isSteuernummerTyp(const std::string& feldtyp);

  // The declaration type's "VZ" as a number, 2000 when it is unset.
  int getJahr() const;

 private:
  using SbKzPaar = std::pair<std::string, std::string>;

  const std::string& feldtyp() const;
  char dezimalTrenner() const;
  const SbKzPaar& sucheSbKz(const std::vector<int>& indices, const std::string& text) const;
  bool isGueltigeSbKzAnfrage(const std::vector<int>& indices, const std::string& text,
                             const IMetaFeld* indexFeld) const;
  std::vector<long> baueSbKzSchluessel(const std::vector<int>& indices, const std::string& text,
                                       const IMetaFeld* indexFeld, bool& gueltig) const;
  SbKzTabelle baueSbKzTabelle(const MaxIndicesListe& maxIndices) const;
  int laengeUnterDarstellung(const DarstellungsInformation& info, const std::string& key) const;
  std::string pruefeFormal(const std::string& text, const DarstellungsEinstellungen& einstellungen,
                           IDefdatenSteuernummer* defdaten) const;
  boost::any validiere(const std::vector<boost::any>& params) const;

  mutable EinmalFlag enumLaengenFlag_;
  mutable boost::any enumMaxLaenge_;
  mutable boost::any enumMinLaenge_;
  mutable EinmalFlag enumFehlertextFlag_;
  mutable boost::any enumFehlertext_;
  mutable EinmalFlag textMinFlag_;
  mutable boost::any textMin_;
  mutable EinmalFlag textMaxFlag_;
  mutable boost::any textMax_;
  mutable EinmalFlag nameFlag_;
  mutable boost::any name_;
  mutable EinmalFlag kategorienFlag_;
  mutable boost::any kategorien_;
  mutable EinmalFlag indexFeldFlag_;
  mutable boost::any indexFeld_;
  mutable EinmalFlag faktenFlag_;
  mutable FeldFakten fakten_;
  mutable const MetaFeld* nachUniqueName_ = nullptr;  // set with fakten_

  // The store's values of the keys a check asks most, found by the identity of the vocabulary's
  // key text (callers pass FeldKey::...text()), so that these lookups need no text comparison.
  // Each entry points into the store and is recorded once its key is stored; the store is not
  // changed after the metadata is built.
  struct SchnellerWert {
    const std::string* key = nullptr;
    const boost::any* wert = nullptr;
  };
  void merkeSchnellenWert(const std::string& key) const;

  // The store, filled from the table row on first use (thread-safe); the values the facts point
  // at are stored with the facts, before the others.
  const MetaEntity& store() const;
  void fuelleStore() const;
  void fuelleFakten() const;

  MetaDatenartVZApp* app_;
  IFormatDefinition* format_;  // not owned
  const FeldMetaEintrag* row_;
  const MetaContainer* gruppe_;
  int maxUsb_;
  mutable EinmalFlag storeFlag_;
  // Written only by fuelleFakten() under faktenFlag_ and fuelleStore() under storeFlag_ (which
  // runs the former first); never set again afterwards.
  mutable MetaEntity store_;
  mutable SchnellerWert schnelleWerte_[8];
};

}  // namespace pellorrules_49_0
