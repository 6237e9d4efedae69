/*
 * Gives the host its local time, either from the platform's UTC clock converted to German time or
 * from a text checked character by character against a pattern before any number is taken from it.
 */
#include "HostZeit.h"

#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "platform/Clock.h"
#include "util/GermanLocalTime.h"

namespace tesk::host {

boost::posix_time::ptime lokaleZeitJetzt() { return vemo::util::germanLocalTimeOfMicros(platform::utcNowMicros()); }

std::optional<boost::posix_time::ptime> leseReferenzzeit(const std::string& text) {
  // Positions of the separators in "YYYY-MM-DDTHH:MM:SS"; every other position is a digit.
  static const char muster[] = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != sizeof(muster) - 1) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ziffer = text[i] >= '0' && text[i] <= '9';
    if (muster[i] == 'd' ? !ziffer : text[i] != muster[i]) return std::nullopt;
  }
  // Relies on the pattern check above: with digits guaranteed, "2024" builds up as 2, 20, 202,
  // 2024 and cannot overflow an int.
  const auto zahl = [&](std::size_t pos, std::size_t len) {
    int wert = 0;
    for (std::size_t i = pos; i < pos + len; ++i) wert = wert * 10 + (text[i] - '0');
    return wert;
  };
  const int jahr = zahl(0, 4), monat = zahl(5, 2), tag = zahl(8, 2);
  const int stunde = zahl(11, 2), minute = zahl(14, 2), sekunde = zahl(17, 2);
  // Needed because a duration accepts larger counts: 24 hours would otherwise turn into midnight
  // of the next day instead of a refusal.
  if (stunde > 23 || minute > 59 || sekunde > 59) return std::nullopt;
  try {
    // The calendar rejects years outside 1400-9999, months outside 1-12 and days past the
    // month's end.
    const boost::gregorian::date datum(jahr, monat, tag);
    return boost::posix_time::ptime(datum, boost::posix_time::hours(stunde) + boost::posix_time::minutes(minute) +
                                               boost::posix_time::seconds(sekunde));
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace tesk::host
