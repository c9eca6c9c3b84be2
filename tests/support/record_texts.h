#pragma once
// Lines of the program's text files as the tests write them for a window to read: a line of items in
// 14-column print zones (the model's run files), and an observation record of the Moon in the observatories'
// fixed columns.

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// One line of items in 14-column print zones, with its line end.
inline QByteArray ZonedLine(const std::vector<long long>& items)
{
    QByteArray line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        line += (items[i] < 0 ? "" : " ") + QByteArray::number(items[i]) + " ";
        if (i + 1 < items.size())
            line += QByteArray(14 - line.size() % 14, ' ');
    }
    return line + "\r\n";
}

// An observation record of the Moon without its line end: date and time (UT), right ascension and
// declination in degrees, to the files' resolution (rounded); the marks stand before the time and the right
// ascension.
inline QByteArray MoonRecord(int year, int day, const char* mon, double hours, double ra, double dec,
                             char timeMark = ' ', char raMark = ' ')
{
    std::string s(82, ' ');
    auto put = [&s](int col, int width, long long v) {
        std::string t = std::to_string(v);
        t = std::string(width - std::min<int>(width, int(t.size())), '0') + t;
        s.replace(col - 1, width, t);
    };
    s.replace(0, 4, "MOON");
    put(11, 4, year);
    put(16, 2, day);
    s.replace(18, 3, mon);
    s[22] = timeMark;
    const long long t = std::llround(hours * 3600 * 10000);
    put(24, 2, t / 36000000);
    put(27, 2, t / 600000 % 60);
    put(30, 2, t / 10000 % 60);
    put(33, 4, t % 10000);
    s[42] = raMark;
    const long long r = std::llround(ra / 15 * 3600 * 100000);
    put(44, 2, r / 360000000);
    put(47, 2, r / 6000000 % 60);
    put(50, 2, r / 100000 % 60);
    put(53, 5, r % 100000);
    s[68] = dec < 0 ? '-' : '+';
    const long long d = std::llround(std::fabs(dec) * 3600 * 10000);
    put(70, 2, d / 36000000);
    put(73, 2, d / 600000 % 60);
    put(76, 2, d / 10000 % 60);
    put(79, 4, d % 10000);
    return QByteArray::fromStdString(s);
}
