#pragma once
// The metadata of one declaration type: the root entity with the type's own keys, the tree of
// element groups, one MetaFeld per field, the lookup maps used by the run and the writers, the
// metadata queries object, and the payload reader and result writer.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/meta/MetaContainer.h"
#include "engine/meta/MetaDataValidierungIntern.h"
#include "engine/meta/MetaEntity.h"
#include "engine/meta/MetaFeld.h"
#include "engine/meta/MetaTabellen.h"
#include "engine/meta/TextIndex.h"

namespace pellorrules_49_0 {

class IFormatDefinition;
class IMetaContainer;
class IMetaFeld;
class IXMLReader;
class IXMLWriter;
class ITableCache;
class IMetaDataValidierung;

class MetaDatenartVZApp : public IMetaDatenartVZApp {
 public:
  // tables: field-meta tables ended by a null pointer. Inconsistent tables (a group or top group
  // that a row names but the group table lacks) raise std::runtime_error naming the path.
  MetaDatenartVZApp(const DatenartDeskriptor* deskriptor, const FeldMetaEintrag* const* tables,
                    const GruppenEintrag* groups, ITableCache* tableCache);
  ~MetaDatenartVZApp() override;
  MetaDatenartVZApp(const MetaDatenartVZApp&) = delete;
  MetaDatenartVZApp& operator=(const MetaDatenartVZApp&) = delete;

  const std::set<std::string>& getAnnotations() const override { return store_.getAnnotations(); }
  const std::string& getName() const override { return name_; }
  const boost::any& getWert(const std::string& key) const override;
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

  // Throws std::runtime_error when the generated code supplied no table cache.
  ITableCache* getTableCache() const;

  // The app takes the reader/writer over and deletes it with itself.
  template <class Reader>
  void setXMLReader(Reader* reader) {
    const IXMLReader* r = reader;
    xmlReader_ = std::shared_ptr<const IXMLReader>(reader);
    store_.setWert(AppKey::XMLReader, r);
  }
  template <class Writer>
  void setXMLWriter(Writer* writer) {
    const IXMLWriter* w = writer;
    xmlWriter_ = std::shared_ptr<const IXMLWriter>(writer);
    store_.setWert(AppKey::XMLWriter, w);
  }

  IMetaDataValidierung* getMetaDataValidierung() const;

  const IMetaContainer* findeContainer(const std::string& pfad) const;
  const IMetaFeld* findeFeldNachUniqueName(const std::string& name) const;
  const MetaFeld* findeMetaFeldNachUniqueName(const std::string& name) const;
  const IMetaFeld* findeFeldNachNummer(int nummer) const;
  const IMetaFeld* findeFeldNachPfad(const std::string& pfad) const;
  // A text beginning with "/" is an XPath, any other a unique name.
  const IMetaFeld* findeFeld(const std::string& pfadOderName) const;
  const MetaFeld* findeMetaFeld(const std::string& pfadOderName) const;
  // By unique name (the same as findeFeldNachUniqueName; kept as the name the queries use).
  const IMetaFeld* findeFeldEindeutig(const std::string& name) const;

  // By a field's unique name (the field of its last row) or, for MaxUSB, a group path: the
  // format definition (null when unknown), the MaxUSB of the top group (-2 when it has none or
  // the name is unknown) and the MaxZeile (0 when unknown).
  IFormatDefinition* formatNachName(std::string_view name) const { return eintragNachName(name).format; }
  int maxUsbNachName(std::string_view name) const { return eintragNachName(name).maxUsb; }
  int maxZeileNachName(std::string_view name) const { return eintragNachName(name).maxZeile; }
  // From one lookup: the facts of the field of this unique name, else (a group path, an unknown
  // name) the name's usb limit alone.
  FeldFakten faktenNachName(std::string_view name) const;
  // Takes the permitted characters over into the queries object.
  void setErlaubteZeichen(ErlaubteZeichen zeichen);
  const std::vector<std::string>& getUsbIndexFeldNamen() const { return usbIndexFeldNamen_; }
  const boost::posix_time::ptime& getZeitraumBeginn() const { return zeitraumBeginn_; }
  const std::vector<IMetaContainer*>& getTopContainer() const { return topContainer_; }

