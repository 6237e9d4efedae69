/*
 * Turns field values into zXML text in three passes over a private element tree. The first pass
 * makes a leaf per value and the groups above it, found again by path and occurrence indices. The
 * second sorts siblings into metadata order and throws when their numbering does not add up. The
 * third prints the tree and puts namespace and version attributes into the outer start tags. The
 * passes must run in this order over the same data, since leaves keep identifiers and values are
 * fetched only while printing.
 */
#include "engine/zxml/ZXMLWriter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IDoviDaten.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/RtInternalIdentifier.h"

namespace pellorrules_49_0 {

namespace {

struct EscapeEntry {
  char c;
  const char* replacement;
};
const EscapeEntry kEscapeTable[] = {
    {'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"},
};

// A value of another type or an empty any reads as empty text, so callers test with empty() and
// need no cast error handling.
std::string textOf(const boost::any& value) {
  const std::string* s = boost::any_cast<std::string>(&value);
  return s ? *s : std::string();
}

// Only a stored bool counts; the text "true" reads as false.
bool boolOf(const boost::any& value) {
  const bool* b = boost::any_cast<bool>(&value);
  return b != nullptr && *b;
}

std::string lastElement(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/A/B" and "A/B" both give "A", because a leading slash is skipped before the search.
std::string firstElement(const std::string& path) {
  const std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
  const std::size_t slash = path.find('/', start);
  return path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
}

// The text up to (not including) the second "/" (the whole text when there is none).
std::string upToSecondSlash(const std::string& text) {
  // A leading slash counts as the first one: "/A/B/C" gives "/A", while "A/B/C" gives "A/B".
  const std::size_t first = text.find('/');
  if (first == std::string::npos) return text;
  const std::size_t second = text.find('/', first + 1);
  return second == std::string::npos ? text : text.substr(0, second);
}

// One element to be written, a leaf for a field value or a group with children. The children
// vector owns the elements; childIndex holds plain pointers, which stay good when the vector grows
// or is sorted because only the unique_ptrs move.
struct Entity {
  virtual ~Entity() = default;
  std::string fullPath;
  std::map<RtInternalIdentifier, Entity*> childIndex;
  std::vector<std::unique_ptr<Entity>> children;
  std::unique_ptr<IIdentifier> identifier;  // leaves only: a clone owned by the entity
  std::vector<int> indices;
  int nummer = 0;
  std::string name;
  bool isLeaf() const { return identifier != nullptr; }
};

// Sibling order for the sorts. Both list pointers start unset and must point to vectors that
// outlive the sort.
struct EntityComparator {
  virtual ~EntityComparator() = default;
  const std::vector<std::string>* containerPaths;
  const std::vector<std::string>* fieldPaths;

  static long positionOf(const std::vector<std::string>& list, const std::string& path) {
    auto it = std::find(list.begin(), list.end(), path);
    // The -1 places an unlisted path ahead of the listed ones.
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
  }
  bool operator()(const std::unique_ptr<Entity>& a, const std::unique_ptr<Entity>& b) const {
    // A group's own fields come before its subgroups, so below this line both elements are of one
    // kind and one list serves both.
    if (a->isLeaf() != b->isLeaf()) return a->isLeaf();
    const std::vector<std::string>& list = a->isLeaf() ? *fieldPaths : *containerPaths;
    const long pa = positionOf(list, a->fullPath);
    const long pb = positionOf(list, b->fullPath);
    if (pa != pb) return pa < pb;
    const std::size_t n = std::min(a->indices.size(), b->indices.size());
    for (std::size_t i = 0; i < n; ++i)
      if (a->indices[i] != b->indices[i]) return a->indices[i] < b->indices[i];
    // Equal elements compare false both ways, and std::stable_sort then keeps them in the order
    // the values arrived.
    return false;
  }
};

class ZXMLWriterInternal {
 public:
  explicit ZXMLWriterInternal(const IMetaDatenartVZApp* metadata) : metadata_(metadata) {
    rootGroupLevelAsRoot_ = boolOf(metadata->getWert("zXMLRootGroupLevelAsRoot"));
    rootElementName_ = textOf(metadata->getWert("zXMLRootElementName"));
    anhaengeVersion_ = textOf(metadata->getWert("AnhaengeVersion"));
    try {
      withDoviDaten_ = !textOf(metadata->getWertParams("Annotation", {boost::any(std::string("DOVI_DV"))})).empty();
    } catch (const std::exception&) {
      withDoviDaten_ = false;  // a declaration without annotations
    }
    appVersion_ = textOf(metadata->getWert("AppVersion"));
  }
  virtual ~ZXMLWriterInternal() = default;

  void build(IDaten& daten, int nummer) {
    std::unique_ptr<IDatenIterator> it(daten.iterator());
    for (; it && it->isValid(); it->next()) {
      const IIdentifier& id = it->getIdentifier();
      const std::string& path = id.getName();
      // An entry may name a group instead of a field. Groups arise from the paths of their fields,
      // so such an entry adds nothing.
      if (container(path) != nullptr) continue;
      const IMetaFeld* feld = field(path);
      if (feld == nullptr)
        throw std::invalid_argument("The field identifier '" + path + "' is not modelled in the meta data.");
      // Skipped before any element is made, so a group whose values are all transient does not
      // appear in the output.
      if (boolOf(feld->getWert("TransientField"))) continue;
      if (id.getIndices().empty())
        throw std::invalid_argument("The field identifier '" + path + "' has no occurrence index.");
      const std::string topPath = upToSecondSlash(path);
      // Joins the values of one top group occurrence: "/A/B/x" with indices {1,2,1} and "/A/y"
      // with {1,1} both give "/A" with {1}. The -2 means no usb, so values that differ only in usb
      // share the group.
      const RtInternalIdentifier key(topPath, {id.getIndices().front()}, -2);
      auto found = topIndex_.find(key);
      Entity* top;
      if (found == topIndex_.end()) {
        auto entity = std::make_unique<Entity>();
        entity->fullPath = topPath;
        entity->indices = {id.getIndices().front()};
        entity->nummer = nummer;
        const std::string first = firstElement(topPath);
        // When the top group serves as root it takes the root element's name here, and writeAll
        // adds no wrapper around it. "Anhaenge" keeps its name because it is written as a part of
        // its own.
        entity->name = rootGroupLevelAsRoot_ && first != "Anhaenge" ? rootElementName_ : first;
        top = entity.get();
        topIndex_.emplace(key, top);
        top_.push_back(std::move(entity));
      } else {
        top = found->second;
      }
      addChild(*top, id, nummer);
    }
  }

  void sortAndCheck() {
    // Top elements are groups, as build gives them no identifier, so the comparator's field list
    // may stay empty.
    const std::vector<std::string> empty;
    std::vector<std::string> roots;
    const boost::any& list = metadata_->getWert("ContainerListe");
    if (const auto* cs = boost::any_cast<std::vector<const IMetaContainer*>>(&list))
      for (const IMetaContainer* c : *cs)
        if (c) roots.push_back(textOf(c->getWert("PfadName")));
    EntityComparator cmp;
    cmp.containerPaths = &roots;
    cmp.fieldPaths = &empty;
    std::stable_sort(top_.begin(), top_.end(), cmp);
    processSiblings(top_);
  }

  std::string writeAll(IDaten& daten, IDoviDaten* dovi, const ZXMLWriteParameter& parameter) {
    const std::string schemaVersion = textOf(metadata_->getWert("zXMLSchemaSpecificationVersion"));
    // An absent version counts as the old schema, just like "1.8".
    const bool newSchema = !schemaVersion.empty() && schemaVersion != "1.8";
    std::ostringstream model;
    std::ostringstream anhaenge;
    for (const auto& entity : top_) {
      if (lastElement(entity->fullPath) == "Anhaenge") {
        // In the new schema the outer group is dropped and its first child named "Anhaenge"
        // becomes the attachments element; without such a child there is no attachments part.
        if (newSchema) {
          for (const auto& child : entity->children) {
            if (lastElement(child->fullPath) == "Anhaenge") {
              writeEntity(anhaenge, *child, daten, dovi, parameter);
              break;
            }
          }
        } else {
          writeEntity(anhaenge, *entity, daten, dovi, parameter);
        }
      } else {
        writeEntity(model, *entity, daten, dovi, parameter);
      }
    }
    std::string dovAttrs;
    if (withDoviDaten_ && dovi != nullptr) {
      const std::string doviId = dovi->getDoviId();
      if (!doviId.empty()) dovAttrs += " doviId=\"" + zxmlEscape(doviId) + "\"";
      const std::string verifikationsId = dovi->getVerifikationsId();
      if (!verifikationsId.empty()) dovAttrs += " verifikationsId=\"" + zxmlEscape(verifikationsId) + "\"";
    }
    const std::string dvlNamespace = textOf(metadata_->getWert("DVLNamespace"));
    const std::string modelNs = dvlNamespace.empty() ? std::string() : " xmlns=\"" + zxmlEscape(dvlNamespace) + "\"";
    const std::string rootAttrs = modelNs + " version=\"" + zxmlEscape(appVersion_) + "\"" + dovAttrs;
    std::string modelText = model.str();
    std::string modelPart;
    // The text begins with the top group's tag, which has no attributes yet, so the first '>' ends
    // that tag. Without values there is no tag to extend, and the other branch still writes a root
    // element with its version.
    if (rootGroupLevelAsRoot_ && !modelText.empty()) {
      modelText.insert(modelText.find('>'), rootAttrs);
      modelPart = modelText;
    } else {
      modelPart = "<" + rootElementName_ + rootAttrs + ">" + modelText + "</" + rootElementName_ + ">";
    }
    std::string anhaengeText = anhaenge.str();
    if (!anhaengeText.empty()) {
      // The old schema reuses the model's namespace, and with it the omission of xmlns when that
      // is empty; the new one writes xmlns in any case.
      const std::string ns =
          newSchema ? " xmlns=\"" + zxmlEscape(textOf(metadata_->getWert("AnhaengeNamespace"))) + "\"" : modelNs;
      // The first '>' ends the start tag even if a referenzId stands in it, because zxmlEscape
      // replaces any '>' in that text.
      anhaengeText.insert(anhaengeText.find('>'), ns + " version=\"" + zxmlEscape(anhaengeVersion_) + "\"");
    }
    return modelPart + anhaengeText;
  }

 private:
  // The metadata entity of kind `kind` ("MetaContainer", "MetaFeld") at a path, or null.
  template <class MetaEntity>
  const MetaEntity* entityAt(const char* kind, const std::string& path) const {
    // An invalid_argument from the lookup is taken as "nothing of this kind at the path". build
    // relies on the null when it tries a container first and a field second; other exceptions pass
    // through.
    try {
      const boost::any v = metadata_->getWertParams(kind, {boost::any(path)});
      const auto* e = boost::any_cast<const MetaEntity*>(&v);
      return e ? *e : nullptr;
    } catch (const std::invalid_argument&) {
      return nullptr;
    }
  }

  const IMetaContainer* container(const std::string& path) const {
    return entityAt<IMetaContainer>("MetaContainer", path);
  }

  const IMetaFeld* field(const std::string& path) const { return entityAt<IMetaFeld>("MetaFeld", path); }

  // Hangs a value below the entity, descending one path level per call and making the groups not
  // yet there.
  void addChild(Entity& entity, const IIdentifier& id, int nummer) {
    const std::string& path = id.getName();
    if (path.compare(0, entity.fullPath.size(), entity.fullPath) != 0)
      throw std::invalid_argument("Wrong call to addChild. Fullname: '" + entity.fullPath + "', Child: '" + path +
                                  "'.");
    const std::string rest = path.substr(entity.fullPath.size());
    // The search starts at 1 to pass over the slash that begins the rest: "/x" is a leaf, while
    // "/B/x" needs the group "/B" first.
    if (rest.find('/', 1) == std::string::npos) {
      auto leaf = std::make_unique<Entity>();
      leaf->fullPath = path;
      // The clone lets writeEntity ask for the value after build's iterator is gone.
      leaf->identifier.reset(id.clone());
      leaf->indices = id.getIndices();
      leaf->nummer = nummer;
      leaf->name = lastElement(path);
      entity.childIndex.emplace(RtInternalIdentifier(path, id.getIndices(), id.getUsb()), leaf.get());
      // Added even if an equal identifier is already indexed; processSiblings then counts it as
      // one more occurrence.
      entity.children.push_back(std::move(leaf));
      return;
    }
    const std::string childPath = entity.fullPath + upToSecondSlash(rest);
    // A group has one index more than its parent: under "/A" with {1}, the value "/A/B/x" with
    // {1,2,1} belongs to "/A/B" with {1,2}. The minimum keeps the copy within a shorter index
    // list.
    const std::size_t count = std::min(entity.indices.size() + 1, id.getIndices().size());
    std::vector<int> indices(id.getIndices().begin(), id.getIndices().begin() + static_cast<std::ptrdiff_t>(count));
    const RtInternalIdentifier key(childPath, indices, -2);
    auto found = entity.childIndex.find(key);
    Entity* child;
    if (found == entity.childIndex.end()) {
      auto group = std::make_unique<Entity>();
      group->fullPath = childPath;
      group->indices = std::move(indices);
      group->nummer = nummer;
      group->name = lastElement(childPath);
      child = group.get();
      entity.childIndex.emplace(key, child);
      entity.children.push_back(std::move(group));
    } else {
      child = found->second;
    }
    addChild(*child, id, nummer);
  }

  // Paths of a group's subgroups and fields in metadata order, cached because each occurrence of
  // the group asks again. Map entries do not move, so the reference stays valid as others are
  // added. A path without a container gives two empty lists.
  const std::pair<std::vector<std::string>, std::vector<std::string>>& listsOf(const std::string& path) {
    auto cached = cache_.find(path);
    if (cached != cache_.end()) return cached->second;
    std::pair<std::vector<std::string>, std::vector<std::string>> lists;
    if (const IMetaContainer* c = container(path)) {
      const boost::any& cl = c->getWert("ContainerListe");
      if (const auto* cs = boost::any_cast<std::vector<const IMetaContainer*>>(&cl))
        for (const IMetaContainer* sub : *cs)
          if (sub) lists.first.push_back(textOf(sub->getWert("PfadName")));
      const boost::any& fl = c->getWert("FelderListe");
      if (const auto* fs = boost::any_cast<std::vector<const IMetaFeld*>>(&fl))
        for (const IMetaFeld* f : *fs)
          if (f) lists.second.push_back(textOf(f->getWert("PfadName")));
    }
    return cache_.emplace(path, std::move(lists)).first->second;
  }

  // Recurses before checking its own level, so a gap deep in the tree is reported ahead of one
  // above it.
  void processSiblings(std::vector<std::unique_ptr<Entity>>& siblings) {
    std::map<std::string, std::pair<int, int>> seen;  // path -> (largest last index, count)
    for (auto& entity : siblings) {
      auto& s = seen[entity->fullPath];
      s.first = std::max(s.first, entity->indices.empty() ? 0 : entity->indices.back());
      s.second += 1;
      if (!entity->isLeaf()) {
        const auto& lists = listsOf(entity->fullPath);
        EntityComparator cmp;
        cmp.containerPaths = &lists.first;
        cmp.fieldPaths = &lists.second;
        std::stable_sort(entity->children.begin(), entity->children.end(), cmp);
        processSiblings(entity->children);
      }
    }
    // Numbering from 1 without gaps makes the largest last index equal the count. Indices 1 and 3
    // give 3 against 2 and throw, as does 1 given twice, with 1 against 2. A single element with
    // index 0 or none passes, since the largest is raised to 1.
    for (const auto& [path, s] : seen)
      if (std::max(s.first, 1) != s.second)
        throw std::invalid_argument("The given data contains gaps (see " + path + ").");
  }

  void writeEntity(std::ostringstream& out, const Entity& entity, IDaten& daten, IDoviDaten* dovi,
                   const ZXMLWriteParameter& parameter) {
    out << "<" << entity.name;
    if (withDoviDaten_ && dovi != nullptr && entity.isLeaf()) {
      const std::string referenzId = dovi->getReferenzId(entity.identifier.get());
      if (!referenzId.empty()) out << " referenzId=\"" << zxmlEscape(referenzId) << "\"";
    }
    out << ">";
    if (entity.isLeaf()) {
      const std::string value = daten.getWert(*entity.identifier);
      // With escapeValues off the value goes out unchanged and must already be fit for element
      // content.
      out << (parameter.escapeValues ? zxmlEscape(value) : value);
    } else {
      for (const auto& child : entity.children) writeEntity(out, *child, daten, dovi, parameter);
    }
    out << "</" << entity.name << ">";
  }

  const IMetaDatenartVZApp* metadata_;
  bool rootGroupLevelAsRoot_ = false;
  std::string rootElementName_;
  std::string anhaengeVersion_;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> cache_;
  bool withDoviDaten_ = false;
  std::string appVersion_;
  // Plain pointers to elements owned by top_, used only while build collects values.
  std::map<RtInternalIdentifier, Entity*> topIndex_;
  std::vector<std::unique_ptr<Entity>> top_;
};

bool isEmptyDaten(IDaten* daten) {
  if (daten == nullptr) return true;
  std::unique_ptr<IDatenIterator> it(daten->iterator());
  return !it || !it->isValid();
}

}  // namespace

// Works in one pass and does not look at its own output, so the table order is irrelevant. Text
// that already holds entities is escaped again: "&lt;" becomes "&amp;lt;".
std::string zxmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char* replacement = nullptr;
    for (const auto& e : kEscapeTable)
      if (e.c == c) replacement = e.replacement;
    if (replacement)
      out += replacement;
    else
      out += c;
  }
  return out;
}

// The metadata is neither copied nor owned and must outlive the writer.
ZXMLWriter::ZXMLWriter(const IMetaDatenartVZApp* metadata) : metadata_(metadata) {
  if (metadata == nullptr || !boolOf(metadata->getWert("A12DV")))
    throw std::invalid_argument("The given IMetaDatenartVZApp must not correspond to an H model.");
}

ZXMLWriter::~ZXMLWriter() = default;

std::string& ZXMLWriter::write(std::string& result, IDaten& daten, IDaten* zusatzDaten, IDoviDaten* doviDaten,
                               const ZXMLWriteParameter& parameter, int nummer) const {
  if (!isEmptyDaten(zusatzDaten)) throw std::invalid_argument("The parameter 'zusatzDaten' must be empty or null.");
  if (!parameter.vorsatz.empty())
    throw std::invalid_argument("The parameter 'vorsatz' inside the parameter 'parameter' must be empty.");
  ZXMLWriterInternal internal(metadata_);
  internal.build(daten, nummer);
  internal.sortAndCheck();
  // Assigned only after every pass has succeeded, so an exception leaves the caller's text as it
  // was.
  result = internal.writeAll(daten, doviDaten, parameter);
  return result;
}

// The caller owns the returned object; metadata the constructor refuses makes this throw.
IXMLWriter* createZXMLWriter(const IMetaDatenartVZApp* metadata) { return new ZXMLWriter(metadata); }

}  // namespace pellorrules_49_0
