#pragma once
// The statistics window: loads a sample of orbit parameters (a model run's orbit-measurement file, a
// simulator's file or the dated element points of a plan), lists or plots it, deletes and adds points in
// its file, fits a constant, linear or quadratic trend to group means (optionally for every group size),
// and reads and writes the drift files.
//
// Its state lives while it is loaded: kodSample (0 nothing, 1/2 a drift file read, 3 a simulator sample,
// 4 a model sample, 5 dated element points, 6 test data), the body NplVyb, the column Npar, the value
// range Ymin..Ymax, the drift-file flag and the reference level of the group-size search.

#include "platform/file_stamp.h"
#include "platform/forms.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
struct SampleFile;
enum class DriftRead;
struct TrendResult;

class Form6 : public Form {
    Q_OBJECT
public:
    Form6();

    // Loading.
    QPushButton* Command6;  // "Загрузить данные полученные"
    QGroupBox* Frame5;      // "на"
    QRadioButton* Option8;  // "модели"
    QRadioButton* Option7;  // "имитаторе"
    QGroupBox* Frame8;      // "имитаторы"
    QRadioButton* Option13;  // "New"
    QRadioButton* Option14;  // "JPL"
    QRadioButton* Option17;  // "Dox"
    QLineEdit* Text28;  // plan number
    QLineEdit* Text10;  // experiment number
    QGroupBox* Frame9;  // "для планеты"
    std::array<QRadioButton*, 12> Option3{};  // 1..11 bodies
    QGroupBox* Frame4;  // "по параметру"
    std::array<QRadioButton*, 9> Option4{};  // 1..8 parameters
    QCheckBox* Check10;  // "*P"
    QCheckBox* Check11;  // "*U"
    QCheckBox* Check1;   // "Fix(Alfa)"
    QCheckBox* Check2;   // "как текст"
    QCheckBox* Check3;   // "с наложением цветом №"
    QLineEdit* Text31;   // colour number
    QLineEdit* Text1;    // MX1, years per unit
    QLineEdit* Text2;    // MP, units per unit

    // The sample's range.
    QLineEdit* Text3;   // points in the sample
    QLineEdit* Text15;  // start point
    QLineEdit* Text16;  // end point
    QLineEdit* Text17;  // value at the start point
    QLineEdit* Text18;  // value at the end point
    QLineEdit* Text6;   // start day
    QLineEdit* Text8;   // start month
    QLineEdit* Text9;   // start year
    QLineEdit* Text20;  // end day
    QLineEdit* Text21;  // end month
    QLineEdit* Text22;  // end year

    // Editing.
    QPushButton* Command1;  // "Удалить точку №"
    QLineEdit* Text5;
    QPushButton* Command2;  // "Добавить в файл точку от"
    QLineEdit* Text32;  // day
    QLineEdit* Text33;  // month
    QLineEdit* Text34;  // year
    QLineEdit* Text30;  // value
    QLineEdit* Text38;  // end year of the interval

    // Picture.
    QPushButton* Command7;  // "Сохранить график как"
    QLineEdit* Text26;      // picture name
    QWidget* Picture3;      // container
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;

    // Trend fit and search.
    QPushButton* Command9;  // "Аппроксимировать данные выборки"
    QLineEdit* Text4;       // points per group
    QGroupBox* Frame6;      // "ур-е аппроксимации"
    QRadioButton* Option9;   // "const"
    QRadioButton* Option10;  // "лин"
    QRadioButton* Option11;  // "квад"
    QGroupBox* Frame7;       // "критерий при переборе"
    QRadioButton* Option12;  // "min"
    QRadioButton* Option15;  // "maxmin"
    QRadioButton* Option16;  // "sr"
    QLineEdit* Text37;  // k0 of the test data
    QLineEdit* Text36;  // k1
    QLineEdit* Text35;  // k2
    QLineEdit* Text14;  // k3
    QLineEdit* Text11;  // fitted k0
    QLineEdit* Text12;  // fitted k1
    QLineEdit* Text13;  // fitted k2
    QLineEdit* Text23;  // origin year
    QLineEdit* Text19;  // year IG
    QLineEdit* Text39;  // the parameter at IG
    QLineEdit* Text24;  // drift
    QLineEdit* Text27;  // its error
    QLabel* Label20;    // the unit
    QLineEdit* Text25;  // drift in the file
    QLineEdit* Text29;  // MX2
    QLineEdit* Text7;   // MdP
    QCheckBox* Check4;  // "+Ves=1"
    QCheckBox* Check6;  // "+ с перебором всех вариантов разбивки выборки на группы"
    QCheckBox* Check7;  // "+текст Ves"
    QCheckBox* Check8;  // test data
    QCheckBox* Check9;  // "+текст k(i)"
    QCheckBox* Check12;  // "все из плана"
    QPushButton* Command4;  // "Смещение в файле ="
    QPushButton* Command5;  // "Изменить смещение в файле"

