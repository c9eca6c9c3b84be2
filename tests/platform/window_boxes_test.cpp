// The boxes of the windows as a user reads them after the windows' own computations: every number the program
// writes shows its first character, and a typed value whose use overflows is refused with the window's message
// for wrong data instead of filling boxes with infinities and NaN (any such text stops the test loudly).

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "experiments/Form18.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form7.h"
#include "initial_data/Form1.h"
#include "initial_data/Form4.h"
#include "model/Form2.h"
#include "observations/Form22.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"
#include "tools/Form12.h"
#include "tools/Form14.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

QLineEdit* box(QWidget* w, const QString& name) { return findByName<QLineEdit>(w, name); }

void clickSoon(QAbstractButton* b)
{
    QTimer::singleShot(0, b, [b] { b->click(); });
}

// Every box of the window that the user has not edited shows its first character; returns how many of them
// hold a text wider than the box (those whose start would otherwise be hidden).
int checkStartsShown(QWidget* window)
{
    int wide = 0;
    for (QLineEdit* b : window->findChildren<QLineEdit*>()) {
        if (b->isModified())
            continue;
        const QString where = window->objectName() + '.' + b->objectName() + " = " + b->text();
        if (b->cursorPosition() != 0) {
            QTest::qFail(qPrintable(where + " shows its end"), __FILE__, __LINE__);
            return -1;
        }
        if (b->isVisibleTo(window) && b->fontMetrics().horizontalAdvance(b->text()) > b->contentsRect().width() - 4)
            ++wide;
    }
    return wide;
}

// Every visible box of the window that holds a number in exponent form too long for it shows its sign,
// leading digits and exponent, within its room, and still holds the whole number; the box paints that text.
// Returns how many such boxes there are.
int checkExponentsShown(QWidget* window)
{
    int shortened = 0;
    for (QLineEdit* b : window->findChildren<QLineEdit*>()) {
        double v = 0;
        const qsizetype e = b->text().indexOf(u'E');
        if (!b->isVisibleTo(window) || b->hasFocus() || e < 0 || !ParseNumber(b->text(), v))
            continue;
        const QString shown = ShownBoxText(b);
        const QString where = window->objectName() + '.' + b->objectName() + " = " + b->text() + " shows " + shown;
        double w = 0;
        if (!shown.endsWith(b->text().mid(e)) || !shown.startsWith(b->text().left(2)) || !ParseNumber(shown, w) ||
            std::fabs(w - v) > 0.5 * std::fabs(v) ||
            b->fontMetrics().horizontalAdvance(shown) > b->contentsRect().width()) {
            QTest::qFail(qPrintable(where), __FILE__, __LINE__);
            return -1;
        }
        if (shown == b->text())
            continue;
        ++shortened;
        // What the box paints is the short text (a box of the same size showing it paints the same).
        QLineEdit same(window);
        same.setGeometry(b->geometry());
        same.setFont(b->font());
        same.setText(shown);
        same.setCursorPosition(0);
        if (b->grab().toImage() != same.grab().toImage()) {
            QTest::qFail(qPrintable(where + " paints something else"), __FILE__, __LINE__);
            return -1;
        }
    }
    return shortened;
}

}  // namespace

class WindowBoxesTest : public WindowTest {
    Q_OBJECT

    QStringList messageTexts() const { return messages_->texts(); }

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup()
    {
        Main.kodStop = 1;
        endProgram();
    }

    void numbersShowTheirStart();
    void overflowingInputIsRefused_data();
    void overflowingInputIsRefused();
    void failedTwoBodyRunKeepsItsNumbers();
    void narrowBoxesShowFourDigits();
    void picturesAndColumnsKeepTheirDigits();
};

