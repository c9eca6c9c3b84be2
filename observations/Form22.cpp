/*
 * Edits the periodic longitude terms that two perturbing planets cause in each of four target
 * planets, and keeps them in the shared Main.KvozPl, Npert1 and Npert2. SetPlanetPert carries the
 * boxes into those tables; LoadPertFile goes from a numbered file to the table and then to the
 * boxes, and SavePertFile from the boxes through the table to the file. Files carry coefficients
 * only, while the perturber numbers come from their own boxes. Form_Load chains zeroed boxes, the
 * file read and SetPlanetPert in that order, and LoadTables runs it on a temporary window when
 * none is open.
 */
#include "observations/Form22.h"

#include "core/main_state.h"
#include "observations/perturbation_file.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Arguments of the eight terms for the first perturber, in the order of j; kSecond holds the same
// order for the second. They label the boxes and also name a refused coefficient in SavePertFile,
// so an entry must stay at its index.
const char* const kFirst[8] = {"* sin ( L - 2 D1 )", "* sin ( 2 D1 )", "* sin ( D1 )", " * sin(L1)",
                               " *sin (2D1 - 2L)", " *sin (2D1-L-L1)", " *sin(2*D1+L)", " *sin(L1-2D)"};
const char* const kSecond[8] = {" * sin ( L - 2 D2 )", " * sin ( 2 D2 )", " * sin ( D2 )", " * sin(L2)",
                                " *sin (2D2 - 2L)", " *sin (2D2-L-L2)", " *sin(2*D2+L)", " *sin(L2-2D)"};
const char* const kTargets[4] = {"Меркурия", "Венеры", "Земли", "Марса"};
// The perturber boxes of each target and their defaults.
const int kPertBox[4][2] = {{4, 5}, {2, 3}, {6, 7}, {8, 9}};
const char* const kPertDefault[4][2] = {{"2", "5"}, {"3", "5"}, {"2", "5"}, {"3", "5"}};
const QString kTitle = QStringLiteral("Orvane7");
const QString kRefusal = QStringLiteral("Введите правильно данные");
// The number of the perturbation file, \Dat\dL<N>.dat.
constexpr WholeBox kPertFileBox = kFileNumberBox.named(u"Введите правильно данные\nномер файла");

// The fault of the file last told by a window's load; a good reading forgets it.
QString& toldFault() {
    // A function static outlives the temporary windows of LoadTables, so one window's load can see
    // what an earlier one has already told.
    static QString told;
    return told;
}

}  // namespace

void Form22::ForgetToldFault() { toldFault().clear(); }