  // annotation name -> (entity path -> value); empty when the name is unknown.
  std::map<std::string, std::string> getAnnotierteEntitaeten(const std::string& name) const;

  // Reads a flat name/value list ended by a null name; a null value gives the empty text.
  static std::map<std::string, std::string> leseAnnotationsliste(const char* const* liste);

 private:
  void baue(const DatenartDeskriptor* deskriptor, const FeldMetaEintrag* const* tables, const GruppenEintrag* groups);
  void baueContainer(const GruppenEintrag* groups);
  void registriereAnnotationen(const std::map<std::string, std::string>& annotationen, const std::string& pfad);
  MetaContainer* containerOderFehler(std::string_view pfad, std::string_view fuer) const;
  // The MaxUSB of the top group a path begins with, -2 when it has none; a path of no top group
  // throws std::runtime_error.
  int maxUsbDerTopGruppe(std::string_view pfad) const;
  // The format definition of a row's type code and parameter block: one per distinct pair.
  IFormatDefinition* formatFuer(const FeldMetaEintrag& row);

  std::string name_;
  MetaEntity store_;
  // The store's values of the root keys a check asks most ("A12DV", "Dezimaltrenner",
  // "IndexFields"), found by the identity of the vocabulary's key text; set once they are stored.
  const boost::any* a12dvWert_ = nullptr;
  const boost::any* dezimaltrennerWert_ = nullptr;
  const boost::any* indexFieldsWert_ = nullptr;
  // Owns the format definitions, by type code and parameter block.
  std::map<std::pair<int32_t, const FormatParameter*>, std::unique_ptr<IFormatDefinition>> formatDefinitionen_;
  // The groups and the fields in the order of their tables, never moved (the lookups below and
  // the groups' lists point at them). The groups are few and built in place; the fields are
  // allocated one by one: one block of them all would be large enough that freeing it makes the
  // allocator sort all its small free blocks at once.
  std::vector<std::optional<MetaContainer>> gruppen_;
  std::vector<std::unique_ptr<MetaFeld>> felder_;
  // The lookups view the tables' constant texts, which outlive the app.
  TextIndex<MetaContainer*> container_;
  std::vector<IMetaContainer*> topContainer_;
  // The top groups by their name, with their MaxUSB (-2: none); the last of a name counts.
  struct TopGruppe {
    std::string_view name;
    int maxUsb;
  };
  std::vector<TopGruppe> topGruppen_;
  bool hatIndexFelder_ = false;
  std::vector<std::string> usbIndexFeldNamen_;
  // By internal number, sorted by it; of several fields of one number the last row's counts.
  std::vector<std::pair<int, MetaFeld*>> felderNachNummer_;
  // Looked up on every field access of a check.
  TextIndex<MetaFeld*> felderNachPfad_;
  // What a check asks by name, in one lookup: by a field's unique name (the field of its last
  // row) and by a group path (feld and format null, maxZeile 0).
  struct NamensEintrag {
    MetaFeld* feld = nullptr;
    IFormatDefinition* format = nullptr;
    int maxUsb = -2;
    int maxZeile = 0;
  };
  TextIndex<NamensEintrag> nachName_;
  // The entry of a name; an empty one (no field, -2, 0) when the name is unknown.
  const NamensEintrag& eintragNachName(std::string_view name) const {
    static constexpr NamensEintrag kUnbekannt{};
    const NamensEintrag* eintrag = nachName_.find(name);
    return eintrag == nullptr ? kUnbekannt : *eintrag;
  }
  std::unique_ptr<MetaDataValidierungIntern> queries_;
  boost::posix_time::ptime zeitraumBeginn_;
  ITableCache* tableCache_;
  std::map<std::string, std::map<std::string, std::string>> annotationRegistry_;
  std::shared_ptr<const IXMLReader> xmlReader_;
  std::shared_ptr<const IXMLWriter> xmlWriter_;
};

}  // namespace pellorrules_49_0
