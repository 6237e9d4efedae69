#pragma once
// The settings of one check: the caller's tax-office reference data, the display information,
// the check scope, the rule kind and the reference time of the run.
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "engine/iface/DarstellungsInformation.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class IDefdatenSteuernummer;

class TESK_IFACE ValidierungsModus {
 public:
  // Check scope: the formal check only.
  static constexpr int PRUEFUMFANG_NUR_FORMAL = 0;
  // Check scope: stop after formal errors.
  static constexpr int PRUEFUMFANG_STOPP_BEI_FORMALFEHLER = 1;
  // Check scope: always run the rules (every other value acts the same).
  static constexpr int PRUEFUMFANG_ALLES = 2;

  // Rule kinds.
  static constexpr int REGELART_FEHLER = 0;
  static constexpr int REGELART_HINWEIS = 1;
  static constexpr int REGELART_INFO = 2;
  static constexpr int REGELART_ALLE = 3;

  // Defaults: no reference data, empty display information, scope 2, rule kind 3 and the
  // current local time (from the settable clock) as reference time.
  ValidierungsModus();
  // The same defaults with a reference time of the caller's choosing. Inline, like the
  // destructor, so that a host outside the runtime can build a mode from this header alone.
  explicit ValidierungsModus(const boost::posix_time::ptime& zeit) : referenzZeit(zeit) {}
  ValidierungsModus(const ValidierungsModus&) = default;
  ValidierungsModus& operator=(const ValidierungsModus&) = default;
  virtual ~ValidierungsModus() = default;

  // The caller's tax-office reference data; not owned, may be null.
  IDefdatenSteuernummer* defdatenSteuernummer = nullptr;
  DarstellungsInformation darstellungsInformation;
  int pruefUmfang = PRUEFUMFANG_ALLES;
  int regelArt = REGELART_ALLE;
  boost::posix_time::ptime referenzZeit;
};

}  // namespace pellorrules_49_0
