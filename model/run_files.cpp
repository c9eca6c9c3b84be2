/*
 * Builds the names, headers and records of a model run's text files from the shared state in Main
 * and Stat, and appends or creates the files on disk. A start first settles the names, can probe
 * them with RunFilesObstacle, then writes a header, which empties the file, and afterwards one
 * record at a time. The text is composed first and then handed to writeFile, which opens, prints
 * and closes in one go, so no file stays open between records. PathRas and PathFile must be set
 * before a header or a record is written. An orbit record borrows the element routine's part of
 * Main and puts it back.
 */
#include "model/run_files.h"

#include "core/basic_math.h"
#include "core/elements.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "platform/file_messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QString>

#include <array>

namespace {

std::string num(double v)
{
    return NumText(v);
}

std::string fmt(double v, const char16_t* pattern)
{
    return Format(v, QStringView(pattern)).toStdString();
}

// The day keeps two decimals, the month and the year are padded with zeros to two and four digits.
std::string startDate()
{
    return fmt(Main.Den0, u"00.00") + "." + fmt(Main.Mes0, u"00") + "." + fmt(Main.God0, u"0000");
}

// The gravity-speed factor cut to two decimals, 0 while the finite speed is off.
double gravityFactor()
{
    // Cut, not rounded: a ratio of 1.239 gives 123, then 1.23. Vsv must be set, since it divides
    // even when kodVgr is 0.
    return Fix(100 * Main.kodVgr * Main.Vgr / Main.Vsv) / 100;
}

// The print statement that takes the text ends the line itself. Without breakAfterLast four lines
// therefore stay four; with it an empty fifth line follows them.
std::string joinLines(const std::vector<std::string>& lines, bool breakAfterLast)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || breakAfterLast)
            text += '\n';
    }
    return text;
}

// Writes the print statements to the file at `relative` (Output creates or empties it).
std::string writeFile(const std::string& relative, TextFileWriter::Mode mode,
                      const std::vector<std::vector<PrintItem>>& statements)
{
    // The full path is for the file system, the relative name for the messages.
    const QString path = ProgramPath(QString::fromStdString(relative));
    const QString shown = QString::fromStdString(relative);
    TextFileWriter w;
    if (!w.open(path, mode))
        return SaveFailureText(path, shown).toStdString();
    for (const auto& items : statements)
        w.print(items);
    // The results of the prints are not looked at, so close is where a failed write comes to
    // light. Success must be reported only after it.
    if (!w.close())
        return SaveFailureText(path, shown, QStringLiteral("Ошибка записи в файл ") + shown).toStdString();
    return {};
}

}  // namespace

// The object's number stands in both the folder and the file name: plan 2, object 3, experiment 12
// give \Plan2\Txt3\Orvane3Ras12.txt. The leading backslash is part of the name that ProgramPath
// and the messages take.
std::string OrbitFilePath(int32_t numPlan, int32_t objectJ, int32_t nfile)
{
    const std::string o = std::to_string(objectJ);
    return "\\Plan" + std::to_string(numPlan) + "\\Txt" + o + "\\Orvane" + o + "Ras" + std::to_string(nfile) + ".txt";
}

std::string NabPlanFilePath(int32_t nf)
{
    return "\\Dat\\NabPlan" + std::to_string(nf) + ".txt";
}

// The plan is not part of the name, so runs of different plans with the same object and experiment
// number write to the same file, and the later header empties it.
std::string XyzFilePath(int32_t objectJ, int32_t nfile)
{
    return "\\Dat\\Orvane" + std::to_string(objectJ) + "XYZ" + std::to_string(nfile) + ".txt";
}

// Stops at the first obstacle, so the order of `files` decides which message is shown. The text
// from WriteObstacle serves only as a yes or no here.
std::string RunFilesObstacle(const std::vector<std::string>& files)
{
    for (const std::string& relative : files) {
        if (relative.empty())
            continue;
        const QString path = ProgramPath(QString::fromStdString(relative));
        if (!WriteObstacle(path).isEmpty())
            return SaveFailureText(path, QString::fromStdString(relative)).toStdString();
    }
    return {};
}

