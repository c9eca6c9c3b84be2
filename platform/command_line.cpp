#include "platform/command_line.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <string_view>

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "unknown"
#endif

namespace {

// Qt's option with one dash or two ("-platform", "--platform").
bool isQtOption(std::string_view a, std::string_view name)
{
    if (a.substr(0, 2) == "--")
        a.remove_prefix(1);
    return a.size() == name.size() + 1 && a[0] == '-' && a.substr(1) == name;
}

// Whether Qt's window platform can open a window here. Qt takes the last -platform argument, else
// QT_QPA_PLATFORM, else its default: Wayland first where WAYLAND_DISPLAY is set or the session is a
// Wayland one (XDG_SESSION_TYPE), then X11. A list such as "wayland;xcb" is tried in turn, and a platform's
// options follow its name after ':'. X11 needs DISPLAY (or -display); Wayland a compositor: WAYLAND_DISPLAY,
// WAYLAND_SOCKET or the default socket wayland-0 in XDG_RUNTIME_DIR. Every other platform (offscreen,
// minimal, vnc, eglfs, linuxfb ...) needs neither.
bool displayUsable(int argc, const char* const* argv)
{
    QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool displayArgument = false;
    for (int i = 1; i < argc; ++i) {
        if (isQtOption(argv[i], "platform") && i + 1 < argc)
            platforms = QString::fromLocal8Bit(argv[++i]);
        else if (isQtOption(argv[i], "display") && i + 1 < argc)
            displayArgument = true;
    }
    const bool x11 = displayArgument || !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool wayland = waylandDisplay || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") ||
                         (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0")));
    const QStringList entries = platforms.split(u';', Qt::SkipEmptyParts);
    const bool waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland");
    if (entries.isEmpty())
        return x11 || waylandDisplay || (wayland && waylandSession);
    return std::any_of(entries.begin(), entries.end(), [x11, wayland](const QString& entry) {
        const QString name = entry.section(u':', 0, 0);
        if (name == QStringLiteral("xcb"))
            return x11;
        if (name.startsWith(QStringLiteral("wayland")))
            return wayland;
        return true;
    });
}

// The program's path as the user typed it, quoted for the shell where it needs it.
std::string shellWord(std::string_view s)
{
    if (!s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./+-") ==
                          std::string_view::npos)
        return std::string(s);
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--version" || a == "-v") {
            out << "orvane " << ORVANE_VERSION << '\n';
            return 0;
        }
        if (a == "--help" || a == "-h") {
            const QString home = qEnvironmentVariable("ORVANE_HOME");
            const QString workspace = QDir::toNativeSeparators(ProgramFolder());
            out << "Использование: orvane [--help | --version] [параметры Qt, например -platform offscreen]\n"
                   "Orvane workbench: модель движения Солнца, планет и Луны с конечной скоростью гравитации.\n"
                   "Без параметров открывает окно \"Параметры объектов и начальные данные\".\n"
                   "\n"
                   "  -h, --help     эта справка\n"
                   "  -v, --version  версия программы\n"
                   "\n"
                   "Переменные окружения:\n"
                   "  ORVANE_HOME       папка рабочего пространства (по умолчанию ~/Orvane); первый запуск\n"
                   "                    с новой или пустой папкой создает ее содержимое\n"
                   "  ORVANE_CPU_LEVEL  предел уровня процессора для циклов модели: 1 (x86-64), 3 (x86-64-v3)\n"
                   "                    или 4 (x86-64-v4), или одна раскладка: 4/16, 4/12, 3/12, 1/12 (уровень\n"
                   "                    и число дорожек строки); иное значение предела не задает. Без нее\n"
                   "                    модель сама выбирает самую быструю раскладку. Все раскладки дают\n"
                   "                    одни и те же числа (диагностика)\n"
                   "\n"
                   "Рабочее пространство этого запуска: "
                << workspace.toStdString()
                << (home.isEmpty() ? " (ORVANE_HOME не задана)\n" : " (из ORVANE_HOME)\n");
            return 0;
        }
    }
    if (!displayUsable(argc, argv)) {
        err << "orvane: окнам программы нужен дисплей (X11: DISPLAY, Wayland: WAYLAND_DISPLAY), а здесь его "
               "нет; без дисплея запустите программу так: xvfb-run -a -s \"-screen 0 1600x1000x24\" "
            << shellWord(argc > 0 ? argv[0] : "orvane") << '\n';
        return 1;
    }
    return std::nullopt;
}
