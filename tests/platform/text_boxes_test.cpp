// Text boxes of every window: what the program writes shows its first character, what the user types behaves
// as usual, and a number that is not finite reaches no box.

#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/text_boxes.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A narrow box, far too small for the numbers written into it, and a change handler that records the texts.
class BoxForm : public Form {
public:
    QLineEdit* Text1;
    QStringList seen;
    BoxForm()
    {
        setObjectName("BoxForm");
        resize(200, 60);
        Text1 = new QLineEdit(QStringLiteral("-123456,789012345"), this);
        Text1->setObjectName("Text1");
        Text1->setGeometry(10, 10, 50, 22);
        connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) { seen << t; });
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

}  // namespace

class TextBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { forms.resetForTests(); }
    void programTextShowsItsStart();
    void typingBehavesAsUsual();
    void focusedShortNumberIsEdited();
    void nonFiniteNumbersAreRefused();
    void shortNumberTexts();
    void numberShownToItsError();
    void roundedNumbersKeepTheirLastZeros();
};

// A fitted drift paints the digits its error warrants while the box holds its whole number: until the
// program writes another text or the user types, and never while the user edits it.
void TextBoxesTest::numberShownToItsError()
{
    BoxForm& f = forms.show<BoxForm>();
    QLineEdit* box = f.Text1;
    box->setGeometry(10, 10, 180, 22);  // room for the whole number
    const QString drift = NumTextQ(4.51234567890123);
    box->setText(drift);
    QCOMPARE(ShownBoxText(box), drift);
    ShowToError(box, 13.27);
    QCOMPARE(ShownBoxText(box), QStringLiteral("4,5"));
    QCOMPARE(box->text(), drift);  // what is read, copied and stored
    ShowToError(box, 0.0234);
    QCOMPARE(ShownBoxText(box), QStringLiteral("4,5123"));
    ShowToError(box, kNan);  // no error: the number as it is
    QCOMPARE(ShownBoxText(box), drift);

    ShowToError(box, 13.27);
    box->setText(NumTextQ(-0.0123456));  // another number: shown whole
    QCOMPARE(ShownBoxText(box), QStringLiteral("-0,0123456"));
    ShowToError(box, 13.27);
    QCOMPARE(ShownBoxText(box), QStringLiteral("-0,012"));  // two digits of a value below the error's digits

    // Typed into: the box shows what is typed, with the focus and after it.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    box->setFocus();
    box->end(false);
    typeText(box, QStringLiteral("7"));
    QCOMPARE(ShownBoxText(box), QStringLiteral("-0,01234567"));
    box->clearFocus();
    QCOMPARE(ShownBoxText(box), QStringLiteral("-0,01234567"));
}

