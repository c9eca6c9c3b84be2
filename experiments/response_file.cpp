#include "experiments/response_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 1000000;  // the file's values are scaled by 10^6

// The file line by line. The number lines hold a fixed count of items separated by blanks; a comma
// after an item also separates, while a comma between two digits is a decimal comma: the print form of
// a scaled whole number of 10^15 or more is "1,00002E+15", which must not read as two items.
class Lines {
public:
    explicit Lines(std::string_view text) : t_(text) {}

    // The next line without its line end; false at the end of the text.
    bool next(std::string_view& line)
    {
        if (p_ >= t_.size()) return false;
        const std::size_t start = p_;
        while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        line = t_.substr(start, p_ - start);
        if (p_ < t_.size() && t_[p_] == '\r') {
            ++p_;
            if (p_ < t_.size() && t_[p_] == '\n') ++p_;
        } else if (p_ < t_.size()) {
            ++p_;  // '\n'
        }
        return true;
    }

    // The next line as exactly `count` numbers.
    bool numbers(double* out, std::size_t count)
    {
        std::string_view line;
        if (!next(line)) return false;
        std::vector<std::string> items;
        std::string cur;
        auto flush = [&] {
            if (!cur.empty()) items.push_back(cur);
            cur.clear();
        };
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                flush();
            } else if (c == ',') {
                const bool decimal = !cur.empty() && std::isdigit(static_cast<unsigned char>(cur.back())) &&
                                     i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
                if (decimal)
                    cur += '.';
                else
                    flush();
            } else {
                cur += c == 'D' || c == 'd' ? 'E' : c;
            }
        }
        flush();
        if (items.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& item = items[i];
            const char* first = item.data();
            if (*first == '+') ++first;
            const char* last = item.data() + item.size();
            double x = 0;
            const auto r = std::from_chars(first, last, x, std::chars_format::general);
            if (r.ec != std::errc() || r.ptr != last || !std::isfinite(x)) return false;
            out[i] = x;
        }
        return true;
    }

private:
    std::string_view t_;
    std::size_t p_ = 0;
};

bool finiteScaled(double raw, double& out)
{
    out = raw / kScale;
    return std::isfinite(out);
}

}  // namespace

ResponseFileData ParseResponseFile(std::string_view bytes, int planFactors, int planRuns)
{
    ResponseFileData d;
    d.status = ResponseFileStatus::ReadError;
    Lines in(bytes);
    std::string_view text;
    if (!in.next(text)) return d;  // the title

    double head[3] = {0, 0, 0};
    if (!in.numbers(head, 3)) return d;
    const double k = head[0], n = head[1];
    if (k != std::floor(k) || n != std::floor(n)) return d;
    if (k != planFactors || n != planRuns) {
        d.status = ResponseFileStatus::CountMismatch;
        return d;
    }
    // The plan's own counts bound the tables; a plan outside them has no file to read.
    if (planFactors < 1 || planFactors > 6 || planRuns < 1 || planRuns > kMaxRun) {
        d.status = ResponseFileStatus::CountMismatch;
        return d;
    }
    d.factors = planFactors;
    d.runs = planRuns;
    if (!finiteScaled(head[2], d.yopt)) return d;
    for (int i = 1; i <= planFactors; ++i) {
        double v[2];
        if (!in.numbers(v, 2) || !finiteScaled(v[0], d.x0[i]) || !finiteScaled(v[1], d.dx[i])) return d;
    }
    if (!in.next(text)) return d;  // the separator
    for (int r = 1; r <= planRuns; ++r) {
        double v[2];
        if (!in.numbers(v, 2) || !finiteScaled(v[1], d.y[r])) return d;
    }
    d.status = ResponseFileStatus::Ok;
    return d;
}
