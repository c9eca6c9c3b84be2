// The plan workbench as a user drives it from the startup window: plans of the four types against the
// textbook properties of central composite designs, the printed plan, the refused builds, the standard
// and the nine additional tests, the response file, the four criterion forms, the regression, the
// optimum, the graphs and the value at a typed point, and the faults that must show their messages
// without a number that is none reaching a box or the sheet.

#include "app/workbench.h"
#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form18.h"
#include "experiments/Form8.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

double number(const QString& text)
{
    double v = 0;
    if (!ParseNumber(text.trimmed(), v)) qWarning("not a number: %s", qPrintable(text));
    return v;
}

// The full quadratic with every coefficient 1 at the point x(1 .. k).
double StandardSurface(const std::vector<double>& x)
{
    const int k = static_cast<int>(x.size());
    double v = 1;
    for (int i = 0; i < k; ++i) {
        v += x[i] + x[i] * x[i];
        for (int j = i + 1; j < k; ++j) v += x[i] * x[j];
    }
    return v;
}

// The design column of the interaction (p, q), p < q, of a k-factor plan.
int PairColumn(int k, int p, int q)
{
    int c = k;
    for (int a = 1; a <= k; ++a)
        for (int b = a + 1; b <= k; ++b) {
            ++c;
            if (a == p && b == q) return c;
        }
    return -1;
}

}  // namespace

class Form18Test : public FormTest<Form18> {
    Q_OBJECT

    // The plan type options 1..4.
    QRadioButton* typeOption(int type)
    {
        QRadioButton* o[5] = {nullptr, f_->Option12, f_->Option13, f_->Option14, f_->Option15};
        return o[type];
    }

    void tickFactors(int k)
    {
        for (int i = 1; i <= 6; ++i) f_->Check3[i]->setChecked(i <= k);
    }

    void build(int type, int k, const QString& n0 = QString())
    {
        typeOption(type)->click();
        tickFactors(k);
        f_->Check1->setChecked(!n0.isEmpty());
        if (!n0.isEmpty()) f_->Text5->setText(n0);
        f_->Command14->click();
    }

    const std::vector<PictureRecordItem>& record() const { return f_->Picture1->record(); }

    // The last text printed at (x, y), or a null text.
    QString textAt(double x, double y) const
    {
        QString t;
        for (const PictureRecordItem& r : record())
            if (r.kind == PictureRecordItem::Kind::Text && std::fabs(r.x - x) < 1e-9 && std::fabs(r.y - y) < 1e-9)
                t = r.text;
        return t;
    }

    std::vector<PictureRecordItem> circles(const QColor& c, double radius) const
    {
        std::vector<PictureRecordItem> out;
        for (const PictureRecordItem& r : record())
            if (r.kind == PictureRecordItem::Kind::Circle && r.color == c && std::fabs(r.r - radius) < 1e-12)
                out.push_back(r);
        return out;
    }

    // Nothing on the sheet or in the boxes is a number that is none.
    void noBrokenNumbers()
    {
        for (const PictureRecordItem& r : record()) {
            QVERIFY2(std::isfinite(r.x) && std::isfinite(r.y), qPrintable(r.text));
            QVERIFY2(!r.text.contains("nan", Qt::CaseInsensitive) && !r.text.contains("inf", Qt::CaseInsensitive),
                     qPrintable(r.text));
        }
        for (QLineEdit* b : f_->findChildren<QLineEdit*>())
            QVERIFY2(!b->text().contains("nan", Qt::CaseInsensitive) && !b->text().contains("inf", Qt::CaseInsensitive),
                     qPrintable(b->objectName() + " " + b->text()));
    }

    QString lastMessage() const { return messages_->messages.empty() ? QString() : messages_->messages.back().text; }

