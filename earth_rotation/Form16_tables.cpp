// The sky simulator's modes, its historical tables and its report files: "таблиц" and "теорий", the table
// choice Option4(i) with the window's own workbook, the evaluation of the table for a step, and the report
// headers and records. The workbook is this window's document: it is saved and closed by the window (a
// temporary file renamed over it), never through another window's.

#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "earth_rotation/ancient_tables.h"
#include "earth_rotation/sky_report_files.h"
#include "observations/report_files.h"

#include "core/de405.h"
#include "core/main_state.h"
#include "platform/busy.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>
#include <utility>

namespace {

const QString kFromAD = QStringLiteral("день от 1.1.1 г. н.э.");

QString S(const std::string& s) { return QString::fromStdString(s); }

// The workbook of the table chosen (NameTab).
QString WorkbookPath() { return ProgramPath(S("Tab/" + Main.NameTab + ".xls")); }

// A report file that could not be written, named with what stands in its way or, when nothing does, as a
// writing that failed.
QString ReportFailureText(const std::string& file)
{
    const QString path = S(file);
    const QString shown = ShownPath(path);
    return SaveFailureText(path, shown, QStringLiteral("Ошибка записи в файл ") + shown);
}

}  // namespace

void Form16::setTableEngine(TableEngine* engine) { tables_ = engine ? engine : &office_; }

void Form16::ConnectTables()
{
    connect(Option[1], &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option[2], &QRadioButton::clicked, this, [this] { Option2_Click(); });
    for (int i = 0; i <= 10; ++i)
        connect(Option4[i], &QRadioButton::clicked, this, [this, i] { Option4_Click(i); });
    SkyHooks& h = loop.hooks;
    h.evalTable = [this] { return EvalTable(); };
    h.writeHeaders = [this] { return WriteReportHeaders(); };
    h.writeParamRecord = [this] { return WriteParamRecord(); };
    h.writeTimeYerRecord = [this] { return WriteTimeYerRecord(); };
}

// "таблиц": the tables are offered, a chosen theory is dropped, the ET - UT rows of the tables are prepared
// and the rows that the tables do not give are blanked.
void Form16::Option1_Click()
{
    if (Option4[1]->isEnabled())
        return;
    if (Main.TabObs == "Obs" && !Main.NameTab.empty()) {
        // Whatever the file state word says, the reader knows whether a file is open.
        if (JplFileIsOpen())
            JplClose();
        Option9[0]->setChecked(true);
        Option9_Click(0);
    }
    for (QRadioButton* o : Option4)
        o->setEnabled(true);
    for (QRadioButton* o : Option9)
        o->setEnabled(false);
    Check[4]->setEnabled(true);
    Main.TabObs = "Tab";
    Main.NameTab.clear();
    Main.Ntab = 0;
    Option[16]->setChecked(true);
    Label[16]->setText(kFromAD);
    Form17& f17 = forms.get<Form17>();
    f17.Option8[3]->setChecked(true);
    f17.Option1->setChecked(true);
    f17.Option9[4]->setChecked(true);
    f17.Option4->setChecked(true);
    for (int row : {1, 2, 3, 6}) {
        for (int col = 0; col < 4; ++col)
            Text[31 + 10 * col + row]->clear();
    }
    for (int n : {11, 13, 17, 21})
        Label[n]->clear();
    Label[18]->setText(QStringLiteral("ГЕО ЭКЛ JD"));
}

// "теорий": the theories are offered, a chosen table is saved and closed, the ET - UT rows of the theories
// are prepared and the captions of the theory rows come back.
void Form16::Option2_Click()
{
    if (Option9[1]->isEnabled())
        return;
    for (QRadioButton* o : Option9)
        o->setEnabled(true);
    for (QRadioButton* o : Option4)
        o->setEnabled(false);
    Check[4]->setEnabled(false);
    if (Main.TabObs == "Tab" && (!Main.NameTab.empty() || tables_->IsOpen())) {
        Option4[0]->setChecked(true);
        Option4_Click(0);
    }
    Main.TabObs = "Obs";
    Main.NameTab.clear();
    Main.Ntab = 0;
    Option[15]->setChecked(true);
    Label[16]->setText(kFromAD);
    Form17& f17 = forms.get<Form17>();
    f17.Option8[1]->setChecked(true);
    f17.Option1->setChecked(true);
    f17.Option9[4]->setChecked(true);
    f17.Option4->setChecked(true);
    Label[11]->setText(QStringLiteral("ГЕО ЭКЛ J2000"));
    Label[13]->setText(QStringLiteral("+Аберр. планетн."));
    Label[17]->setText(QStringLiteral("+Аберр. звездн."));
    Label[18]->setText(QStringLiteral("J2000 -> JD"));
    Label[21]->setText(QStringLiteral("+Нутация"));
}