// A number painted to its error or to fixed decimals shows every decimal of that rounding, the zeros at its end
// too: -432,80 to 0,01 is "-432,80", not "-432,8". The box holds the whole number.
void TextBoxesTest::roundedNumbersKeepTheirLastZeros()
{
    BoxForm& f = forms.show<BoxForm>();
    QLineEdit* box = f.Text1;
    box->setGeometry(10, 10, 180, 22);
    struct Case {
        double value;
        double error;  // 0: painted to `decimals`
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {-432.804969, 3, 0, "-432,80"},        // an error of 3 warrants two decimals
        {-432.804969, 0, 2, "-432,80"},
        {638.843807, 0, 2, "638,84"},
        {638.843807, 3, 0, "638,84"},
        {12.000001, 0.5, 0, "12,000"},         // three decimals, all zeros
        {5, 0, 2, "5,00"},
        {-0.64123, 0, 2, "-0,6412"},           // four significant digits, more than two decimals
        {1.5234e-6, 0, 2, "1,523E-06"},        // an exponent form stays as it is
        {4.51234567890123, 13.27, 0, "4,5"},
    };
    QStringList wrong;
    for (const Case& c : cases) {
        box->setText(NumTextQ(c.value));
        if (c.error != 0)
            ShowToError(box, c.error);
        else
            ShowToDecimals(box, c.decimals);
        if (ShownBoxText(box) != QString::fromUtf8(c.shown))
            wrong << QStringLiteral("%1 (error %2, decimals %3): %4, not %5")
                         .arg(NumTextQ(c.value), NumTextQ(c.error), QString::number(c.decimals), ShownBoxText(box),
                              QString::fromUtf8(c.shown));
        QCOMPARE(box->text(), NumTextQ(c.value));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TextBoxesTest::programTextShowsItsStart()
{
    BoxForm& f = forms.show<BoxForm>();
    QLineEdit* box = f.Text1;
    QCOMPARE(box->cursorPosition(), 0);  // the text set when the window was built

    box->setText(NumTextQ(-2.41917597065822e-13));
    QCOMPARE(box->text(), QStringLiteral("-2,41917597065822E-13"));
    QCOMPARE(box->cursorPosition(), 0);

    // The same text again: nothing changes, and the cursor stays before the first character.
    box->setText(NumTextQ(-2.41917597065822e-13));
    QCOMPARE(box->cursorPosition(), 0);

    // A number too long for its box shows its sign, leading digits and exponent: the box paints what a box
    // holding the short text paints, holds the whole text and gives it as its tool tip.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    box->clearFocus();  // no text cursor in the picture
    const QString full = box->text();
    QLineEdit reference(&f);
    reference.show();
    for (const int width : {50, 90, 120, 190}) {
        box->setGeometry(10, 10, width, 22);
        reference.setGeometry(10, 34, width, 22);
        const QString shown = ShownBoxText(box);
        QCOMPARE(box->text(), full);
        if (width == 190) {
            QCOMPARE(shown, full);  // room for it all
            continue;
        }
        QVERIFY2(shown.startsWith(QStringLiteral("-2")) && shown.endsWith(QStringLiteral("E-13")), qPrintable(shown));
        double v = 0;
        QVERIFY(ParseNumber(shown, v));
        QVERIFY2(std::fabs(v / -2.41917597065822e-13 - 1) < 0.25, qPrintable(shown));
        reference.setText(shown);
        reference.setCursorPosition(0);
        QCOMPARE(box->grab().toImage(), reference.grab().toImage());
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &tip);
        QCOMPARE(QToolTip::text(), full);
        QToolTip::hideText();
    }
    // With the focus, taken from the keyboard (Tab selects the whole text) or given by the program, the box
    // still paints the shortened number until the user types: the selection of all of it highlights the
    // shortened text, as a box holding that text all selected paints it; the cursor stands before the first
    // character, where the whole text, once shown, shows its sign and leading digits.
    box->setGeometry(10, 10, 90, 22);
    box->setText(NumTextQ(-6.22349394241439e-14));
    const QString longText = box->text();
    box->clearFocus();
    const QString shortText = ShownBoxText(box);
    QVERIFY2(shortText.size() < longText.size() && shortText.endsWith(QStringLiteral("E-14")), qPrintable(shortText));
    reference.setGeometry(10, 34, 90, 22);
    reference.setText(shortText);
    reference.selectAll();
    const QRect inside = box->rect().adjusted(3, 3, -3, -3);  // within the frame, which the focus colours
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason}) {
        box->setFocus(reason);
        QVERIFY(box->hasFocus());
        QCOMPARE(ShownBoxText(box), shortText);
        QCOMPARE(box->cursorPosition(), 0);
        if (reason != Qt::OtherFocusReason) {
            QCOMPARE(box->selectedText(), longText);  // typing replaces it, as with any box
            QCOMPARE(box->grab(inside).toImage(), reference.grab(inside).toImage());
        }
        box->clearFocus();
    }
    box->setText(full);
    box->setFocus();
    QVERIFY2(ShownBoxText(box).endsWith(QStringLiteral("E-13")), qPrintable(ShownBoxText(box)));
    box->clearFocus();
    box->setGeometry(10, 10, 50, 22);

    // A write into a box the user has edited shows the start as well.
    box->end(false);
    typeText(box, QStringLiteral("5"));
    box->setText(NumTextQ(19.5854392526671));
    QCOMPARE(box->cursorPosition(), 0);
}

