/*
 * Shows the program's folder tree as nested, captioned boxes with fixed explanatory text; nothing
 * is read from disk. Folder adds a box to a layout and returns the layout inside it, so passing
 * that result to the next call nests one level deeper, while Note adds a line of text at the
 * current level. The constructor fills a left column, a right column and a bottom row this way,
 * then joins them in the grid of Frame1. Its one control is the button that unloads the window.
 */
#include "initial_data/Form9.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Taking the base class QLayout lets the same helper fill vertical and horizontal layouts. The
// label is created without a parent; Qt gives it one when its layout becomes part of a widget's
// layout.
QLabel* Note(QLayout* into, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setWordWrap(true);
    into->addWidget(l);
    return l;
}

// A folder: a group box captioned with its name, its files and sub-folders stacked inside.
QVBoxLayout* Folder(QLayout* into, const char* caption)
{
    // Like the labels, the box gets its parent through the layout it is added to. The inner layout
    // belongs to the box at once, since it is constructed on it.
    auto* g = new QGroupBox(QString::fromUtf8(caption));
    auto* v = new QVBoxLayout(g);
    v->setContentsMargins(5, 2, 5, 3);
    v->setSpacing(1);
    into->addWidget(g);
    return v;
}

// A folder with a single line of content.
void Folder(QLayout* into, const char* caption, const char* content)
{
    // A null content leaves a box with its caption alone, as for Plan2, Plan3 and Arhiv.
    QVBoxLayout* v = Folder(into, caption);
    if (content)
        Note(v, content);
}

}  // namespace