    // Navigation.
    QPushButton* Command15;  // "Файлы*"
    QPushButton* Command16;  // "К плану"
    QPushButton* Command3;   // "Закрыть форму"

    // The window's state, for the windows that fill it and for tests.
    int16_t kodSample = 0;
    int32_t NplVyb = 0;
    int16_t Npar = 0;
    double Ymin = 0, Ymax = 0;
    int16_t flagDrift = 0;
    double dParRef = 0;

    // The load of a sample ("Загрузить данные полученные"); the pass over a plan calls it per experiment.
    // False when it failed (its message shown).
    bool LoadSample();
    // The trend fit ("Аппроксимировать данные выборки"). False when it failed (its message shown).
    bool FitSample();
    // The text of the last listing ("как текст"), as printed on the picture.
    const QString& listingText() const { return listing_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void showFittedDrift(const QString& drift, const QString& driftErr, double error);
    void storeRasDrift(int b, int k, int e, double drift);
    QString fittedDrift_;   // Text24 as the last fit showed it, and the drift's error
    double fittedErr_ = 0;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Picture1_MouseDown(int button, double x, double y);
    void HScroll1_Change();
    void VScroll1_Change();

    bool refusedWhileBusy() const;
    int checkedBody() const;
    int checkedParameter() const;  // 1..7, 10 for "Ves"
    std::string imitatorFolder() const;
    bool SampleFrame();
    bool sizePicture();
    void drawSample(int plan, int y0, int y1, double mt, double mp);
    void plotScale(double& mt, double& mp) const;
    bool editAllowed(bool add);
    bool rewriteSample();

    // The steps of the load (LoadSample), with the state they pass on.
    struct LoadRun;
    enum class PictureChoice { Drawn, Declined, Failed };
    bool readLoadBoxes(LoadRun& l);
    void chooseSampleFile(LoadRun& l);
    bool readSample(LoadRun& l);
    void keepSample(const LoadRun& l);
    QString sampleListing(const SampleFile& file, int n) const;
    void findValueRange(int n);
    struct PlotLayout {
        double mt, mp;          // the scales drawn at
        double width, height;   // the picture's size in units
    };
    PlotLayout plotLayout(double span, double mt, double mp) const;
    QString scaleRefusal(double span) const;
    PictureChoice newSamplePicture(const LoadRun& l);
    void showSampleRange(const LoadRun& l);
    bool showSample(const LoadRun& l);

    // The steps of the trend fit (FitSample), with the state they pass on.
    struct FitRun;
    bool readFitBoxes(FitRun& f);
    bool makeTestSample(FitRun& f);
    void showFitUnit(FitRun& f);
    bool readFitScales(FitRun& f);
    bool readGroupSizes(FitRun& f);
    bool checkFitRange(const FitRun& f) const;
    void prepareTrendInput(FitRun& f) const;
    bool fitEveryGroupSize(FitRun& f);
    void drawGroupMeans(const FitRun& f, const TrendResult& r);
    void showTrend(const FitRun& f, const TrendResult& r);
    bool showGroupSizeSearch(const FitRun& f);
    bool storeFittedDrift(const FitRun& f);
    void printAt(double x, double y, const QString& text);
    void scrollDriftListing(int row);

    int16_t Ncol = 0;
    int fitDegree() const;
    bool busy_ = false;           // the pass over all experiments of a plan is going
    std::string driftPathRead_;   // the drift file that the last read read or tried to read
    FileStamp driftStamp_;        // that file as read (or missing)
    bool keepDriftFile(const std::string& path, DriftRead read, const FileStamp& stamp);
    // The scale of the sample on the picture (years and parameter units per picture unit): the scale of the
    // boxes, or, for a sample whose picture would be smaller than the plot area, the scale that spreads it
    // over the area; and the boxes' scale it was made from.
    double plotMT_ = 0, plotMP_ = 0, boxMT_ = 0, boxMP_ = 0;
    std::vector<double> dAlfaP100Mn_, dAlfaP100Sn_;
    QString listing_;
};
