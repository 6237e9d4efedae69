/*
 * Accepts an address in two steps: one regular expression checks its shape, then the last label of
 * its host is upper-cased and looked up in a set of top-level domains that is unpacked from an
 * embedded list on first use.
 */
#include "formats/verifiers/EMailVerifier.h"

#include <sstream>

#include "embedded/tlds_alpha_by_domain_2021042200_txt.h"
#include "platform/EmbeddedFile.h"
#include "values/Regex.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

EMailVerifier& EMailVerifier::instance() {
  static EMailVerifier verifier;
  return verifier;
}

void EMailVerifier::loadTopLevelDomains(std::set<std::string>& domains) {
  std::istringstream in(platform::inflate(embedded::tlds_alpha_by_domain_2021042200_txt));
  std::string zeile;
  bool kopf = true;
  while (std::getline(in, zeile, '\n')) {
    if (kopf) {
      kopf = false;
      continue;
    }
    if (!zeile.empty()) domains.insert(StringUtil::toUpper(zeile));
  }
}

const std::set<std::string>& EMailVerifier::topLevelDomains() {
  static const std::set<std::string> domains = [] {
    std::set<std::string> s;
    loadTopLevelDomains(s);
    return s;
  }();
  return domains;
}

int EMailVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster(
      "[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
      "(?:\\.([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?))*",
      0);
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 501;
  std::string tld = m.group(2);
  if (tld.empty()) tld = m.group(1);
  return topLevelDomains().count(StringUtil::toUpper(tld)) ? 0 : 501;
}

}  // namespace pellorrules_49_0
