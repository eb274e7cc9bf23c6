/*
 * Keeps dates and spans as counts of 100-nanosecond ticks, dates from the start of year 1, and
 * converts them to and from calendar fields, local time and text. DateToTicks and DateParts do the
 * calendar arithmetic in opposite directions, and the zone conversions go through localtime_r and
 * mktime. ToString and ParseExact walk the same kind of pattern, one writing and the other
 * reading. Parse tries a fixed list of patterns, while the storage pair uses one exact form that
 * keeps each tick.
 */
#include "game/core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace game {
namespace {

// Days before each month, with the year's length as a last entry: a month's length is the
// difference of two neighbours, and the last entry ends the month search in DateParts.
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr const char* kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
// GetDayOfWeek's value indexes these names, so Sunday must stay at 0.
constexpr const char* kDayShort[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDayLong[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 by 10 gives -1, not 0.
// Instants before 1970 need this to land in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Counts the days since 1 January of year 1: 365 for each full year before, their leap days, then
// the days within this year. For 1 January 1970, y is 1969 and n is 718685 + 492 - 19 + 4 =
// 719162. The month must be 1 to 12, as it indexes the table.
int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int64_t y = year - 1;
    int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Year, month and day of a tick count.
void DateParts(int64_t ticks, int32_t& year, int32_t& month, int32_t& day, int32_t* dayOfYear = nullptr) {
    // Takes off blocks of 400, 100, 4 and 1 years in turn, which leaves in n the day within the
    // year, counted from 0.
    int64_t n = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year block is day 146096, and 146096 / 36524 is 4; it still belongs to
    // the block's last century, number 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    // The same for the last day of a leap year: day 1460 of its four-year block divided by 365
    // gives 4.
    if (y1 == 4) y1 = 3;
    year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * 365;
    if (dayOfYear) *dayOfYear = static_cast<int32_t>(n + 1);
    const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so n / 32 never guesses too late a month and the loop only
    // has to move forward. Day 59 of a common year starts at month 2, moves on because days[2] is
    // 59, and comes out as 1 March.
    int32_t m = static_cast<int32_t>(n >> 5) + 1;
    while (n >= days[m]) ++m;
    month = m;
    day = static_cast<int32_t>(n - days[m - 1] + 1);
}

// A sum or zone shift that passes either end stops at that end, so a constructed date never holds
// a negative count.
int64_t ClampTicks(int64_t t) { return std::clamp<int64_t>(t, 0, DateTime::MaxTicks); }

// Local fields of a universal instant, as ticks.
int64_t UtcToLocalTicks(int64_t utcTicks) {
    int64_t rel = utcTicks - DateTime::UnixEpochTicks;
    // The floor keeps rest from being negative: half a second before the epoch is second -1 plus
    // 5000000 ticks. localtime_r knows only whole seconds, so rest is added back at the end.
    int64_t secs = FloorDiv(rel, TimeSpan::TicksPerSecond);
    int64_t rest = rel - secs * TimeSpan::TicksPerSecond;
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // When the platform cannot convert the instant, it passes through unshifted.
    if (!localtime_r(&t, &tm)) return utcTicks;
    int64_t local = DateToTicks(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
                    (tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec) * TimeSpan::TicksPerSecond;
    return local + rest;
}

int64_t LocalToUtcTicks(int64_t localTicks) {
    int32_t y, mo, d;
    DateParts(localTicks, y, mo, d);
    int64_t tod = localTicks % TimeSpan::TicksPerDay;
    int64_t secOfDay = tod / TimeSpan::TicksPerSecond;
    int64_t rest = tod % TimeSpan::TicksPerSecond;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = static_cast<int>(secOfDay / 3600);
    tm.tm_min = static_cast<int>(secOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secOfDay % 60);
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // -1 is mktime's failure value but also the second before the epoch, so on 31 December 1969 it
    // is accepted as a real time.
    if (t == static_cast<std::time_t>(-1) && !(y == 1969 && mo == 12 && d == 31)) {
        // Outside what the platform converts: use the offset in force now.
        int64_t nowUtc = DateTime::UtcNow().Ticks();
        // The bracket is local minus universal time, so at UTC+8 eight hours are taken off.
        return localTicks - (UtcToLocalTicks(nowUtc) - nowUtc);
    }
    return DateTime::UnixEpochTicks + static_cast<int64_t>(t) * TimeSpan::TicksPerSecond + rest;
}

// The sign does not count towards the width, so -5 at width 2 gives "-05". A number longer than
// the width is kept whole.
std::string Pad(int64_t v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width - static_cast<int>(s.size())), '0');
    return v < 0 ? "-" + s : s;
}

// Lets the pattern walkers take a run such as "yyyy" as one unit. i must lie inside p; the answer
// is then at least 1.
size_t RepeatCount(std::string_view p, size_t i) {
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i]) ++n;
    return n;
}

