#pragma once
// The index prefixes present in the run's data: the set at position k holds the vectors of k + 1
// entries (the usb number followed by the first k indexes) of every stored occurrence. Used as
// the occurrence filter of iteration boxes; a lookup may treat one level as "any index" (-4).

#include <set>
#include <unordered_set>
#include <vector>

#include "engine/RtInternalIdentifier.h"

namespace pellorrules_49_0 {

class IndexVectorStore {
 public:
  using VectorSet = std::unordered_set<std::vector<int>, IndexVectorHash>;

  void registerIdentifier(const RtInternalIdentifier& identifier);
  // The same, put off until the next lookup: most runs never look up, and then the prefixes are
  // never built. The identifier must stay where it is until then.
  void registerLater(const RtInternalIdentifier& identifier) { deferred_.push_back(&identifier); }
  void reserveDeferred(std::size_t count) { deferred_.reserve(count); }
  bool containsExact(const std::vector<int>& v);
  // level < 0: exact lookup. Otherwise the entry after `level` counts as any index, unless it
  // is the last entry of v.
  bool contains(const std::vector<int>& v, int level);

  const std::vector<VectorSet>& getLevels() {
    registerDeferred();
    return levels_;
  }

 private:
  void addAt(std::size_t k, const std::vector<int>& v);
  void expand(std::size_t position);
  void registerDeferred();

  // Identifiers registered for later, in the order they came.
  std::vector<const RtInternalIdentifier*> deferred_;
  std::vector<VectorSet> levels_;
  std::set<std::size_t> expandedPositions_;
  // The usb and indexes of the identifier registered last.
  std::vector<int> last_;
};

}  // namespace pellorrules_49_0
