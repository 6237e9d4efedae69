#pragma once
// The date kind of the runtime values: a date and time of day; not-a-date-time stands for no date.
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "values/JVDValue.h"

namespace pellorrules_49_0 {

class JVDDate final : public JVDValue {
 public:
  static const JVDDate NOT_PRESENT;  // not-a-date-time, not present
  static const JVDDate EMPTY;        // not-a-date-time, empty
  static const JVDDate NO_DATE;      // not-a-date-time, no flags

  JVDDate(const boost::posix_time::ptime& time, bool empty, bool notPresent)
      : time(time), empty(empty), notPresent(notPresent) {}
  JVDDate(const JVDDate&) = default;
  JVDDate& operator=(const JVDDate&) = default;

  bool isNotPresent() const override { return notPresent; }
  bool isEmpty() const override { return empty; }
  // Only not-a-date-time counts as no date.
  bool hasValue() const override { return !time.is_not_a_date_time(); }

  const boost::posix_time::ptime& getTime() const { return time; }
  bool operator==(const JVDDate& other) const;
  bool operator!=(const JVDDate& other) const { return !(*this == other); }
  // By time, not-a-date-time after every date; then empty, then not present (false first).
  // A strict weak order, so dates can key sets and maps.
  bool operator<(const JVDDate& other) const;
  // The later (earlier) date; empty when either is empty; not present when either is.
  JVDDate max(const JVDDate& other) const;
  JVDDate min(const JVDDate& other) const;
  JVDDate asEmpty() const { return JVDDate(time, true, notPresent); }

 private:
  JVDDate select(const JVDDate& other, bool later) const;

  boost::posix_time::ptime time;
  bool empty;
  bool notPresent;
};

}  // namespace pellorrules_49_0
