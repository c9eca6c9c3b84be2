// Message boxes: answered by a test answerer, answered on the real modal box, and the core's messages.

#include "core/messages.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Checks that a message box call returns the right answer and carries its text and title
// unchanged, with and without a real box on screen. While a MsgRecorder object is alive, MsgBox
// calls are answered and logged by it, so the tests that declare one need no click. The real-box
// test declares none and has to press the button itself from a timer. The core test goes through
// the installed handler, and the last, table-driven test compares finished refusal sentences
// without opening a box.
class MsgBoxTest : public QObject {
    Q_OBJECT
private slots:
    void answeredByTheRecorder();
    void realBoxAnswered();
    void coreMessagesReachTheBox();
    void nextStart_data();
    void nextStart();
};

void MsgBoxTest::answeredByTheRecorder()
{
    MsgRecorder rec;
    // Only the first call uses this queued answer. With the queue empty, the second YesNo call
    // gets Yes and the plain call gets OK.
    rec.answers = {MsgAnswer::No};
    QCOMPARE(MsgBox(QString("Удалить точку?"), QString("Orvane7m"), MsgButtons::YesNo), MsgAnswer::No);
    QCOMPARE(MsgBox(QString("Удалить точку?"), QString("Orvane7m"), MsgButtons::YesNo), MsgAnswer::Yes);
    QCOMPARE(MsgBox(std::string("Задайте правильно данные"), std::string("Orvane7")), MsgAnswer::OK);
    QCOMPARE(rec.messages.size(), std::size_t(3));
    QCOMPARE(rec.messages[2].text, QString("Задайте правильно данные"));
    QCOMPARE(rec.messages[2].title, QString("Orvane7"));
    QCOMPARE(rec.messages[2].buttons, MsgButtons::OK);
}

void MsgBoxTest::realBoxAnswered()
{
    struct Case {
        MsgButtons buttons;
        // Must be a button that the set in the same row offers, because the click below looks it
        // up on the box.
        QMessageBox::StandardButton press;
        MsgAnswer expected;
    };
    const Case cases[] = {
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::OK, QMessageBox::Ok, MsgAnswer::OK},
    };
    for (const Case& c : cases) {
        QString seenTitle, seenText;
        // Queued before MsgBox is called, because that call blocks until the box closes; the zero
        // timer then fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Title and text are copied before the click, since the click ends the box and the
            // pointer is of no use afterwards.
            seenTitle = box->windowTitle();
            seenText = box->text();
            box->button(c.press)->click();
        });
        QCOMPARE(MsgBox(QString("Не могу найти файл \\Dat\\Orvane1.dat"), QString("Orvane7m"), c.buttons), c.expected);
        QCOMPARE(seenTitle, QString("Orvane7m"));
        QCOMPARE(seenText, QString("Не могу найти файл \\Dat\\Orvane1.dat"));
    }
}

void MsgBoxTest::coreMessagesReachTheBox()
{
    // The handler has to be in place before CoreMsg is called; the message then arrives at the
    // recorder through MsgBox.
    installCoreMessages();
    MsgRecorder rec;
    CoreMsg("В файлах DE405 нет такой даты", "Orvane7m");
    QCOMPARE(rec.messages.size(), std::size_t(1));
    QCOMPARE(rec.messages[0].text, QString("В файлах DE405 нет такой даты"));
    QCOMPARE(rec.messages[0].title, QString("Orvane7m"));
    // The handler outlives this function, so it is cleared to keep later tests from running with
    // it.
    CoreMsgHandler = nullptr;
}

// A choice changed while a run goes on takes effect at the next start: one message, the texts of every window
// that says so.
void MsgBoxTest::nextStart_data()
{
    // Both columns hold finished strings: the sentence is built while the table is filled, and the
    // test function only compares.
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    const NextStart start = RunStartedBy(QStringLiteral("Начать"));
    QTest::newRow("a body")
        << NextStartRefusal(QStringLiteral("Объект № 2"), start, QStringLiteral("задайте 1"))
        << QStringLiteral("Объект № 2 вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, задайте 1");
    QTest::newRow("a box ticked")
        << NextStartRefusal(QStringLiteral("«Анимация»"), start, QStringLiteral("снимите этот флажок"))
        << QStringLiteral("«Анимация» вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, снимите "
                          "этот флажок");
    QTest::newRow("another button")
        << NextStartRefusal(QStringLiteral("VYsys"), RunStartedBy(QStringLiteral("Проверить параметры орбиты Луны")),
                            QStringLiteral("задайте VYsys = 1 км/с"))
        << QStringLiteral("VYsys вступит в силу при следующем «Проверить параметры орбиты Луны»; чтобы продолжить "
                          "этот расчет, задайте VYsys = 1 км/с");
    // Subjects::Several puts the verb in the plural, "вступят" instead of "вступит"; the other
    // rows leave the argument out and get the singular.
    QTest::newRow("two values")
        << NextStartRefusal(QStringLiteral("VXsys, VYsys"), RunStartedBy(QStringLiteral("Проверить параметры орбиты m1")),
                            QStringLiteral("задайте VXsys = 0, VYsys = 0 км/с"), Subjects::Several)
        << QStringLiteral("VXsys, VYsys вступят в силу при следующем «Проверить параметры орбиты m1»; чтобы "
                          "продолжить этот расчет, задайте VXsys = 0, VYsys = 0 км/с");
    // OrbitCheckStart changes two places in the sentence: the next start is named without a quoted
    // button, and "эту проверку" replaces "этот расчет".
    QTest::newRow("the orbit check")
        << NextStartRefusal(QStringLiteral("«Венера»"), OrbitCheckStart(), QStringLiteral("выберите «Меркурий»"))
        << QStringLiteral("«Венера» вступит в силу при следующей проверке орбиты; чтобы продолжить эту проверку, "
                          "выберите «Меркурий»");
}

void MsgBoxTest::nextStart()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// Supplies the main function with the application object that the real message box and its event
// loop need.
QTEST_MAIN(MsgBoxTest)
#include "msgbox_test.moc"
