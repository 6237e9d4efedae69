/*
 * Folds step codes by severity; of two hard codes the earlier stays, so 610301006 followed by
 * 610301110 gives 610301006.
 */
#include "plugin/ResultCodes.h"

namespace vemo::jvd2 {

int32_t combineResultCodes(int32_t a, int32_t b) {
  if (a == kRcOk) return b;
  if (a == kRcHinweise) return b != kRcOk ? b : a;
  if (a == kRcFehler) return b != kRcOk && b != kRcHinweise ? b : a;
  return a;
}

bool isAcceptedResultCode(int32_t code) {
  return code == kRcOk || code == kRcFehler || code == kRcHinweise;
}

}  // namespace vemo::jvd2
