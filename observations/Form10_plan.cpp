// The plan side of the reduction window: a series of experiments (one reduction run per run of the plan
// on observations), its test mode, the plan report, the regression of the criterion and the graphs along
// each factor through the optimum, all on Picture4.

#include "observations/Form10.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"
#include "experiments/Form13.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

QString S(const std::string& s) { return QString::fromStdString(s); }

// A coded level of the plan table, rounded to two decimals: the columns lie one unit apart, which holds
// "-1,41" and no more digits.
QString LevelText(double v) { return NumTextQ(RoundDecimals(v, 2)); }

// True when the tables hold a plan of Nf factors as the plan routines build it.
bool PlanBuilt() {
    try {
        PlanCheckBuilt();
    } catch (const PlanFault&) {
        return false;
    }
    return Stat.Nf >= 2 && Stat.Nf <= 6;
}

double RunRow(int n) { return Main.Hpic - 10.5 - n / 2.0; }

}  // namespace

void Form10::writeText52(const QString& text) {
    const QSignalBlocker quiet(Text[52]);
    Text[52]->setText(text);
    PlanReport();
}

void Form10::Command7_Click() {
    const OwnValuesScope own(own_);
    if (!StartAllowed()) return;  // a reduction run or a series is going
    if (Check[8]->isChecked()) RunTestSeries();
    else RunSeries();
}

void Form10::RunSeries() {
    const QString title = QStringLiteral("Orvane7.0");
    const auto refuse = [&title] { MsgBox(QStringLiteral("Введите правильно данные"), title); };
    if (!ObsFileAsNamed() || !ReadRunSettings()) return;
    // The experiments of the series, from the first to the last, within the plan tables' 91.
    int16_t first = 0, last = 0;
    constexpr WholeBox firstBox{u"Введите правильно номер первого опыта", 1, 91};
    if (!ReadWhole(Text[26]->text(), first, firstBox, title) ||
        !ReadWhole(Text[27]->text(), last, WholeBox{u"Введите правильно номер последнего опыта", first, firstBox.hi}, title))
        return;
    if (!PlanBuilt()) return refuse();
    Stat.Nexp1 = first;
    Stat.Nexp2 = last;
    const int k = Stat.Nf;
    for (int n = 1; n <= last; ++n) {
        for (int i = 1; i <= 9; ++i) Stat.Xexp(i, n) = Stat.X0f[i];
        for (int i = 1; i <= k; ++i) {
            const int f = Stat.Nfak[i];
            Stat.Xexp(f, n) = Stat.X0f[f] + Stat.dXf[f] * Stat.Xplan(i, n);
        }
    }
    seriesRunning_ = true;
    for (int n = first; n <= last; ++n) {
        Text[26]->setText(QString::number(n));
        // Each experiment reads the observations from their start, also one resumed after a stop.
        if (!Option[1]->isChecked()) RewindObsFile();
        Main.kodStop = 0;
        run.Reset(Check[21]->isChecked());
        run.files.Forget();
        incompleteFile_.clear();
        Stat.Nexp = static_cast<int16_t>(n);
        Stat.Yexp[n] = 0;  // no criterion is left from an earlier run
        runFailed_ = false;
        runStarted_ = true;
        RunLoop();
        if (isUnloaded()) {
            seriesRunning_ = false;
            return;
        }
        Picture4->CurrentX = 8.5;
        Picture4->CurrentY = RunRow(n);
        Picture4->Print(RoundTextQ(Stat.Yexp[n], 6));
        // Stopped, ended on its own failure message, or no epoch accepted (no criterion): the series ends
        // here with Text26 at this experiment. The date boxes show the series' start date again (the run
        // moved them along its epochs), so that pressing the button again runs this experiment from the
        // same start as the others.
        const bool noEpoch = Main.kodStop != 1 && !runFailed_ && Stat.Nobor == 0;
        if (Main.kodStop == 1 || runFailed_ || noEpoch) {
            seriesRunning_ = false;
            Main.kodStop = 1;
            Text[4]->setText(QString::number(Main.God0));
            Text[3]->setText(QString::number(Main.Mes0));
            Text[2]->setText(NumTextQ(Main.Den0));
            if (noEpoch) refuse();
            return;
        }
    }
    seriesRunning_ = false;
    RestoreJD0();
    if (Check[30]->isChecked()) PlaySoundAsync(ProgramPath(QStringLiteral("Arhiv/tada.wav")));
}

