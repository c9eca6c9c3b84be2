// The README's "A first plan" followed through the windows' buttons, with runs of three years instead of
// two hundred: the observed drifts of Mercury from a post-Newtonian run written through the statistics
// window, the plan of the system velocity's X and Y components run as a series with the gravity speed at 1,
// the drifts of its nine runs fitted into the plan's drift file, the weights, the criterion and the optimum.

#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "experiments/Form19.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

// The six drifts of each row of a drift file (rows 1.. after `header` lines), in display units.
std::vector<std::array<double, 7>> driftRows(const QString& relative, int header)
{
    std::vector<std::array<double, 7>> rows;
    for (const QString& line : FileRecords(relative, header)) {
        const QStringList items = line.simplified().split(u' ');
        std::array<double, 7> r{};
        for (int k = 1; k <= 6 && k < items.size(); ++k)
            r[std::size_t(k)] = items[k].toDouble() / 1e6;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

class FirstPlanTest : public WindowTest {
    Q_OBJECT

    QStringList sounds_;

    template <typename T = QLineEdit>
    T* in(QWidget* form, const QString& name)
    {
        return findByName<T>(form, name);
    }
    void press(QWidget* form, const QString& name) { QTest::mouseClick(in<QPushButton>(form, name), Qt::LeftButton); }
    void type(QWidget* form, const QString& name, const QString& text)
    {
        QLineEdit* box = in(form, name);
        QVERIFY(box);
        box->clear();
        typeText(box, text);
    }
    void choose(QWidget* form, const QString& name) { clickIndicator(in<QRadioButton>(form, name)); }
    void tick(QWidget* form, const QString& name, bool on)
    {
        if (in<QCheckBox>(form, name)->isChecked() != on)
            clickIndicator(in<QCheckBox>(form, name));
    }

private slots:
    void init()
    {
        sounds_.clear();
        setSoundHook([this](const QString& path) { sounds_ << path; });
        QVERIFY(startProgram());
    }
    void cleanup()
    {
        endProgram();
        setSoundHook({});
    }
    void fromAFreshStartToTheOptimum();
};

void FirstPlanTest::fromAFreshStartToTheOptimum()
{
    // 1. The observed drifts: a post-Newtonian run of the plan's years, fitted, written into \Dox\OrvaneNab.dat.
    press(&forms.get<Form1>(), "Command1");  // "К моделированию"
    Form2* f2 = &forms.get<Form2>();
    type(f2, "Text40", "1803");  // "закончить в" (the README's runs end in 2000)
    tick(f2, "Check20", true);   // "Записать параметры орбиты в файл"
    choose(f2, "Option8");       // "ОТО"
    press(f2, "Command1");       // "Начать"
    QVERIFY(QFile::exists(ProgramPath("Plan0/Txt1/Orvane1Ras1.txt")));
    press(f2, "Command3");  // "К статистике"
    Form6* f6 = &forms.get<Form6>();
    QVERIFY(f6->isVisible());
    type(f6, "Text28", "0");  // "план №"
    std::array<double, 3> observed{}, plusMinus{};
    for (int k : {1, 2}) {                                    // AlfaP, AlfaU
        choose(f6, "Option8");                                // "модели"
        choose(f6, QStringLiteral("Option4(%1)").arg(k));
        press(f6, "Command6");                                // "Загрузить данные полученные"
        press(f6, "Command9");                                // "Аппроксимировать данные выборки"
        QVERIFY(ParseNumber(in(f6, "Text24")->text(), observed[std::size_t(k)]));
        QVERIFY(ParseNumber(in(f6, "Text27")->text(), plusMinus[std::size_t(k)]));
        choose(f6, "Option7");                                // "имитаторе"
        choose(f6, "Option17");                               // "Dox"
        if (k == 1)
            press(f6, "Command4");                            // "Смещение в файле =": none yet
        press(f6, "Command5");                                // "Изменить смещение в файле"
    }
    QCOMPARE(messages_->texts(),
             QStringList{QStringLiteral("Не могу найти файл\n\\Dox\\OrvaneNab.dat | Orvane7")});
    messages_->messages.clear();
    const auto nab = driftRows(QStringLiteral("Dox/OrvaneNab.dat"), 2);
    QCOMPARE(nab.size(), std::size_t(11));
    QVERIFY(std::fabs(nab[0][1] - observed[1]) < 1e-6 && std::fabs(nab[0][2] - observed[2]) < 1e-6);

    // 2. The plan: X1 and X2 (the system velocity, 0 +/- 2 km/s), the gravity speed and the mass ratios at
    // their levels; its nine runs as a series, with the classic model again.
    choose(f2, "Option7");  // "Классика"
    press(f2, "Command10");  // "К плану"
    Form15* f15 = &forms.get<Form15>();
    tick(f15, "Check3(3)", false);
    tick(f15, "Check3(4)", false);
    for (const auto& [box, value] : {std::pair{"Text12(1)", "2"}, {"Text12(2)", "2"}, {"Text11(4)", "1"},
                                     {"Text11(6)", "1047,35"}, {"Text11(7)", "408523,7"}})
        type(f15, box, value);
    press(f15, "Command5");  // "1-Создать план"
    QCOMPARE(Stat.Nplan, int16_t(9));
    QCOMPARE(in(f15, "Text6")->text(), QStringLiteral("9"));
    press(f15, "Command8");  // "4-1-Выполнить на математической модели (форма2) эксперименты с №"
    QCOMPARE(messages_->texts(), QStringList{});
    QCOMPARE(sounds_, QStringList{ProgramPath("Arhiv/Zvuk_end1.wav")});
    for (int e = 1; e <= 9; ++e)  // a record at every perihelion and aphelion of the three years
        QVERIFY2(FileRecords(QStringLiteral("Plan1/Txt1/Orvane1Ras%1.txt").arg(e)).size() >= 20,
                 qPrintable(QString::number(e)));

    // 3. The runs' drifts into \Plan1\Orvane1Ras.dat: the read first, then "все из плана" for each parameter.
    choose(f6, "Option8");  // "модели"
    type(f6, "Text28", "1");
    tick(f6, "Check12", true);  // "все из плана"
    for (int k : {1, 2}) {
        choose(f6, QStringLiteral("Option4(%1)").arg(k));
        press(f6, "Command4");
        press(f6, "Command5");
    }
    QCOMPARE(messages_->texts(),
             QStringList{QStringLiteral("Не могу найти файл\n\\Plan1\\Orvane1Ras.dat | Orvane7")});
    messages_->messages.clear();
    const auto ras = driftRows(QStringLiteral("Plan1/Orvane1Ras.dat"), 3);
    QCOMPARE(ras.size(), std::size_t(9));
    // The velocity moves both drifts by far more than a fit's +/- (twice its standard deviation).
    for (int k : {1, 2}) {
        double lo = 1e9, hi = -1e9;
        for (const auto& r : ras) {
            lo = std::min(lo, r[std::size_t(k)]);
            hi = std::max(hi, r[std::size_t(k)]);
        }
        QVERIFY2(hi - lo > 10 * plusMinus[std::size_t(k)],
                 qPrintable(QStringLiteral("%1 +/-%2").arg(hi - lo).arg(plusMinus[std::size_t(k)])));
    }

    // 4. The weights, the criterion "dY^2" over Mercury's perihelion and node, the regression, the optimum.
    press(f15, "Command6");  // "Весовые коэффициенты и данные моделирования *"
    Form19* f19 = &forms.get<Form19>();
    type(f19, "Text11(1)", "100");
    type(f19, "Text12(1)", "100");
    press(f19, "Command5");  // "Сохранить"
    press(f15, "Command4");  // "3-Загрузить наблюдаемые вековые смещения параметров орбит планет"
    tick(f15, "Check2(2)", true);  // "Узлу восхождения"
    choose(f15, "Option20");       // "dY^2"
    press(f15, "Command10");       // "4-2- Рассчитать критерий оптимизации по данным"
    press(f15, "Command1");        // "5- Найти коэффициенты уравнения регрессии"
    press(f15, "Command7");        // "6- Оптимизировать параметры"
    QCOMPARE(messages_->texts(), QStringList{});
    for (int e = 1; e <= 9; ++e) {
        const auto& r = ras[std::size_t(e - 1)];
        const double y =
            std::pow((r[1] - nab[0][1]) / nab[0][1], 2) + std::pow((r[2] - nab[0][2]) / nab[0][2], 2);
        QVERIFY2(std::fabs(Stat.Yexp[std::size_t(e)] - y) < 1e-9 * (1 + y),
                 qPrintable(QStringLiteral("%1: %2 %3").arg(e).arg(Stat.Yexp[std::size_t(e)]).arg(y)));
    }

    // The optimum is near where the plan's drifts, taken as linear in the velocity, meet the observed ones:
    // the drifts bend a little over the plan, so the regression's stationary point lies within a tenth of
    // the interval from there. Per drift k, M = a0 + a1 vx + a2 vy fitted over the orthogonal plan (levels
    // 0 and +/-1 times 2 km/s).
    double a[3][3] = {}, b[3] = {};
    for (int k : {1, 2}) {
        double sum = 0;
        for (int e = 1; e <= 9; ++e) {
            const double m = ras[std::size_t(e - 1)][std::size_t(k)];
            sum += m;
            for (int j : {1, 2})
                a[k][j] += Stat.Xplan(std::size_t(j), std::size_t(e)) * m / 6 / 2;  // six points at +/-1
        }
        b[k] = nab[0][std::size_t(k)] - sum / 9;
    }
    const double det = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double vx = (b[1] * a[2][2] - a[1][2] * b[2]) / det, vy = (a[1][1] * b[2] - a[2][1] * b[1]) / det;
    double optX = 0, optY = 0;
    QVERIFY(ParseNumber(in(f15, "Text15(1)")->text(), optX));
    QVERIFY(ParseNumber(in(f15, "Text15(2)")->text(), optY));
    QVERIFY2(std::fabs(optX - vx) < 0.2 && std::fabs(optY - vy) < 0.2,
             qPrintable(QStringLiteral("%1 %2 against %3 %4").arg(optX).arg(optY).arg(vx).arg(vy)));
    QVERIFY(std::fabs(optX) < 2 && std::fabs(optY) < 2);  // inside the plan
}

QTEST_MAIN(FirstPlanTest)
#include "first_plan_test.moc"