// Gives four lines; the fifth line of the header, two numbers, is added by WriteOrbitHeader. E0sys
// and M0sys enter the text only in the energy mode and must hold the start values by then.
std::vector<std::string> OrbitHeaderLines(const std::string& today, bool energyMode)
{
    std::string l1 = "эксперимент № " + num(Main.Nfile) + " для объекта № " + num(Main.NobjJ) + " из " +
                     num(Main.NobjOn) + " от " + today + " плоскость эклиптики в эпоху J2000 начало " + startDate();
    if (energyMode)
        l1 += " E0sys= " + num(Main.E0sys) + " M0sys= " + num(Main.M0sys);
    const std::string l2 = "шаг решения " + num(Main.dT0) + " сек  уменьшен у перигелия в " + num(Main.StepDiv) +
                           " раз  " + "   dAlfa= " + num(Main.dAlfa) + "   kodBary= " + num(Main.kodBary) +
                           "   kodMoon= " + num(Main.kodMoon) + "   kodDX= " + num(Main.kodDX) +
                           "   kodPgr= " + num(Main.kodPgr);
    // m2 and m5 are the mass of body 0 divided by that of body 2 and of body 5, so a larger number
    // means a lighter body. The first is cut to a whole number, the second to three decimals:
    // 1047.3486 becomes 1047.348.
    const std::string l3 = Main.NameTab + "    VXsys=  " + num(Main.VXsys) + "   VYsys= " + num(Main.VYsys) +
                           "   VZsys= " + num(Main.VZsys) + "   Vgr= " + num(gravityFactor()) + " Vsv " +
                           "  k1= " + num(Main.kPgr1) + "  k2= " + num(Main.kPgr2) +
                           "  m2=  " + num(Fix(Main.mPl[0] / Main.mPl[2])) +
                           "     m5= " + num(Fix(1000 * Main.mPl[0] / Main.mPl[5]) / 1000);
    const std::string l4 = " № замера     прошло дней   перигелий     восхождение     наклон   эксцентриситет    "
                           "полуось     угл.скорость";
    return {l1, l2, l3, l4};
}

std::vector<std::string> NabPlanHeaderLines(bool roto)
{
    return {"эксперименты выполненные на форме 2 по тесту для  " + num(Stat.Nf) + " факторного   " +
            (roto ? "Roto" : "Orto") + "   плана "};
}

std::vector<std::string> XyzHeaderLines(const std::string& today)
{
    const std::string l1 = "эксперимент № " + num(Main.Nfile) + " для объекта № " + num(Main.NobjJ) + " из " +
                           num(Main.NobjOn) + " от  " + today + " плоскость эклиптики в эпоху J2000    начало " +
                           startDate();
    const std::string l2 = "шаг решения " + num(Main.dT0) + " сек  уменьшен у перигелия в " + num(Main.StepDiv) +
                           " раз  " + "   dAlfa= " + num(Main.dAlfa) + "   kodBary= " + num(Main.kodBary) +
                           "   kodMoon=  " + num(Main.kodMoon) + "   kodDX=  " + num(Main.kodDX) +
                           "   kodPgr=  " + num(Main.kodPgr);
    const std::string l3 = Main.NameTab + "             VXsys=  " + num(Main.VXsys) + "   VYsys= " +
                           num(Main.VYsys) + "   VZsys= " + num(Main.VZsys) + "    Vgr= " + num(gravityFactor()) +
                           " Vsv " + "  k1= " + num(Main.kPgr1) + "  k2= " + num(Main.kPgr2);
    const std::string l4 = "время в секундах/1000000     X, Y, Z и Rpl в тыс. км     VX, VY, VZ и Vpl в м/с    "
                           "энергия системы в Дж /10^30   момент количества движения в кг*м^2/с /10^30";
    return {l1, l2, l3, l4};
}

// The start date goes out as a whole number of hundredths of a day, 2451545.25 as 245154525. The
// records count their days in the same unit, so the two add up directly.
std::string WriteOrbitHeader(const std::string& today, bool energyMode)
{
    return writeFile(Main.PathRas, TextFileWriter::Mode::Output,
                     {{joinLines(OrbitHeaderLines(today, energyMode), false)},
                      {double(Stat.NP1max), Fix(100 * Main.JD0)}});
}