    // A response file \Dat\NabPlan<k>.txt in the model's layout.
    void writeResponseFile(int k, int n, double yopt, const std::vector<double>& x0, const std::vector<double>& dx,
                           const std::vector<double>& y)
    {
        QFile file(ProgramPath(QStringLiteral("Dat/NabPlan%1.txt").arg(k)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray t = "test series\r\n";
        auto item = [](double v) { return QByteArray::number(v, 'f', 0).leftJustified(14, ' '); };
        t += item(k) + item(n) + item(Fix(1e6 * yopt)) + "\r\n";
        for (std::size_t i = 0; i < x0.size(); ++i) t += item(Fix(1e6 * x0[i])) + item(Fix(1e6 * dx[i])) + "\r\n";
        t += "   \r\n";
        for (std::size_t r = 0; r < y.size(); ++r) t += item(double(r + 1)) + item(Fix(1e6 * y[r])) + "\r\n";
        QVERIFY(file.write(t) == t.size());
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        QVERIFY(openFrom(&forms.get<Form1>(), "Command21"));
        f_->Picture1->keepRecord(true);
    }
    void cleanup() { endProgram(); }

    void defaults();
    void plans_data();
    void plans();
    void printedPlan();
    void refusedBuildKeepsThePlan_data();
    void refusedBuildKeepsThePlan();
    void standardTestRegressionAndOptimum_data();
    void standardTestRegressionAndOptimum();
    void additionalTests_data();
    void additionalTests();
    void additionalTestsLevelsOutsideThePlan();
    void divisionByZeroInTheFifthTest();
    void responseFileAndCriterionForms_data();
    void responseFileAndCriterionForms();
    void refusedResponseFiles();
    void criterionFaults();
    void pointValuesKeepTheResponses();
    void graphsThroughTheOptimum();
    void optimumOfASingularSystem();
    void sheetScrollClearAndClose();
    void optimumKindBesideTheOptimum();
};

void Form18Test::defaults()
{
    QCOMPARE(f_->windowTitle(), QString("Планы многофакторного планирования      Orvane7m - форма 18"));
    QVERIFY(f_->Option13->isChecked());
    QVERIFY(!f_->Option16->isEnabled());
    QVERIFY(!f_->Check1->isChecked());
    QCOMPARE(f_->Text5->text(), QString("0"));
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(f_->Check3[i]->isChecked(), i <= 4);
        QCOMPARE(f_->Text1[i]->text(), QString("0"));
        QCOMPARE(f_->Text2[i]->text(), QString("1"));
        QCOMPARE(f_->Text3[i]->text(), QString("0"));
        QCOMPARE(f_->Text4[i]->text(), QString("0"));
    }
    QCOMPARE(f_->Text8->text(), QString("Text8"));
    QVERIFY(f_->Option6->isChecked());
    QVERIFY(f_->Option18->isChecked());
    QVERIFY(!f_->Check4->isChecked());
    QCOMPARE(f_->Text6->text(), QString("100"));
    QCOMPARE(f_->Text7->text(), QString("Text7"));
    QCOMPARE(f_->Text20->text(), QString("Text20"));
    QCOMPARE(f_->Text9->text(), QString("Text9"));
    QCOMPARE(f_->VScroll1->value(), 100);
    QCOMPARE(f_->HScroll1->value(), 0);
    QVERIFY(f_->frameGeometry().width() <= 1366 && f_->frameGeometry().height() + 30 <= 768);

    // "доп. тестов" shows the test window with its first test chosen.
    QVERIFY(!forms.isLoaded<Form8>());
    f_->Option8->click();
    QVERIFY(forms.isLoaded<Form8>() && forms.get<Form8>().isVisible());
    QCOMPARE(forms.get<Form8>().windowTitle(), QString("Тесты формы планов     Orvane7m"));
    QCOMPARE(forms.get<Form8>().chosenTest(), 1);
}

void Form18Test::plans_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("n0Typed");  // empty: "Задать N0=" unticked
    QTest::addColumn<int>("n0");
    QTest::addColumn<double>("hpic");
    QTest::addColumn<double>("width");
    // The star arm and the moments la2 = sum x^2 / N, la4 = sum x^4 / (3N) of a linear column, worked out
    // for each design: 2^k core runs at +-1, one star pair at +-arm, the centre runs at 0. The rotatable
    // arms are the tabulated 2^(k/4) (1.414, 1.682, 2, 2.378, 2.828); the orthogonal ones the tabulated
    // 1.215 (3 factors, 15 runs: arm^2 = sqrt(30) - 4) and 1.596 (5 factors, 43 runs: arm^2 = 2 sqrt(86) - 16).
    QTest::addColumn<double>("arm");
    QTest::addColumn<double>("la2");
    QTest::addColumn<double>("la4");
    QTest::newRow("defaults: rotatable, 4 factors") << 2 << 4 << QString() << 2 << 42.0 << 32.0 << 2.0
                                                    << (16 + 2 * 4) / 26.0 << (16 + 2 * 16) / 78.0;
    QTest::newRow("rotatable, 2 factors") << 2 << 2 << QString() << 3 << 38.0 << 32.0 << 1.4142135623730950
                                          << 8 / 11.0 << 12 / 33.0;
    QTest::newRow("rotatable, 5 factors, N0 typed") << 2 << 5 << QString("7") << 7 << 54.0 << 32.0
                                                    << 2.3784142300054421 << (32 + 8 * M_SQRT2) / 49
                                                    << (32 + 2 * 32) / 147.0;
    QTest::newRow("uniform-rotatable, 6 factors") << 3 << 6 << QString() << 15 << 74.0 << 42.0
                                                  << 2.8284271247461901 << (64 + 2 * 8) / 91.0
                                                  << (64 + 2 * 64) / 273.0;
    QTest::newRow("uniform-rotatable, 3 factors") << 3 << 3 << QString() << 6 << 38.0 << 32.0
                                                  << 1.6817928305074290 << (8 + 4 * M_SQRT2) / 20
                                                  << (8 + 2 * 8) / 60.0;
    QTest::newRow("orthogonal, 3 factors") << 1 << 3 << QString() << 1 << 38.0 << 32.0 << 1.2154116895322593
                                           << std::sqrt(8 / 15.0) << (100 - 16 * std::sqrt(30.0)) / 45;
    QTest::newRow("orthogonal, 5 factors") << 1 << 5 << QString() << 1 << 54.0 << 32.0 << 1.5960065761115798
                                           << std::sqrt(32 / 43.0) << (1232 - 128 * std::sqrt(86.0)) / 129;
    QTest::newRow("D-optimal with N0=5 asked") << 4 << 4 << QString("5") << 0 << 42.0 << 32.0 << 1.0
                                               << 18 / 24.0 << 18 / 72.0;
    QTest::newRow("D-optimal, 5 factors") << 4 << 5 << QString() << 0 << 54.0 << 32.0 << 1.0 << 34 / 42.0
                                          << 34 / 126.0;
}