Form22::Form22() {
    setObjectName("Form22");
    setWindowTitle(QStringLiteral("Возмущения планет dL  Orvane7m - форма 22"));
    setFixedSize(1360, 440);

    const PlaceLabel label{this, 20};
    const PlaceBox box{this, 20};
    for (int t = 1; t <= 4; ++t) {
        const int y = 4 + (t - 1) * 80;
        label(QStringLiteral("значения коэффициентов (возмущений) для ") + QString::fromUtf8(kTargets[t - 1]) +
                  QStringLiteral(" от планет 21 ="),
              8, y, 470);
        Text[kPertBox[t - 1][0]] = box(QStringLiteral("Text%1").arg(kPertBox[t - 1][0]), 480, y, 30);
        label(QStringLiteral("и 22="), 516, y, 40);
        Text[kPertBox[t - 1][1]] = box(QStringLiteral("Text%1").arg(kPertBox[t - 1][1]), 556, y, 30);
        for (int row = 0; row < 2; ++row)
            for (int j = 1; j <= 8; ++j) {
                // The tens digit carries the target and the units the term, with 40 added for the
                // second perturber. Boxes thus use 11 to 48 and 51 to 88 without overlap: t = 3, j
                // = 5, row = 1 gives 75.
                const int n = 10 * t + j + 40 * row;
                const int x = 8 + (j - 1) * 168, yy = y + 24 + row * 24;
                Text1[n] = box(QStringLiteral("Text1(%1)").arg(n), x, yy, 62);
                label(QString::fromUtf8(row == 0 ? kFirst[j - 1] : kSecond[j - 1]), x + 64, yy, 104);
            }
    }
    label(QStringLiteral("L = AlfaL(Ipl) - AlfaP(Ipl)"), 8, 330, 300);
    label(QStringLiteral("D = AlfaL(Ipl) - AlfaL(Ipl2)"), 320, 330, 300);

    auto button = [this](const QString& name, const QString& caption, int x, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(x, 370, w, 30);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("Задать значения коэффициентов (возмущений)"), 8, 340);
    Command3 = button("Command3", QStringLiteral("Загрузить из файла №"), 360, 200);
    Text[10] = box("Text10", 566, 375, 40);
    Command4 = button("Command4", QStringLiteral("Записать в файл №"), 620, 200);
    Command2 = button("Command2", QStringLiteral("Закрыть форму"), 840, 200);

    // The perturber defaults are set here and not in Form_Load, and no file read changes them.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 2; ++i) Text[kPertBox[t][i]]->setText(QString::fromUtf8(kPertDefault[t][i]));
    Text[10]->setText(QStringLiteral("1"));

    connect(Command1, &QPushButton::clicked, this, [this] { SetPlanetPert(); });
    connect(Command3, &QPushButton::clicked, this, [this] { LoadPertFile(); });
    connect(Command4, &QPushButton::clicked, this, [this] { SavePertFile(); });
    connect(Command2, &QPushButton::clicked, this, [] { forms.unload<Form22>(); });
}

void Form22::LoadTables() {
    if (forms.isLoaded<Form22>()) {
        forms.unload<Form22>();
        return;
    }
    Form22 passing;
    passing.Form_Load();
}

// The zeros are the fallback: if the file cannot be read, they stay in the boxes and SetPlanetPert
// stores them, so KvozPl does not keep coefficients from an earlier load. Zeroing after the read
// would wipe the file's values.
void Form22::Form_Load() {
    for (int t = 1; t <= 4; ++t)
        for (int j = 1; j <= 8; ++j) {
            Text1[10 * t + j]->setText(QStringLiteral("0"));
            Text1[10 * t + j + 40]->setText(QStringLiteral("0"));
        }
    LoadPertFile(true);
    SetPlanetPert();
}

void Form22::Refuse() { MsgBox(kRefusal, kTitle); }

// Copies the boxes into KvozPl, whose first index is the perturber and whose column is 10t + j for
// both, so the 40 offset exists only in the box numbers. PlanetPerturb reads the same columns as
// 10 * b + k. A refused box stops the copy: earlier entries are already new, the refused one is 0
// and the columns after it keep their old values.
bool Form22::PertBoxesToTable() {
    for (int t = 1; t <= 4; ++t)
        for (int j = 1; j <= 8; ++j) {
            const int n = 10 * t + j;
            Main.KvozPl(1, n) = 0;
            Main.KvozPl(2, n) = 0;
            double first = 0, second = 0;
            if (!ParseNumber(Text1[n]->text(), first)) return false;
            Main.KvozPl(1, n) = first;
            if (!ParseNumber(Text1[n + 40]->text(), second)) return false;
            Main.KvozPl(2, n) = second;
        }
    return true;
}

void Form22::PertTableToBoxes() {
    for (int t = 1; t <= 4; ++t)
        for (int j = 1; j <= 8; ++j) {
            const int n = 10 * t + j;
            Text1[n]->setText(NumTextQ(Main.KvozPl(1, n)));
            Text1[n + 40]->setText(NumTextQ(Main.KvozPl(2, n)));
        }
}

