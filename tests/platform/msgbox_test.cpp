// Message boxes: answered by a test answerer, answered on the real modal box, and the core's messages.

#include "core/messages.h"
#include "platform/msgbox.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class MsgBoxTest : public QObject {
    Q_OBJECT
private slots:
    void answeredByTheRecorder();
    void realBoxAnswered();
    void coreMessagesReachTheBox();
};

void MsgBoxTest::answeredByTheRecorder()
{
    MsgRecorder rec;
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
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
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
    installCoreMessages();
    MsgRecorder rec;
    CoreMsg("В файлах DE405 нет такой даты", "Orvane7m");
    QCOMPARE(rec.messages.size(), std::size_t(1));
    QCOMPARE(rec.messages[0].text, QString("В файлах DE405 нет такой даты"));
    QCOMPARE(rec.messages[0].title, QString("Orvane7m"));
    CoreMsgHandler = nullptr;
}

QTEST_MAIN(MsgBoxTest)
#include "msgbox_test.moc"