// The plan's counts, arm, sheet and design against the textbook properties of the designs.
void Form18Test::plans()
{
    QFETCH(int, type);
    QFETCH(int, k);
    QFETCH(QString, n0Typed);
    QFETCH(int, n0);
    QFETCH(double, hpic);
    QFETCH(double, width);
    QFETCH(double, arm);
    QFETCH(double, la2);
    QFETCH(double, la4);
    build(type, k, n0Typed);
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const StatState& s = Stat;
    const int core = 1 << k, N = core + 2 * k + n0, m = k * (k - 1) / 2;
    QCOMPARE(Main.kodPlan, int16_t(type));
    QCOMPARE(int(s.Nf), k);
    for (int i = 1; i <= k; ++i) QCOMPARE(int(s.Nfak[i]), i);
    QCOMPARE(int(s.N0), n0);
    QCOMPARE(int(s.kmax), core);
    QCOMPARE(int(s.Nstar), 2 * k);
    QCOMPARE(int(s.Nint), m);
    QCOMPARE(int(s.Nplan), N);
    QCOMPARE(f_->Text5->text(), QString::number(n0));
    QCOMPARE(f_->Text8->text(), QString::number(k));
    QCOMPARE(Main.Hpic, hpic);
    QCOMPARE(Main.PicWidth, width);
    QCOMPARE(f_->Picture1->height(), int(std::lround(hpic * 24.91)));
    QCOMPARE(f_->Picture1->width(), int(std::lround(width * 24.91)));

    QVERIFY2(std::fabs(s.AlfaZv - arm) < 1e-12, qPrintable(QString::number(s.AlfaZv, 'g', 17)));

    // Each linear column: the core at +-1, one star pair at +-arm, zero elsewhere.
    for (int i = 1; i <= k; ++i) {
        int ones = 0, stars = 0, zeros = 0;
        for (int n = 1; n <= N; ++n) {
            const double x = s.Xplan(i, n);
            if (std::fabs(std::fabs(x) - 1) < 1e-12 && n <= core) ++ones;
            else if (std::fabs(std::fabs(x) - arm) < 1e-12 && n > core && n <= core + 2 * k) ++stars;
            else if (x == 0) ++zeros;
        }
        QCOMPARE(ones, core);
        QCOMPARE(stars, 2);
        QCOMPARE(zeros, N - core - 2);
    }
    // Linear and interaction columns are orthogonal to each other, to the constant and to the squares.
    auto dot = [&](int a, int b) {
        double v = 0;
        for (int n = 1; n <= N; ++n) v += (a ? s.Xplan(a, n) : 1) * (b ? s.Xplan(b, n) : 1);
        return v;
    };
    for (int a = 1; a <= k + m; ++a)
        for (int b = 0; b <= 2 * k + m; ++b)
            if (a != b) QVERIFY2(std::fabs(dot(a, b)) < 1e-9, qPrintable(QString("%1 %2").arg(a).arg(b)));
    // Interactions and squares are the products of the linear columns; the orthogonal plan centres the
    // squares by the mean square la2, which makes them orthogonal to each other and to the constant.
    const double xi2 = type == 1 ? la2 : 0;
    QVERIFY(std::fabs(s.Xi2sr - xi2) < 1e-12);
    for (int n = 1; n <= N; ++n)
        for (int p = 1; p <= k; ++p) {
            QVERIFY(std::fabs(s.Xplan(k + m + p, n) - (s.Xplan(p, n) * s.Xplan(p, n) - xi2)) < 1e-12);
            for (int q = p + 1; q <= k; ++q)
                QCOMPARE(s.Xplan(PairColumn(k, p, q), n), s.Xplan(p, n) * s.Xplan(q, n));
        }
    if (type == 1)
        for (int a = k + m + 1; a <= 2 * k + m; ++a)
            for (int b = 0; b < a; ++b)
                if (b == 0 || b > k + m) QVERIFY(std::fabs(dot(a, b)) < 1e-9);
    // Rotatable designs: the fourth moment is three times the mixed one, sum x_i^4 = 3 sum x_i^2 x_j^2.
    if (type == 2 || type == 3)
        for (int p = 1; p <= k; ++p)
            QVERIFY(std::fabs(s.EXi4[p] - 3 * s.EXi2[PairColumn(k, 1, 2)]) < 1e-9);
    QVERIFY2(std::fabs(s.la2 - la2) < 1e-12, qPrintable(QString::number(s.la2, 'g', 17)));
    QVERIFY2(std::fabs(s.la4 - la4) < 1e-12, qPrintable(QString::number(s.la4, 'g', 17)));
}

// The printed table, its sums, the constants and the figures of the default plan and of the other types.
void Form18Test::printedPlan()
{
    for (int type : {2, 1, 3, 4}) {
        build(type, 4);
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        const StatState& s = Stat;
        const int N = s.Nplan;
        const double H = 42, Ypic = H - N / 2.0;
        QCOMPARE(Main.Ypic, Ypic);
        // Columns: linear at 1.2 apart, interactions from 1.2 after at 0.8 apart, squares 1.2 apart; every
        // level ends a blank before the next column starts, its sign and digits apart from the next level's.
        const double pos[15] = {0, 1.2, 2.4, 3.6, 4.8, 5.6, 6.4, 7.2, 8.0, 8.8, 10.0, 11.2, 12.4, 13.6, 15.6};
        const double gap = f_->Picture1->TextWidth(" ");
        for (int j = 1; j <= 14; ++j) {
            const double p = pos[j - 1];
            for (int n = 1; n <= N; ++n) {
                const QString t = textAt(p, H - (n - 1) / 2.0);
                QVERIFY2(!t.isNull(), qPrintable(QString("column %1 run %2").arg(j).arg(n)));
                QCOMPARE(number(t), RoundDecimals(s.Xplan(j, n), 2));
                QString shown = t;
                while (shown.endsWith(' ')) shown.chop(1);  // its visible end; the next starts at pos[j]
                QVERIFY2(p + f_->Picture1->TextWidth(shown) + gap <= pos[j],
                         qPrintable(QString("column %1 run %2: %3").arg(j).arg(n).arg(t)));
            }
            double sum = 0, sum2 = 0;
            for (int n = 1; n <= N; ++n) {
                sum += s.Xplan(j, n);
                sum2 += s.Xplan(j, n) * s.Xplan(j, n);
            }
            QVERIFY(std::fabs(number(textAt(p, Ypic - 0.5)) - RoundDecimals(sum, 2)) < 1e-9);
            QVERIFY(std::fabs(number(textAt(p, Ypic - 1)) - RoundDecimals(sum2, 2)) < 0.011);
        }
        QCOMPARE(textAt(15.1, Ypic - 0.5), QString("   EXi"));
        QCOMPARE(textAt(15.1, Ypic - 1.5), QString("   EXi4"));
        QCOMPARE(Main.Xpic, 15.6);
        QCOMPARE(textAt(0, Ypic - 4), QString("к-во точек ядра=          16"));
        QCOMPARE(textAt(0, Ypic - 4.5), QString("к-во звездных точек=  8"));
        QCOMPARE(textAt(0, Ypic - 5), QString("к-во нулевых точек=     %1").arg(s.N0));
        QCOMPARE(textAt(0, Ypic - 5.5), QString("к-во точек плана=         %1").arg(N));
        QVERIFY(textAt(8, Ypic - 4).startsWith("звездное плечо=     "));
        QCOMPARE(number(textAt(8, Ypic - 4).mid(20)), s.AlfaZv);
        QCOMPARE(textAt(8, Ypic - 4.5).isNull(), type != 1);
        QCOMPARE(textAt(19, Ypic - 4).isNull(), type != 2 && type != 3);
        QCOMPARE(textAt(19, Ypic - 5).isNull(), type != 3);
        QVERIFY(textAt(0, Ypic - 2.5).startsWith("табличные коэффициенты  k1= "));
        const QString computed = textAt(0, Ypic - 3);
        QVERIFY(computed.startsWith("расчетные коэффициенты  k1= "));
        QCOMPARE(QString::fromStdString(Main.TxtK), computed);
        if (type == 2) {
            // Rotatable constants from the moments: k3 = 1 / sum x^2 = 1 / (16 + 2 * 4), k4 = 3 / sum x^4 =
            // 3 / (16 + 2 * 16), rounded to four decimals, or four significant digits where those show fewer.
            QVERIFY2(computed.contains("  k3= 0,04167  "), qPrintable(computed));
            QVERIFY2(computed.contains("  k4= 0,0625  "), qPrintable(computed));
        }
        if (type == 1) QVERIFY(computed.contains("k1= 0  k2= 0"));
        messages_->messages.clear();
    }
}

