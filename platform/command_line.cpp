#include "platform/command_line.h"

#include "platform/paths.h"

#include <QDir>

#include <string_view>

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "unknown"
#endif

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out)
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
    return std::nullopt;
}