void TextBoxesTest::typingBehavesAsUsual()
{
    BoxForm& f = forms.show<BoxForm>();
    QLineEdit* box = f.Text1;
    box->setText(QStringLiteral("1053,42"));
    QVERIFY(QTest::qWaitForWindowActive(&f));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(box->cursorPosition(), 7);
    typeText(box, QStringLiteral("15"));
    QCOMPARE(box->text(), QStringLiteral("1053,4215"));
    QCOMPARE(box->cursorPosition(), 9);

    box->clear();
    typeText(box, QStringLiteral("-2,5E-13"));
    QCOMPARE(box->text(), QStringLiteral("-2,5E-13"));
    QCOMPARE(box->cursorPosition(), 8);

    box->setCursorPosition(2);
    typeText(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("-27,5E-13"));
    QCOMPARE(box->cursorPosition(), 3);
}

// A box painting a shortened number with the focus: a click, the arrow keys and a double click put the cursor
// and the selection where the user sees them; a partial selection, or typing, shows the whole text.
void TextBoxesTest::focusedShortNumberIsEdited()
{
    BoxForm& f = forms.show<BoxForm>();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QLineEdit* box = f.Text1;
    box->setGeometry(10, 10, 90, 22);
    const QString whole = QStringLiteral("-6,56766308004819E-14");
    const int e = int(whole.indexOf(u'E'));
    box->setText(whole);
    box->clearFocus();
    const QString shortText = ShownBoxText(box);
    const int kept = int(shortText.indexOf(u'E'));  // the characters kept before the exponent
    QVERIFY2(kept > 3 && kept < e, qPrintable(shortText));
    // The keys pressed in turn, the last one with `last` held.
    auto keys = [](std::vector<Qt::Key> list, Qt::KeyboardModifiers last = {}) {
        return [list, last](QLineEdit* b) {
            for (std::size_t i = 0; i < list.size(); ++i)
                QTest::keyClick(b, list[i], i + 1 == list.size() ? last : Qt::KeyboardModifiers());
        };
    };
    auto endLeft = [&keys](int lefts, Qt::KeyboardModifiers last = {}) {
        std::vector<Qt::Key> list(std::size_t(lefts) + 1, Qt::Key_Left);
        list[0] = Qt::Key_End;
        return keys(list, last);
    };
    auto click = [](int fromRight, bool twice = false) {
        return [fromRight, twice](QLineEdit* b) {
            const QPoint at(fromRight < 0 ? 3 : b->width() - fromRight, b->height() / 2);
            if (twice)
                QTest::mouseDClick(b, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(b, Qt::LeftButton, {}, at);
        };
    };
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> act;
        int cursor;
        int selected;    // characters
        bool shortened;  // else shown whole
        QString text;    // what the box holds afterwards
    };
    const int n = int(whole.size());
    const Case cases[] = {
        {"End", keys({Qt::Key_End}), n, 0, true, whole},
        {"End, Left over the exponent: before it", endLeft(4), e, 0, true, whole},
        {"End, Left once more: before the last kept digit", endLeft(5), kept - 1, 0, true, whole},
        {"Home, Right over the kept digits: before the exponent",
         [kept](QLineEdit* b) {
             QTest::keyClick(b, Qt::Key_Home);
             for (int i = 0; i < kept; ++i)
                 QTest::keyClick(b, Qt::Key_Right);
         },
         e, 0, true, whole},
        {"a click right of the text: the end", click(3), n, 0, true, whole},
        {"a click at the left: the start", click(-1), 0, 0, true, whole},
        {"a double click: all selected", click(3, true), n, n, true, whole},
        {"Shift+Left before the last kept digit: a part selected", endLeft(6, Qt::ShiftModifier), kept - 2, 1, false,
         whole},
        {"a digit typed before the last kept digit",
         [&endLeft](QLineEdit* b) {
             endLeft(5)(b);
             typeText(b, QStringLiteral("1"));
         },
         kept, 0, false, whole.left(kept - 1) + u'1' + whole.mid(kept - 1)},
    };
    for (const Case& c : cases) {
        box->setText(whole);
        box->clearFocus();
        box->setFocus(Qt::TabFocusReason);
        c.act(box);
        const QString where = QString::fromUtf8(c.name) + ": cursor " + QString::number(box->cursorPosition()) +
                              ", selected " + box->selectedText() + ", shows " + ShownBoxText(box) + ", holds " +
                              box->text();
        QVERIFY2(box->hasFocus(), qPrintable(where));
        QVERIFY2(box->cursorPosition() == c.cursor, qPrintable(where));
        QVERIFY2(box->selectedText().size() == c.selected, qPrintable(where));
        QVERIFY2(ShownBoxText(box) == (c.shortened ? shortText : box->text()), qPrintable(where));
        QVERIFY2(box->text() == c.text, qPrintable(where));
    }
}