// Coefficients go in first, so a perturber number refused afterwards leaves KvozPl already updated
// while Npert1 and Npert2 keep their previous values.
bool Form22::SetPlanetPert() {
    if (!PertBoxesToTable()) {
        Refuse();
        return false;
    }
    // A perturber must be one of the planets: its number indexes the element tables.
    int32_t p[4][2];
    for (int t = 0; t < 4; ++t) {
        const QString lead = kRefusal + QStringLiteral("\nномер возмущающей планеты для ") +
                             QString::fromUtf8(kTargets[t]);
        for (int i = 0; i < 2; ++i)
            if (!ReadWhole(Text[kPertBox[t][i]]->text(), p[t][i], WholeBox{lead, 1, 9}, kTitle))
                return false;
    }
    // Stored only after all eight numbers have passed, so the two arrays never receive part of a
    // set. The tables count targets from 1, hence t + 1.
    for (int t = 0; t < 4; ++t) {
        Main.Npert1[t + 1] = p[t][0];
        Main.Npert2[t + 1] = p[t][1];
    }
    return true;
}

// On a refused file number path is left unset and false is returned; ReadWhole is given the
// message and title, so callers add no message of their own.
bool Form22::FilePath(QString& path) {
    int16_t n = 0;
    if (!ReadWhole(Text[10]->text(), n, kPertFileBox, kTitle)) return false;
    path = ProgramPath(QStringLiteral("Dat/") + QString::fromStdString(PertFileName(n)));
    return true;
}

// Neither the table nor the boxes change until the file has been read in full; on any failure the
// previous coefficients stay.
bool Form22::LoadPertFile(bool opening) {
    QString path;
    PertCoefs c{};
    if (!FilePath(path)) return false;
    std::string fault;
    if (!ReadPertFile(path.toStdString(), c, &fault)) {
        const QString shown = ShownPath(path);
        const QString text = QFileInfo::exists(path) ? QStringLiteral("Ошибка чтения данных из файла ") + shown +
                                                           u'\n' + QString::fromStdString(fault)
                                                     : QStringLiteral("Не могу найти файл ") + shown;
        // The whole text is compared, path and fault detail included, so a different fault at a
        // later load is still told. A read started by the button shows its message each time and
        // does not touch the remembered text.
        if (!opening || text != toldFault()) MsgBox(text, kTitle);
        if (opening) toldFault() = text;
        return false;
    }
    toldFault().clear();
    for (int row = 0; row < 2; ++row)
        for (int t = 1; t <= 4; ++t)
            for (int j = 1; j <= 8; ++j) Main.KvozPl(row + 1, 10 * t + j) = c[row][t - 1][j - 1];
    PertTableToBoxes();
    return true;
}

// The boxes go through KvozPl on the way to the file, so saving also applies the coefficients to
// the shared table, even when the file number, a value or the write itself is refused afterwards.
// Npert1 and Npert2 are not touched.
bool Form22::SavePertFile() {
    QString path;
    if (!PertBoxesToTable()) {
        Refuse();
        return false;
    }
    if (!FilePath(path)) return false;
    // All 64 coefficients are collected and checked before WritePertFile is called, so one that
    // does not fit leaves the file on disk as it was.
    PertCoefs c{};
    for (int row = 0; row < 2; ++row)
        for (int t = 1; t <= 4; ++t)
            for (int j = 1; j <= 8; ++j) {
                const double v = Main.KvozPl(row + 1, 10 * t + j);
                c[row][t - 1][j - 1] = v;
                if (PertCoefFits(v)) continue;
                // The coefficient named by the term beside its box.
                QString term = QString::fromUtf8(row == 0 ? kFirst[j - 1] : kSecond[j - 1]).trimmed();
                // The label's leading multiplication sign is dropped for the message: " *sin (2D1
                // - 2L)" becomes "sin (2D1 - 2L)".
                if (term.startsWith(u'*')) term = term.mid(1).trimmed();
                const QString field = QStringLiteral("\nкоэффициент при %1 для %2 = %3: в файл %4 записываются "
                                                     "значения до %5 по модулю");
                MsgBox(kRefusal + field.arg(term, QString::fromUtf8(kTargets[t - 1]), NumTextQ(v), ShownPath(path),
                                            NumTextQ(kPertLargest)),
                       kTitle);
                return false;
            }
    if (!WritePertFile(path.toStdString(), c)) {
        MsgBox(SaveFailureText(path, ShownPath(path)), kTitle);
        return false;
    }
    return true;
}