void Form18Test::refusedBuildKeepsThePlan_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("n0Typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("gap in the factors") << 2 << QList<int>{1, 2, 4} << QString()
                                        << "Факторы должны быть отмечены по порядку";
    QTest::newRow("one factor") << 2 << QList<int>{1} << QString() << "К-во факторов должно быть от 2 до 6";
    QTest::newRow("no factor") << 3 << QList<int>{} << QString() << "К-во факторов должно быть от 2 до 6";
    // N0 typed: a count up to the most centre runs the level tables hold for the plan's factors.
    QTest::newRow("two factors with 13 centre runs")
        << 2 << QList<int>{1, 2} << QString("13")
        << "Ошибка при составление плана\nЗадайте правильно число нулевых точек N0: целое число от 0 до 12";
    QTest::newRow("centre runs not a number")
        << 2 << QList<int>{1, 2, 3} << QString("два")
        << "Ошибка при составление плана\nЗадайте правильно число нулевых точек N0: целое число от 0 до 10";
    QTest::newRow("six factors with 1,5 centre runs")
        << 1 << QList<int>{1, 2, 3, 4, 5, 6} << QString("1,5")
        << "Ошибка при составление плана\nЗадайте правильно число нулевых точек N0: целое число от 0 до 15";
    QTest::newRow("rotatable without centre runs") << 2 << QList<int>{1, 2} << QString("0")
                                                   << "Ошибка при составление плана";
    QTest::newRow("D-optimal of 3 factors") << 4 << QList<int>{1, 2, 3} << QString()
                                            << "D-оптимальный план Бокса строится только для 4 или 5 факторов";
}

// A refused build shows one message and leaves the plan that was built before: type, factors, counts,
// design and constants.
void Form18Test::refusedBuildKeepsThePlan()
{
    QFETCH(int, type);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, n0Typed);
    QFETCH(QString, message);
    build(3, 5);  // uniform-rotatable, 5 factors
    QVERIFY(messages_->messages.empty());
    const StatState before = Stat;
    const int16_t kodPlan = Main.kodPlan;
    const std::string txtK = Main.TxtK;

    typeOption(type)->click();
    for (int i = 1; i <= 6; ++i) f_->Check3[i]->setChecked(ticked.contains(i));
    f_->Check1->setChecked(!n0Typed.isEmpty());
    f_->Text5->setText(n0Typed.isEmpty() ? QString("0") : n0Typed);
    const auto printedBefore = record().size();
    f_->Command14->click();
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(lastMessage(), message);
    QCOMPARE(f_->Text8->text(), QString("5"));
    QCOMPARE(Main.kodPlan, kodPlan);
    QCOMPARE(Stat.Nf, before.Nf);
    QVERIFY(Stat.Nfak == before.Nfak);
    QCOMPARE(Stat.N0, before.N0);
    QCOMPARE(Stat.Nplan, before.Nplan);
    QCOMPARE(Stat.kmax, before.kmax);
    QCOMPARE(Stat.AlfaZv, before.AlfaZv);
    QVERIFY(Stat.Xplan == before.Xplan);
    QVERIFY(Stat.EXi2 == before.EXi2);
    const double kb[7] = {before.k1, before.k2, before.k3, before.k4, before.k5, before.k6, before.k7};
    const double ka[7] = {Stat.k1, Stat.k2, Stat.k3, Stat.k4, Stat.k5, Stat.k6, Stat.k7};
    for (int i = 0; i < 7; ++i) QCOMPARE(ka[i], kb[i]);
    QCOMPARE(Main.TxtK, txtK);
    // Nothing of a plan is printed: at most the cleared grid with its column numbers.
    for (std::size_t i = 0; i < record().size(); ++i)
        if (record()[i].kind == PictureRecordItem::Kind::Text && record().size() != printedBefore)
            QVERIFY2(record()[i].y == -0.5, qPrintable(record()[i].text));
}

void Form18Test::standardTestRegressionAndOptimum_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("k");
    QTest::newRow("rotatable, 2") << 2 << 2;
    QTest::newRow("rotatable, 4") << 2 << 4;
    QTest::newRow("rotatable, 6") << 2 << 6;
    QTest::newRow("uniform-rotatable, 3") << 3 << 3;
    QTest::newRow("uniform-rotatable, 5") << 3 << 5;
    QTest::newRow("orthogonal, 4") << 1 << 4;
    QTest::newRow("D-optimal, 5") << 4 << 5;
}

