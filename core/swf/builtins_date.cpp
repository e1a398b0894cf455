// Date: times as milliseconds since 1970 UTC, shown and set in the
// machine's local time, with every get/set method in both local and UTC
// forms, Date.UTC, and the reference player's toString.
//
// The fields are worked out as the reference player does, down to its
// 32-bit integers: movies print what it gives for dates far out of range,
// for fractions and for NaN and Infinity, so those follow it too.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

constexpr double kMsPerSecond = 1000, kMsPerMinute = 60000, kMsPerHour = 3600000,
                 kMsPerDay = 86400000;

// NaN and numbers out of range become the most negative integer.
int32_t Clamp32(double d) {
  return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int32_t>(d) : INT32_MIN;
}
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The remainder of x by r, made positive.
int32_t RemPositive(double x, int32_t r) {
  int32_t v = Clamp32(std::fmod(x, r));
  return v < 0 ? v + r : v;
}

const uint16_t kMonthStarts[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

double Day(double t) { return std::floor(t / kMsPerDay); }

double TimeWithinDay(double t, int version) {
  // Version 8 made the time of day positive before 1970.
  if (version > 7) {
    double r = std::fmod(t, kMsPerDay);
    return r < 0 ? r + kMsPerDay : r;
  }
  return std::fmod(t, kMsPerDay);
}

double DayFromYear(double y) {
  return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
         std::floor((y - 1601) / 400);
}
double TimeFromYear(int64_t y) { return kMsPerDay * DayFromYear(static_cast<double>(y)); }

bool IsLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int32_t YearFromTime(double t) {
  double day = Day(t);
  // The largest year starting at or before t, by bisection.
  int64_t low = int64_t{Clamp32(std::floor(day / (t < 0 ? 365 : 366)))} + 1970;
  int64_t high = int64_t{Clamp32(std::ceil(day / (t < 0 ? 366 : 365)))} + 1970;
  for (int guard = 0; low < high && guard < 64; ++guard) {
    int64_t pivot = Clamp32((static_cast<double>(low) + static_cast<double>(high)) / 2);
    if (TimeFromYear(pivot) <= t) {
      if (TimeFromYear(pivot + 1) > t) return Wrap(pivot);
      low = pivot + 1;
    } else {
      high = pivot - 1;
    }
  }
  return Wrap(low);
}

int32_t DayWithinYear(double t) { return Clamp32(Day(t) - DayFromYear(YearFromTime(t))); }

int32_t MonthFromTime(double t) {
  int32_t day = DayWithinYear(t);
  const uint16_t* starts = kMonthStarts[IsLeap(YearFromTime(t))];
  for (int32_t i = 0; i < 11; ++i)
    if (day < starts[i + 1]) return i;
  return 11;
}

int32_t DateFromTime(double t) {
  int32_t month = MonthFromTime(t);
  return Wrap(int64_t{DayWithinYear(t)} - kMonthStarts[IsLeap(YearFromTime(t))][month] + 1);
}

int32_t WeekDay(double t) { return RemPositive(Day(t) + 4, 7); }
// The hour rounds its last half millisecond up, as the reference does.
int32_t Hours(double t) { return RemPositive(std::floor((t + 0.5) / kMsPerHour), 24); }
int32_t Minutes(double t) { return RemPositive(std::floor(t / kMsPerMinute), 60); }
int32_t Seconds(double t) { return RemPositive(std::floor(t / kMsPerSecond), 60); }
int32_t Milliseconds(double t) { return RemPositive(t, 1000); }

double MakeTime(double h, double m, double s, double ms) {
  return std::floor(h) * kMsPerHour + std::floor(m) * kMsPerMinute + std::floor(s) * kMsPerSecond +
         std::floor(ms);
}

double MakeDay(double year, double month, double date) {
  year = std::floor(year) + std::floor(std::floor(month) / 12);
  month = std::fmod(std::floor(month), 12);
  if (month < 0) month += 12;
  int32_t y = Clamp32(year), m = Clamp32(std::floor(month));
  if (m < 0 || m > 11) return std::nan("");
  return DayFromYear(y) + kMonthStarts[IsLeap(y)][m] + std::floor(date) - 1;
}

double MakeDate(double day, double time) { return day * kMsPerDay + time; }

double TimeClip(double t) {
  if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return std::nan("");
  return std::floor(t);
}

// A civil date and time; years under 100 are in the 1900s.
double FromFields(double y, double m, double d, double h, double mi, double s, double ms) {
  if (y < 100) y += 1900;
  return MakeDate(MakeDay(y, m, d), MakeTime(h, mi, s, ms));
}

// The local time's offset from UTC in ms at UTC time t, from the C library.
double LocalOffset(double t) {
  if (!std::isfinite(t)) return 0;
  double secs = std::floor(t / 1000);
  // Outside what time_t covers everywhere, the offset of the nearest year.
  secs = std::fmax(std::fmin(secs, 32503680000.0), 0.0);
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
#ifdef _WIN32
  if (localtime_s(&tm, &tt) != 0) return 0;
#else
  if (!localtime_r(&tt, &tm)) return 0;
#endif
  double local = DayFromYear(tm.tm_year + 1900) * 86400.0 +
                 kMonthStarts[IsLeap(tm.tm_year + 1900)][tm.tm_mon] * 86400.0 +
                 (tm.tm_mday - 1) * 86400.0 + tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
  return (local - secs) * 1000;
}

double ToLocal(double t) { return t + LocalOffset(t); }
double FromLocal(double local) {
  double guess = local - LocalOffset(local);
  return local - LocalOffset(guess);
}
// Minutes from local time to UTC (NaN for NaN and infinite times).
double TimezoneOffset(double t) { return (t - ToLocal(t)) / kMsPerMinute; }

// The reference player's text of a time `local` already shifted to local
// time, whose UTC time is `t`.
std::string DateText(double t, double local) {
  if (!std::isfinite(local)) return "Invalid Date";
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int32_t zone = Clamp32(-TimezoneOffset(t));
  int32_t zoneAbs = zone == INT32_MIN ? INT32_MAX : (zone < 0 ? -zone : zone);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %d", days[WeekDay(local)],
                months[MonthFromTime(local)], DateFromTime(local), Hours(local), Minutes(local),
                Seconds(local), zone < 0 ? '-' : '+', zoneAbs / 60, zoneAbs % 60,
                YearFromTime(local));
  return buf;
}

