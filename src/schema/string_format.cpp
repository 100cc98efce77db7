#include "schema/string_format.h"

namespace tarnwick::schema {
namespace {

// The value of count digits at text[at], or -1 when one is not a digit.
int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const unsigned d = static_cast<unsigned char>(text[i]) - unsigned('0');
        if (d > 9) return -1;
        value = value * 10 + static_cast<int>(d);
    }
    return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

struct Day {
    int year, month, day;
};

// YYYY-MM-DD at the start of text (which holds at least 10 bytes).
bool readDay(std::string_view text, Day& out) {
    if (text[4] != '-' || text[7] != '-') return false;
    out = {digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)};
    return out.year >= 1 && out.month >= 1 && out.month <= 12 && out.day >= 1 &&
           out.day <= daysIn(out.year, out.month);
}

}  // namespace

StringFormat FormatOf(std::string_view text) {
    // The shortest date-time: 2024-01-15T10:00:00Z.
    if (text.size() != 10 && text.size() < 20) return StringFormat::None;
    Day day;
    if (!readDay(text, day)) return StringFormat::None;
    if (text.size() == 10) return StringFormat::Date;
    if (text[10] != 'T' || text[13] != ':' || text[16] != ':') return StringFormat::None;
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return StringFormat::None;
    size_t at = 19;
    if (text[at] == '.') {
        const size_t start = ++at;
        while (at < text.size() && at - start < 10 && digits(text, at, 1) >= 0) ++at;
        if (at == start || at - start > 9) return StringFormat::None;
    }
    if (at == text.size() - 1 && text[at] == 'Z') return StringFormat::DateTime;
    if (at + 6 != text.size() || (text[at] != '+' && text[at] != '-') || text[at + 3] != ':') {
        return StringFormat::None;
    }
    const int offsetHours = digits(text, at + 1, 2), offsetMinutes = digits(text, at + 4, 2);
    if (offsetHours < 0 || offsetMinutes < 0 || offsetMinutes > 59) return StringFormat::None;
    // DateTimeOffset takes no offset beyond 14 hours.
    const int offset = (offsetHours * 60 + offsetMinutes) * (text[at] == '-' ? -1 : 1);
    if (offset > 14 * 60 || offset < -14 * 60) return StringFormat::None;
    // Nor an instant before year 1 or after year 9999 once the offset is
    // taken off.
    const int minuteOfDay = hour * 60 + minute;
    if (day.year == 1 && day.month == 1 && day.day == 1 && minuteOfDay < offset) return StringFormat::None;
    if (day.year == 9999 && day.month == 12 && day.day == 31 && minuteOfDay - offset >= 24 * 60) {
        return StringFormat::None;
    }
    return StringFormat::DateTime;
}

}  // namespace tarnwick::schema