// The number of pattern letters picks the form: minus three and a half hours is 210 minutes and
// gives "-3", "-03" or "-03:30".
std::string OffsetText(int64_t offsetTicks, size_t count) {
    char sign = offsetTicks < 0 ? '-' : '+';
    int64_t minutes = std::abs(offsetTicks) / TimeSpan::TicksPerMinute;
    int64_t h = minutes / 60, m = minutes % 60;
    if (count == 1) return sign + std::to_string(h);
    if (count == 2) return sign + Pad(h, 2);
    return sign + Pad(h, 2) + ":" + Pad(m, 2);
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    // Text that ends within the word is a mismatch, and the loop below never reads past its end.
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Reads between minDigits and maxDigits digits.
bool ReadNumber(std::string_view text, size_t& at, size_t minDigits, size_t maxDigits, int64_t& out) {
    // Takes as many digits as it may. On failure at and out stay as they were, and with minDigits
    // 0 finding no digit is a success with value 0.
    size_t n = 0;
    int64_t v = 0;
    while (n < maxDigits && at + n < text.size() && std::isdigit(static_cast<unsigned char>(text[at + n]))) {
        v = v * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    at += n;
    out = v;
    return true;
}

// Reads "+hh", "+hh:mm" or "+hhmm".
bool ReadOffset(std::string_view text, size_t& at, int64_t& offsetTicks) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    bool negative = text[at] == '-';
    // Works on a copy of the position and moves at only on success; the K case of ParseExact
    // relies on a failed read consuming nothing.
    size_t p = at + 1;
    int64_t h = 0, m = 0;
    if (!ReadNumber(text, p, 1, 2, h)) return false;
    if (p < text.size() && text[p] == ':') {
        ++p;
        if (!ReadNumber(text, p, 2, 2, m)) return false;
    } else if (p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        // Two digits straight after the hours are minutes: "+0530" gives 5 and 30, that is 330
        // minutes.
        if (!ReadNumber(text, p, 2, 2, m)) return false;
    }
    if (h > 14 || m > 59) return false;
    at = p;
    offsetTicks = (h * 60 + m) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
    return true;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double ms) {
    // Rounds to whole milliseconds with halves away from zero: 1.5 becomes 2 and -1.5 becomes -2.
    double rounded = ms >= 0 ? std::floor(ms + 0.5) : std::ceil(ms - 0.5);
    return TimeSpan(static_cast<int64_t>(rounded) * TicksPerMillisecond);
}

std::string TimeSpan::ToString() const {
    // The parts come from the magnitude and the sign is put in front once. 90061 seconds give
    // "1.01:01:01"; zero days and a zero fraction are left out, and a fraction that is there has
    // seven digits.
    int64_t t = mTicks < 0 ? -mTicks : mTicks;
    std::string s = mTicks < 0 ? "-" : "";
    int64_t days = t / TicksPerDay;
    if (days) s += std::to_string(days) + ".";
    s += Pad(t / TicksPerHour % 24, 2) + ":" + Pad(t / TicksPerMinute % 60, 2) + ":" + Pad(t / TicksPerSecond % 60, 2);
    if (int64_t f = t % TicksPerSecond) s += "." + Pad(f, 7);
    return s;
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : mTicks(ClampTicks(ticks)), mKind(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : mKind(kind) {
    // Fields out of range raise no error: the constructor returns before it assigns mTicks, and
    // only the kind is taken over. The test has to come before DateToTicks, which uses the month
    // as an index.
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return;
    mTicks = DateToTicks(year, month, day) + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

// 2024 and 2000 are leap years, 1900 and 2023 are not.
bool DateTime::IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    // Stops a bad month before it can index the table. February 2023 is 59 - 31 = 28 days.
    if (month < 1 || month > 12) return 0;
    const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

bool DateTime::IsValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime DateTime::UtcNow() {
    // The clock's epoch is taken to be that of 1970, and 100 nanoseconds make one tick.
    auto since = engine::Clock::Now().time_since_epoch();
    int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return DateTime(UnixEpochTicks + FloorDiv(ns, 100), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int32_t DateTime::Year() const {
    int32_t y, m, d;
    DateParts(mTicks, y, m, d);
    return y;
}
int32_t DateTime::Month() const {
    int32_t y, m, d;
    DateParts(mTicks, y, m, d);
    return m;
}
int32_t DateTime::Day() const {
    int32_t y, m, d;
    DateParts(mTicks, y, m, d);
    return d;
}
int32_t DateTime::DayOfYear() const {
    int32_t y, m, d, doy;
    DateParts(mTicks, y, m, d, &doy);
    return doy;
}

DateTime DateTime::AddMilliseconds(double ms) const {
    // Rounds as TimeSpan::FromMilliseconds does, so adding 0.4 changes nothing and adding 0.5 adds
    // a whole millisecond.
    double rounded = ms >= 0 ? std::floor(ms + 0.5) : std::ceil(ms - 0.5);
    return AddTicks(static_cast<int64_t>(rounded) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::ToLocalTime() const {
    // An unspecified date is taken as universal here, but as local in ToUniversalTime; either call
    // shifts it.
    if (mKind == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocalTicks(mTicks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    // A date already universal returns as it is, so a repeated call does not shift it twice.
    if (mKind == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(mTicks), DateTimeKind::Utc);
}

std::string DateTime::ToString() const { return ToString("yyyy/M/d H:mm:ss"); }

// Walks the pattern by runs of equal letters, where the run's length picks the form of the field.
// Each case must move i forward, or the loop would not end.
std::string DateTime::ToString(std::string_view p) const {
    int32_t year, month, day;
    DateParts(mTicks, year, month, day);
    std::string out;
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        size_t n = RepeatCount(p, i);
        switch (c) {
            case 'y':
                // One or two letters give the year within its century: 2005 is "5" with y and "05"
                // with yy. Longer runs give the whole year, padded to the run's length.
                if (n <= 2) out += Pad(year % 100, static_cast<int>(n));
                else out += Pad(year, static_cast<int>(n));
                i += n;
                break;
            case 'M':
                if (n <= 2) out += Pad(month, static_cast<int>(n));
                else out += n == 3 ? kMonthShort[month - 1] : kMonthLong[month - 1];
                i += n;
                break;
            case 'd':
                // One or two letters are the day of the month, three the short weekday name, and
                // more the long one.
                if (n <= 2) out += Pad(day, static_cast<int>(n));
                else out += n == 3 ? kDayShort[static_cast<int>(GetDayOfWeek())] : kDayLong[static_cast<int>(GetDayOfWeek())];
                i += n;
                break;
            case 'H': out += Pad(Hour(), static_cast<int>(std::min<size_t>(n, 2))); i += n; break;
            case 'h': {
                int32_t h = Hour() % 12;
                // Hours 0 and 12 both show as 12 on the twelve-hour clock.
                out += Pad(h == 0 ? 12 : h, static_cast<int>(std::min<size_t>(n, 2)));
                i += n;
                break;
            }
            case 'm': out += Pad(Minute(), static_cast<int>(std::min<size_t>(n, 2))); i += n; break;
            case 's': out += Pad(Second(), static_cast<int>(std::min<size_t>(n, 2))); i += n; break;
            case 'f':
            case 'F': {
                size_t digits = std::min<size_t>(n, 7);
                // Cuts the fraction, with no rounding: 1299999 ticks with ff give "12".
                std::string f = Pad(mTicks % TicksPerSecond, 7).substr(0, digits);
                if (c == 'F') {
                    while (!f.empty() && f.back() == '0') f.pop_back();
                    // With F a fraction of zero vanishes together with the point before it, so
                    // "ss.FFF" at nine whole seconds gives "09".
                    if (f.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += f;
                i += n;
                break;
            }
            case 't': out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM"); i += n; break;
            case 'z': {
                // Local time minus universal time is the offset; an unspecified date counts as
                // local here.
                int64_t offset = mKind == DateTimeKind::Utc ? 0 : mTicks - LocalToUtcTicks(mTicks);
                out += OffsetText(offset, std::min<size_t>(n, 3));
                i += n;
                break;
            }
            case 'K':
                // An unspecified date writes nothing for K, so its text carries no zone.
                if (mKind == DateTimeKind::Utc) out += "Z";
                else if (mKind == DateTimeKind::Local) out += OffsetText(mTicks - LocalToUtcTicks(mTicks), 3);
                ++i;
                break;
            case '\'':
            case '"': {
                size_t end = p.find(c, i + 1);
                // A quote that is never closed runs to the end of the pattern; i then passes the
                // end and the loop stops.
                if (end == std::string_view::npos) end = p.size();
                out += std::string(p.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '\\':
                if (i + 1 < p.size()) out += p[i + 1];
                i += 2;
                break;
            // Writes nothing itself, so "%d" gives the same as "d".
            case '%': ++i; break;
            default: out += c; ++i; break;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view p, bool assumeUniversal) {
    // Fields the pattern does not name keep these values, so a pattern with only a time yields 1
    // January of year 1. Throughout the walk at stays within the text, as it moves only past
    // characters that matched.
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
    int64_t hour12 = -1;
    int pm = -1;
    int dayOfWeek = -1;
    std::optional<int64_t> offset;
    bool utcMark = false;
    size_t at = 0;
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        size_t n = RepeatCount(p, i);
        switch (c) {
            case 'y': {
                if (n <= 2) {
                    int64_t v;
                    if (!ReadNumber(text, at, n == 1 ? 1 : 2, 2, v)) return std::nullopt;
                    // Two-digit years fall between 1950 and 2049: 49 is 2049 and 50 is 1950.
                    year = v < 50 ? 2000 + v : 1900 + v;
                } else if (!ReadNumber(text, at, n, std::max<size_t>(n, 4), year)) {
                    return std::nullopt;
                }
                i += n;
                break;
            }
            case 'M':
            case 'd': {
                if (n <= 2) {
                    int64_t v;
                    if (!ReadNumber(text, at, n, 2, v)) return std::nullopt;
                    (c == 'M' ? month : day) = v;
                } else {
                    // A weekday name does not set the date; it is kept and compared with the
                    // finished date at the end.
                    const char* const* names = c == 'M' ? (n == 3 ? kMonthShort : kMonthLong) : (n == 3 ? kDayShort : kDayLong);
                    int count = c == 'M' ? 12 : 7;
                    int found = -1;
                    for (int k = 0; k < count && found < 0; ++k)
                        if (StartsWithNoCase(text, at, names[k])) found = k;
                    if (found < 0) return std::nullopt;
                    at += std::string_view(names[found]).size();
                    if (c == 'M') month = found + 1;
                    else dayOfWeek = found;
                }
                i += n;
                break;
            }
            case 'H':
            case 'h':
            case 'm':
            case 's': {
                int64_t v;
                if (!ReadNumber(text, at, std::min<size_t>(n, 2), 2, v)) return std::nullopt;
                if (c == 'H') hour = v;
                else if (c == 'h') hour12 = v;
                else if (c == 'm') minute = v;
                else second = v;
                i += n;
                break;
            }
            case 'f':
            case 'F': {
                size_t digits = std::min<size_t>(n, 7);
                size_t start = at;
                int64_t v = 0;
                // f demands its full number of digits, while F accepts fewer or none.
                if (!ReadNumber(text, at, c == 'f' ? digits : 0, digits, v)) return std::nullopt;
                size_t read = at - start;
                // Scales what was read to seven digits, which are ticks: "5" becomes 5000000, half
                // a second.
                for (size_t k = read; k < 7; ++k) v *= 10;
                fraction = v;
                i += n;
                break;
            }
            case 't': {
                // Only noted here, since the hour may come later in the pattern.
                if (StartsWithNoCase(text, at, n == 1 ? "A" : "AM")) pm = 0;
                else if (StartsWithNoCase(text, at, n == 1 ? "P" : "PM")) pm = 1;
                else return std::nullopt;
                at += n == 1 ? 1 : 2;
                i += n;
                break;
            }
            case 'z': {
                int64_t o;
                if (!ReadOffset(text, at, o)) return std::nullopt;
                offset = o;
                i += n;
                break;
            }
            case 'K': {
                if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
                    utcMark = true;
                    ++at;
                } else {
                    int64_t o;
                    // Nothing at all is accepted too: the offset stays empty and the text counts
                    // as having no zone.
                    if (ReadOffset(text, at, o)) offset = o;
                }
                ++i;
                break;
            }
            case '\'':
            case '"': {
                size_t end = p.find(c, i + 1);
                if (end == std::string_view::npos) end = p.size();
                std::string_view lit = p.substr(i + 1, end - i - 1);
                if (text.substr(at, lit.size()) != lit) return std::nullopt;
                at += lit.size();
                i = end + 1;
                break;
            }
            case '\\':
                if (i + 1 < p.size()) {
                    if (at >= text.size() || text[at] != p[i + 1]) return std::nullopt;
                    ++at;
                }
                i += 2;
                break;
            case '.':
                // An optional fraction: ".FFF" may be absent altogether.
                if (i + 1 < p.size() && p[i + 1] == 'F' && (at >= text.size() || text[at] != '.')) {
                    // Skips the point and its run of F together. "10:20:30Z" against "ss.FFFFFFFK"
                    // thus goes from the seconds straight to K, with the fraction left at 0.
                    i += 1 + RepeatCount(p, i + 1);
                    break;
                }
                [[fallthrough]];
            default:
                if (at >= text.size() || text[at] != c) return std::nullopt;
                ++at;
                ++i;
                break;
        }
    }
    // Text left over is a failure, so a date with a time does not pass as a bare date and Parse
    // goes on to its next pattern.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15. An hour read with h replaces one
        // read with H.
        hour = hour12 % 12 + (pm == 1 ? 12 : 0);
    } else if (pm == 1 && hour < 12) {
        hour += 12;
    }
    if (year < 1 || year > 9999 || !IsValidDate(static_cast<int32_t>(year), static_cast<int32_t>(month),
                                                static_cast<int32_t>(day)))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    int64_t ticks = DateToTicks(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)) +
                    (hour * 3600 + minute * 60 + second) * TicksPerSecond + fraction;
    DateTime result(ticks, DateTimeKind::Unspecified);
    // "Mon, 01 Jan 2024" passes and "Tue, 01 Jan 2024" is refused.
    if (dayOfWeek >= 0 && static_cast<int>(result.GetDayOfWeek()) != dayOfWeek) return std::nullopt;
    if (utcMark || offset) {
        // The fields are local to the given offset, so it is subtracted: 10:00+08:00 is 02:00
        // universal time. A Z subtracts 0.
        DateTime utc(ticks - offset.value_or(0), DateTimeKind::Utc);
        return assumeUniversal ? utc : utc.ToLocalTime();
    }
    // Without a zone in the text the fields are only labelled as universal, not shifted.
    if (assumeUniversal) return DateTime(ticks, DateTimeKind::Utc);
    return result;
}

std::optional<DateTime> DateTime::Parse(std::string_view raw) {
    size_t b = 0, e = raw.size();
    while (b < e && std::isspace(static_cast<unsigned char>(raw[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(raw[e - 1]))) --e;
    std::string_view text = raw.substr(b, e - b);
    // The quoted GMT is matched as plain text and marks no zone, so the pattern needs
    // assumeUniversal to be read as universal time before it is turned into local time.
    if (auto http = ParseExact(text, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true)) return http->ToLocalTime();
    static constexpr const char* kPatterns[] = {
        "yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK", "yyyy-MM-dd HH:mm:ss.FFFFFFFK", "yyyy-MM-dd'T'HH:mmK",
        "yyyy-MM-dd HH:mmK",              "yyyy-MM-dd",                   "yyyy/M/d H:mm:ss.FFFFFFFK",
        "yyyy/M/d H:mmK",                 "yyyy/M/d",                     "M/d/yyyy H:mm:ss",
        "M/d/yyyy"};
    // The first pattern that fits the whole text wins. Four-digit years keep the forms apart:
    // "3/4/2024" fails at yyyy and is read month first, as 4 March. Text with a zone comes back as
    // local time, text without one as unspecified.
    for (const char* pattern : kPatterns) {
        if (auto d = ParseExact(text, pattern)) return d;
    }
    return std::nullopt;
}

std::string DateTime::ToStorageText() const {
    // Seven f digits keep each tick, so reading back gives the same count. Local and unspecified
    // dates are written alike, without an offset.
    return ToString("yyyy-MM-dd'T'HH:mm:ss.fffffff") + (mKind == DateTimeKind::Utc ? "Z" : "");
}

std::optional<DateTime> DateTime::FromStorageText(std::string_view text) {
    // The Z is taken off and used only to choose the kind. Left to a K in the pattern, it would
    // turn the date into local time.
    bool utc = !text.empty() && text.back() == 'Z';
    if (utc) text.remove_suffix(1);
    auto d = ParseExact(text, "yyyy-MM-dd'T'HH:mm:ss.FFFFFFF");
    if (!d) {
        // A bare tick count.
        int64_t v = 0;
        size_t at = 0;
        // The number must fill the whole text; other text is refused.
        if (!ReadNumber(text, at, 1, 19, v) || at != text.size()) return std::nullopt;
        return DateTime(v);
    }
    if (utc) return DateTime(d->Ticks(), DateTimeKind::Utc);
    // Text without Z is read as local, except tick 0, which comes back as unspecified.
    return DateTime(d->Ticks(), d->Ticks() == 0 ? DateTimeKind::Unspecified : DateTimeKind::Local);
}

}  // namespace game
