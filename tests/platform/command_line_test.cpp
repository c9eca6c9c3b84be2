// The program's command line: --help and --version answer and exit before any window is made, and leave
// the workspace alone; where the window platform has no display, one line says so and how to start the
// program under xvfb-run; any other command line starts the program.

#include "platform/command_line.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

struct Answer {
    std::optional<int> code;
    QString text, error;
};

Answer answer(std::vector<const char*> args, const char* program = "orvane")
{
    args.insert(args.begin(), program);
    std::ostringstream out, err;
    Answer a;
    a.code = AnswerCommandLine(int(args.size()), args.data(), out, err);
    a.text = QString::fromStdString(out.str());
    a.error = QString::fromStdString(err.str());
    return a;
}

// The variables that tell Qt's platforms where a display is, set for one case and put back after it.
class DisplayEnvironment {
public:
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY",         "WAYLAND_DISPLAY",
                                             "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};
    DisplayEnvironment()
    {
        for (const char* n : kNames)
            saved_.emplace_back(n, qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt);
    }
    ~DisplayEnvironment() { put(saved_); }
    using Values = std::vector<std::pair<const char*, std::optional<QByteArray>>>;
    // Every variable unset but those given.
    static void put(const Values& values)
    {
        for (const char* n : kNames)
            qunsetenv(n);
        for (const auto& [n, v] : values)
            if (v)
                qputenv(n, *v);
    }

private:
    Values saved_;
};

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answers();
    void displayNeeded();
    void programAnswersWithoutAWindow();
    void commandWithoutADisplayShowsTheWindows();
};