// The host's date clock when it set one, otherwise the system's.
double NowMs(Player& p) {
  if (p.dateClock) return std::floor(p.dateClock());
  return std::floor(static_cast<double>(std::time(nullptr)) * 1000);
}

// The numbers a Date function is given: at most seven, up to the first
// undefined.
std::vector<double> Numbers(Activation& a, const std::vector<Value>& args) {
  std::vector<double> out;
  for (std::size_t i = 0; i < args.size() && i < 7 && !args[i].isUndefined(); ++i)
    out.push_back(Vm::ToNumber(a, args[i]));
  return out;
}

double FromNumbers(const std::vector<double>& n) {
  auto at = [&n](std::size_t i, double fallback) { return i < n.size() ? n[i] : fallback; };
  return FromFields(n[0], n[1], at(2, 1), at(3, 0), at(4, 0), at(5, 0), at(6, 0));
}

enum Field { kYear, kMonth, kDate, kHours, kMinutes, kSeconds, kMs, kDay, kShortYear };

}  // namespace

std::string Vm::DateToString(double t) { return DateText(t, ToLocal(t)); }

void Vm::setupDate() {
  Object* proto = heap().make(objectProto_);
  Object* ctor =
      native(global_, "Date", [this, proto](Activation& a, Object* self, const auto& args) {
        // Called without new or super(): the time now as text.
        if (!self || self->isDate || self->isDisplay ||
            (self != initThis() && self->proto() != proto)) {
          double now = NowMs(player_);
          return Value(DateText(now, ToLocal(now)));
        }
        std::vector<double> n = Numbers(a, args);
        self->isDate = true;
        self->className = "Date";
        if (n.empty()) {
          self->dateTime = NowMs(player_);
        } else if (n.size() == 1) {
          self->dateTime = n[0];
        } else {
          self->dateTime = FromLocal(FromNumbers(n));
        }
        return Value(self);
      });
  ctor->setHidden("prototype", Value(proto));
  proto->setHidden("constructor", Value(ctor));
  native(ctor, "UTC", [](Activation& a, Object*, const auto& args) {
    std::vector<double> n = Numbers(a, args);
    return n.size() < 2 ? Value() : Value(FromNumbers(n));
  });

  auto self = [](Object* o) { return o && o->isDate ? o->dateTime : std::nan(""); };
  for (const char* name : {"getTime", "valueOf"})
    native(proto, name, [self](Activation&, Object* o, const auto&) {
      return o && o->isDate ? Value(self(o)) : Value();
    });
  native(proto, "toString", [self](Activation&, Object* o, const auto&) {
    if (!o || !o->isDate) return Value();
    double t = self(o);
    return Value(DateText(t, ToLocal(t)));
  });
  native(proto, "getTimezoneOffset", [self](Activation&, Object* o, const auto&) {
    return o && o->isDate ? Value(TimezoneOffset(self(o))) : Value();
  });
  native(proto, "setTime", [](Activation& a, Object* o, const auto& args) {
    if (!o || !o->isDate) return Value();
    std::vector<double> n = Numbers(a, args);
    o->dateTime = TimeClip(n.empty() ? std::nan("") : n[0]);
    return Value(o->dateTime);
  });

  struct Accessor {
    const char* name;
    Field field;
    bool settable;
  };
  const Accessor accessors[] = {
      {"FullYear", kYear, true},   {"Month", kMonth, true},     {"Date", kDate, true},
      {"Hours", kHours, true},     {"Minutes", kMinutes, true}, {"Seconds", kSeconds, true},
      {"Milliseconds", kMs, true}, {"Day", kDay, false},        {"Year", kShortYear, true}};
  for (bool utc : {false, true}) {
    for (const Accessor& acc : accessors) {
      std::string suffix = std::string(utc ? "UTC" : "") + acc.name;
      Field field = acc.field;
      native(proto, "get" + suffix, [self, utc, field](Activation&, Object* o, const auto&) {
        if (!o || !o->isDate) return Value();
        double t = self(o);
        if (std::isnan(t)) return Value(t);
        double d = utc ? t : ToLocal(t);
        int32_t v = 0;
        switch (field) {
          case kYear:
            v = YearFromTime(d);
            break;
          case kShortYear:
            v = Wrap(int64_t{YearFromTime(d)} - 1900);
            break;
          case kMonth:
            v = MonthFromTime(d);
            break;
          case kDate:
            v = DateFromTime(d);
            break;
          case kDay:
            v = WeekDay(d);
            break;
          case kHours:
            v = Hours(d);
            break;
          case kMinutes:
            v = Minutes(d);
            break;
          case kSeconds:
            v = Seconds(d);
            break;
          case kMs:
            v = Milliseconds(d);
            break;
        }
        return Value(static_cast<double>(v));
      });
      if (!acc.settable) continue;
      // A setter takes its field and the ones after it within the date
      // (year, month, date) or the time (hours, minutes, seconds, ms);
      // the others stay. Its own field missing is NaN.
      native(proto, "set" + suffix, [self, utc, field](Activation& a, Object* o, const auto& args) {
        if (!o || !o->isDate) return Value();
        std::vector<double> n = Numbers(a, args);
        bool shortYear = field == kShortYear;
        int first = shortYear ? kYear : field;
        auto arg = [&](int f, double current) {
          if (f < first) return current;
          std::size_t i = static_cast<std::size_t>(f - first);
          return i < n.size() ? n[i] : f == first ? std::nan("") : current;
        };
        double d = utc ? self(o) : ToLocal(self(o));
        double day, time;
        if (first <= kDate) {
          double year = arg(kYear, YearFromTime(d));
          if (shortYear && year >= 0 && year <= 99) year += 1900;
          double month = arg(kMonth, MonthFromTime(d));
          if (first == kMonth && std::isnan(month)) month = 0;
          double date = arg(kDate, DateFromTime(d));
          day = MakeDay(year, month, date);
          time = TimeWithinDay(d, a.version);
        } else {
          double h = arg(kHours, Hours(d)), m = arg(kMinutes, Minutes(d));
          double s = arg(kSeconds, Seconds(d)), ms = arg(kMs, Milliseconds(d));
          if (first == kMinutes) {
            // setMinutes takes its numbers as 32-bit integers.
            m = Clamp32(m);
            s = Clamp32(s);
            ms = Clamp32(ms);
          }
          day = Day(d);
          time = MakeTime(h, m, s, ms);
        }
        double t = MakeDate(day, time);
        o->dateTime = TimeClip(utc ? t : FromLocal(t));
        return Value(o->dateTime);
      });
    }
  }
}

}  // namespace glimmer::swf