// The rows are the title, the sizes of the plan, one row per factor and a closing row of blanks.
std::string WriteNabPlanHeader(bool roto)
{
    std::vector<std::vector<PrintItem>> statements;
    statements.push_back({NabPlanHeaderLines(roto).front()});
    statements.push_back({Stat.Nf, Stat.Nplan, 0});
    // Each plan factor's own row.
    for (int i = 1; i <= Stat.Nf; ++i) {
        // Nfak is read from index 1. A factor number outside 0..9 has no place in X0f and dXf and
        // gets a row of zeros, so that the number of rows still equals Nf.
        const int f = Stat.Nfak[std::size_t(i)];
        const double x0 = (f >= 0 && f <= 9) ? Stat.X0f[std::size_t(f)] : 0;
        const double dx = (f >= 0 && f <= 9) ? Stat.dXf[std::size_t(f)] : 0;
        // Scaling by MK before the cut keeps six decimals in a whole number when MK is 10^6:
        // 0.0123456789 becomes 12345.
        statements.push_back({Fix(Main.MK * x0), Fix(Main.MK * dx)});
    }
    statements.push_back({"   "});
    return writeFile(Main.PathRas, TextFileWriter::Mode::Output, statements);
}

std::string WriteXyzHeader(const std::string& today)
{
    return writeFile(Main.PathFile, TextFileWriter::Mode::Output, {{joinLines(XyzHeaderLines(today), true)}});
}

// Works from the remainder of the reference after its whole turns, and moves one turn only when
// reference and measurement lie within 60 degrees of the 0/360 line on opposite sides. A reference
// of 350 with 10 measured gives 370; 370 with 350 measured gives 350.
double WholeTurns(double reference, double measured)
{
    double n = Fix(reference / 360);
    // A reference of exactly 0 belongs with the positive ones: the measured longitude is put on the turn
    // nearest to it, as for any other reference.
    if (reference >= 0) {
        if (reference - 360 * n > 300 && measured < 60)
            n += 1;
        // At most one of the two corrections applies, because they ask for opposite ranges of
        // `measured`; the changed n does no harm to this test.
        if (reference - 360 * n < 60 && measured > 300)
            n -= 1;
        return 360 * n + measured;
    }
    // Fix cuts toward zero, so the remainder here runs from 0 down to -360 and the measured angle
    // counts up from the turn below, hence n - 1 in the result. A reference of -10 with 350
    // measured gives -10, with 5 measured it gives 5; -350 with 350 measured gives -370.
    if (reference - 360 * n < -300 && measured > 300)
        n -= 1;
    if (reference - 360 * n > -60 && measured < 60)
        n += 1;
    return 360 * (n - 1) + measured;
}

namespace {

// What the element routine leaves in the shared state; kept aside while a record asks it for the reference
// longitudes, so that writing a record changes nothing the run or another window goes on from.
struct ElementScratch {
    double JD, Lae, Tcy, T2000, T2000b, Pprec;
    int16_t Nobj;
    std::array<double, 14> AlfaL, AlfaP0, AlfaU0, Betta0, Eks0, R0sr, RsrAU, W0sr;

    // Copies the fields by value on construction and writes them back on destruction. A field that
    // the element routines come to change must be added to the members, to this list and to the
    // destructor, or writing a record would alter the run.
    ElementScratch()
        : JD(Main.JD), Lae(Main.Lae), Tcy(Main.Tcy), T2000(Main.T2000), T2000b(Main.T2000b), Pprec(Main.Pprec),
          Nobj(Main.Nobj), AlfaL(Main.AlfaL), AlfaP0(Main.AlfaP0), AlfaU0(Main.AlfaU0), Betta0(Main.Betta0),
          Eks0(Main.Eks0), R0sr(Main.R0sr), RsrAU(Main.RsrAU), W0sr(Main.W0sr)
    {
    }
    ~ElementScratch()
    {
        Main.JD = JD;
        Main.Lae = Lae;
        Main.Tcy = Tcy;
        Main.T2000 = T2000;
        Main.T2000b = T2000b;
        Main.Pprec = Pprec;
        Main.Nobj = Nobj;
        Main.AlfaL = AlfaL;
        Main.AlfaP0 = AlfaP0;
        Main.AlfaU0 = AlfaU0;
        Main.Betta0 = Betta0;
        Main.Eks0 = Eks0;
        Main.R0sr = R0sr;
        Main.RsrAU = RsrAU;
        Main.W0sr = W0sr;
    }
};

}  // namespace

