#include "core/base/date.h"

#include <cstdio>
#include <ctime>

namespace glimmer {

bool IsValidDate(const CalendarDate& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

std::string IsoDate(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

std::optional<CalendarDate> LocalDateOf(int64_t seconds) {
  std::tm local{};
#ifdef _WIN32
  const __time64_t t = seconds;
  if (_localtime64_s(&local, &t) != 0) return std::nullopt;
#else
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (!localtime_r(&t, &local)) return std::nullopt;
#endif
  CalendarDate d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  if (!IsValidDate(d)) return std::nullopt;
  return d;
}

}  // namespace glimmer
