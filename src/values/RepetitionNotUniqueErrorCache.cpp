/*
 * Files each pair of equal rows under both tuples, and clears the pairs together with the flag
 * declaring them complete.
 */
#include "values/RepetitionNotUniqueErrorCache.h"

namespace pellorrules_49_0 {

void RepetitionNotUniqueErrorCache::add(const IndexTuple& a, const IndexTuple& b) {
  TupleSet& ofA = equalRows[a];
  ofA.insert(a);
  ofA.insert(b);
  TupleSet& ofB = equalRows[b];
  ofB.insert(a);
  ofB.insert(b);
}

void RepetitionNotUniqueErrorCache::clear() {
  equalRows.clear();
  built = false;
}

}  // namespace pellorrules_49_0