// The standard test at zero levels 0 and intervals 1: the criterion of each run is the full quadratic at
// its coded levels; the regression gives every coefficient 1 and each red point on its blue one; the
// stationary point of two factors is -1/3, -1/3 with the value 2/3.
void Form18Test::standardTestRegressionAndOptimum()
{
    QFETCH(int, type);
    QFETCH(int, k);
    build(type, k);
    f_->Command4->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const StatState& s = Stat;
    const int N = s.Nplan, m = k * (k - 1) / 2;
    QCOMPARE(number(f_->Text6->text()), double(1 + 2 * k + m));
    double lo = 1e300, hi = -1e300;
    for (int n = 1; n <= N; ++n) {
        std::vector<double> x;
        for (int i = 1; i <= k; ++i) x.push_back(s.Xplan(i, n));
        const double y = StandardSurface(x);
        QVERIFY(std::fabs(s.Yexp[n] - y) < 1e-12 * (1 + std::fabs(y)));
        QCOMPARE(number(textAt(Main.Xpic, Main.Hpic - (n - 1) / 2.0)), double(n));
        QCOMPARE(number(textAt(Main.Xpic + 2, Main.Hpic - (n - 1) / 2.0)), ShownRound(y, 6));
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    const double mp = (hi - lo) / 10;
    QVERIFY(std::fabs(number(f_->Text20->text()) - mp) < 1e-6);
    QVERIFY(std::fabs(number(f_->Text7->text()) - lo) < 1e-6);
    const auto blue = circles(RGB(0, 0, 250), 0.1);
    QCOMPARE(int(blue.size()), N);

    f_->Command1->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    for (int j = 0; j <= 2 * k + m; ++j) {
        QVERIFY2(std::fabs(s.Breg[j] - 1) < 1e-9, qPrintable(QString("b%1 = %2").arg(j).arg(s.Breg[j])));
        QVERIFY(textAt(26, Main.Ypic - 2 - j / 2.0).startsWith(QString("b%1  =  ").arg(j)));
    }
    const auto red = circles(RGB(250, 0, 0), 0.2);
    QCOMPARE(int(red.size()), N + 1);  // the runs and the legend
    for (int n = 1; n <= N; ++n) {
        QVERIFY(std::fabs(red[n].x - blue[n - 1].x) < 1e-12);
        QVERIFY(std::fabs(red[n].y - blue[n - 1].y) < 1e-9);
    }
    QCOMPARE(textAt(1, -1), QString("расчет"));
    QCOMPARE(textAt(1, -1.5), QString("эксперимент"));

    f_->Command5->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    // The stationary point of the surface: 2 x_i + sum_{j != i} x_j = -1, so every x_i = -1 / (k + 1),
    // and the value there 1 - k / (2 (k + 1)).
    const double xo = -1.0 / (k + 1), yo = 1 - k / (2.0 * (k + 1));
    for (int i = 1; i <= k; ++i) {
        QVERIFY(std::fabs(number(f_->Text3[i]->text()) - xo) < 1e-9);
        QVERIFY(std::fabs(number(f_->Text4[i]->text()) - xo) < 1.1e-6);
    }
    QVERIFY(std::fabs(f_->pointValue() - yo) < 1e-9);
    const QString line = textAt(0, Main.Ypic - 21);
    QVERIFY(line.startsWith("       X0        X1"));
    if (k == 2) {
        QCOMPARE(f_->Text4[1]->text(), QString("-0,333333"));
        QVERIFY2(line.endsWith("Yopt= 0,666667"), qPrintable(line));
    }
    // The surface's Hessian has 2 on its diagonal and 1 off it: the eigenvalues 1 (k - 1 times) and k + 1,
    // a minimum.
    QString eigen;
    for (int i = 1; i < k; ++i) eigen += "  1";
    eigen += QString("  %1)").arg(k + 1);
    const QString kind = textAt(12, Main.Ypic - 16.5 - (k + 1) / 2.0);
    QVERIFY2(kind.startsWith("X(i)opt - минимум критерия (собственные значения гессиана:") && kind.endsWith(eigen),
             qPrintable(kind));
    // The label beside the window's controls says the same, eigenvalues and all, within its room.
    QLabel* label = findByName<QLabel>(f_, "LabelOpt");
    QCOMPARE(label->text(), kind);
    QVERIFY(label->isVisible() && label->wordWrap());
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QVERIFY(f_->rect().contains(label->geometry()));
    QCOMPARE(textAt(1, Main.Ypic - 6.5), QString("Исходная система линейных уравнений и ее решение"));
    QVERIFY(textAt(0, Main.Ypic - 7.5).startsWith("    1 -е       0 =   "));
    noBrokenNumbers();
}

void Form18Test::additionalTests_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<double>("reference");
    QTest::addColumn<bool>("quadratic");
    QTest::newRow("Y(u)=u") << 1 << 10.0 << false;
    QTest::newRow("X1+X1^2") << 2 << 2.0 << true;
    QTest::newRow("X1+X2+X3+X4") << 3 << 4.0 << true;
    QTest::newRow("X1*X2*X3*X4") << 4 << 1.0 << false;
    QTest::newRow("X1*X2*X3/X4^2") << 5 << 1.0 << false;
    QTest::newRow("six products") << 6 << 6.0 << true;
    QTest::newRow("X1^2*X2^2") << 7 << 1.0 << false;
    QTest::newRow("sum of squares") << 8 << 4.0 << true;
    QTest::newRow("nine terms") << 9 << 8.0 << true;
}

// The nine tests on the default plan at levels 2 + 0.5 x: the reference value in Text6, the responses
// from the formulas, and the regression reproducing them exactly where the test is a quadratic.
void Form18Test::additionalTests()
{
    QFETCH(int, test);
    QFETCH(double, reference);
    QFETCH(bool, quadratic);
    build(2, 4);
    for (int i = 1; i <= 6; ++i) {
        f_->Text1[i]->setText("2");
        f_->Text2[i]->setText("0,5");
    }
    f_->Option8->click();
    forms.get<Form8>().Option[test]->click();
    f_->Command4->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QCOMPARE(number(f_->Text6->text()), reference);
    const StatState& s = Stat;
    for (int n = 1; n <= s.Nplan; ++n) {
        double x[5];
        for (int i = 1; i <= 4; ++i) x[i] = 2 + 0.5 * s.Xplan(i, n);
        const double y[10] = {0,
                              double(n),
                              x[1] + x[1] * x[1],
                              x[1] + x[2] + x[3] + x[4],
                              x[1] * x[2] * x[3] * x[4],
                              x[1] * x[2] * x[3] / (x[4] * x[4]),
                              x[1] * x[2] + x[1] * x[3] + x[1] * x[4] + x[2] * x[3] + x[2] * x[4] + x[3] * x[4],
                              x[1] * x[1] * x[2] * x[2],
                              x[1] * x[1] + x[2] * x[2] + x[3] * x[3] + x[4] * x[4],
                              x[1] + x[2] + x[3] + x[4] + x[1] * x[4] + x[2] * x[4] + x[3] * x[4] + x[4] * x[4]};
        QVERIFY(std::fabs(s.Yexp[n] - y[test]) < 1e-12 * (1 + std::fabs(y[test])));
    }
    f_->Command1->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    double worst = 0;
    for (int n = 1; n <= s.Nplan; ++n) {
        worst = std::max(worst, std::fabs(s.Yras[n] - s.Yexp[n]));
        QCOMPARE(number(textAt(Main.Xpic + 6, Main.Hpic - (n - 1) / 2.0)), ShownRound(s.Yras[n], 6));
    }
    if (test == 1) {
        // The criterion n of run n: from 1 to N, on a straight line from (0.5, 0) to (N / 2, 10).
        const int N = s.Nplan;
        QCOMPARE(f_->Text7->text(), QString("1"));
        QCOMPARE(number(f_->Text20->text()), ShownRound((N - 1) / 10.0, 6));
        const auto blue = circles(RGB(0, 0, 250), 0.1);
        QCOMPARE(int(blue.size()), N + 1);  // and the legend after the regression
        for (int n = 1; n <= N; ++n) {
            QCOMPARE(blue[n - 1].x, n / 2.0);
            QVERIFY(std::fabs(blue[n - 1].y - 10.0 * (n - 1) / (N - 1)) < 1e-9);
        }
    }
    if (quadratic)
        QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst)));
    else
        QVERIFY2(worst > 1e-3, qPrintable(QString::number(worst)));
}

