/*
 * Answers lookups from a map filled pair by pair; get leaves the caller's value untouched for an
 * unknown key.
 */
#include "plugin/ProcessingInfoService.h"

namespace vemo::jvd2 {

bool ProcessingInfoService::get(const std::string& key, std::string& value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  value = it->second;
  return true;
}

void ProcessingInfoService::set(const std::string& key, const std::string& value) { values_.emplace(key, value); }

}  // namespace vemo::jvd2