Form9::Form9()
{
    setObjectName("Form9");
    setWindowTitle(QStringLiteral("Файловая система программы      Orvane7m   -  форма 9"));
    setFixedSize(1340, 600);
    // Child widgets inherit the window's font, so one smaller size set here serves the captions
    // and labels and helps the long texts fit the fixed window.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    // Frame1 is placed by hand and leaves 4 pixels free at the left, right and bottom and 2 at the
    // top; what is inside it is placed by layouts.
    Frame1 = new QGroupBox(QStringLiteral("Orvane7m"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(4, 2, 1332, 594);
    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setSpacing(6);

    // Left column.
    auto* left = new QVBoxLayout;
    {
        QVBoxLayout* tab = Folder(left, "Tab - данные древних астрономов в виде таблиц");
        Note(tab, "AlBattani.xls ... Wing.xls - таблицы астрономов оформленные в виде таблиц Exel ");
        Folder(tab, "Plan11 - первая папка с планами многофакторного планирования для Меркурия",
               "AlBattany1_1.txt ... Wing1_1.txt - файлы с параметрами планов для таблиц");
        Folder(tab, "Plan119 - последняя папка с планами для Луны",
               "AlBattany11_1.txt ... Wing11_1.txt - файлы с параметрами планов для таблиц");

        // Passing left again, not tab, makes this box a neighbour below Tab instead of a folder
        // within it. The order of the calls is the order on the screen.
        QVBoxLayout* obs = Folder(left, "Obs - данные оптических наблюдений обсерваторий");
        Note(obs, "SUMM0_G_150.txt ... SUMM11_G_300.txt - название обсерватории (это суммарные данные), номер "
                  "планеты (Солнце№0, Луна№11) и номер файла данных наблюденй");
        Folder(obs, "Plan11 - первая папка с планами многофакторного планирования для Меркурия",
               "SUMM1_201_1.dat...SUMM1_201_7.dat (данные планов для опытов  - название обсерватории, № планеты, "
               "номер файла данных наблюдений и № опыта");
        Folder(obs, "Plan119 - последняя папка с планами по отдельным опытам для Луны", nullptr);

        QVBoxLayout* dat = Folder(left, "Dat - дополнительные файлы для работы программы и справочные файлы");
        Note(dat, "Orvane1.dat - файл №1 с параметрами орбит и начальными данными для формы 1");
        Note(dat, "Orvane1XYZ5.txt - координаты и скорости по осям X,Y, Z планеты №1 при проведение "
                  "вычислительного эксперимента на модели записанные в файле №5");
        Note(dat, "dL1.dat - файл №1 с периодическими возмущениями планет");
        Note(dat, "StatSUMM0_200.txt, Bad_dataSUMM0_200.txt, Ras_dataSUMM0_200.txt - соответственно, файлы со "
                  "статистикой данных оптических наблюдений, забракованными данными и отчетом преобразования "
                  "координат для наблюдений за Солнцем в файле №200.          (и другие вспомогательные файлы)");
    }
    // The stretch takes up spare height, so the boxes stay together at the top instead of
    // spreading over the column.
    left->addStretch();

    // Right column.
    auto* right = new QVBoxLayout;
    {
        QVBoxLayout* fresh = Folder(right, "NEW - имитатор Солнечной системы Ньюкома");
        Note(fresh, "Orvane1Nab.txt ... Orvane9Nab.txt - параметры орбит планет от Меркурия (1) до Плутона (9) , "
                    "полученные при имитирование движения планет с использованием этого имитатора ");
        Note(fresh, "OrvaneNab.dat - полученные, после обработки файлов с параметрами орбит, вековые смещения "
                    "параметров орбит по всем параметрам орбит планет и для всех планет");

        QVBoxLayout* jpl = Folder(right, "JPL - имитатор Солнечной системы JPL (эфемериды DE405)");
        Note(jpl, "ascp1600.405 ... ascp2000.405 - файлы с координатами планет");
        Note(jpl, "Orvane1Nab.txt ... Orvane9Nab.txt, OrvaneNab.dat ");

        QVBoxLayout* dox = Folder(right, "Dox - мой имитатор (получен по данным Obs и Tab) ");
        Note(dox, "OrvaneNab.dat  (данные по смещениям параметров орбит всех планет полученные по данным и Obs и Tab)");
        // A horizontal layout sets the two plan folders side by side inside Dox. It has no owner
        // until dox->addLayout takes it.
        auto* doxPlans = new QHBoxLayout;
        Folder(doxPlans, "Plan11", "Orvane1Nab.txt (данные с параметрами орбиты Меркурия в плане 11 ");
        Folder(doxPlans, "Plan119", "Orvane11Nab.txt (данные Луны)");
        dox->addLayout(doxPlans);

        QVBoxLayout* plan0 = Folder(right, "Plan0 - параметры орбит полученные на модели без плана");
        auto* txt = new QHBoxLayout;
        Folder(txt, "Txt1 - папка Меркурия", "Orvane1Ras5.txt - данные моделирования эксперимента №5");
        Note(txt, "...");
        Folder(txt, "Txt11 - папка Луны", "Orvane11Ras7.txt - данные моделирования эксперимента №7");
        plan0->addLayout(txt);

        auto* exe = new QHBoxLayout;
        Note(exe, "Orvane7m.exe - программа Orvane7m");
        // Created without a parent and adopted through exe and right, which is why both addLayout
        // calls matter for it as well as for the labels.
        Command1 = new QPushButton(QStringLiteral("Закрыть форму"));
        Command1->setObjectName("Command1");
        Command1->setFont(QWidget::font());
        exe->addWidget(Command1);
        right->addLayout(exe);
    }
    right->addStretch();

    // Bottom row: the plans of the model, then further plans and the archive.
    auto* bottom = new QHBoxLayout;
    {
        QVBoxLayout* plan1 = Folder(bottom, "Plan1 - параметры орбит всех планет полученные по плану №1 "
                                            "многофакторного эксперимента на модели Солнечной системы");
        auto* txt = new QHBoxLayout;
        Folder(txt, "Txt1 - папка Меркурия",
               "Orvane1Ras1.txt ... Orvane1Ras79.txt - параметры орбиты Меркурия в экспериментах с 1 по 79");
        Note(txt, "...");
        Folder(txt, "Txt11 - папка Луны", "Orvane11Ras1.txt ... Orvane11Ras79.txt ");
        plan1->addLayout(txt);
        Note(plan1, "OrvanePlan1.dat - нулевые уровни и интервалы варьирования факторов в плане и весовые "
                    "коэффициенты смещений параметров орбит");
        Note(plan1, "Orvane1Ras.dat ... Orvane11Ras.dat - расчетные данные по смещениям всех параметров орбит одной "
                    "планеты по всем экспементам плана");
        plan1->addStretch();
        // A narrow column beside Plan1, holding empty folder boxes one under another.
        auto* more = new QVBoxLayout;
        Folder(more, "Plan2", nullptr);
        Folder(more, "Plan3", nullptr);
        Note(more, "и т.д. ");
        Folder(more, "Arhiv", nullptr);
        more->addStretch();
        bottom->addLayout(more);
        // The indexes count the items already in bottom, 0 for the Plan1 box and 1 for the column
        // more, so both must be added first. Spare width is shared 5 to 1, as far as the contents
        // allow.
        bottom->setStretch(0, 5);
        bottom->setStretch(1, 1);
    }

    // The columns share the first row, and bottom spans both of them in the second. This also
    // attaches the three layouts to Frame1, which becomes the parent of the widgets placed
    // directly in them.
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(bottom, 1, 0, 1, 2);

    connect(Command1, &QPushButton::clicked, this, [] { forms.unload<Form9>(); });
}