// With two factors the tests read X3 and X4 as 0 in every run, whatever a series left in Xexp.
void Form18Test::additionalTestsLevelsOutsideThePlan()
{
    build(2, 2);
    for (int n = 0; n <= 91; ++n)
        for (int i = 3; i <= 9; ++i) Stat.Xexp(i, n) = 7 + n;
    f_->Text1[1]->setText("1");
    f_->Option8->click();
    forms.get<Form8>().Option[3]->click();  // X1 + X2 + X3 + X4
    f_->Command4->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    for (int n = 1; n <= Stat.Nplan; ++n) QCOMPARE(Stat.Yexp[n], 1 + Stat.Xplan(1, n) + Stat.Xplan(2, n));
    // X4 of 0 outside the plan: the fifth test would divide by zero in the first run.
    forms.get<Form8>().Option[5]->click();
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Деление на ноль в эксперименте  1"));
}

// A level X4 of 0 stops the fifth test at the first such run; the runs before keep their responses.
void Form18Test::divisionByZeroInTheFifthTest()
{
    build(2, 4);
    for (int i = 1; i <= 3; ++i) f_->Text1[i]->setText("1");
    f_->Option8->click();
    forms.get<Form8>().Option[5]->click();
    for (int n = 1; n <= 91; ++n) Stat.Yexp[n] = -5;
    f_->Command4->click();
    int first = 0;
    for (int n = 1; n <= Stat.Nplan && !first; ++n)
        if (Stat.Xplan(4, n) == 0) first = n;
    QVERIFY(first > 1);
    QCOMPARE(lastMessage(), QString("Деление на ноль в эксперименте  %1").arg(first));
    QCOMPARE(messages_->messages.back().title, QString("Orvane7m"));
    for (int n = 1; n < first; ++n) {
        const double x4 = Stat.Xplan(4, n);
        QCOMPARE(Stat.Yexp[n], (1 + Stat.Xplan(1, n)) * (1 + Stat.Xplan(2, n)) * (1 + Stat.Xplan(3, n)) / (x4 * x4));
    }
    QCOMPARE(Stat.Yexp[first], -5.0);
    noBrokenNumbers();
}

void Form18Test::responseFileAndCriterionForms_data()
{
    QTest::addColumn<int>("form");  // 0 Y, 1 dY, 2 dY^2, 3 Abs(dY)
    QTest::addColumn<bool>("divide");
    for (int form = 0; form < 4; ++form)
        for (bool divide : {false, true})
            QTest::newRow(qPrintable(QString("form %1%2").arg(form).arg(divide ? ", dY/Yopt" : ""))) << form << divide;
}

// A response file for the two-factor rotatable plan: its levels ticked and shown, and the criterion of
// each run in the four forms, with and without the division by the reference.
void Form18Test::responseFileAndCriterionForms()
{
    QFETCH(int, form);
    QFETCH(bool, divide);
    build(2, 2);
    const int N = Stat.Nplan;
    QCOMPARE(N, 11);
    std::vector<double> y;
    for (int n = 1; n <= N; ++n) y.push_back(0.5 * n * n - 3.25 * n + 1.125);
    const double yopt = 2.5;
    writeResponseFile(2, N, yopt, {100, -0.5}, {10, 0.25}, y);
    f_->Option7->click();
    QRadioButton* forms4[4] = {f_->Option18, f_->Option19, f_->Option20, f_->Option21};
    forms4[form]->click();
    f_->Check4->setChecked(divide);
    f_->Command4->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QVERIFY(f_->Check3[1]->isChecked() && f_->Check3[2]->isChecked());
    for (int i = 3; i <= 6; ++i) QVERIFY(!f_->Check3[i]->isChecked());
    QCOMPARE(f_->Text1[1]->text(), QString("100"));
    QCOMPARE(f_->Text1[2]->text(), QString("-0,5"));
    QCOMPARE(f_->Text2[1]->text(), QString("10"));
    QCOMPARE(f_->Text2[2]->text(), QString("0,25"));
    QCOMPARE(Stat.X0f[1], 100.0);
    QCOMPARE(Stat.dXf[2], 0.25);
    QCOMPARE(f_->Text6->text(), QString("2,5"));
    const double d = divide ? yopt : 1;
    QCOMPARE(Stat.Yexp[99], d);
    double lo = 1e300, hi = -1e300;
    std::vector<double> c;
    for (int n = 1; n <= N; ++n) {
        const double v = y[n - 1];
        const double want = form == 0   ? v / d
                             : form == 1 ? (v - yopt) / d
                             : form == 2 ? (v - yopt) * (v - yopt) / d
                                         : std::fabs(v - yopt) / d;
        c.push_back(want);
        QVERIFY2(std::fabs(Stat.Yexp[n] - want) < 1e-12, qPrintable(QString("run %1: %2 / %3").arg(n).arg(Stat.Yexp[n]).arg(want)));
        QVERIFY(std::fabs(number(textAt(Main.Xpic + 2, Main.Hpic - (n - 1) / 2.0)) - want) < 1.1e-6);
        lo = std::min(lo, want);
        hi = std::max(hi, want);
    }
    QVERIFY(std::fabs(number(f_->Text7->text()) - lo) < 1.1e-6);
    QVERIFY(std::fabs(number(f_->Text20->text()) - (hi - lo) / 10) < 1.1e-6);
    const auto blue = circles(RGB(0, 0, 250), 0.1);
    QCOMPARE(int(blue.size()), N);
    for (int n = 1; n <= N; ++n) {
        QCOMPARE(blue[n - 1].x, n / 2.0);
        QVERIFY(std::fabs(blue[n - 1].y - (c[n - 1] - lo) / ((hi - lo) / 10)) < 1e-9);
        QVERIFY(blue[n - 1].y > -1e-9 && blue[n - 1].y < 10 + 1e-9);
    }
    // Pressing the button again gives the same criterion: the responses come again from the file.
    f_->Command4->click();
    for (int n = 1; n <= N; ++n) QVERIFY(std::fabs(Stat.Yexp[n] - c[n - 1]) < 1e-12);
}