// Finds the reference longitudes first, then puts the measured ones on their turns, and last
// scales the values to whole numbers.
OrbitRecordItems OrbitRecordLine(const OrbitRecord& r, bool energyMode)
{
    // The JPL0 perihelion and node longitudes of the measured body at the record's date (cut to hundredths
    // of a day) give the whole turns.
    const int body = (Main.kodMoon == 1 && Main.Nvyb == 10) ? 11 : Main.Nvyb;
    double refP = 0, refU = 0;
    {
        // Must be a named object: it restores Main at the end of this block, so refP and refU have
        // to be read before that.
        const ElementScratch keep;
        // The same cut as in the record's second item, so the reference belongs to the date that
        // is written. With a sekD of 86400, 100000 s is 115 hundredths, or 1.15 days.
        Main.JD = Main.JD0 + Fix(r.tgz * 100 / Main.sekD) / 100;
        Main.Nobj = static_cast<int16_t>(body);
        ElemJPL0();
        if (body == 11)
            PrecMoonElem();
        // The element arrays hold 14 bodies; for a number outside them the references stay 0 and
        // the longitudes are placed around turn 0.
        if (body >= 0 && body < 14) {
            refP = Main.AlfaP0[static_cast<std::size_t>(body)] * Main.kUgol;
            refU = Main.AlfaU0[static_cast<std::size_t>(body)] * Main.kUgol;
        }
    }
    double p = WholeTurns(refP, r.alfaP), u = WholeTurns(refU, r.alfaU), betta = r.betta, eks = r.eks, rv = r.rv,
           period = r.period;
    // Replaces the measured values by percentages of the start values, which must not be 0. The
    // sign is relative to the start value: from -2 to -2.02 is +1 percent.
    if (energyMode) {
        p = (Main.Esys - Main.E0sys) * 100 / Main.E0sys;
        u = (Main.MKDsys - Main.M0sys) * 100 / Main.M0sys;
        // Divided by kUgol because the inclination's item multiplies by it below.
        betta = (Main.Ekin - Main.E0sys) * 100 / Main.E0sys / Main.kUgol;
        eks = 0;
        rv = 0;
        // A period so large that the mean motion is cut to 0.
        period = Main.MK * Main.MK * Main.MK * Main.MK * Main.MK;
    }
    // One factor for angles, eccentricity and mean motion. A period of 365.25 days is 100 turns or
    // 628.3185 radians a century, written as 62831853071.
    const double scale = 100 * Main.MK;
    return {double(r.nobor),       Fix(r.tgz * 100 / Main.sekD), Fix(p * scale),    Fix(u * scale),
            Fix(betta * Main.kUgol * scale), Fix(eks * scale),   Fix(rv / 10),      Fix(scale * 2 * Main.Pi * 36525 / period)};
}

// The eight items form a single print statement and so a single line.
std::string WriteOrbitRecord(const OrbitRecord& r, bool energyMode)
{
    const OrbitRecordItems items = OrbitRecordLine(r, energyMode);
    std::vector<PrintItem> line;
    for (double v : items)
        line.push_back(v);
    return writeFile(Main.PathRas, TextFileWriter::Mode::Append, {line});
}

// Uses the scale of the factor rows in the header. A run number outside 0..99 has no response
// stored and is written with 0.
std::string WriteNabPlanRecord()
{
    const int n = Stat.Nexp;
    const double y = (n >= 0 && n < 100) ? Stat.Yexp[static_cast<std::size_t>(n)] : 0;
    return writeFile(Main.PathRas, TextFileWriter::Mode::Append, {{double(n), Fix(Main.MK * y)}});
}

// Takes the values straight from Main, so it must be called while they belong to the same moment.
// Nvyb serves directly as the index and has to be a valid body. Lengths are divided by 10^6,
// metres to thousands of km: 1.5e11 is written as 150000, padded to nine digits. Speeds stay in
// m/s.
std::string WriteXyzRecord()
{
    const char16_t* const p9 = u"000000000.000";
    const char16_t* const p7 = u"0000000.000";
    const int b = Main.Nvyb;
    const std::string line = fmt(Main.Den, u"00.000") + "." + fmt(Main.Mes, u"00") + "." + fmt(Main.God, u"0000") +
                             "____T= " + fmt(Main.TgZ / 1e6, p9) + "____X= " + fmt(Main.X[b] / 1e6, p9) +
                             "____Y= " + fmt(Main.Y[b] / 1e6, p9) + "____Z= " + fmt(Main.Z[b] / 1e6, p9) +
                             "____Rpl= " + fmt(Main.Rrel / 1e6, p9) + "____VX= " + fmt(Main.VX[b], p7) +
                             "____VY= " + fmt(Main.VY[b], p7) + "____VZ= " + fmt(Main.VZ[b], p7) +
                             "____Vpl= " + fmt(Main.Vpl, p7) + "____Esys= " + fmt(Main.Esys / 1e30, p9) +
                             "____MKDsys= " + fmt(Main.MKDsys / 1e30, p9);
    return writeFile(Main.PathFile, TextFileWriter::Mode::Append, {{line}});
}