void TextBoxesTest::nonFiniteNumbersAreRefused()
{
    struct Case {
        const char* name;
        std::function<QString()> text;  // evaluated while the recorder lives
        int reports;                    // by the number-to-text path and by the box
    };
    const Case cases[] = {
        {"infinity", [] { return NumTextQ(kInf); }, 2},
        {"minus infinity", [] { return NumTextQ(-kInf); }, 2},
        {"nan", [] { return NumTextQ(kNan); }, 2},
        {"minus nan", [] { return NumTextQ(-kNan); }, 2},
        {"rounded to decimals", [] { return RoundTextQ(kInf, 6); }, 2},
        {"pattern", [] { return Format(kNan, u"00.00"); }, 2},
        {"text from elsewhere", [] { return QString::number(-kInf); }, 1},
        {"with a unit", [] { return QStringLiteral("nan км"); }, 1},
    };
    for (const Case& c : cases) {
        BoxForm& f = forms.show<BoxForm>();
        f.Text1->setText(QStringLiteral("42,5"));
        f.seen.clear();
        NonFiniteRecorder recorder;
        f.Text1->setText(c.text());
        QVERIFY2(f.Text1->text() == QStringLiteral("42,5"), c.name);
        QVERIFY2(int(recorder.reports.size()) == c.reports, c.name);
        for (const QString& t : f.seen)
            QVERIFY2(!IsNonFiniteText(t), c.name);
        QCOMPARE(f.Text1->cursorPosition(), 0);
        forms.resetForTests();
    }

    // Words that merely contain the letters are texts like any other.
    BoxForm& f = forms.show<BoxForm>();
    NonFiniteRecorder recorder;
    f.Text1->setText(QStringLiteral("Info nano"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Info nano"));
    QVERIFY(recorder.reports.empty());
}

// The shortened text of a number for a box with room for a number of characters: the fewest decimals that
// keep four significant digits, else the exponent form with as much of its mantissa as fits.
void TextBoxesTest::shortNumberTexts()
{
    struct Case {
        const char* text;
        int room;
        const char* shown;
    };
    const Case cases[] = {
        {"-1,06865905014075E-13", 11, "-1,0687E-13"},
        {"-1,06865905014075E-13", 21, "-1,06865905014075E-13"},  // fits
        {"-1,06865905014075E-13", 3, "-1E-13"},                  // the least there is
        {"1,5E+20", 5, "2E+20"},
        {"123456,789012345", 10, "123456,789"},
        {"-0,99999999", 6, "-1"},                                 // the rounding's zeros are no digits of it
        {"2,15799999999374", 11, "2,158"},                        // not "2,158000000"
        {"-5349598,5", 9, "-5349599"},                           // a half away from zero
        {"-0,0000123400000001", 10, "-1,234E-05"},               // not "-1,2340E-05"
        {"0,0000999999999", 8, "0,0001"},                         // not "0,00010000"
        {"-6,22349394241439E-14", 12, "-6,22349E-14"},
        {"0,000123456789012", 9, "0,0001235"},
        {"0,000123456789012", 8, "1,23E-04"},
        {"123456789012345", 10, "1,2346E+14"},
        {"Text9", 2, "Text9"},   // no number
        {"0,000000000", 3, "0,000000000"},  // zero: nothing to keep
    };
    for (const Case& c : cases) {
        const QString shown =
            ShortNumberText(QString::fromUtf8(c.text), [&c](const QString& s) { return s.size() <= c.room; });
        QVERIFY2(shown == QString::fromUtf8(c.shown), qPrintable(QString::fromUtf8(c.text) + " -> " + shown));
    }
}

QTEST_MAIN(TextBoxesTest)
#include "text_boxes_test.moc"