// Files the workbench refuses: the message names the file, and the boxes and the responses stay.
void Form18Test::refusedResponseFiles()
{
    build(2, 4);
    f_->Option7->click();
    for (int n = 0; n < 100; ++n) Stat.Yexp[n] = 0.5 * n;
    const StatState before = Stat;
    auto unchanged = [&] {
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(f_->Check3[i]->isChecked(), i <= 4);
            QCOMPARE(f_->Text1[i]->text(), QString("0"));
            QCOMPARE(f_->Text2[i]->text(), QString("1"));
        }
        QVERIFY(Stat.Yexp == before.Yexp);
        QVERIFY(Stat.X0f == before.X0f);
        QVERIFY(Stat.dXf == before.dXf);
        QCOMPARE(Stat.Yopt, before.Yopt);
        QCOMPARE(f_->Text6->text(), QString("100"));
    };
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Не могу найти файл\n\\Dat\\NabPlan4.txt"));
    unchanged();

    std::vector<double> y(26, 1.0);
    writeResponseFile(4, 20, 1, {1, 2, 3}, {1, 1, 1}, y);  // 3 factor lines in a 4-factor file of 20 runs
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Не верное количество факторов или экспериментов в файле\n\\Dat\\NabPlan4.txt"));
    unchanged();

    QFile file(ProgramPath("Dat/NabPlan4.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("title\r\n 3             26            0\r\n");
    file.close();
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Не верное количество факторов или экспериментов в файле\n\\Dat\\NabPlan4.txt"));
    unchanged();

    writeResponseFile(4, 26, 1, {1, 2, 3, 4}, {1, 1, 1, 1}, std::vector<double>(25, 1.0));  // a run missing
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Ошибка чтения данных из файла\n\\Dat\\NabPlan4.txt"));
    QCOMPARE(messages_->messages.back().title, QString("Orvane7m"));
    unchanged();
}

// A reference of 0 with "dY/Yopt", and criteria that are all equal: "Ошибка при расчетах", and the
// regression that would divide by the scale refuses too; no number that is none anywhere.
void Form18Test::criterionFaults()
{
    build(2, 2);
    writeResponseFile(2, 11, 0, {0, 0}, {1, 1}, std::vector<double>(11, 3.0));
    f_->Option7->click();
    f_->Check4->setChecked(true);
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Ошибка при расчетах"));
    QVERIFY(circles(RGB(0, 0, 250), 0.1).empty());
    noBrokenNumbers();

    f_->Check4->setChecked(false);
    messages_->messages.clear();
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Ошибка при расчетах"));
    QCOMPARE(f_->Text20->text(), QString("0"));
    QVERIFY(circles(RGB(0, 0, 250), 0.1).empty());
    f_->Command1->click();
    QCOMPARE(lastMessage(), QString("Ошибка при обработке данных"));
    f_->Command13->click();
    QCOMPARE(lastMessage(), QString("Ошибка при построение графиков"));
    noBrokenNumbers();

    // Levels typed wrong, even in a row outside the plan.
    f_->Option6->click();
    f_->Text2[6]->setText("x");
    messages_->messages.clear();
    f_->Command4->click();
    QCOMPARE(lastMessage(), QString("Введите правильно нулевые уровни и интервалы"));
}

// The value at the optimum and at a typed point is kept apart from the responses: a second regression
// gives the first one's coefficients; "f (X1...X6)=" at the centre shows b0; a Text1 that holds no
// number changes nothing.
void Form18Test::pointValuesKeepTheResponses()
{
    build(2, 3);
    f_->Option8->click();
    forms.get<Form8>().Option[8]->click();  // X1^2 + X2^2 + X3^2 (+ X4^2, X4 outside the plan)
    f_->Text1[1]->setText("0,5");
    f_->Command4->click();
    f_->Command1->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const auto breg = Stat.Breg;
    const auto yexp = Stat.Yexp;
    f_->Command5->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QVERIFY(Stat.Yexp == yexp);
    f_->Text1[1]->setText("0");
    f_->Command9->click();
    QVERIFY(Stat.Yexp == yexp);
    QCOMPARE(number(f_->Text9->text()), breg[0]);
    QCOMPARE(f_->pointValue(), breg[0]);
    f_->Command1->click();
    for (int j = 0; j < 28; ++j) QCOMPARE(Stat.Breg[j], breg[j]);

    // The criterion forms of a point: with "dY^2" and "dY/Yopt" at the point (1, 1, 1) of the surface
    // with every coefficient 1 the value is 0 (Yopt is then the number of coefficients, 10).
    for (double& b : Stat.Breg) b = 1;
    for (int i = 1; i <= 3; ++i) f_->Text1[i]->setText("1");
    f_->Option20->click();
    f_->Check4->setChecked(true);
    f_->Command9->click();
    QCOMPARE(f_->pointValue(), 0.0);
    f_->Option19->click();
    f_->Text1[3]->setText("0");  // 1 + 2 + 1 + 2 = 6 terms left: (6 - 10) / 10
    f_->Command9->click();
    QVERIFY(std::fabs(f_->pointValue() + 0.4) < 1e-12);

    messages_->messages.clear();
    f_->Text9->setText("Text9");
    f_->Text1[2]->setText("два");
    f_->Command9->click();
    QCOMPARE(lastMessage(), QString("Введите правильно нулевые уровни и интервалы"));
    QCOMPARE(f_->Text9->text(), QString("Text9"));
    QVERIFY(std::fabs(f_->pointValue() + 0.4) < 1e-12);
}

// After "задать X(i)opt=0" each factor's curve passes through the regression's value at the centre.
void Form18Test::graphsThroughTheOptimum()
{
    build(3, 3);
    f_->Command4->click();
    f_->Command1->click();
    f_->Command5->click();
    QVERIFY(number(f_->Text3[1]->text()) != 0);
    f_->Command6->click();
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(f_->Text3[i]->text(), QString("0"));
        QCOMPARE(f_->Text4[i]->text(), QString("0"));
    }
    f_->Command13->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const auto dots = circles(RGB(1, 0, 0), 0.04);
    QCOMPARE(int(dots.size()), 3 * 33);
    const double mp = number(f_->Text20->text()), lmin = number(f_->Text7->text());
    for (int b = 1; b <= 3; ++b) {
        // Along factor b with the others at 0: 1 + x + x^2 (the standard surface).
        for (int d = 0; d <= 32; ++d) {
            const PictureRecordItem& p = dots[std::size_t((b - 1) * 33 + d)];
            const double x = d / 16.0 - 1;
            QCOMPARE(p.x, d / 8.0 + 5 * b - 4);
            QVERIFY(std::fabs(p.y - (1 + x + x * x - lmin) / mp) < 1e-9);
        }
        QVERIFY(std::fabs(dots[std::size_t((b - 1) * 33 + 16)].y - (Stat.Breg[0] - lmin) / mp) < 1e-9);
    }
}

