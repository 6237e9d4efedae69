#include "plugin/ResultCodes.h"

namespace vemo::jvd2 {

std::int32_t combineResultCodes(std::int32_t a, std::int32_t b) {
  if (a == rc::OK) return b;
  if (a == rc::HINTS) return b != rc::OK ? b : a;
  if (a == rc::ERRORS) return b != rc::OK && b != rc::HINTS ? b : a;
  return a;
}

bool isAcceptedResultCode(std::int32_t code) {
  return code == rc::OK || code == rc::ERRORS || code == rc::HINTS;
}

}  // namespace vemo::jvd2