void CommandLineTest::answers()
{
    const DisplayEnvironment keep;
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

// Whether the platform Qt would take has a display here, as Qt chooses the platform: the -platform argument
// over QT_QPA_PLATFORM over the default, which takes Wayland where WAYLAND_DISPLAY is set or in a Wayland
// session, and X11. Without one the
// answer is one line on the error stream, naming the program as it was started, and the exit code 1.
void CommandLineTest::displayNeeded()
{
    const DisplayEnvironment keep;
    QTemporaryDir runtime;  // XDG_RUNTIME_DIR without a Wayland socket, then with one
    QTemporaryDir waylandRuntime;
    QFile socket(waylandRuntime.filePath(QStringLiteral("wayland-0")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    socket.close();
    const QByteArray noSocket = runtime.path().toUtf8(), withSocket = waylandRuntime.path().toUtf8();
    struct Case {
        DisplayEnvironment::Values env;
        std::vector<const char*> args;
        bool starts;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{{"XDG_RUNTIME_DIR", noSocket}}, {}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "wayland"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, false},  // the argument over the variable
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "xcb"}}, {}, false},
        {{{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, false},
        {{{"DISPLAY", ""}}, {}, false},
        {{{"XDG_RUNTIME_DIR", withSocket}}, {}, false},  // a compositor, but not the default outside its session
        {{{"WAYLAND_SOCKET", "3"}}, {}, false},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", noSocket}}, {}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "minimal"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "vnc"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "xcb;offscreen"}}, {}, true},
        {{}, {"-platform", "offscreen"}, true},
        {{}, {"--platform", "offscreen"}, true},
        {{{"DISPLAY", ":99"}}, {}, true},
        {{{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "xcb"}}, {}, true},
        {{}, {"-display", ":99"}, true},
        {{{"WAYLAND_DISPLAY", "wayland-1"}}, {}, true},
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, true},
        {{{"WAYLAND_SOCKET", "3"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, true},
        {{{"WAYLAND_SOCKET", "3"}, {"XDG_SESSION_TYPE", "wayland"}}, {}, true},
        {{{"XDG_RUNTIME_DIR", withSocket}, {"QT_QPA_PLATFORM", "wayland"}}, {}, true},  // the default socket
        {{{"XDG_RUNTIME_DIR", withSocket}, {"XDG_SESSION_TYPE", "wayland"}}, {}, true},
    };
    const QString line = QStringLiteral("orvane: окнам программы нужен дисплей (X11: DISPLAY, Wayland: "
                                        "WAYLAND_DISPLAY), а здесь его нет; без дисплея запустите программу так: "
                                        "xvfb-run -a -s \"-screen 0 1600x1000x24\" %1\n");
    for (const Case& c : cases) {
        DisplayEnvironment::put(c.env);
        QString what;
        for (const auto& [n, v] : c.env)
            what += QString::fromLatin1(n) + u'=' + QString::fromUtf8(v.value_or("")) + u' ';
        for (const char* a : c.args)
            what += QString::fromLatin1(a) + u' ';
        const Answer a = answer(c.args);
        QVERIFY2(a.text.isEmpty(), qPrintable(what));
        if (c.starts) {
            QVERIFY2(!a.code && a.error.isEmpty(), qPrintable(what + a.error));
            continue;
        }
        QVERIFY2(a.code == 1, qPrintable(what));
        QCOMPARE(a.error, line.arg(QStringLiteral("orvane")));
    }

    // The program named as it was started, quoted where the shell needs it; --help and --version still answer.
    DisplayEnvironment::put({});
    QCOMPARE(answer({}, "build/app/orvane").error, line.arg(QStringLiteral("build/app/orvane")));
    QCOMPARE(answer({}, "/home/a b/it's/orvane").error, line.arg(QStringLiteral("'/home/a b/it'\\''s/orvane'")));
    for (const char* option : {"--help", "--version"}) {
        const Answer a = answer({option});
        QVERIFY2(a.code == 0 && !a.text.isEmpty() && a.error.isEmpty(), option);
    }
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
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : DisplayEnvironment::kNames)
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());  // without a Wayland socket
    env.insert(QStringLiteral("ORVANE_HOME"), workspace);
    // Qt's default platform, and X11 asked for: neither has a display here.
    for (const QString& platform : {QString(), QStringLiteral("xcb")}) {
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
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
        // Without them the program says in one line that it needs a display and how to start it without one,
        // and exits before Qt would stop it.
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        const QString error = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(error.endsWith(QStringLiteral(" нужен дисплей (X11: DISPLAY, Wayland: WAYLAND_DISPLAY), а здесь его нет; без "
                                               "дисплея запустите программу так: xvfb-run -a -s \"-screen 0 "
                                               "1600x1000x24\" ") +
                                program + u'\n') &&
                     error.count(u'\n') == 1,
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(workspace));
    }
}

// The command the no-display line gives is the one scripts/run.sh runs where there is no display, and its
// virtual screen holds the startup window (1360 pixels wide) and its title bar: every window is made to fit
// 1366x768, and xvfb-run's own screen, 1280x1024, is narrower.
void CommandLineTest::commandWithoutADisplayShowsTheWindows()
{
    const DisplayEnvironment keep;
    DisplayEnvironment::put({});
    const QString error = answer({}, "build/app/orvane").error;
    const QString given = error.mid(error.indexOf(QStringLiteral("так: ")) + 5).chopped(1);

    QFile script(QStringLiteral(ORVANE_TESTS_SOURCE_DIR "/../scripts/run.sh"));
    QVERIFY2(script.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(script.fileName()));
    QStringList runs;
    for (const QString& line : QString::fromUtf8(script.readAll()).split(u'\n'))
        if (line.trimmed().startsWith(QStringLiteral("exec xvfb-run")))
            runs << line.trimmed().mid(5);
    QCOMPARE(runs, QStringList{given});

    const QRegularExpressionMatch screen =
        QRegularExpression(QStringLiteral(R"(-s "-screen 0 (\d+)x(\d+)x24" )")).match(given);
    QVERIFY2(screen.hasMatch(), qPrintable(given));
    QVERIFY2(screen.captured(1).toInt() >= 1366 && screen.captured(2).toInt() >= 768, qPrintable(given));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