// A regression with no quadratic terms has no stationary point: the message, and nothing shown. The
// D-optimal option with a plan of three factors in the tables fits nothing.
void Form18Test::optimumOfASingularSystem()
{
    build(2, 3);
    f_->Command4->click();
    f_->Option15->click();
    const auto breg = Stat.Breg;
    f_->Command1->click();
    QCOMPARE(lastMessage(), QString("D план только для 4-х или 5-и факторов"));
    QVERIFY(Stat.Breg == breg);
    QVERIFY(circles(RGB(250, 0, 0), 0.2).empty());
    messages_->messages.clear();

    build(2, 4);
    f_->Option8->click();
    forms.get<Form8>().Option[3]->click();  // X1 + X2 + X3 + X4
    f_->Command4->click();
    f_->Command1->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    f_->Command5->click();
    QCOMPARE(lastMessage(), QString("Ошибка при решение системы линейных уравнений\n"));
    for (int i = 1; i <= 6; ++i) QCOMPARE(f_->Text4[i]->text(), QString("0"));
    noBrokenNumbers();
}

void Form18Test::sheetScrollClearAndClose()
{
    PictureBox* sheet = f_->Picture1;
    PictureBox* box = f_->Picture3;
    build(3, 6);
    // A new plan shows the sheet from its top: the plan table's first row whole, at the top of the view.
    QCOMPARE(f_->VScroll1->value(), 0);
    QCOMPARE(sheet->y(), 0);
    QVERIFY(!textAt(0, Main.Hpic).isNull());
    f_->VScroll1->setValue(100);
    QCOMPARE(sheet->y(), box->height() - sheet->height() - 4);
    f_->VScroll1->setValue(0);
    QCOMPARE(sheet->y(), 0);
    f_->HScroll1->setValue(100);
    QCOMPARE(sheet->x(), box->width() - sheet->width());
    f_->HScroll1->setValue(0);
    QCOMPARE(sheet->x(), 0);

    // Another plan window set a sheet size: the cleared sheet takes it.
    Main.Hpic = 50;
    Main.PicWidth = 20;
    f_->Command7->click();
    QCOMPARE(sheet->height(), int(std::lround(50 * 24.91)));
    QCOMPARE(sheet->width(), int(std::lround(20 * 24.91)));
    for (const PictureRecordItem& r : record())
        if (r.kind == PictureRecordItem::Kind::Text) QCOMPARE(r.y, -0.5);

    f_->Option8->click();
    QVERIFY(forms.isLoaded<Form8>());
    f_->Command3->click();
    QVERIFY(!forms.isLoaded<Form18>());
    QVERIFY(!forms.isLoaded<Form8>());
}


// Responses from a file that are the standard surface turned over, -(1 + x1 + x2 + x1 x2 + x1^2 + x2^2): the
// same stationary point (-1/3, -1/3), now a maximum of the criterion (Hessian eigenvalues -3 and -1); and
// 1 + x1^2 - x2^2, a saddle.
void Form18Test::optimumKindBesideTheOptimum()
{
    struct Case {
        std::function<double(double, double)> y;
        const char* kind;
        double eigen[2];
    };
    const Case cases[] = {
        {[](double a, double b) { return -StandardSurface({a, b}); }, "максимум критерия", {-3, -1}},
        {[](double a, double b) { return 1 + a * a - b * b; }, "седловая точка критерия", {-2, 2}},
    };
    for (const Case& c : cases) {
        build(2, 2);
        std::vector<double> y;
        for (int n = 1; n <= Stat.Nplan; ++n) y.push_back(c.y(Stat.Xplan(1, n), Stat.Xplan(2, n)));
        writeResponseFile(2, Stat.Nplan, 1, {0, 0}, {1, 1}, y);
        f_->Option7->click();
        f_->Option18->click();
        f_->Command4->click();
        f_->Command1->click();
        f_->Command5->click();
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        const QString kind = textAt(12, Main.Ypic - 18);
        QVERIFY2(kind.startsWith(QString("X(i)opt - ") + QString::fromUtf8(c.kind)), qPrintable(kind));
        // The eigenvalues of the fit to the file's responses (kept to 1e-6), cut to four digits.
        const QStringList eigen = kind.section(':', 1).chopped(1).split(' ', Qt::SkipEmptyParts);
        QCOMPARE(eigen.size(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(std::fabs(number(eigen[i]) - c.eigen[i]) < 2e-3, qPrintable(kind));
        QCOMPARE(findByName<QLabel>(f_, "LabelOpt")->text(), kind);
    }
}

QTEST_MAIN(Form18Test)
#include "form18_test.moc"