// A short model run, the optimum of a plan, a two-body run and the pair test: the boxes they fill show their
// first character, and their numbers in exponent form their exponent.
void WindowBoxesTest::numbersShowTheirStart()
{
    Form1& f1 = forms.get<Form1>();
    QVERIFY(checkStartsShown(&f1) >= 0);  // the grid of the default set

    f1.Command1->click();  // "К моделированию"
    Form2& f2 = forms.get<Form2>();
    clickSoon(findByName<QAbstractButton>(&f2, "Command4"));  // "Остановить" after one output interval
    findByName<QAbstractButton>(&f2, "Command1")->click();    // "Начать"
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    QVERIFY(Main.Tmod > 0);
    QVERIFY(checkStartsShown(&f2) > 0);

    f1.Command21->click();  // the plan window
    Form18& f18 = forms.get<Form18>();
    f18.Option13->click();  // a rotatable plan of two factors, its standard test, regression and optimum
    for (int i = 1; i <= 6; ++i)
        f18.Check3[i]->setChecked(i <= 2);
    f18.Command14->click();
    f18.Command4->click();
    f18.Command1->click();
    f18.Command5->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    QCOMPARE(f18.Text4[1]->text(), QStringLiteral("-0,333333"));
    QVERIFY(checkStartsShown(&f18) > 0);

    f1.Command27->click();  // the two-body window: the Moon and the Earth, a run of one output point
    Form25& f25 = forms.get<Form25>();
    findByName<QAbstractButton>(&f25, "Command6")->click();
    clickSoon(findByName<QAbstractButton>(&f25, "Command2"));
    findByName<QAbstractButton>(&f25, "Command1")->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    QVERIFY(f25.run().Tmod > 0);
    QVERIFY(checkStartsShown(&f25) >= 0);
    QVERIFY(checkExponentsShown(&f25) >= 0);

    // The pair test of the model's two first bodies, two iterations with traces and the pressure.
    findByName<QAbstractButton>(&f2, "Command7")->click();  // "Тест гравитации*"
    Form7& f7 = forms.get<Form7>();
    f7.Check4->setChecked(true);
    f7.Check5->setChecked(true);
    f7.Command1->click();
    f7.Command3->click();
    f7.Command3->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    QVERIFY(checkStartsShown(&f7) >= 0);
    QVERIFY(checkExponentsShown(&f7) > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{&f1, &f2, &f18})
        QVERIFY(checkExponentsShown(w) >= 0);
}

