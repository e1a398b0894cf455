// Date: times as milliseconds since 1970 UTC, shown and set in the
// machine's local time, with every get/set method in both local and UTC
// forms, Date.UTC, and the reference player's toString.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

constexpr double kMsPerDay = 86400000.0;

double Day(double t) { return std::floor(t / kMsPerDay); }
double TimeWithinDay(double t) { return t - Day(t) * kMsPerDay; }

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
double DaysFromCivil(double y, double m, double d) {
  y -= m <= 2;
  double era = std::floor(y / 400);
  double yoe = y - era * 400;
  double mp = std::fmod(m + 9, 12);
  double doy = std::floor((153 * mp + 2) / 5) + d - 1;
  double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  double year, month, day;  // month 0-11, day 1-31
};
Civil CivilFromDays(double z) {
  z += 719468;
  double era = std::floor(z / 146097);
  double doe = z - era * 146097;
  double yoe = std::floor(
      (doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
  double y = yoe + era * 400;
  double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
  double mp = std::floor((5 * doy + 2) / 153);
  double d = doy - std::floor((153 * mp + 2) / 5) + 1;
  double m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m - 1, d};
}

// year, month (0-11, may overflow), day, and time of day in ms.
double MakeTime(double y, double m, double d, double ms) {
  if (!std::isfinite(y) || !std::isfinite(m) || !std::isfinite(d) || !std::isfinite(ms))
    return std::nan("");
  double ym = y + std::floor(m / 12);
  double mn = m - std::floor(m / 12) * 12;
  return (DaysFromCivil(ym, mn + 1, 1) + d - 1) * kMsPerDay + ms;
}

double TimeClip(double t) {
  if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return std::nan("");
  return t;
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
  double local = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400.0 +
                 tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
  return (local - secs) * 1000;
}

double ToLocal(double t) { return t + LocalOffset(t); }
double FromLocal(double local) {
  double guess = local - LocalOffset(local);
  return local - LocalOffset(guess);
}

// The fields of a time: year, month, date, hours, minutes, seconds, ms, day.
struct Fields {
  double year, month, date, hours, minutes, seconds, ms, weekday;
};
Fields Split(double t) {
  Civil c = CivilFromDays(Day(t));
  double w = TimeWithinDay(t);
  double wd = std::fmod(Day(t) + 4, 7);
  if (wd < 0) wd += 7;
  return {c.year,
          c.month,
          c.day,
          std::floor(w / 3600000),
          std::fmod(std::floor(w / 60000), 60),
          std::fmod(std::floor(w / 1000), 60),
          std::floor(std::fmod(w, 1000)),
          wd};
}
double Join(const Fields& f) {
  return MakeTime(f.year, f.month, f.date,
                  ((f.hours * 60 + f.minutes) * 60 + f.seconds) * 1000 + f.ms);
}

std::string DateText(double t) {
  if (std::isnan(t)) return "Invalid Date";
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  double offset = LocalOffset(t);
  Fields f = Split(t + offset);
  long mins = static_cast<long>(std::lround(offset / 60000));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %.0f",
                days[static_cast<int>(f.weekday)], months[static_cast<int>(f.month)],
                static_cast<int>(f.date), static_cast<int>(f.hours), static_cast<int>(f.minutes),
                static_cast<int>(f.seconds), mins < 0 ? '-' : '+', std::labs(mins) / 60,
                std::labs(mins) % 60, f.year);
  return buf;
}

// The host's date clock when it set one, otherwise the system's.
double NowMs(Player& p) {
  if (p.dateClock) return std::floor(p.dateClock());
  return std::floor(static_cast<double>(std::time(nullptr)) * 1000);
}

}  // namespace

std::string Vm::DateToString(double t) { return DateText(t); }

