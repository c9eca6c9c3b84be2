#pragma once
// The optimisation window: a second-order plan of up to six of seven model factors, its levels file, the
// criterion from observed and modelled secular drifts (or a test polynomial), a series of model runs in
// the modelling window, the quadratic regression with its stationary point and one-factor sections.
//
// A series: "4-1-..." sets up the modelling window and starts the first experiment; every run that ends
// while the plan number is set hands over to this window (the hidden box Text3), which starts the next
// experiment. The modelling window starts the runs one after the other, so a series of any length does
// not nest runs. A series is refused while a run or another series goes.

#include "platform/forms.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

class Form15 : public Form {
    Q_OBJECT
public:
    Form15();

    // Whether a series of model runs started here is going.
    static bool seriesActive();

    // The factor table, rows 1..7 (element 0 unused).
    QGroupBox* Frame1;
    std::array<QCheckBox*, 8> Check3{};   // factor taken into the plan
    std::array<QLineEdit*, 8> Text11{};   // zero level
    std::array<QLineEdit*, 8> Text12{};   // interval
    std::array<QLineEdit*, 8> Text13{};   // value in the current experiment
    std::array<QLineEdit*, 8> Text14{};   // coded optimum
    std::array<QLineEdit*, 8> Text15{};   // natural optimum

    QGroupBox* Frame2;       // plan type
    QRadioButton* Option1;   // "Orto"
    QRadioButton* Option2;   // "Roto"
    QPushButton* Command5;   // "1-Создать план"
    QPushButton* Command14;  // "2-Загрузить параметры плана №"
    QLineEdit* Text4;        // plan number
    QPushButton* Command12;  // "Сохранить"

    QGroupBox* Frame3;       // folder of the observed drifts
    QRadioButton* Option9;   // "New"
    QRadioButton* Option11;  // "JPL"
    QRadioButton* Option12;  // "Dox"
    QPushButton* Command4;   // "3-Загрузить наблюдаемые вековые смещения параметров орбит планет"

    QPushButton* Command8;   // "4-1-Выполнить на математической модели (форма2) эксперименты с №"
    QLineEdit* Text5;        // first experiment
    QLineEdit* Text6;        // last experiment
    QCheckBox* Check5;       // "kPgr2=0"

    QPushButton* Command10;  // "4-2- Рассчитать критерий оптимизации по данным"
    QGroupBox* Frame4;       // criterion source
    QRadioButton* Option5;   // "теста"
    QRadioButton* Option6;   // "модели"
    QGroupBox* Frame5;       // "критерий брать как"
    QRadioButton* Option18;  // "Y"
    QRadioButton* Option19;  // "dY"
    QRadioButton* Option20;  // "dY^2"
    QRadioButton* Option21;  // "Abs(dY)"
    QGroupBox* Frame6;       // "для модели критерий по"
    std::array<QCheckBox*, 7> Check2{};   // parameters 1..6
    QGroupBox* Frame7;       // "и использовать планеты"
    std::array<QCheckBox*, 11> Check1{};  // bodies 1..10

    QPushButton* Command1;   // "5- Найти коэффициенты уравнения регрессии"
    QPushButton* Command7;   // "6- Оптимизировать параметры"
    QPushButton* Command9;   // "7- задать X0(i) = X(i)opt"
    QPushButton* Command13;  // "8- Построить графики"
    QCheckBox* Check4;       // "+X(i)=X(i)opt"
    QLineEdit* Text1;        // "Ymin"
    QLineEdit* Text2;        // "М, ед/см"

    QPushButton* Command6;   // "Весовые коэффициенты и данные моделирования *"
    QPushButton* Command15;  // "Файлы*"
    QPushButton* Command16;  // "Очистить"
    QPushButton* Command3;   // "Закрыть форму"

    QLabel* LabelOpt;        // what the optimum is: a minimum, a maximum or a saddle of the criterion

    QWidget* Picture3;       // container of the drawing area
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;

    // The hidden hand-over box: a write starts the next experiment of the series.
    QLineEdit* Text3;
    void writeText3(const QString& text);

    int kodNab = 0;  // 1 once the observed drifts were asked for

private:
    void Form_Load() override;
    void Form_Unload() override;

    void OptPlanCreate();
    void OptPlanLoad();
    void OptPlanSave();
    void OptPicInit();
    void HScroll1_Change();
    void VScroll1_Change();

    void NabDriftLoad();
    void OptCriterion();
    bool criterionModel();
    // The zero levels and intervals of plan p into X0f and dXf, for the optimum of its criterion.
    void takePlanLevels(int p);
    void criterionTaken();
    void criterionShow();

    void SeriesStart();
    QString unrunnable(int e, bool testMode) const;
    void RunExperiment();
    void SeriesNext();
    void Text3_Change();

    void OptRegression();
    void OptOptimum();
    void OptZeroToOptimum();
    void OptSections();

    void printAt(double x, double y, const QString& text);
    bool planBuilt() const;

    // The plan as built now in the shared plan tables (by "1-Создать план" or another plan window): its type,
    // factor rows and number of runs. The criterion is computed for one such plan; the regression, the
    // optimum and the sections take it only while that plan is still the one built.
    struct PlanShape {
        int16_t kodPlan = 0, nf = 0, nplan = 0;
        std::array<int16_t, 10> nfak{};
        bool operator==(const PlanShape&) const = default;
    };
    static PlanShape builtPlan();
    std::optional<PlanShape> criterionPlan_;  // the plan of the criterion last computed
    std::optional<PlanShape> mismatchPlan_;   // the plan whose criterion a drift file of another count refused
    // Whether the regression, the optimum and the sections may work on the criterion in hand. A plan refused
    // for its count was told once; the steps after it then do nothing.
    bool criterionOfBuiltPlan(const QString& failure) const;

    // The picture's geometry as this window built it (picture units): its height and width, the column
    // right of the plan table and the row below it. The shared Hpic, PicWidth, Xpic and Ypic are set too,
    // but other windows change them; what this window prints goes where its own picture has room for it.
    double hpic_ = 58, picWidth_ = 32, xpic_ = 6, ypic_ = 33.5;
    void scrollToPlanTable();
    // The picture scrolled in its container so that the area of picture units from (x1, y1) at its top left
    // to (x2, y2) shows whole, moved no further than it must; an area larger than the container shows from
    // its left or top edge.
    void scrollToShow(double x1, double y1, double x2, double y2);

    // The series: the experiment being run and the last one, kept here so that nothing another button
    // does to the shared counters changes the course of the series.
    int seriesExp_ = 0;
    int seriesLast_ = 0;
};
