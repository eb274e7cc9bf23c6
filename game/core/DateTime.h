#pragma once
// Dates and times as counts of 100-nanosecond ticks since 0001-01-01 00:00,
// with a kind (local, universal or unspecified), and time spans.
//
// The local clock is the engine's wall clock (engine::Clock::Now) read in the
// process's time zone (TZ). In records a DateTime is stored as the text
// "yyyy-MM-ddTHH:mm:ss.fffffff", followed by "Z" for a universal time; a plain
// number is read as ticks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace game {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}
    constexpr TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
        : mTicks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to whole milliseconds, as the platform's span does.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s) { return FromMilliseconds(s * 1000.0); }
    static TimeSpan FromMinutes(double m) { return FromMilliseconds(m * 60'000.0); }
    static TimeSpan FromHours(double h) { return FromMilliseconds(h * 3'600'000.0); }
    static TimeSpan FromDays(double d) { return FromMilliseconds(d * 86'400'000.0); }

    constexpr int64_t Ticks() const { return mTicks; }
    constexpr int32_t Days() const { return static_cast<int32_t>(mTicks / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>(mTicks / TicksPerHour % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>(mTicks / TicksPerMinute % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>(mTicks / TicksPerSecond % 60); }
    constexpr int32_t Milliseconds() const { return static_cast<int32_t>(mTicks / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(mTicks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(mTicks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(mTicks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(mTicks + o.mTicks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(mTicks - o.mTicks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

private:
    int64_t mTicks = 0;
};

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
    // Ticks of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    // The empty value: 0001-01-01 00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks outside 0001-01-01 .. 9999-12-31 are clamped.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Invalid fields give the empty value; IsValidDate tells them apart.
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    // The local clock now (from the engine's wall clock), and in universal time.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today() { return Now().Date(); }

    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static bool IsValidDate(int32_t year, int32_t month, int32_t day);

    int64_t Ticks() const { return mTicks; }
    DateTimeKind Kind() const { return mKind; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerHour % 24); }
    int32_t Minute() const { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerMinute % 60); }
    int32_t Second() const { return static_cast<int32_t>(mTicks / TicksPerSecond % 60); }
    int32_t Millisecond() const { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerMillisecond % 1000); }
    DayOfWeek GetDayOfWeek() const { return static_cast<DayOfWeek>((mTicks / TicksPerDay + 1) % 7); }
    int32_t DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(mTicks - mTicks % TicksPerDay, mKind); }
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const { return DateTime(mTicks + ticks, mKind); }
    // Rounded to whole milliseconds, as the platform's dates do.
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }
    DateTime AddMinutes(double m) const { return AddMilliseconds(m * 60'000.0); }
    DateTime AddHours(double h) const { return AddMilliseconds(h * 3'600'000.0); }
    DateTime AddDays(double d) const { return AddMilliseconds(d * 86'400'000.0); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

    // Universal to local time and back; an unspecified value counts as the other kind.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(mTicks - o.mTicks); }
    DateTime operator+(TimeSpan s) const { return AddTicks(s.Ticks()); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    // Compared by ticks alone, whatever the kinds.
    bool operator==(const DateTime& o) const { return mTicks == o.mTicks; }
    auto operator<=>(const DateTime& o) const { return mTicks <=> o.mTicks; }

    // "yyyy/M/d H:mm:ss", the player's (Chinese) default form.
    std::string ToString() const;
    // Custom patterns: yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s
    // f..fffffff tt zzz zz z K, 'quoted' or "quoted" literals, \c, and any other
    // character as itself. Invariant (English) names.
    std::string ToString(std::string_view pattern) const;

    // Exact parse of the whole text against a pattern of the same specifiers
    // (invariant names). With `assumeUniversal` a text without an offset is
    // universal time, and a text with one is converted to universal time; the
    // result then has the Utc kind. None when the text does not fit.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              bool assumeUniversal = false);
    // A general parse of the common forms: "yyyy-MM-dd[ HH:mm[:ss[.f...]]]"
    // (or with "T" or "/"), optionally with "Z" or an offset (then converted to
    // local time), and the HTTP form "ddd, dd MMM yyyy HH:mm:ss GMT".
    static std::optional<DateTime> Parse(std::string_view text);

    // The storage form, and back (also accepts ticks as a number).
    std::string ToStorageText() const;
    static std::optional<DateTime> FromStorageText(std::string_view text);

private:
    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

}  // namespace game

namespace engine {
template <>
struct FieldTraits<game::DateTime> {
    static Json Write(const game::DateTime& v, Visitor&) { return v.ToStorageText(); }
    static void Read(const Json& j, game::DateTime& v, Visitor&) {
        if (j.is_number_integer()) {
            v = game::DateTime(j.get<int64_t>());
            return;
        }
        if (j.is_string()) {
            if (auto d = game::DateTime::FromStorageText(j.get<std::string>())) {
                v = *d;
                return;
            }
        }
        detail::Expect("a date-time \"yyyy-MM-ddTHH:mm:ss.fffffff\"", j);
    }
};
template <>
struct FieldTraits<game::TimeSpan> {
    static Json Write(const game::TimeSpan& v, Visitor&) { return v.Ticks(); }
    static void Read(const Json& j, game::TimeSpan& v, Visitor&) {
        if (!j.is_number_integer()) detail::Expect("a time span in ticks", j);
        v = game::TimeSpan(j.get<int64_t>());
    }
};
}  // namespace engine
