// The program's command line: --help and --version answer and exit before any window is made, and leave
// the workspace alone; any other command line starts the program.

#include "platform/command_line.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>
#include <vector>

namespace {

struct Answer {
    std::optional<int> code;
    QString text;
};

Answer answer(std::vector<const char*> args)
{
    args.insert(args.begin(), "orvane");
    std::ostringstream out;
    Answer a;
    a.code = AnswerCommandLine(int(args.size()), args.data(), out);
    a.text = QString::fromStdString(out.str());
    return a;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answers();
    void programAnswersWithoutAWindow();
};

void CommandLineTest::answers()
{
    QTemporaryDir home;
    qputenv("ORVANE_HOME", home.path().toUtf8());
    struct Case {
        std::vector<const char*> args;
        bool help, version;
    };
    const Case cases[] = {
        {{"--help"}, true, false},           {{"-h"}, true, false},
        {{"--version"}, false, true},        {{"-v"}, false, true},
        {{"-platform", "offscreen", "--help"}, true, false},  // after Qt's own options too
        {{}, false, false},                  {{"-platform", "offscreen"}, false, false},
        {{"--helpless"}, false, false},      // no option of ours: left to Qt, the program starts
    };
    for (const Case& c : cases) {
        const Answer a = answer(c.args);
        const QString what = QStringLiteral("%1 arguments, first %2").arg(c.args.size()).arg(c.args.empty() ? "-" : c.args[0]);
        QVERIFY2(a.code.has_value() == (c.help || c.version), qPrintable(what));
        if (!a.code) {
            QVERIFY2(a.text.isEmpty(), qPrintable(what));
            continue;
        }
        QCOMPARE(*a.code, 0);
        if (c.version)
            QVERIFY2(QRegularExpression(QStringLiteral("^orvane \\d+\\.\\d+\\.\\d+\\n$")).match(a.text).hasMatch(),
                     qPrintable(a.text));
        if (c.help) {
            for (const QString& item : {QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("ORVANE_HOME"),
                                        QStringLiteral("ORVANE_CPU_LEVEL"), QStringLiteral("x86-64-v3"),
                                        QStringLiteral("~/Orvane")})
                QVERIFY2(a.text.contains(item), qPrintable(item));
            // The workspace this start would use: the one ORVANE_HOME names.
            QVERIFY2(a.text.contains(QStringLiteral("Рабочее пространство этого запуска: ") + QDir::cleanPath(home.path()) +
                                     QStringLiteral(" (из ORVANE_HOME)")),
                     qPrintable(a.text));
        }
    }
    qunsetenv("ORVANE_HOME");
    const Answer a = answer({"--help"});
    QVERIFY2(a.text.contains(QDir::homePath() + QStringLiteral("/Orvane (ORVANE_HOME не задана)")), qPrintable(a.text));
}

// The built program itself, started without any display: a window could not open there, so an answer and
// a clean exit show that none was made; the workspace named is not made either.
void CommandLineTest::programAnswersWithoutAWindow()
{
    const QString program = QDir(qEnvironmentVariable("ORVANE_PROGRAM_DIR", QStringLiteral(ORVANE_PROGRAM_DIR)))
                                .filePath(QStringLiteral("orvane"));
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));
    QTemporaryDir parent;
    const QString workspace = parent.filePath(QStringLiteral("ws"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // no display: no window can open
    env.insert(QStringLiteral("ORVANE_HOME"), workspace);
    for (const char* option : {"--help", "--version"}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {QString::fromLatin1(option)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(option == QByteArray("--help") ? QStringLiteral("ORVANE_CPU_LEVEL") : QStringLiteral("orvane ")),
                 qPrintable(out));
        QVERIFY2(p.readAllStandardError().isEmpty(), option);
        QVERIFY(!QFileInfo::exists(workspace));
    }
    // Without them the program goes on to Qt, which finds no display here and stops.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY(p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