void Vm::setupDate() {
  Object* proto = heap().make(objectProto_);
  auto fromArgs = [](Activation& a, const std::vector<Value>& args, bool utc) {
    double f[7] = {0, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size() && i < 7; ++i) f[i] = ToNumber(a, args[i]);
    if (f[0] >= 0 && f[0] <= 99 && std::floor(f[0]) == f[0]) f[0] += 1900;
    double t = MakeTime(f[0], f[1], f[2], ((f[3] * 60 + f[4]) * 60 + f[5]) * 1000 + f[6]);
    return TimeClip(utc ? t : FromLocal(t));
  };
  Object* ctor = native(
      global_, "Date", [this, proto, fromArgs](Activation& a, Object* self, const auto& args) {
        // Called without new: the time now as text.
        if (!self || self->proto() != proto || self->isDate) return Value(DateText(NowMs(player_)));
        self->isDate = true;
        self->className = "Date";
        if (args.empty()) {
          self->dateTime = NowMs(player_);
        } else if (args.size() == 1) {
          Object* o = args[0].object();
          self->dateTime = o && o->isDate ? o->dateTime : TimeClip(ToNumber(a, args[0]));
        } else {
          self->dateTime = fromArgs(a, args, false);
        }
        return Value(self);
      });
  ctor->setHidden("prototype", Value(proto));
  proto->setHidden("constructor", Value(ctor));
  native(ctor, "UTC", [fromArgs](Activation& a, Object*, const auto& args) {
    return Value(fromArgs(a, args, true));
  });

  auto self = [](Object* o) { return o && o->isDate ? o->dateTime : std::nan(""); };
  native(proto, "getTime", [self](Activation&, Object* o, const auto&) { return Value(self(o)); });
  native(proto, "valueOf", [self](Activation&, Object* o, const auto&) { return Value(self(o)); });
  native(proto, "toString",
         [self](Activation&, Object* o, const auto&) { return Value(DateText(self(o))); });
  native(proto, "getTimezoneOffset", [self](Activation&, Object* o, const auto&) {
    double t = self(o);
    return Value(std::isnan(t) ? t : -LocalOffset(t) / 60000);
  });
  native(proto, "setTime", [](Activation& a, Object* o, const auto& args) {
    if (!o || !o->isDate) return Value();
    o->dateTime = TimeClip(ToNumber(a, Arg(args, 0)));
    return Value(o->dateTime);
  });

  // Each field's getter and setter, local and UTC. A setter takes the
  // field and those after it that the reference takes (setHours(h, m, s, ms)).
  enum Field { kYear, kMonth, kDate, kHours, kMinutes, kSeconds, kMs, kDay, kShortYear };
  struct Accessor {
    const char* name;
    Field field;
    int count;  // fields a setter takes
  };
  const Accessor accessors[] = {
      {"FullYear", kYear, 3},   {"Month", kMonth, 2},     {"Date", kDate, 1},
      {"Hours", kHours, 4},     {"Minutes", kMinutes, 3}, {"Seconds", kSeconds, 2},
      {"Milliseconds", kMs, 1}, {"Day", kDay, 0},         {"Year", kShortYear, 3}};
  for (bool utc : {false, true}) {
    for (const Accessor& sp : accessors) {
      std::string suffix = std::string(utc ? "UTC" : "") + sp.name;
      Field field = sp.field;
      native(proto, "get" + suffix, [self, utc, field](Activation&, Object* o, const auto&) {
        double t = self(o);
        if (std::isnan(t)) return Value(t);
        Fields f = Split(utc ? t : ToLocal(t));
        double v[] = {f.year,    f.month, f.date,    f.hours,      f.minutes,
                      f.seconds, f.ms,    f.weekday, f.year - 1900};
        return Value(v[field]);
      });
      if (sp.count == 0) continue;
      int count = sp.count;
      native(
          proto, "set" + suffix, [utc, field, count](Activation& a, Object* o, const auto& args) {
            if (!o || !o->isDate) return Value();
            double t = o->dateTime;
            if (std::isnan(t)) t = 0;
            Fields f = Split(utc ? t : ToLocal(t));
            double* slots[] = {&f.year, &f.month, &f.date, &f.hours, &f.minutes, &f.seconds, &f.ms};
            int first = field == kShortYear ? kYear : field;
            for (int i = 0; i < count && i < static_cast<int>(args.size()); ++i) {
              double v = ToNumber(a, args[i]);
              if (i == 0 && field == kShortYear && v >= 0 && v <= 99) v += 1900;
              *slots[first + i] = v;
            }
            double joined = Join(f);
            o->dateTime = TimeClip(utc ? joined : FromLocal(joined));
            return Value(o->dateTime);
          });
    }
  }
}

}  // namespace glimmer::swf
