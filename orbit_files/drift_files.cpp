/*
 * Moves the drift tables between the shared Stat arrays and their text files. A read takes the
 * whole file into memory together with its stamp, parses it into a content structure and copies
 * that into Stat only when every row was read; a write goes straight from Stat to the file.
 * Numbers are stored multiplied by 10^6 and divided again on reading, so readRow and rowItems must
 * use the same factor. Drift arrays are indexed 1..6 throughout, and slot 0 is left at zero.
 */
#include "orbit_files/drift_files.h"

#include "core/basic_math.h"
#include "core/stat_state.h"
#include "orbit_files/sample_file.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QString>

#include <cmath>

namespace {

// The parsers keep the column line as text and do not compare it with these titles, so a file with
// other wording there still reads.
const char* const kNabColumns =
    "№ планеты      перигелий    восхождение    наклон     эксцентриситет   полуось       угл. скорость";
const char* const kRasColumns =
    "№ эксперимента  перигелий   восхождение     наклон    эксцентриситет    полуось        угл. скорость";

bool readRow(TextFileReader& r, DriftRow& row)
{
    if (!r.readNumber(row.number))
        return false;
    for (int k = 1; k <= 6; ++k) {
        double v = 0;
        if (!r.readNumber(v))
            return false;
        // A stored 4500000 becomes a drift of 4.5.
        row.drift[std::size_t(k)] = v / 1e6;
    }
    return true;
}

std::vector<PrintItem> rowItems(int number, const std::array<double, 7>& d)
{
    // The row number goes out as an integer item, followed by the six drifts scaled to integers,
    // in the order readRow expects.
    std::vector<PrintItem> items{int16_t(number)};
    for (int k = 1; k <= 6; ++k)
        items.emplace_back(ScaledInt(d[std::size_t(k)], 1e6));
    return items;
}

std::string fmt(double v, int decimals)
{
    return FixedTextQ(v, decimals).toStdString();
}

}  // namespace

std::string NabDriftPath(const std::string& folder)
{
    return folder + "\\OrvaneNab.dat";
}

std::string RasDriftPath(int plan, int body)
{
    return "\\Plan" + std::to_string(plan) + "\\Orvane" + std::to_string(body) + "Ras.dat";
}

namespace {

DriftRead parseNab(TextFileReader& r, NabDriftContent& out)
{
    if (!r.readText(out.title) || !r.readText(out.columns))
        return DriftRead::ReadError;
    // Exactly 11 rows are required, and a shorter file is a read error. The number at the head of
    // a row is kept but not checked against its position.
    for (int b = 1; b <= 11; ++b) {
        DriftRow row;
        if (!readRow(r, row))
            return DriftRead::ReadError;
        out.rows.push_back(row);
    }
    return DriftRead::Ok;
}

DriftRead parseRas(TextFileReader& r, RasDriftContent& out)
{
    int16_t n = 0;
    // The count is checked before the loop, so a bad one cannot ask for more rows than the
    // experiments kMaxRun allows. A count of 0 is valid and gives no rows.
    if (!r.readText(out.title) || !r.readNumber(n) || n < 0 || n > kMaxRun)
        return DriftRead::ReadError;
    out.count = n;
    // Set before the rows are read, but a failure later in the file resets the whole content, so a
    // caller of ParseRasDriftFile sees it true only after a complete read.
    out.countRead = true;
    if (!r.readText(out.columns))
        return DriftRead::ReadError;
    for (int e = 1; e <= n; ++e) {
        DriftRow row;
        if (!readRow(r, row))
            return DriftRead::ReadError;
        out.rows.push_back(row);
    }
    return DriftRead::Ok;
}

TextFileReader bytesReader(std::string_view bytes)
{
    TextFileReader r;
    // QByteArray copies the bytes here, so the reader does not depend on the caller's view staying
    // alive.
    r.openBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return r;
}

}  // namespace

// A read that fails leaves nothing of the file: no title, no count, no row.
template <typename Content>
DriftRead keptIfWhole(DriftRead read, Content& out)
{
    // The parsers append rows directly to `out`, so a failure at row 7 would otherwise leave six
    // rows that look usable.
    if (read != DriftRead::Ok)
        out = {};
    return read;
}

DriftRead ParseNabDriftFile(std::string_view bytes, NabDriftContent& out)
{
    out = {};
    TextFileReader r = bytesReader(bytes);
    return keptIfWhole(parseNab(r, out), out);
}

// The position decides the body: the first row goes to body 1 whatever number it carries. Rows
// past the eleventh are ignored, and missing ones leave their bodies unchanged.
void StoreNabDriftRows(const NabDriftContent& c)
{
    for (std::size_t i = 0; i < c.rows.size() && i < 11; ++i)
        for (int k = 1; k <= 6; ++k)
            Stat.dNab100(i + 1, std::size_t(k)) = c.rows[i].drift[std::size_t(k)];
}