void WindowBoxesTest::overflowingInputIsRefused_data()
{
    QTest::addColumn<int>("row");
    const char* const names[] = {"Form1 screen set, a position",     "Form1 screen set, a velocity",
                                 "Form1 screen set, a mean distance", "Form4 decomposed speed",
                                 "Form4 system velocity",             "Form12 typed distance R",
                                 "Form12 typed X",                    "Form14 Eks2 = 1e300",
                                 "Form14 Eks2 = -1e300",              "Form25 distance R1",
                                 "Form22 coefficient 1e300, saved"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

// A value whose use overflows is refused with the window's message for wrong data; no box of any window shows
// an infinity or NaN afterwards (the test would already have stopped at the writing of one).
void WindowBoxesTest::overflowingInputIsRefused()
{
    QFETCH(int, row);
    Form1& f1 = forms.get<Form1>();
    auto screenSet = [&f1](bool elements, const QString& name) {
        f1.Option7->setChecked(true);
        (elements ? f1.Option2 : f1.Option3)->click();
        box(&f1, name)->setText(QStringLiteral("1E+300"));
        f1.Command3->click();
    };
    auto form4 = [&f1](const char* field, const char* button) {
        f1.Command10->click();
        Form4& f4 = forms.get<Form4>();
        box(&f4, QString::fromLatin1(field))->setText(QStringLiteral("1E+300"));
        findByName<QAbstractButton>(&f4, QString::fromLatin1(button))->click();
    };
    auto form12 = [&f1](bool polar, const char* field) {
        f1.Command22->click();
        Form12& f12 = forms.get<Form12>();
        f12.Option1[11]->setChecked(true);
        (polar ? f12.Option2 : f12.Option3)->setChecked(true);
        box(&f12, QString::fromLatin1(field))->setText(QStringLiteral("1E+300"));
        f12.Command6->click();
    };
    auto form14 = [&f1](const QString& eks2) {
        f1.Command23->click();
        Form14& f14 = forms.get<Form14>();
        box(&f14, QStringLiteral("Text3"))->setText(eks2);
        clickSoon(findByName<QAbstractButton>(&f14, "Command4"));
        findByName<QAbstractButton>(&f14, "Command1")->click();
    };
    const QString form1Wrong = "Задайте правильно данные | Orvane7m";
    const QString form4Wrong = "Введите правильно данные | Orvane7";
    const QString form12Wrong = "Введите правильно исходные координаты | Orvane7.0";
    const QString form14Wrong = "Введите правильно данные | Orvane7.0";
    const QString form25Wrong = "Введите правильно данные | Orvane7mm";
    auto form25 = [&f1] {
        f1.Command27->click();
        Form25& f25 = forms.get<Form25>();
        box(&f25, QStringLiteral("Text10"))->setText(QStringLiteral("1E+300"));
        findByName<QAbstractButton>(&f25, "Command6")->click();
    };
    // A coefficient beyond the perturbation file's field, at "Записать в файл №".
    auto form22 = [this] {
        Form22& f22 = forms.show<Form22>();
        messages_->messages.clear();  // what the window's load said of the file
        f22.Text1[11]->setText(QStringLiteral("1E+300"));
        f22.Command4->click();
    };
    const QString form22Field = "Введите правильно данные\nкоэффициент при sin ( L - 2 D1 ) для Меркурия = 1E+300: в "
                                "файл \\Dat\\dL1.dat записываются значения до 2147,483647 по модулю | Orvane7";
    struct Row {
        std::function<void()> act;
        QString message;
        bool keepsBodies;  // the bodies' state stays as it was (the coordinate window computes the planets anew)
    };
    const Row rows[] = {
        {[&] { screenSet(false, "Text1(3)"); }, form1Wrong, true},
        {[&] { screenSet(false, "Text5(4)"); }, form1Wrong, true},
        {[&] { screenSet(true, "Text2(5)"); }, form1Wrong, true},
        {[&] { form4("Text4", "Command2"); }, form4Wrong, true},
        {[&] { form4("Text1", "Command1"); }, form4Wrong, true},
        {[&] { form12(true, "Text13"); }, form12Wrong, false},
        {[&] { form12(false, "Text1"); }, form12Wrong, false},
        {[&] { form14(QStringLiteral("1E+300")); }, form14Wrong, true},
        {[&] { form14(QStringLiteral("-1E+300")); }, form14Wrong, true},
        {form25, form25Wrong, true},
        {form22, form22Field, true},
    };
    const MainState before = Main;
    rows[row].act();
    QCOMPARE(messageTexts(), QStringList{rows[row].message});
    for (int i = 0; rows[row].keepsBodies && i <= before.Nobj_max; ++i) {
        QCOMPARE(Main.X[i], before.X[i]);
        QCOMPARE(Main.VX[i], before.VX[i]);
        QCOMPARE(Main.R0sr[i], before.R0sr[i]);
        QCOMPARE(Main.mPl[i], before.mPl[i]);
    }
}

// A two-body run whose step fails ends with "Ошибка решения уравнений"; the boxes keep their numbers. The
// step fails once "начать" is chosen during the run: the typed tangential force then drives a body of two
// kilograms beyond any speed.
void WindowBoxesTest::failedTwoBodyRunKeepsItsNumbers()
{
    forms.get<Form1>().Command27->click();
    Form25& f25 = forms.get<Form25>();
    box(&f25, "Text4")->setText(QStringLiteral("1E-30"));  // m1 / Msol
    findByName<QAbstractButton>(&f25, "Command6")->click();
    findByName<QRadioButton>(&f25, "Option5")->setChecked(true);  // the force "с экрана"
    box(&f25, "Text3")->setText(QStringLiteral("1E+308"));
    // "начать" at the third pass of the event loop inside the run; "Остановить" later, should the run go on.
    int passes = 0;
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, this, [&] {
        ++passes;
        if (passes == 3)
            clickIndicator(findByName<QRadioButton>(&f25, "Option9"));
        if (passes == 300)
            findByName<QAbstractButton>(&f25, "Command2")->click();
    });
    during.start();
    findByName<QAbstractButton>(&f25, "Command1")->click();
    during.stop();
    QVERIFY(passes >= 3);
    QCOMPARE(messageTexts(), QStringList{"Ошибка решения уравнений | Orvane7mm"});
    for (QLineEdit* b : f25.findChildren<QLineEdit*>())
        QVERIFY2(!IsNonFiniteText(b->text()), qPrintable(b->objectName() + " = " + b->text()));
}

// The boxes that get the longest numbers show their sign, four significant digits and exponent without the
// focus: the day of a sweep backwards, the coordinates of a body far away, an end year typed too large.
void WindowBoxesTest::narrowBoxesShowFourDigits()
{
    Form1& f1 = forms.get<Form1>();
    f1.Command1->click();  // "К моделированию"
    Form2& f2 = forms.get<Form2>();
    f1.Command24->click();
    Form11& f11 = forms.get<Form11>();
    struct Case {
        QWidget* window;
        const char* box;
        const char* text;
        bool typed;
    };
    const Case cases[] = {
        {&f11, "Text23", "-5349598,5", false},
        {&f2, "Text11", "-4,06234512345678E+19", false},
        {&f2, "Text12", "-4,06234512345678E+19", false},
        {&f2, "Text30", "-1,23456789012345E-14", false},
        {&f2, "Text40", "2147483648", true},
    };
    for (const Case& c : cases) {
        QLineEdit* b = box(c.window, QString::fromLatin1(c.box));
        const QString text = QString::fromLatin1(c.text);
        if (c.typed) {
            b->clear();
            typeText(b, text);
        } else {
            b->setText(text);
        }
        b->clearFocus();
        const QString shown = ShownBoxText(b);
        const QString where = c.window->objectName() + '.' + b->objectName() + " shows " + shown;
        double v = 0, w = 0;
        QVERIFY(ParseNumber(text, v));
        QVERIFY2(ParseNumber(shown, w) && std::fabs(w - v) <= 5e-4 * std::fabs(v), qPrintable(where));
        const qsizetype e = shown.indexOf(u'E');
        QString digits = shown.left(e < 0 ? shown.size() : e);
        digits.remove(u'-').remove(u',');
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        QVERIFY2(digits.size() >= 4, qPrintable(where));
        QVERIFY2(shown.startsWith(u'-') == (v < 0), qPrintable(where));
        QVERIFY2(b->fontMetrics().horizontalAdvance(shown) <= b->contentsRect().width(), qPrintable(where));
        QVERIFY2(QRect(QPoint(), c.window->size()).contains(b->geometry()), qPrintable(where));
    }
    messages_->messages.clear();
}

// Text that a window writes into its picture goes through the rule of the boxes: the two-body window's
// effective mass, a few millionths of the Sun's, shows four significant digits, not "0". The pair test's
// forces fill a column of boxes in one form.
void WindowBoxesTest::picturesAndColumnsKeepTheirDigits()
{
    Form1& f1 = forms.get<Form1>();
    f1.Command27->click();  // the two-body window
    Form25& f25 = forms.get<Form25>();
    f25.Picture1->keepRecord(true);
    findByName<QAbstractButton>(&f25, "Command6")->click();  // "Задать координаты и скорости"
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    int found = 0;
    for (const PictureRecordItem& item : f25.Picture1->record()) {
        static const QRegularExpression line(QStringLiteral("^эффективная масса =\\s+(\\S+) \\* Msol$"));
        const QRegularExpressionMatch m = line.match(item.text);
        if (!m.hasMatch())
            continue;
        ++found;
        double v = 0;
        QVERIFY2(ParseNumber(m.captured(1), v), qPrintable(item.text));
        QVERIFY2(v > 1e-7 && v < 1e-4, qPrintable(item.text));  // a planet's mass in Suns, not 0
        QString mantissa = m.captured(1).section(u'E', 0, 0);
        mantissa.remove(u',');
        QVERIFY2(mantissa.size() == 4, qPrintable(item.text));  // cut to four significant digits
    }
    QCOMPARE(found, 1);

    f1.Command1->click();  // "К моделированию"
    Form2& f2 = forms.get<Form2>();
    findByName<QAbstractButton>(&f2, "Command7")->click();  // "Тест гравитации*"
    Form7& f7 = forms.get<Form7>();
    f7.Command1->click();
    f7.Command3->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    QStringList column;
    int exponents = 0;
    for (const char* name : {"Text42", "Text43", "Text44", "Text45", "Text56", "Text57", "Text58"}) {
        column << box(&f7, QString::fromLatin1(name))->text();
        exponents += column.back().contains(u'E') || column.back() == QStringLiteral("0");
    }
    QVERIFY2(exponents == 0 || exponents == column.size(), qPrintable(column.join(QStringLiteral("  "))));
    QVERIFY2(exponents > 0, qPrintable(column.join(QStringLiteral("  "))));  // the Sun's pull on Mercury, in N
}

QTEST_MAIN(WindowBoxesTest)
#include "window_boxes_test.moc"
