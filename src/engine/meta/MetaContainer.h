#pragma once
// The metadata of one element group: its path and name, child groups and fields, occurrence
// limits and index fields.
#include <map>
#include <string>
#include <vector>

#include "engine/iface/IMetaContainer.h"
#include "engine/meta/MetaEntity.h"
#include "engine/meta/MetaTabellen.h"

namespace pellorrules_49_0 {

class MetaContainer : public IMetaContainer {
 public:
  MetaContainer(const GruppenEintrag* row, const std::map<std::string, std::string>& annotationen);
  ~MetaContainer() override = default;
  MetaContainer(const MetaContainer&) = delete;
  MetaContainer& operator=(const MetaContainer&) = delete;

  const std::set<std::string>& getAnnotations() const override { return store_.getAnnotations(); }
  const std::string& getName() const override;
  const boost::any& getWert(const std::string& key) const override { return store_.getWert(key); }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

  // Appends the field; also to the index fields when its "Name" or "PfadName" is an index field name.
  void addFeld(const IMetaFeld* feld);
  void addUntercontainer(const IMetaContainer* kind);
  void setWert(const std::string& key, boost::any value) { store_.setWert(key, std::move(value)); }
  // "MaxIndices" = the parent's "MaxIndices" (none for a top group) followed by maxIndex.
  void setEltern(const MetaContainer* eltern, long maxIndex);
  // The set "MaxIndex" values of the groups from the top group down to this one (a group whose
  // table gives 0 has none); the start of the "MaxIndices" of its fields.
  const MaxIndicesListe& getGesetzteMaxIndices() const { return gesetzteMaxIndices_; }
  void setUsbIndexFeldPfad(const std::string& pfad) { usbIndexFeldPfad_ = pfad; }
  const std::string& getUsbIndexFeldPfad() const { return usbIndexFeldPfad_; }
  // Stores "ContainerListe" and "FelderListe" once the tree is complete.
  void abschliessen();

  const std::vector<const IMetaFeld*>& getIndexFelder() const { return indexFelder_; }

 private:
  MetaEntity store_;
  std::vector<const IMetaContainer*> kinder_;
  std::vector<const IMetaFeld*> felder_;
  std::vector<const IMetaFeld*> indexFelder_;
  std::vector<std::string> indexFeldNamen_;
  std::string usbIndexFeldPfad_;
  MaxIndicesListe gesetzteMaxIndices_;
};

}  // namespace pellorrules_49_0
