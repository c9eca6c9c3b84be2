// Text boxes of every window: what the program writes shows its first character, what the user types behaves
// as usual, and a number that is not finite reaches no box.

#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/text_boxes.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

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
    void nonFiniteNumbersAreRefused();
};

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

    // What the box paints starts with the sign: the first character is where an empty box would show it.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    box->clearFocus();  // no text cursor in the picture
    const QImage shown = box->grab().toImage();
    QLineEdit reference(&f);
    reference.setGeometry(box->geometry().translated(0, 26));
    reference.show();
    reference.setText(QStringLiteral("-2,4"));
    reference.setCursorPosition(0);
    const QImage start = reference.grab().toImage();
    QCOMPARE(shown.size(), start.size());
    // The left half of the painted box matches a box showing "-2,4" from its start.
    bool same = true;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width() / 3; ++x)
            same = same && shown.pixel(x, y) == start.pixel(x, y);
    QVERIFY(same);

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
        {"cut to decimals", [] { return CutTextQ(kInf, 6); }, 2},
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

QTEST_MAIN(TextBoxesTest)
#include "text_boxes_test.moc"