DriftRead ReadNabDriftFile(const std::string& folder, NabDriftContent& out)
{
    out = {};
    const QString path = ProgramPath(QString::fromStdString(NabDriftPath(folder)));
    QByteArray bytes;
    FileStamp stamp;
    if (!ReadStampedFile(path, bytes, stamp))
        return DriftRead::CannotOpen;
    const DriftRead read = ParseNabDriftFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), out);
    if (read == DriftRead::Ok) {
        // Set after the parse, which begins by resetting `out` and would wipe an earlier stamp.
        out.stamp = stamp;
        StoreNabDriftRows(out);
    }
    return read;
}

bool WriteNabDriftFile(const std::string& folder)
{
    TextFileWriter w;
    if (!w.open(ProgramPath(QString::fromStdString(NabDriftPath(folder)))))
        return false;
    w.print({"Обработанные данные  " + folder + "  по всем планетам"});
    w.print({kNabColumns});
    for (int b = 1; b <= 11; ++b) {
        std::array<double, 7> d{};
        for (int k = 1; k <= 6; ++k)
            d[std::size_t(k)] = Stat.dNab100(std::size_t(b), std::size_t(k));
        w.print(rowItems(b, d));
    }
    return w.close();
}

DriftRead ParseRasDriftFile(std::string_view bytes, RasDriftContent& out)
{
    out = {};
    TextFileReader r = bytesReader(bytes);
    return keptIfWhole(parseRas(r, out), out);
}

double RasDriftError(int body, int k, int e)
{
    // Indices outside the tables give the same 0 as an unknown error, so they are never used to
    // address Stat.
    if (body < 1 || body > 11 || k < 1 || k > 6 || e < 1 || e > kMaxRun)
        return 0;
    const auto b = std::size_t(body), kk = std::size_t(k), ee = std::size_t(e);
    const auto& fit = Stat.dRas100Fit(b, kk, ee);
    // Writing to the file drops digits past the sixth decimal: a fitted 1.2345678 read back as
    // 1.234567 differs by 0.0000008 and keeps its error, while a typed 1.25 differs by far more
    // and gives 0.
    return std::fabs(Stat.dRas100(b, kk, ee) - fit.drift) <= 1e-6 ? fit.error : 0;
}

void StoreRasDriftRows(int body, const RasDriftContent& c)
{
    // A body outside the table stores nothing at all, so Nplan does not change either.
    if (body < 1 || body > 11)
        return;
    if (c.countRead)
        Stat.Nplan = int16_t(c.count);
    // Experiments beyond the last row keep what dRas100 held before; Nplan tells how many are
    // current.
    for (std::size_t e = 1; e <= c.rows.size() && e <= kMaxRun; ++e)
        for (int k = 1; k <= 6; ++k)
            Stat.dRas100(std::size_t(body), std::size_t(k), e) = c.rows[e - 1].drift[std::size_t(k)];
}

DriftRead ReadRasDriftFile(int plan, int body, RasDriftContent& out)
{
    out = {};
    const QString path = ProgramPath(QString::fromStdString(RasDriftPath(plan, body)));
    QByteArray bytes;
    FileStamp stamp;
    if (!ReadStampedFile(path, bytes, stamp))
        return DriftRead::CannotOpen;
    const DriftRead read = ParseRasDriftFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), out);
    if (read == DriftRead::Ok) {
        out.stamp = stamp;
        StoreRasDriftRows(body, out);
    }
    return read;
}

bool WriteRasDriftFile(int plan, int body)
{
    const int n = Stat.Nplan;
    // Tested before the file is opened, so an unusable count or body leaves the existing file
    // untouched.
    if (n < 0 || n > kMaxRun || body < 1 || body > 11)
        return false;
    TextFileWriter w;
    if (!w.open(ProgramPath(QString::fromStdString(RasDriftPath(plan, body)))))
        return false;
    // Title, count and column titles must stay in this order, because parseRas reads them by
    // position.
    w.print({"Обработанные данные расчета для плана № " + std::to_string(plan) + "  по планете № " +
             std::to_string(body)});
    w.print({int16_t(n)});
    w.print({kRasColumns});
    for (int e = 1; e <= n; ++e) {
        std::array<double, 7> d{};
        for (int k = 1; k <= 6; ++k)
            d[std::size_t(k)] = Stat.dRas100(std::size_t(body), std::size_t(k), std::size_t(e));
        w.print(rowItems(e, d));
    }
    return w.close();
}

// Rounding affects only the displayed text: a drift of 1.234567 shows as 1,2346 while the row
// keeps all its decimals.
std::string DriftRowText(const DriftRow& row, bool ras)
{
    const auto& d = row.drift;
    std::string s = row.number <= 9 ? "   " : " ";
    s += NumText(row.number);
    s += "    dAlfaP  = " + fmt(d[1], 4);
    s += "     dAlfaU  = " + fmt(d[2], 4);
    s += "     dBetta  = " + fmt(d[3], ras ? 4 : 5);
    s += "     dEks  = " + fmt(d[4], 4);
    s += "     dRsr  = " + fmt(d[5], 4);
    s += "     dW  = " + fmt(d[6], 4);
    return s;
}