// A table (0: none). Opens the table's workbook as this window's document, puts its epoch into the date
// fields and evaluates it there. A choice that fails leaves no table chosen, so choosing it again retries.
void Form16::Option4_Click(int index)
{
    Main.Ntab = int16_t(index);
    const bool wasOpen = !Main.NameTab.empty();
    const std::string before = Main.NameTab;
    Option[16]->setChecked(true);
    Option[6]->setChecked(true);
    Label[16]->setText(kFromAD);
    Main.Nday = 1;
    Main.MesD = 1;
    Main.Hour = 0;
    const AncientTable* t = AncientTableOfOption(index);
    if (t) {
        const bool same = Main.NameTab == t->name;
        Main.NameTab = t->name;
        NsheetTab = t->sheets;
        LonTab = t->lon;
        loop.settings.LonTab = LonTab;
        Main.GodD = t->year;
        Main.MesD = t->month;
        Main.Nday = t->day;
        if (t->calendar == 2)
            Option[7]->setChecked(true);
        Label[16]->setText(QString::fromUtf8(t->dayCaption));
        if (same)
            return;
    } else {
        Main.NameTab.clear();
        if (!wasOpen && !tables_->IsOpen())
            return;
    }
    // The workbook of the table chosen before: saved into its own file and closed, closed even when the
    // save fails (the file then stays as it was).
    if (tables_->IsOpen()) {
        const BusyWait wait(LabelWait, S(SavingTableText(before)));
        try {
            tables_->SaveAndClose();
        } catch (const std::exception&) {
        }
    }
    if (!t)
        return;
    const QString path = WorkbookPath();
    std::optional<BusyWait> wait(std::in_place, LabelWait, S(OpeningTableText(Main.NameTab)));
    try {
        tables_->Open(path.toStdString(), NsheetTab);
    } catch (const std::exception&) {
        wait.reset();
        tables_->Release();
        const QString text = S(TableOpenFailureText(path.toStdString(), QFileInfo::exists(path)));
        Main.TxtBuf = text.toStdString();
        MsgBox(text, QStringLiteral("Orvane7"));
        Main.NameTab.clear();
        Main.Ntab = 0;
        Option4[0]->setChecked(true);
        return;
    }
    Text[2]->setText(QString::number(Main.Nday));
    Text[3]->setText(QString::number(Main.MesD));
    Text[4]->setText(QString::number(Main.GodD));
    Main.Hour = 0;
    DmyToJD();
    Main.JDepoh = Main.JD;
    Main.JDut = Main.JD;
    EvalTable();
    wait.reset();
    Main.PrecTab = Main.Pprec;
    forms.get<Form17>().writeText5(TimeText());
}

// The table for the date in GodD, MesD, Nday, Hour: the directions of the Sun and the body, and the
// precession shown in Text31 and Text41. A failure is named as the reduction names it: the workbook, the
// cell and the date the table was given.
bool Form16::EvalTable()
{
    AncientShown shown;
    if (const TableEval e = EvalAncientTable(*tables_, Check[4]->isChecked(), shown); !e) {
        const std::string epoch = TableEpochText(Main.Hour, Main.Nday, Main.MesD, Main.GodD);
        MsgBox(S(TableFailureText(WorkbookPath().toStdString(), e, epoch)), QStringLiteral("Orvane7.0"));
        return false;
    }
    Text[31]->setText(S(shown.text31));
    Text[41]->setText(S(shown.text41));
    return true;
}

// "Закрыть форму": a chosen table's workbook is saved and closed, and the spreadsheet let go.
void Form16::CloseTables()
{
    if (Main.TabObs == "Tab" && !Main.NameTab.empty() && tables_->IsOpen()) {
        const BusyWait wait(LabelWait, S(SavingTableText(Main.NameTab)));
        try {
            tables_->SaveAndClose();
        } catch (const std::exception&) {
        }
    }
    tables_->Release();
}

// ---- report files ---------------------------------------------------------------------------------------

bool Form16::WriteReportHeaders()
{
    // A report file that cannot be created is named with what stands in its way; every file is looked at
    // before any is written, so that a start refused for one leaves the other as it was.
    auto refuse = [](const std::string& file) {
        MsgBox(ReportFailureText(file), QStringLiteral("Orvane7.0"));
        return false;
    };
    const bool timeYer = Check[13]->isChecked(), param = Check[30]->isChecked();
    for (const auto& [wanted, file] : {std::pair{timeYer, TimeYerFilePath()}, std::pair{param, ParamDataFilePath()}})
        if (wanted && !WriteObstacle(S(file)).isEmpty())
            return refuse(file);
    if (timeYer) {
        std::string text;
        if (!WriteTimeYerHeader(TimeYerFilePath(), Main.NameTab, text))
            return refuse(TimeYerFilePath());
        Main.TxtBuf = text;
    }
    if (param && !WriteParamHeader(ParamDataFilePath(), Main.Nvyb, Main.NameTab))
        return refuse(ParamDataFilePath());
    incompleteFile_.clear();  // the reports of this run hold every record so far
    return true;
}

bool Form16::ReportNotWritten(const std::string& file)
{
    incompleteFile_ = ShownPath(S(file));
    MsgBox(ReportFailureText(file), QStringLiteral("Orvane7.0"));
    return false;
}

// The date last converted in the step (the observer's by ET2, or the table's), and the topocentric right
// ascensions and declinations of the Sun and the body.
bool Form16::WriteParamRecord()
{
    const SkyView& v = loop.view;
    const int b = Main.Nvyb;
    return AppendParamRecord(ParamDataFilePath(), MakeParamRecord(Main.Den, Main.Mes, Main.God, v.AlfT[0], v.DelT[0],
                                                                  v.AlfT[b], v.DelT[b])) ||
           ReportNotWritten(ParamDataFilePath());
}

bool Form16::WriteTimeYerRecord()
{
    const SkyView& v = loop.view;
    return AppendTimeYerRecord(TimeYerFilePath(),
                               TimeYerValuesFromState(v.AzimT[0], v.AzimT[18], v.HgtT[0], v.HgtT[18])) ||
           ReportNotWritten(TimeYerFilePath());
}
