/*
 * Runs the window in which a plan of experiments on a planet's orbit is built, loaded, saved and
 * solved. The chosen factors go to the shared Stat.Nf and Stat.Nfak, and the solution and the
 * copying of optima rely on them, so a plan has to be created first. Levels, intervals and optima
 * travel both ways between the text fields and the Stat arrays: a load fills arrays and then
 * fields, a save reads fields back into arrays and then writes the file. The observation window
 * supplies body, date and data source; results can go on to the perturbation window or, as a dated
 * point, to the statistics window's file.
 */
#include "experiments/Form13.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/obs_plan_file.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"
#include "experiments/plan_boxes.h"
#include "observations/Form10.h"
#include "observations/Form22.h"
#include "orbit_files/sample_file.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>
#include <tuple>

namespace {

constexpr int kBox = 22;
const QString kT7 = QStringLiteral("Orvane7");

QString S(const std::string& s) { return QString::fromStdString(s); }

// Makes object names of the form "Text1(3)", one for each member of a numbered group of controls.
QString indexed(const char* name, int i) { return QString::fromLatin1(name) + u'(' + QString::number(i) + u')'; }

// The numbers of the observation window that name a plan experiment file: the object (Form10's "объект №",
// one of the bodies the reduction takes: ReducedBody) and, for an observatory's file, its number ("файл Obs №",
// read by that window's own kObsFileBox).

// A table's or observatory's name as part of a file name.
bool PlainName(const std::string& name) {
    // The name becomes part of a path below the program's folder, so separators, a drive colon and
    // ".." are refused and the file stays in its plan's folder. A single dot, as in "a.b", passes.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// Only builds and connects the controls. The fields get their numbers in Form_Load, which needs
// the two number boxes and the option buttons made here.
Form13::Form13() {
    setObjectName("Form13");
    setWindowTitle(QStringLiteral("План эксперименов (наблюдения) Orvane7m  ф. 13"));
    setFixedSize(1012, 436);

    const PlaceLabel label{this, kBox};
    const PlaceBox edit{this, kBox};
    auto button = [this](const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 26);
    };
    const PlaceOption option{};

    Label1 = label(nullptr, QStringLiteral("нулевые уровни, интервалы варьирования и оптимальные параметры орбиты"), 6, 2,
                   740, "Label1");
    static const char* const rowLabels[10] = {"",
                                              "Rsr, тыс.км.",
                                              "Eks",
                                              "Betta, град ",
                                              "AlfaP, град",
                                              "AlfaU, град",
                                              "Wsr, рад/век",
                                              "AlfaL0, град",
                                              "dP11,рад/век",
                                              "dU11,рад/век"};
    for (int i = 1; i <= 9; ++i) {
        const int y = 28 + (i - 1) * 26;
        label(nullptr, QString::fromUtf8(rowLabels[i]), 6, y, 108);
        Check1[i] = placed(new QCheckBox(this), indexed("Check1", i), 116, y, 22, kBox);
        // Factors 2 to 5 start ticked. That makes four, inside the 2 to 6 that ObsPlanCreate
        // accepts, so the first plan made by Form_Load is not turned away for its number of
        // factors.
        Check1[i]->setChecked(i >= 2 && i <= 5);
        // The four fields of a row are the zero level, the variation interval, the optimum in
        // units of that interval, and the optimum as a full value: Text4 = Text1 + Text2 * Text3.
        Text1[i] = edit(indexed("Text1", i), 140, y, 150);
        label(nullptr, QStringLiteral("+/-"), 294, y, 26);
        Text2[i] = edit(indexed("Text2", i), 320, y, 110);
        label(nullptr, QStringLiteral("X%1opt=").arg(i), 436, y, 60);
        Text3[i] = edit(indexed("Text3", i), 498, y, 110);
        Text4[i] = edit(indexed("Text4", i), 612, y, 150);
    }
    // The rows below the table hang on this value: 28 + 9 * 26 + 4 = 266, then y3 = 298, and the
    // last label starts at 414 in a window 436 high. A tenth row would need a taller window.
    const int yv = 28 + 9 * 26 + 4;
    label(nullptr, QStringLiteral("VXsys"), 6, yv, 44);
    Text5 = edit("Text5", 52, yv, 90);
    label(nullptr, QStringLiteral("VYsys"), 152, yv, 44);
    Text6 = edit("Text6", 198, yv, 90);
    label(nullptr, QStringLiteral("VZsys"), 298, yv, 44);
    Text7 = edit("Text7", 344, yv, 90);

    const int c2 = 776;
    Command4 = button("Command4", QStringLiteral("Создать план"), c2, 26, 110);
    Frame4 = placed(new QGroupBox(this), "Frame4", c2 + 112, 18, 112, 40);
    Option5 = option(Frame4, "Option5", QStringLiteral("Orto"), 4, 14, 52);
    Option4 = option(Frame4, "Option4", QStringLiteral("Roto"), 56, 14, 54);
    Option5->setChecked(true);
    Command1 = button("Command1", QStringLiteral("Загрузить параметры плана из"), c2, 64, 218);
    Frame1 = placed(new QGroupBox(this), "Frame1", c2, 92, 218, 40);
    Option2 = option(Frame1, "Option2", QStringLiteral("шаблона"), 6, 14, 100);
    Option1 = option(Frame1, "Option1", QStringLiteral("файла"), 112, 14, 100);
    Option2->setChecked(true);
    Command2 = button("Command2", QStringLiteral("Записать план опыта в файл"), c2, 138, 218);
    label(nullptr, QStringLiteral("План №"), c2, 170, 52, "Label12");
    Text26 = edit("Text26", c2 + 54, 170, 50);
    label(nullptr, QStringLiteral("Опыт №"), c2 + 110, 170, 52, "Label13");
    Text27 = edit("Text27", c2 + 164, 170, 54);
    // A hidden box that serves as a trigger: a change of its text runs PlanFieldsToArrays. Its
    // first text is set before the signal is connected, so building the window does not read the
    // still empty fields.
    Text16 = edit("Text16", 0, 0, 10);
    Text16->setText(QStringLiteral("Text16"));
    Text16->setVisible(false);

    const int y3 = yv + 32;
    Command3 = button("Command3", QStringLiteral("Оптимизировать отмеченные параметры"), 6, y3, 290);
    Command5 = button("Command5", QStringLiteral("Задать нулевые уровни = X(i)opt"), 302, y3, 250);
    Command6 = button("Command6", QStringLiteral("X(i)opt=0"), 558, y3, 110);
    Command7 = button("Command7", QStringLiteral("Добавить параметры в файл Orvane11Nab.txt"), 6, y3 + 32, 330);
    Check2 = placed(new QCheckBox(QStringLiteral("план возмущений от планет №1 или №2"), this), "Check2", 346, y3 + 34,
                    320, kBox);
    Frame2 = placed(new QGroupBox(QStringLiteral("от планеты"), this), "Frame2", 6, y3 + 62, 170, 48);
    Option3 = option(Frame2, "Option3", QStringLiteral("№1"), 8, 22, 70);
    Option6 = option(Frame2, "Option6", QStringLiteral("№2"), 86, 22, 70);
    Option3->setChecked(true);
    Label37 = label(nullptr, QStringLiteral("X2...X9 = dL3,dL4,dL7,dL5,dL8,dL9,dL10,dL21 "), 186, y3 + 76, 360, "Label37");
    Command8 = button("Command8", QStringLiteral("возмущения на форму 22"), 556, y3 + 74, 210);
    Label20 = label(nullptr, QStringLiteral("план"), 6, y3 + 116, 980, "Label20");

    connect(Command1, &QPushButton::clicked, this, [this] { ObsPlanLoad(); });
    connect(Command2, &QPushButton::clicked, this, [this] { ObsPlanWrite(); });
    connect(Command3, &QPushButton::clicked, this, [this] { ObsPlanOptimum(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ObsPlanCreate(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { DoxPointAdd(); });
    connect(Command8, &QPushButton::clicked, this, [this] { PlanPertToForm22(); });
    connect(Text16, &QLineEdit::textChanged, this, [this] { PlanFieldsToArrays(); });
}

void Form13::Form_Load() {
    // Both numbers must stand in their boxes before ObsPlanLoad, which reads them through
    // ReadNumbers even when it takes the template and opens no file.
    Text26->setText(QStringLiteral("1"));
    Text27->setText(QStringLiteral("1"));
    ObsPlanCreate();
    ObsPlanLoad();
}

void Form13::Form_Activate() {
    // With no body chosen yet, body 3 is taken. DoxPointAdd uses the same fallback, so the caption
    // names the file that the button works on; the two have to change together.
    const int32_t n = Main.Nvyb == 0 ? 3 : Main.Nvyb;
    Command7->setText(QStringLiteral("Добавить параметры в файл Orvane") + QString::number(n) + QStringLiteral("Nab.txt"));
}

bool Form13::writeText16(const QString& text) {
    // The signal is held back and the fields are read by a direct call instead. This way they are
    // read once, the caller gets the result, and the reading also happens when the new text equals
    // the old one, in which case Qt sends no textChanged.
    const QSignalBlocker quiet(Text16);
    Text16->setText(text);
    return PlanFieldsToArrays();
}

// ---- the plan ------------------------------------------------------------------------------------------

void Form13::ObsPlanCreate() {
    const int16_t type = Option4->isChecked() ? 2 : 1;
    int nf = 0;
    // Filled from index 1 in rising order of factor number; the default ticks give 2, 3, 4, 5 with
    // nf = 4. Ten entries hold even all nine factors, so the count may be checked after the loop.
    std::array<int16_t, 10> fak{};
    for (int i = 1; i <= 9; ++i)
        if (Check1[i]->isChecked()) fak[++nf] = static_cast<int16_t>(i);
    if (nf < 2 || nf > 6) {
        // The plan built before stays the plan of the tables.
        MsgBox(QStringLiteral("К-во факторов должно быть от 2 до 6"), kT7);
        return;
    }
    // From here on the shared state describes the new plan. The check of the factor count has to
    // stay above these lines, or a refused choice would replace the factors of the plan already
    // built.
    Main.kodPlan = type;
    Stat.Nf = static_cast<int16_t>(nf);
    Stat.Nfak = fak;
    try {
        PlanN0();
        if (!PlanBuild()) return;
        PlanRotCoef();
    } catch (const PlanFault&) {
        return;
    }
    // The number of runs reaches the observation window only when all the building steps have
    // passed; after a fault that box keeps its former number.
    forms.get<Form10>().Text[27]->setText(QString::number(Stat.Nplan));
}

bool Form13::PlanFieldsToArrays() {
    // Reads one field and reports a bad one itself, so the callers below just return false and the
    // user sees a single message, for the first field that fails.
    auto num = [](QLineEdit* t, double& v) {
        if (ParseNumber(t->text(), v)) return true;
        MsgBox(QStringLiteral("Задайте правильно данные для плана"), kT7);
        return false;
    };
    const double MK = Main.MK;
    double v = 0;
    for (int i = 1; i <= 9; ++i) {
        // Row 1 is shown in units of MK and kept in the arrays multiplied by it; the other rows
        // are kept as typed. PlanArraysToFields divides by the same factor.
        const double k = i == 1 ? MK : 1;
        if (!num(Text1[i], v)) return false;
        // Values are stored as they are read. If a later field is refused, the rows before it
        // already hold new numbers and the rest old ones, which is why a caller that goes on to
        // use the arrays must look at the result.
        Stat.X0f[i] = v * k;
        if (!num(Text2[i], v)) return false;
        Stat.dXf[i] = v * k;
        if (!num(Text3[i], v)) return false;
        // The optimum in units of the interval has no dimension, so row 1 takes no MK factor here,
        // unlike its three neighbours.
        Stat.Xopt[i] = v;
        if (!num(Text4[i], v)) return false;
        Stat.XoptN[i] = v * k;
    }
    if (!num(Text5, v)) return false;
    // The fields show the system velocity in thousandths of the stored unit: 1.5 typed is kept as
    // 1500, and PlanArraysToFields divides by 1000 again.
    VXsys = v * 1000;
    if (!num(Text6, v)) return false;
    VYsys = v * 1000;
    if (!num(Text7, v)) return false;
    VZsys = v * 1000;
    // This number belongs to the observation window's box, so a bad entry there also makes the
    // reading of this window's fields fail.
    if (!num(forms.get<Form10>().Text[47], v)) return false;
    Main.Prec100 = v;
    kodPertPlan = Check2->isChecked() ? 1 : 0;
    Main.kodPert = Option6->isChecked() ? 2 : 1;
    return true;
}

void Form13::PlanArraysToFields() {
    // The inverse of PlanFieldsToArrays. The fields hold rounded text, so a later reading puts the
    // rounded numbers into the arrays: a level of 0.0167086342 comes back as 0.016708634.
    // Intervals of rows 2 to 9 are written without this rounding.
    const double MK = Main.MK;
    Text1[1]->setText(RoundTextQ(Stat.X0f[1] / MK, 6));
    Text2[1]->setText(RoundTextQ(Stat.dXf[1] / MK, 6));
    Text4[1]->setText(RoundTextQ(Stat.XoptN[1] / MK, 6));
    Text3[1]->setText(RoundTextQ(Stat.Xopt[1], 6));
    for (int i = 2; i <= 9; ++i) {
        Text1[i]->setText(RoundTextQ(Stat.X0f[i], 9));
        Text2[i]->setText(NumTextQ(Stat.dXf[i]));
        Text3[i]->setText(RoundTextQ(Stat.Xopt[i], 6));
        Text4[i]->setText(RoundTextQ(Stat.XoptN[i], 6));
    }
    Text5->setText(NumTextQ(VXsys / 1000));
    Text6->setText(NumTextQ(VYsys / 1000));
    Text7->setText(NumTextQ(VZsys / 1000));
    forms.get<Form10>().Text[47]->setText(RoundTextQ(Main.Prec100, 6));
}

// ---- plan experiment files ----------------------------------------------------------------------------

bool Form13::ReadNumbers(int16_t& p, int16_t& e, int16_t& N) {
    // The boxes are read in turn and the first refusal ends the reading, so the user gets one
    // message at a time.
    if (!ReadWhole(Text26->text(), p, kPlanBox, kT7) || !ReadWhole(Text27->text(), e, kExperimentBox, kT7))
        return false;
    QString refusal;
    if (!ReducedBody(forms.get<Form10>().Text[1]->text(), N, refusal)) {
        MsgBox(refusal, kT7);
        return false;
    }
    // Set only when plan, experiment and body are all accepted. Form_Activate, PlanPertToForm22
    // and DoxPointAdd take the body from here, so a refused entry leaves their choice as it was.
    Main.Nvyb = N;
    return true;
}

// With plan 1, body 3 and experiment 2 the path is \Tab\Plan1\<name>3_2.dat, and for observatory
// file 5 it is \Obs\Plan1\<name>3_5_2.dat. False has two meanings that the callers tell apart by
// the path: empty means the file number was refused and already reported, filled means that the
// source name cannot be used in a file name.
bool Form13::PlanFilePath(int16_t p, int16_t N, int16_t e, QString& path) {
    Form10& f10 = forms.get<Form10>();
    const bool obs = f10.Option[2]->isChecked();
    const std::string name = Main.NameTab;
    int16_t k = 0;
    path.clear();
    if (obs && !ReadWhole(f10.Text[56]->text(), k, kObsFileBox, kT7)) return false;
    path = (obs ? QStringLiteral("\\Obs\\Plan") : QStringLiteral("\\Tab\\Plan")) + QString::number(p) + u'\\' + S(name) +
           QString::number(N) + u'_' + (obs ? QString::number(k) + u'_' : QString()) + QString::number(e) +
           QStringLiteral(".dat");
    return PlainName(name);
}

void Form13::ObsPlanLoad() {
    int16_t p = 0, e = 0, N = 0;
    if (!ReadNumbers(p, e, N)) return;
    Form10& f10 = forms.get<Form10>();
    // Both branches work on this copy and move it to Stat only after success. It starts with the
    // present arrays, so an entry that the source leaves alone keeps its value.
    ObsPlanValues v;
    v.X0f = Stat.X0f;
    v.dXf = Stat.dXf;
    v.Xopt = Stat.Xopt;
    v.XoptN = Stat.XoptN;
    if (Option2->isChecked()) {
        auto fail = [] { MsgBox(QStringLiteral("Ошибка при расчете параметров для шаблона"), kT7); };
        int32_t year = 0, month = 0;
        double day = 0;
        // The year and the month of the observation window: whole numbers, each refused with its rule.
        if (!ReadWhole(f10.Text[4]->text(), year, kYearBox, kT7) || !ReadWhole(f10.Text[3]->text(), month, kMonthBox, kT7))
            return;
        // The end year is the start year plus 20. The sum is tested in double first, because a
        // year such as 2147483640 would overflow the integer addition further down.
        if (!ParseNumber(f10.Text[2]->text(), day) || !FitsInt32(double(year) + 20)) return fail();
        Main.GodD = year;
        Main.MesD = month;
        Main.DenD = day;
        Main.God0 = year;
        Main.Mes0 = month;
        Main.Den0 = day;
        Main.GodEnd = year + 20;
        f10.Text[65]->setText(QString::number(Main.GodEnd));
        Main.ErrDate = 0;
        // The lines after this call use ErrDate and JD as it leaves them. The date must therefore
        // be in Main, and ErrDate cleared, before it.
        f10.writeText51(TimeText());
        if (Main.ErrDate == 1) return fail();
        Main.JDepoh = Main.JD;
        Main.JDsr = 1000;
        // The template reads the theory for its date only: the shared elements of the bodies stay as the
        // startup window or a run left them.
        const auto keep = std::make_tuple(Main.AlfaL, Main.AlfaP0, Main.AlfaU0, Main.Betta0, Main.Eks0, Main.R0sr,
                                          Main.RsrAU, Main.W0sr, Main.Tcy, Main.Lae, Main.T2000, Main.T2000b,
                                          Main.Pprec, Main.Nobj);
        const bool ok = ObsPlanTemplate(N, f10.Option[13]->isChecked(), v);
        // The shared elements are put back before the result is looked at, so a failed template
        // returns them too. An element added to the saved list must be added here at the same
        // place.
        std::tie(Main.AlfaL, Main.AlfaP0, Main.AlfaU0, Main.Betta0, Main.Eks0, Main.R0sr, Main.RsrAU, Main.W0sr,
                 Main.Tcy, Main.Lae, Main.T2000, Main.T2000b, Main.Pprec, Main.Nobj) = keep;
        if (!ok) return fail();
        Main.TxtArr[2] = "шаблон файла данных плана эксперимента";
        Stat.X0f = v.X0f;
        Stat.dXf = v.dXf;
        Stat.Xopt = v.Xopt;
        Stat.XoptN = v.XoptN;
        VXsys = VYsys = VZsys = 0;
        Main.Prec100 = 5029;
        // Entry 10 has no field in this window. DoxPointAdd stores it as the tenth column of a
        // point, the one listed as "Ves", so a template gives its point the weight 1.
        Stat.X0f[10] = 1;
    } else {
        // The file name starts with the name of the table or observatory, so without a chosen
        // source there is no file to look for.
        if (Main.Ntab == 0) {
            MsgBox(QStringLiteral("Выберете источник данных"), kT7);
            return;
        }
        QString rel;
        const bool named = PlanFilePath(p, N, e, rel);
        if (!named && rel.isEmpty()) return;  // the observation file number refused
        QFile file(ProgramPath(rel));
        // The test of the name comes first, so a path with a refused name is never opened; the
        // user gets the same message as for a missing file.
        if (!named || !file.open(QIODevice::ReadOnly)) {
            MsgBox(QStringLiteral("Не могу найти файл\n") + rel, kT7);
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        // Parsed as a whole before anything is taken over: a damaged file leaves the dates, the
        // arrays and the fields as they were.
        if (!ParseObsPlanFile(FromCp1251(bytes).toStdString(), v)) {
            MsgBox(QStringLiteral("Ошибка чтения данных из файла\n") + rel, kT7);
            return;
        }
        Main.TxtArr[2] = v.title;
        Main.DenD = v.Den0;
        Main.MesD = v.Mes0;
        Main.GodD = v.God0;
        Main.GodEnd = v.GodEnd;
        f10.Text[65]->setText(QString::number(v.GodEnd));
        Main.Den0 = v.Den0;
        Main.Mes0 = v.Mes0;
        Main.God0 = v.God0;
        f10.Text[2]->setText(NumTextQ(v.Den0));
        f10.Text[3]->setText(QString::number(v.Mes0));
        f10.Text[4]->setText(QString::number(v.God0));
        f10.writeText51(TimeText());
        // The epoch is the JD that stands in Main after the call above, which is why the file's
        // date is put into Main and into the boxes first.
        Main.JDepoh = Main.JD;
        Main.JDsr = v.JDsr;
        Stat.X0f = v.X0f;
        Stat.dXf = v.dXf;
        Stat.Xopt = v.Xopt;
        Stat.XoptN = v.XoptN;
        VXsys = v.VXsys;
        VYsys = v.VYsys;
        VZsys = v.VZsys;
        Main.Prec100 = v.Prec100;
    }
    Label20->setText(S(Main.NameTab) + QString::number(N) + QStringLiteral("  (с ") + NumTextQ(Main.DenD) + u'.' +
                     QString::number(Main.MesD) + u'.' + QString::number(Main.God0) + QStringLiteral(" по ") +
                     QString::number(Main.GodEnd) + u')');
    // The arrays are complete in both branches by now; called any earlier, this would show the
    // previous plan's numbers.
    PlanArraysToFields();
    f10.writeText52(TimeText());
}

void Form13::ObsPlanWrite() {
    if (Main.Ntab == 0) {
        MsgBox(QStringLiteral("Выберете источник данных наблюдений"), kT7);
        return;
    }
    int16_t p = 0, e = 0, N = 0;
    QString rel;
    if (!ReadNumbers(p, e, N)) return;
    // A field that holds no number stops the write: no file of partly new values.
    if (!PlanFieldsToArrays()) return;
    if (!PlanFilePath(p, N, e, rel)) {
        // The observation file number refused, or a source name that cannot be part of a file name.
        if (!rel.isEmpty()) MsgBox(QStringLiteral("Задайте правильно номер плана и опыта"), kT7);
        return;
    }
    Form10& f10 = forms.get<Form10>();
    // These two marks, the epoch and the kind of criterion, go only into the title line of the
    // file; no stored number depends on them here.
    const QString W = f10.Option[13]->isChecked() ? QStringLiteral("J2000") : QStringLiteral("JD");
    const QString C = (f10.Check[7]->isChecked() ? QStringLiteral("Sigma") : QString()) +
                      (f10.Option[17]->isChecked() ? QStringLiteral("R") : QStringLiteral("L"));
    ObsPlanValues v;
    v.title = (QStringLiteral("план № ") + QString::number(p) + QStringLiteral(" опыт № ") + QString::number(e) +
               QStringLiteral(" по планете № ") + QString::number(N) + QStringLiteral(" для ") + S(Main.NameTab) +
               QStringLiteral(" в эпохе ") + W + QStringLiteral(" по ") + C + QStringLiteral(" от ") + DateText())
                  .toStdString();
    v.Den0 = Main.Den0;
    v.Mes0 = Main.Mes0;
    v.God0 = Main.God0;
    v.GodEnd = Main.GodEnd;
    v.JDsr = Main.JDsr;
    v.X0f = Stat.X0f;
    v.dXf = Stat.dXf;
    v.Xopt = Stat.Xopt;
    v.XoptN = Stat.XoptN;
    v.VXsys = VXsys;
    v.VYsys = VYsys;
    v.VZsys = VZsys;
    v.Prec100 = Main.Prec100;
    // The criterion of the last reduction run, while its box shows one; else that of the previous write.
    double r = 0;
    QLineEdit* box = f10.Option[18]->isChecked() ? f10.Text[11] : f10.Text[13];
    // Whichever box is chosen, it is Text[13] that has to be filled. If it is empty, or the chosen
    // box holds no number, lastR_ keeps its value.
    if (!f10.Text[13]->text().isEmpty() && ParseNumber(box->text(), r)) lastR_ = r;
    std::vector<std::string> lines;
    const auto failed = [&] {
        MsgBox(SaveFailureText(ProgramPath(rel), rel, QStringLiteral("Ошибка при записи данных в файл\n") + rel), kT7);
    };
    // All lines are made before the file is opened, so values that cannot be written leave an
    // existing file untouched.
    if (!ObsPlanFileLines(v, lastR_, lines)) return failed();
    TextFileWriter w;
    if (!w.open(ProgramPath(rel))) return failed();
    for (const std::string& line : lines) w.print({S(line)});
    // A failure that shows only on closing counts as a failed save and gets the same message.
    if (!w.close()) return failed();
}

// ---- the optimum ----------------------------------------------------------------------------------------

void Form13::ObsPlanOptimum() {
    Form10& f10 = forms.get<Form10>();
    PictureBox* P = f10.Picture4;
    auto at = [P](double x, double y, const QString& text) {
        P->CurrentX = x;
        P->CurrentY = y;
        P->Print(text);
    };
    // The vertical axis of this picture grows upward and Ypic is taken as its top, so every text
    // is placed at Y minus its distance from the top.
    const double Y = Main.Ypic;
    at(1, Y - 0.5, QStringLiteral("Исходная система линейных уравнений и ее решение"));
    try {
        // The system can be solved only for a plan that was built. A fault in this check and one
        // in the solution end in the same message, before any field is changed.
        PlanCheckBuilt();
        OptFind();
    } catch (const PlanFault&) {
        MsgBox(QStringLiteral("Ошибка при решение системы линейных уравнений"), kT7);
        return;
    }
    const double heights[6] = {0, 14.5, 13, 11, 8.5, 4.5};
    // Entry 0 of the heights is unused, so the index matches TxtArr. Counting down from 5 prints
    // from the top: text 5 lies 4.5 below it, text 1 lies 14.5 below.
    for (int i = 5; i >= 1; --i) at(0, Y - heights[i], S(Main.TxtArr[i]));
    Main.TxtBuf = "\n";
    OptSystemText();
    at(0, Y - 2, S(Main.TxtBuf));
    const double MK = Main.MK;
    for (int j = 1; j <= Stat.Nf; ++j) {
        // After OptFind an optimum is indexed by the factor's place in the plan, while the fields
        // go by factor number. With factors 2 to 5 chosen, Xopt[1] belongs in row 2.
        const int f = Stat.Nfak[j];
        if (f < 1 || f > 9) continue;
        at(12, Y - 1.5 - j / 2.0, NumTextQ(Stat.Xopt[j]));
        Text3[f]->setText(RoundTextQ(Stat.Xopt[j], 6));
        // Turns the optimum into a full value: level 0.0167, interval 0.0001 and optimum 1.5 give
        // 0.01685.
        Text4[f]->setText(RoundTextQ(Stat.X0f[f] + Stat.dXf[f] * Stat.Xopt[j], 9));
    }
    // Row 1 is shown divided by MK, so the text the loop put there is replaced. Looking at place 1
    // is enough, because ObsPlanCreate lists the factors in rising order and factor 1 can stand
    // nowhere else.
    if (Stat.Nfak[1] == 1)
        Text4[1]->setText(RoundTextQ((Stat.X0f[1] + Stat.dXf[1] * Stat.Xopt[1]) / MK, 6));
}

void Form13::Command5_Click() {
    // Only the factors of the present plan are copied, as text. The Stat arrays follow when
    // PlanFieldsToArrays next runs. The limit of 9 keeps the index inside Nfak.
    for (int j = 1; j <= Stat.Nf && j <= 9; ++j) {
        const int f = Stat.Nfak[j];
        if (f >= 1 && f <= 9) Text1[f]->setText(Text4[f]->text());
    }
}

void Form13::Command6_Click() {
    // Clears just the optima in interval units; the full values in the fourth column stay until
    // the next solution or load.
    for (int i = 1; i <= 9; ++i) Text3[i]->setText(QStringLiteral("0"));
}

void Form13::PlanPertToForm22() {
    Main.kodPert = Option6->isChecked() ? 2 : 1;
    const int32_t b = Main.Nvyb == 0 ? 3 : Main.Nvyb;
    const auto refuse = [] { MsgBox(QStringLiteral("Загрузите форму 22 (dLp)"), kT7); };
    // Each body has its own ten of field numbers and the second planet's fields lie 40 higher, so
    // body 4 uses 41 to 48 and 81 to 88. A body above 4 would run into the second planet's fields.
    if (!forms.isLoaded<Form22>() || b < 1 || b > 4) return refuse();
    auto& K = Main.KvozPl;
    const int c = Main.kodPert;
    for (int k = 1; k <= 8; ++k) {
        double v = 0;
        if (!ParseNumber(Text1[k + 1]->text(), v)) return refuse();
        // Rows 2 to 9 give coefficients 1 to 8 of the body, for the perturbing planet chosen here;
        // row 1 has no part in this.
        K(c, b * 10 + k) = v;
    }
    Form22& f22 = forms.get<Form22>();
    // The fields of both planets are written again from the shared table, although only one
    // planet's values are new.
    for (int k = 1; k <= 8; ++k) {
        f22.Text1[b * 10 + k]->setText(NumTextQ(K(1, b * 10 + k)));
        f22.Text1[b * 10 + k + 40]->setText(NumTextQ(K(2, b * 10 + k)));
    }
}

// ---- dated element points -------------------------------------------------------------------------------

void Form13::DoxPointAdd() {
    // Adds the present parameters to the body's file of dated points, or replaces a point of the
    // same date. Everything is checked before the file is written, and the statistics window is
    // filled only after a successful write; each earlier return leaves its kodSample at 0.
    Form6& f6 = forms.show<Form6>();
    // The window's sample is not the file's until the whole file was read and written.
    f6.kodSample = 0;
    f6.Option7->setChecked(true);
    f6.Option17->setChecked(true);
    const auto refuse = [] { MsgBox(QStringLiteral("Введите правильно данные"), kT7); };
    int16_t p = 0;
    if (!ReadWhole(Text26->text(), p, kPlanBox, kT7)) return;
    f6.Text28->setText(QString::number(p));
    const int32_t b = Main.Nvyb == 0 ? 3 : Main.Nvyb;
    if (b < 1 || b > 11 || !f6.Option3[b]) return refuse();
    f6.Option3[b]->setChecked(true);
    f6.NplVyb = b;
    const std::string path = "\\Dox\\Plan" + std::to_string(p) + "\\Orvane" + std::to_string(b) + "Nab.txt";
    const QString qpath = S(path);

    // The new point's values, before anything is read.
    const double jdEpoch = Main.JDepoh, jdMean = Main.JDsr;
    // Dates are compared as whole hundredths of a day, the unit of the file, so rounding cannot
    // make two equal dates differ.
    const double at = ScaledInt(jdEpoch, 100);
    // Twice the Julian date of J2000, 2451545.0, in hundredths of a day. It is the upper limit for
    // a point's date and closes the last gap in the search below.
    const double twoJ2000 = 2 * 245154500.0;
    // The conditions are written as negated comparisons so that a value that is not a number is
    // refused as well.
    if (!(jdMean > jdEpoch) || !(at > 0 && at < twoJ2000)) return refuse();

    SampleFile file;
    const SampleRead read = ReadSampleFile(path, true, file);
    if (read == SampleRead::CannotOpen) {
        MsgBox(QStringLiteral("Не могу найти файл\n") + qpath, kT7);
        return;
    }
    const auto readError = [&] { MsgBox(QStringLiteral("Ошибка чтения данных из файла\n") + qpath, kT7); };
    if (read != SampleRead::Ok) return readError();
    std::array<double, 11> values{};
    // The file orders the parameters differently from this window: column 1 takes row 4, column 2
    // row 5, column 3 row 3, column 4 row 2 and column 5 row 1, while columns 6 to 9 match their
    // rows. Entry 0 is unused.
    static const int fieldOfColumn[10] = {0, 4, 5, 3, 2, 1, 6, 7, 8, 9};
    for (int c = 1; c <= 9; ++c) {
        double v = 0;
        if (!ParseNumber(Text1[fieldOfColumn[c]]->text(), v)) return readError();
        // Column 5 is kept in units a thousand times larger than the field: 149597.87 becomes
        // 149.59787. The listing at the end multiplies by 1000 again.
        values[c] = c == 5 ? v / 1000 : v;
    }
    values[10] = Stat.X0f[10];
    // Each value as the file stores it (a whole number of its column's scale): one too large for that is refused
    // before the file is written.
    for (int c = 1; c <= 10; ++c)
        if (!std::isfinite(ScaledInt(values[c], ColumnScale(c)))) return readError();

    // Count and end dates are taken before a point is inserted, and the boxes of the statistics
    // window are later filled from them. With no records the last date equals the starting one.
    const int nRead = static_cast<int>(file.records.size());
    const double jd0Read = file.jd0x100 / 100;
    const double lastRead = nRead > 0 ? (file.jd0x100 + file.records.back().t) / 100 : jd0Read;
    // A new point needs its place among the dates (they are kept in order of date).
    const std::vector<int> same = SamePointsAt(file, jdEpoch);
    if (same.empty()) {
        bool found = false;
        double before = 0;
        for (int i = 0; i <= nRead; ++i) {
            // Record times count from the file's starting date, hence the sum. After the last
            // record the upper limit closes the gap. With points at 100 and 300, a new one at 200
            // fits at i = 1 and one at 400 at i = 2.
            const double next = i < nRead ? file.jd0x100 + file.records[std::size_t(i)].t : twoJ2000;
            if (before < at && at < next) found = true;
            before = next;
        }
        if (!found) return refuse();
    }

    auto setValues = [&](SampleRecord& rec, double dayFrom) {
        for (int c = 1; c <= 10; ++c) rec.col[std::size_t(c)] = ScaledInt(values[c], ColumnScale(c));
        // Stores twice the distance from the epoch to the mean date, in hundredths of a day: 1000
        // days between them give 200000. The earlier test that the mean date is the later one
        // keeps this from being negative.
        rec.ddT = ScaledInt(2 * (jdMean - dayFrom), 100);
    };
    int m = 0;
    for (int i : same) {
        // Point numbers count from 1 and the records from 0. If several points share the date,
        // each gets its own question, and the last one is marked in the listing.
        m = i;
        const QString q = QStringLiteral("Точка №  ") + QString::number(i) + QStringLiteral("  с такой датой уже есть\n") +
                          QStringLiteral("Заменить параметры этой точки?\n");
        if (MsgBox(q, kT7, MsgButtons::YesNo) == MsgAnswer::Yes) setValues(file.records[std::size_t(i - 1)], jdEpoch);
    }
    if (same.empty()) {
        // The zeros only hold the place; the next line fills in the columns and the interval. The
        // returned number counts from 1.
        m = InsertSamplePoint(file, jdEpoch, 0, 0, 0);
        setValues(file.records[std::size_t(m - 1)], jdEpoch);
    }
    file.header[2] = (QStringLiteral("по плану №  ") + QString::number(p) + QStringLiteral("   от ") + DateText())
                         .toStdString();
    // The file read above is rewritten only while it still holds what was read (a question was asked since).
    switch (WriteSampleFile(path, file)) {
    case SampleWrite::Written:
        break;
    // The file on disk is no longer the one that was read, so nothing is taken over into the
    // statistics window and the user is told.
    case SampleWrite::Changed:
        MsgBox(file.stamp.changedText(), kT7);
        return;
    case SampleWrite::Failed:
        MsgBox(SaveFailureText(ProgramPath(qpath), qpath, QStringLiteral("Ошибка записи данных в файл\n") + qpath), kT7);
        return;
    }

    // The statistics window holds the file as written.
    FillSampleArrays(file, SampleView{});
    LoadedSample() = {file, path, SampleView{}};
    Main.PathNab = path;
    Main.Nscr = static_cast<int16_t>(m);
    Stat.NpEnd = nRead;
    f6.kodSample = 5;
    f6.Text3->setText(QString::number(nRead));
    f6.Text16->setText(QString::number(nRead));
    f6.Text15->setText(QStringLiteral("1"));
    Main.kodKal = 0;
    Main.Hday = 0;
    // The date comes back in Main.God, Main.Mes and Main.Den, so the boxes must be filled before
    // the next call overwrites it.
    JDToDate(jd0Read);
    f6.Text9->setText(QString::number(Main.God));
    f6.Text8->setText(QString::number(Main.Mes));
    f6.Text6->setText(NumTextQ(Main.Den));
    JDToDate(lastRead);
    f6.Text22->setText(QString::number(Main.God));
    f6.Text21->setText(QString::number(Main.Mes));
    f6.Text20->setText(NumTextQ(Main.Den));

    // The listing on the statistics window's picture.
    const int n = static_cast<int>(file.records.size());
    // Half a unit of height for each point and 10 units to spare: 40 points give 30 units, or 747
    // pixels at 24.9 pixels to the unit.
    Main.Hpic = n / 2.0 + 10;
    Main.PicWidth = 52;
    PictureBox* P = f6.Picture1;
    P->setPictureSize(static_cast<int>(std::lround(Main.PicWidth * 24.9)), static_cast<int>(std::lround(Main.Hpic * 24.9)));
    P->resize(P->image().size());
    // Zero lies at the bottom and Hpic at the top, so the listing starts at Hpic. The scale is set
    // after the new picture size, on which it depends.
    P->Scale(0, Main.Hpic, Main.PicWidth, 0);
    P->Cls();
    f6.VScroll1->setValue(0);
    P->CurrentX = 0.1;
    P->CurrentY = Main.Hpic;
    P->Print(S(Main.TxtArr[3]) + QStringLiteral("\nNP1max=  ") + QString::number(n) + QStringLiteral("   JD0 =  ") +
             NumTextQ(Main.JD0));
    const QString dashes = QStringLiteral("---------------------");
    for (int i = 1; i <= n; ++i) {
        const std::size_t k = std::size_t(i);
        // The point just added or asked about stands between two lines of dashes.
        if (i == m) P->Print(dashes);
        // Done anew for each row, because the year printed below is read from Main.God.
        JDToDate(Main.JD0 + Stat.dTvyb[k]);
        QString line = (i <= 9 ? QStringLiteral("  ") : QString()) + QString::number(i);
        line += QStringLiteral("   IG= ") + FixedTextQ(Main.God, 0);
        line += QStringLiteral("    dT= ") + FixedTextQ(Stat.dTvyb[k], 2);
        line += QStringLiteral("    ddT= ") + FixedTextQ(Stat.ddT[k], 2);
        line += QStringLiteral("    Ves= ") + FixedTextQ(Stat.ParVyb(k, 10), 3);
        line += QStringLiteral("    AlfaP  = ") + FixedTextQ(Stat.ParVyb(k, 1), 4);
        line += QStringLiteral("    AlfaU  = ") + FixedTextQ(Stat.ParVyb(k, 2), 4);
        line += QStringLiteral("    Betta  = ") + FixedTextQ(Stat.ParVyb(k, 3), 5);
        line += QStringLiteral("    Eks  = ") + FixedTextQ(Stat.ParVyb(k, 4), 7);
        line += QStringLiteral("    Rsr  = ") + FixedTextQ(Stat.ParVyb(k, 5) * 1000, 3);
        line += QStringLiteral("    W0  = ") + FixedTextQ(Stat.ParVyb(k, 6), 4);
        line += QStringLiteral("    AlfaL0  = ") + FixedTextQ(Stat.ParVyb(k, 7), 3);
        line += QStringLiteral("    dP11  = ") + FixedTextQ(Stat.ParVyb(k, 8), 6);
        line += QStringLiteral("    dU11  = ") + FixedTextQ(Stat.ParVyb(k, 9), 6);
        P->Print(line);
        if (i == m) P->Print(dashes);
    }
}
