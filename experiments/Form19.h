#pragma once
// The weight window: the weights of the optimisation criterion per body and orbit parameter, read from and
// written into a plan levels file, and the modelled drifts of one body over the experiments of a plan,
// listed, corrected for one experiment and written back.

#include "platform/file_stamp.h"
#include "platform/forms.h"

#include <array>
#include <string>

class PictureBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

class Form19 : public Form {
    Q_OBJECT
public:
    Form19();

    QLineEdit* Text7;   // plan number
    QLineEdit* Text8;   // experiment number
    QLineEdit* Text10;  // records read
    QGroupBox* Frame1;
    std::array<QRadioButton*, 11> Option9{};  // bodies 1..10
    // Drift boxes of parameters 1..6 (Text1 .. Text6) and weight boxes (Text11 .. Text16), bodies 1..10.
    std::array<std::array<QLineEdit*, 11>, 7> drift{};
    std::array<std::array<QLineEdit*, 11>, 7> weight{};

    QPushButton* Command4;  // "Загрузить  весовые коэффициенты"
    QPushButton* Command5;  // "Сохранить" (weights)
    QPushButton* Command1;  // "Просмотреть данные моделирования по одной планете"
    QPushButton* Command2;  // "Сохранить" (drifts)
    QPushButton* Command3;  // "Закрыть форму"

    QWidget* Picture3;
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;

    // The weight boxes show the weights in effect (kVesPl), each rounded to six decimals: at the load, after
    // "Загрузить  весовые коэффициенты", and when the optimisation window loads a levels file.
    void showWeights();

private:
    void Form_Load() override;

    // The drift boxes of body b show its modelled drifts in effect (dRas100) of experiment e.
    void showDrifts(int b, int e);
    void WeightPicInit();
    void WeightsLoad();
    void WeightsSave();
    void RasView();
    void RasSave();
    void HScroll1_Change();
    void VScroll1_Change();
    void printAt(double x, double y, const QString& text);

    // The last view, kept for its save.
    bool viewed_ = false;
    int viewPlan_ = 0;
    int viewBody_ = 0;
    int viewCount_ = 0;
    std::string viewLine1_, viewLine3_;
    FileStamp viewStamp_;  // the viewed file as read
};
