#pragma once
// Calendar days as the programs show them: the day a photo was taken or a
// file was last changed, kept apart from any time zone or format.
#include <cstdint>
#include <optional>
#include <string>

namespace glimmer {

struct CalendarDate {
  int year = 0, month = 0, day = 0;
  bool operator==(const CalendarDate& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
};

// A day of the Gregorian calendar, years 1 to 9999.
bool IsValidDate(const CalendarDate& date);

// "2024-07-14": the fixed form where there is no user's format to ask.
std::string IsoDate(const CalendarDate& date);

// The local calendar day of a moment given in seconds since 1970 (UTC);
// nothing when the system cannot tell it.
std::optional<CalendarDate> LocalDateOf(int64_t secondsSince1970);

}  // namespace glimmer
