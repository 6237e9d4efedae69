#pragma once
// The outcome of the one comparison pass of the row-uniqueness test over a repeated group: the
// index tuples of the rows found equal to another row, each with the tuples it was paired with.
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/RtInternalIdentifier.h"

namespace pellorrules_49_0 {

class RepetitionNotUniqueErrorCache {
 public:
  using IndexTuple = std::vector<std::int32_t>;
  using TupleSet = std::unordered_set<IndexTuple, IndexVectorHash>;

  RepetitionNotUniqueErrorCache() = default;
  virtual ~RepetitionNotUniqueErrorCache() = default;

  // Records that the rows a and b are equal; each becomes a key whose set holds both.
  void add(const IndexTuple& a, const IndexTuple& b);
  // Whether t was part of at least one recorded pair.
  bool contains(const IndexTuple& t) const { return equalRows.count(t) != 0; }
  // Empties the cache and marks it not built.
  void clear();

  const std::map<IndexTuple, TupleSet>& getEqualRows() const { return equalRows; }

 private:
  std::map<IndexTuple, TupleSet> equalRows;

 public:
  // The comparison pass has filled the cache; read and set by the row test.
  bool built = false;
};

}  // namespace pellorrules_49_0