void Form10::RunTestSeries() {
    if (!PlanBuilt()) {
        MsgBox(QStringLiteral("Введите правильно данные"), QStringLiteral("Orvane7.0"));
        return;
    }
    Stat.Breg.fill(1);
    Form13& plan = forms.get<Form13>();
    const int k = Stat.Nf;
    for (int i = 1; i <= k; ++i) {
        const int f = Stat.Nfak[i];
        plan.Text1[f]->setText(QStringLiteral("0"));
        plan.Text2[f]->setText(QStringLiteral("1"));
        Stat.X0f[f] = 0;
        Stat.dXf[f] = 1;
    }
    for (int n = 1; n <= Stat.Nplan; ++n) {
        for (int i = 1; i <= k; ++i) Main.X[i] = Stat.Xplan(i, n);
        Stat.Nexp = static_cast<int16_t>(n);
        RegrEval();
        Stat.Yexp[n] = Main.Z[n];
        Picture4->CurrentX = 8.5;
        Picture4->CurrentY = RunRow(n);
        Picture4->Print(RoundTextQ(Stat.Yexp[n], 6));
    }
}

void Form10::PlanReport() {
    const OwnValuesScope own(own_);
    PlanPicInit();
    PictureBox* P = Picture4;
    auto at = [P](double x, double y, const QString& text) {
        P->CurrentX = x;
        P->CurrentY = y;
        P->Print(text);
    };
    const double H = Main.Hpic, MK = Main.MK;
    at(0, H, S(Main.TxtArr[2]));
    at(0, H - 1, QStringLiteral("Данные оптимизированы с ") + NumTextQ(Main.Den0) + u'.' + QString::number(Main.Mes0) +
                     u'.' + QString::number(Main.God0) + QStringLiteral(" по ") + QString::number(Main.GodEnd));
    at(0, H - 2, QStringLiteral("Нулевые уровни, интервалы варьирования и оптимальные значения параметров"));
    at(1, H - 3, QStringLiteral("X1          ") + RoundTextQ(Stat.X0f[1] / MK, 6) + QStringLiteral("          ") +
                     RoundTextQ(Stat.dXf[1] / MK, 6) + QStringLiteral("            Xopt1") +
                     QStringLiteral("             ") + RoundTextQ(Stat.Xopt[1], 6) + QStringLiteral("          ") +
                     RoundTextQ(Stat.XoptN[1] / MK, 6));
    for (int i = 2; i <= 9; ++i)
        at(1, H - 2.5 - i / 2.0,
           QStringLiteral("X") + QString::number(i) + QStringLiteral("             ") + RoundTextQ(Stat.X0f[i], 6) +
               QStringLiteral("          ") + RoundTextQ(Stat.dXf[i], 6) + QStringLiteral("            Xopt") +
               QString::number(i) + QStringLiteral("             ") + RoundTextQ(Stat.Xopt[i], 6) + QStringLiteral("          ") +
               RoundTextQ(Stat.XoptN[i], 6));
    at(0, H - 8,
       QStringLiteral("Скорость Солнечной системы по осям X Y Z км/с и прецессия (угл. сек.) за 100 лет и вес точки\n"));
    const Form13& plan = forms.get<Form13>();
    at(0, H - 9,
       ZoneLine({ShownRound(plan.VXsys / 1000, 3), ShownRound(plan.VYsys / 1000, 3), ShownRound(plan.VZsys / 1000, 3),
                 ShownRound(Main.Prec100, 6), ShownRound(Stat.X0f[10], 6)}));
    at(0, H - 10, QStringLiteral("Номер эксперимента, уровни и значение критерия (экспериментальное и расчетное)"));
    const int nplan = std::min<int>(Stat.Nplan, 91);
    for (int i = 1; i <= Stat.Nf && i <= 6; ++i)
        for (int n = 1; n <= nplan; ++n) {
            at(0, RunRow(n), QString::number(n));
            at(i + 1, RunRow(n), LevelText(Stat.Xplan(i, n)));
        }
    Main.Ypic = H - 10.5 - (Stat.Nplan + 1) / 2.0;
}

