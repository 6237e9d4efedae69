#include "engine/IndexVectorStore.h"

#include <algorithm>

namespace pellorrules_49_0 {

void IndexVectorStore::addAt(std::size_t k, const std::vector<int>& v) {
  if (levels_.size() <= k) levels_.resize(k + 1);
  levels_[k].insert(v);
  // A vector arriving after a position was expanded gets its wildcard copies too, so lookups
  // never miss occurrences registered late.
  for (std::size_t position : expandedPositions_) {
    if (position <= k && v[position] != -4) {
      std::vector<int> copy = v;
      copy[position] = -4;
      levels_[k].insert(std::move(copy));
    }
  }
}

void IndexVectorStore::registerIdentifier(const RtInternalIdentifier& identifier) {
  const auto& ix = identifier.getIndices();
  // Prefixes shared with the identifier registered last are stored already (with their
  // wildcard copies): sets only grow, so only the levels past the shared part are added. The
  // vector of the last identifier is rebuilt in place.
  std::size_t shared = 0;
  if (!last_.empty() && last_.front() == identifier.getUsb()) {
    shared = 1;
    while (shared < last_.size() && shared - 1 < ix.size() && last_[shared] == ix[shared - 1]) ++shared;
  }
  std::vector<int>& v = last_;
  v.resize(std::min<std::size_t>(shared, 1));
  if (v.empty()) {
    v.push_back(identifier.getUsb());
    addAt(0, v);
  }
  for (std::size_t k = 0; k < ix.size(); ++k) {
    v.push_back(ix[k]);
    if (k + 1 >= shared) addAt(k + 1, v);
  }
}

void IndexVectorStore::registerDeferred() {
  if (deferred_.empty()) return;
  std::vector<const RtInternalIdentifier*> identifiers;
  identifiers.swap(deferred_);
  for (const RtInternalIdentifier* identifier : identifiers) registerIdentifier(*identifier);
}

bool IndexVectorStore::containsExact(const std::vector<int>& v) {
  registerDeferred();
  if (v.empty() || v.size() > levels_.size()) return false;
  return levels_[v.size() - 1].count(v) != 0;
}

void IndexVectorStore::expand(std::size_t position) {
  if (!expandedPositions_.insert(position).second) return;
  for (std::size_t k = position; k < levels_.size(); ++k) {
    std::vector<std::vector<int>> copies;
    for (const auto& stored : levels_[k]) {
      if (stored[position] == -4) continue;
      std::vector<int> copy = stored;
      copy[position] = -4;
      copies.push_back(std::move(copy));
    }
    for (auto& c : copies) levels_[k].insert(std::move(c));
  }
}

bool IndexVectorStore::contains(const std::vector<int>& v, int level) {
  registerDeferred();
  if (level < 0) return containsExact(v);
  const std::size_t position = static_cast<std::size_t>(level) + 1;
  if (position + 1 < v.size()) {
    std::vector<int> copy = v;
    copy[position] = -4;
    expand(position);
    return containsExact(copy);
  }
  return containsExact(v);
}

}  // namespace pellorrules_49_0
