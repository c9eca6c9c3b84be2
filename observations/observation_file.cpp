#include "observations/observation_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/text_file.h"

struct ObservationFile::Impl {
    TextFileReader reader;
    bool inMemory = false;  // opened on bytes, kept here for a rewind
    QByteArray bytes;
};

namespace {

// Columns from..to (counted from 1) of a line; shorter when the line ends before.
QString Columns(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

// A numeric field as typed text converts: blanks around it allowed, a blank or other text fails.
std::optional<double> Field(const QString& line, int from, int to) {
    const QString t = Columns(line, from, to).trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);  // C locale: the point
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int32_t> WholeField(const QString& line, int from, int to) {
    const auto v = Field(line, from, to);
    if (!v || std::fabs(*v) > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(*v));
}

bool Mark(const QString& line, int column) { return Columns(line, column, column) == QStringLiteral("-"); }

// Lines of blanks only at the end of the file, as an editor leaves them after the last record's line end,
// hold no record; a blank line before another line is read as a record (and fails).
bool EmptyLastLine(const TextFileReader& r, const QString& line) {
    if (!line.trimmed().isEmpty()) return false;
    TextFileReader rest = r;
    QString next;
    while (rest.readLine(next))
        if (!next.trimmed().isEmpty()) return false;
    return true;
}

// Reads past the five header lines (the four text lines and the line of the years).
bool SkipHeader(TextFileReader& r) {
    for (int i = 1; i <= 5; ++i) {
        QString line;
        if (r.atEnd() || !r.readLine(line)) return false;
    }
    return true;
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The parts of a sexagesimal value as a record gives them (whole units, minutes, seconds and the fraction of
// a second in `parts` parts): none negative, minutes and seconds below 60, the fraction below one second.
// The sign of a declination stands in a column of its own.
bool PartsInRange(double whole, double minutes, double seconds, double fraction, double parts) {
    return whole >= 0 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60 && fraction >= 0 &&
           fraction < parts;
}

// Whether day `day` of month `month` of `year` is a day of that month in the calendar in use (kodKal): the
// normalisation that a run applies to the record's date carries it into no other month. What the
// normalisation writes into the shared state is put back.
bool DayOfItsMonth(int32_t day, int32_t month, int32_t year) {
    if (day < 1 || month < 1 || month > 12) return false;
    const int16_t cal = Main.kodKal;
    const bool table = cal >= 0 && cal <= 2;
    const int32_t february = table ? Main.DaysMon(cal, 2) : 0;
    const int32_t god = Main.God, mes = Main.Mes, nday = Main.Nday;
    const double den = Main.Den, hour = Main.Hour, eanom = Main.Eanom;
    const bool inMonth = NormDate(day, month, year) && Main.Mes == month && Main.God == year && Main.Nday == day;
    if (table) Main.DaysMon(cal, 2) = february;
    Main.God = god;
    Main.Mes = mes;
    Main.Nday = nday;
    Main.Den = den;
    Main.Hour = hour;
    Main.Eanom = eanom;
    return inMonth;
}

}  // namespace

ObservationFile::ObservationFile() : d_(std::make_unique<Impl>()) {}
ObservationFile::~ObservationFile() = default;

bool ObservationFile::IsOpen() const { return d_->reader.isOpen(); }

void ObservationFile::Close() { d_->reader.close(); }

bool ObservationFile::Open(const std::string& path, std::string& header, int32_t& firstYear, int32_t& lastYear) {
    path_ = path;
    d_->inMemory = false;
    d_->bytes.clear();
    header.clear();
    if (!d_->reader.open(QString::fromStdString(path))) return false;
    return ReadHeader(header, firstYear, lastYear);
}

bool ObservationFile::OpenBytes(std::string_view bytes, std::string& header, int32_t& firstYear,
                                int32_t& lastYear) {
    path_.clear();
    d_->inMemory = true;
    d_->bytes = QByteArray(bytes.data(), qsizetype(bytes.size()));
    header.clear();
    d_->reader.openBytes(d_->bytes);
    return ReadHeader(header, firstYear, lastYear);
}

bool ObservationFile::ReadHeader(std::string& header, int32_t& firstYear, int32_t& lastYear) {
    TextFileReader& r = d_->reader;
    for (int i = 1; i <= 4; ++i) {
        QString line;
        if (r.atEnd() || !r.readLine(line)) {
            Close();
            return false;
        }
        header += line.toStdString();
        if (i < 4) header += "\r\n";
    }
    int32_t a = 0, b = 0;
    if (!r.readNumber(a) || !r.readNumber(b)) {
        Close();
        return false;
    }
    firstYear = a;
    lastYear = b;
    nextLine_ = r.lineNumber();
    lastLine_ = 0;
    return true;
}

bool ObservationFile::Rewind() {
    TextFileReader& r = d_->reader;
    r.close();
    if (d_->inMemory)
        r.openBytes(d_->bytes);
    else if (!r.open(QString::fromStdString(path_)))
        return false;
    if (!SkipHeader(r)) {
        Close();
        return false;
    }
    nextLine_ = r.lineNumber();
    lastLine_ = 0;
    return true;
}

ObservationFile::FirstRecord ObservationFile::FirstRecordFrom(int32_t from) const {
    using Kind = FirstRecord::Kind;
    TextFileReader r;
    if (d_->inMemory)
        r.openBytes(d_->bytes);
    else if (!r.open(QString::fromStdString(path_)))
        return {};
    if (!SkipHeader(r)) return {};
    QString line;
    while (!r.atEnd()) {
        if (!r.readLine(line)) return {};
        if (EmptyLastLine(r, line)) break;
        const auto year = WholeField(line, 11, 14);
        if (!year) return {};
        if (*year >= from) return {Kind::Found, *year};
    }
    return {Kind::NoneLeft, 0};
}

namespace {

// The shared variables that the reading of records fills, as they were before a read.
struct RecordScratch {
    std::string TxtBuf, TxtObs;
    int32_t GodD, Nday, MesD;
    double Hour, DenD;
    std::array<double, 5> XJ;
    std::array<double, 39> LamB, BetB;

    RecordScratch()
        : TxtBuf(Main.TxtBuf), TxtObs(Main.TxtObs), GodD(Main.GodD), Nday(Main.Nday), MesD(Main.MesD),
          Hour(Main.Hour), DenD(Main.DenD), LamB(Main.LamB), BetB(Main.BetB) {
        std::copy_n(Stat.XJ.begin(), XJ.size(), XJ.begin());
    }
    void Restore() const {
        Main.TxtBuf = TxtBuf;
        Main.TxtObs = TxtObs;
        Main.GodD = GodD;
        Main.Nday = Nday;
        Main.MesD = MesD;
        Main.Hour = Hour;
        Main.DenD = DenD;
        Main.LamB = LamB;
        Main.BetB = BetB;
        std::copy(XJ.begin(), XJ.end(), Stat.XJ.begin());
    }
};

}  // namespace

ObservationFile::Result ObservationFile::ReadObsRecord(int32_t body, int32_t god0, int32_t godEnd, bool criterionDL) {
    const RecordScratch before;
    lastRecords_ = 0;
    lastSkip_ = Skip::None;
    const Result result = ReadRecords(body, god0, godEnd, criterionDL);
    if (result == Result::Failed) before.Restore();
    return result;
}

ObservationFile::Result ObservationFile::ReadRecords(int32_t body, int32_t god0, int32_t godEnd, bool criterionDL) {
    TextFileReader& r = d_->reader;
    auto& XJ = Stat.XJ;
    for (;;) {
        if (!r.isOpen()) return Result::Failed;
        if (r.atEnd()) return Result::End;
        QString line;
        lastLine_ = nextLine_++;
        if (!r.readLine(line)) return Result::Failed;
        if (EmptyLastLine(r, line)) return Result::End;
        ++lastRecords_;
        const auto skip = [this](Skip why) {
            if (lastSkip_ == Skip::None) lastSkip_ = why;
        };
        Main.TxtBuf = line.toStdString();
        Main.TxtObs = Main.TxtBuf;
        const auto year = WholeField(line, 11, 14);
        if (!year) return Result::Failed;
        Main.GodD = *year;
        if (Main.GodD < god0) {
            skip(Skip::BeforeYears);
            continue;
        }
        const auto day = WholeField(line, 16, 17);
        if (!day) return Result::Failed;
        Main.Nday = *day;
        const QString mon = Columns(line, 19, 21);
        bool monthNamed = false;
        for (int m = 0; m < 12; ++m) {
            if (mon == QLatin1String(kMonths[m])) {
                Main.MesD = m + 1;
                monthNamed = true;
            }
        }
        auto h = Field(line, 24, 25);
        if (!h) return Result::Failed;
        XJ[1] = *h;
        if (Mark(line, 23)) {
            skip(Skip::Marked);
            continue;
        }
        const auto mi = Field(line, 27, 28), s = Field(line, 30, 31), fr = Field(line, 33, 36);
        if (!mi || !s || !fr) return Result::Failed;
        XJ[2] = *mi;
        XJ[3] = *s;
        XJ[4] = *fr;
        Main.Hour = XJ[1] + XJ[2] / 60 + XJ[3] / 3600 + XJ[4] / 3600 / 10000;
        Main.DenD = Main.Nday + Main.Hour / 24;
        const bool timeInRange = PartsInRange(*h, *mi, *s, *fr, 10000) && Main.Hour < 24;
        if (Main.GodD > godEnd) {
            skip(Skip::AfterYears);
            return Result::End;
        }
        const auto ra = Field(line, 44, 45);
        if (!ra) return Result::Failed;
        XJ[1] = *ra;
        if (Mark(line, 43)) {
            skip(Skip::Marked);
            continue;
        }
        const auto ram = Field(line, 47, 48), ras = Field(line, 50, 51), raf = Field(line, 53, 57);
        if (!ram || !ras || !raf) return Result::Failed;
        XJ[2] = *ram;
        XJ[3] = *ras;
        XJ[4] = *raf;
        if (body < 0 || body >= static_cast<int32_t>(Main.LamB.size())) return Result::Failed;
        const double raHours = XJ[1] + XJ[2] / 60 + XJ[3] / 3600 + XJ[4] / 3600 / 100000;
        Main.LamB[body] = raHours * 360 / 24;
        const bool raInRange = PartsInRange(*ra, *ram, *ras, *raf, 100000) && raHours < 24;
        const auto dd = Field(line, 70, 71), dm = Field(line, 73, 74), ds = Field(line, 76, 77),
                   df = Field(line, 79, 82);
        if (!dd || !dm || !ds || !df) return Result::Failed;
        XJ[1] = *dd;
        XJ[2] = *dm;
        XJ[3] = *ds;
        XJ[4] = *df;
        double dec = XJ[1] + XJ[2] / 60 + XJ[3] / 3600 + XJ[4] / 3600 / 10000;
        const bool decInRange = PartsInRange(*dd, *dm, *ds, *df, 10000) && dec <= 90;
        if (Mark(line, 69)) dec = -dec;
        Main.BetB[body] = dec;
        // A date, time or place that cannot be is never compared: the caller puts the record aside.
        if (!monthNamed || !DayOfItsMonth(Main.Nday, Main.MesD, Main.GodD) || !timeInRange || !raInRange ||
            !decInRange)
            return Result::OutOfRange;
        const double lam = Main.LamB[body], bet = Main.BetB[body];
        if (criterionDL ? lam == 0 : (lam == 0 || bet == 0 || bet == 90)) {
            skip(Skip::ZeroPlace);
            continue;
        }
        return Result::Accepted;
    }
}