void Form10::Command10_Click() {
    const OwnValuesScope own(own_);
    if (!PlanBuilt()) return;
    try {
        if (!PlanBuild()) return;
        PlanRotCoef();
        RegrCoef();
    } catch (const PlanFault&) {
        return;
    }
    PictureBox* P = Picture4;
    auto at = [P](double x, double y, const QString& text) {
        P->CurrentX = x;
        P->CurrentY = y;
        P->Print(text);
    };
    const double Yp = Main.Ypic;
    const int k = Stat.Nf;
    at(15, Yp - 0.5, QStringLiteral("Номер коэффициента уравнения регрессии и его значение"));
    for (int j = 0; j <= 2 * k + Stat.Nint; ++j)
        at(18, Yp - 1.5 - j / 2.0, QStringLiteral("b") + QString::number(j) + QStringLiteral("  =  ") + RoundTextQ(Stat.Breg[j], 6));
    Main.Lmax = -Main.MK;
    for (int n = 1; n <= Stat.Nplan; ++n) {
        for (int i = 1; i <= k; ++i) Main.X[i] = Stat.Xplan(i, n);
        Stat.Nexp = static_cast<int16_t>(n);
        RegrEval();
        Stat.Yras[n] = Main.Z[n];
        Main.Lmax = std::max(Main.Lmax, Stat.Yras[n]);
    }
    const QColor red = RGB(250, 0, 0), one = RGB(1, 0, 0);
    at(1, -1, QStringLiteral("расчет"));
    P->Circle(5, -1.3, 0.2, red);
    at(1, -1.5, QStringLiteral("эксперимент"));
    P->Circle(5, -1.8, 0.1, one);
    // With a largest computed criterion of 0 the vertical scale is undefined: the values are listed only.
    const bool scaled = Main.Lmax != 0 && std::isfinite(Main.Lmax);
    for (int n = 1; n <= Stat.Nplan; ++n) {
        at(14.5, RunRow(n), RoundTextQ(Stat.Yras[n], 6));
        if (!scaled) continue;
        P->Circle(n / 2.0, 10 * Stat.Yras[n] / Main.Lmax, 0.2, red);
        P->Circle(n / 2.0, 10 * Stat.Yexp[n] / Main.Lmax, 0.1, one);
    }
}

void Form10::Command12_Click() {
    const OwnValuesScope own(own_);
    double dY = 0, MdR = 0;
    if (!ParseNumber(Text[53]->text(), dY)) return;
    if (!ParseNumber(Text[Option[18]->isChecked() ? 20 : 49]->text(), MdR) || MdR == 0) return;
    if (!PlanBuilt()) return;
    const int k = Stat.Nf;
    Form13& plan = forms.get<Form13>();
    std::array<double, 7> opt{};
    for (int i = 1; i <= k; ++i)
        if (!ParseNumber(plan.Text3[Stat.Nfak[i]]->text(), opt[i])) return;
    Main.dY = static_cast<float>(dY);
    Main.MdR = MdR;
    PictureBox* P = Picture4;
    P->CurrentX = 2;
    P->CurrentY = 7.4;
    P->Print(QStringLiteral("X1                           X2                             X3") +
             QStringLiteral("                          X4                           X5                           X6"));
    for (int b = 1; b <= k; ++b) {
        for (int i = 1; i <= k; ++i) Main.X[i] = opt[i];
        const QColor c = RGB(Main.ColR[b + 1], Main.ColG[b + 1], Main.ColB[b + 1]);
        for (int d = 0; d <= 32; ++d) {
            Main.X[b] = d / 16.0 - 1;
            Stat.Nexp = static_cast<int16_t>(b);
            RegrEval();
            Main.Y[b] = Main.Z[b];
            P->Circle(d / 8.0 + 4 * b - 4, Main.Y[b] / MdR + dY, 0.04, c);
        }
        P->Line(4 * b - 4, 6, 4 * b - 4, 0, RGB(1, 0, 0));
    }
}
