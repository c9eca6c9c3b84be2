#pragma once
// The startup window: parameter sets, initial data, the body switches and the way to every other window.
// It is loaded once when the program starts and stays loaded until the program ends ("Выход" and its
// title bar only hide it).

#include "core/de405.h"
#include "initial_data/orbit_check.h"
#include "platform/forms.h"

#include <QString>

#include <array>

class PictureBox;
class QColor;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form1 : public Form {
    Q_OBJECT
public:
    // The orbit check as it stands (its clock and steps).
    const OrbitCheck& orbitCheck() const { return check_; }
    Form1();

    // Body switches (body numbers 0..10) and the body whose orbit is checked.
    std::array<QCheckBox*, 11> Check2{};
    std::array<QRadioButton*, 11> Option1{};
    QCheckBox* Check3;  // "Земля-Луна, Ксена=Луна"
    QCheckBox* Check4;  // "Bary3"
    QCheckBox* Check6;  // "Bary"

    // Parameter set and its date.
    QGroupBox* Frame1;  // "параметры орбит"
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QRadioButton* Option7;
    QRadioButton* Option8;
    QRadioButton* Option9;
    QPushButton* Command3;  // "Загрузить параметры на"
    QLineEdit* Text34;      // year
    QLineEdit* Text33;      // month
    QLineEdit* Text32;      // day with its fraction
    QPushButton* Command17;  // "G->J"
    QPushButton* Command18;  // "J->G"
    QLineEdit* Text24;       // Julian date
    QPushButton* Command12;  // "Рассчитать по параметрам орбит начальные данные"
    QPushButton* Command4;   // "Сохранить данные в файле №"
    QLineEdit* Text23;       // object data file number
    QLineEdit* Text25;       // mSol, kg
    QLineEdit* Text26;       // gamma
    QLineEdit* Text11;       // Lae, km

    // The grid of orbit parameters or initial data: rows Text1..Text7, one column per body.
    QGroupBox* Frame2;  // "Показавать на экране"
    QRadioButton* Option2;
    QRadioButton* Option3;
    QLabel* Label1;  // row captions of Text1..Text7
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    std::array<QLineEdit*, 11> Text1{};
    std::array<QLineEdit*, 11> Text2{};
    std::array<QLineEdit*, 11> Text3{};
    std::array<QLineEdit*, 11> Text4{};
    std::array<QLineEdit*, 11> Text5{};
    std::array<QLineEdit*, 11> Text6{};
    std::array<QLineEdit*, 11> Text7{};

    // The picture and its scale.
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QLabel* Label10;

    // Orbit check.
    QPushButton* Command13;  // "Проверить параметры орбиты и ошибку их определения"
    QPushButton* Command5;   // "Остановить"
    QPushButton* Command6;   // "Продолжить "
    QPushButton* Command7;   // "сделать NC0 шагов"
    QLineEdit* Text30;       // step, s
    QLineEdit* Text31;       // step divisor
    QLineEdit* Text29;       // NC0
    QLineEdit* Text10;       // +/-dAlfa
    QCheckBox* Check5;       // "относительно ЦМ"
    QCheckBox* Check1;       // "траектории"
    QCheckBox* Check7;       // "ЦМ системы"
    QLabel* Label13;
    QLineEdit* Text22;
    QLineEdit* Text13;
    QLineEdit* Text14;
    QLineEdit* Text21;
    QLineEdit* Text8;
    QLineEdit* Text35;
    QLineEdit* Text12;
    QLineEdit* Text27;
    QLineEdit* Text16;
    QLineEdit* Text17;
    QLineEdit* Text18;
    QLineEdit* Text15;
    QLineEdit* Text19;
    QLineEdit* Text20;
    QLineEdit* Text36;
    QLineEdit* Text40;
    QLineEdit* Text37;
    QLineEdit* Text9;

    // Centre of mass.
    QPushButton* Command15;  // "Найти координаты ЦМ системы"
    QPushButton* Command2;   // "ЦМ системы в начало координат"
    QPushButton* Command16;  // "Найти по Vpl скорость Солнца Vsol"

    // Other windows and the exit.
    QPushButton* Command1;   // "К моделированию"
    QPushButton* Command20;  // "К наблюдениям"
    QPushButton* Command9;   // "Выход"
    QPushButton* Command8;   // "About*"
    QPushButton* Command10;  // "Скорость системы* "
    QPushButton* Command11;  // "Обозначения*"
    QPushButton* Command19;  // "ET-UT*"
    QPushButton* Command21;  // "Планы*"
    QPushButton* Command22;  // "Координаты*"
    QPushButton* Command23;  // "Эллипс*"
    QPushButton* Command24;  // "Аберрация*"
    QPushButton* Command25;  // "Bary - Geo*"
    QPushButton* Command26;  // "JPL (DE405)*"
    QPushButton* Command27;  // "2-а тела*"

    // The hidden trigger box: other windows write into it to have the initial data shown again.
    QLineEdit* Text28;
    // Writes the text into Text28 and runs its change handler at once, also when the text is the same.
    void writeText28(const QString& text);

private:
    void Form_Load() override;
    void Form_Activate() override;

    void Check2_Click();
    void Check3_Click();
    void Command1_Click();
    void Command3_Click();
    void Command9_Click();
    void Command4_Click();
    void Command12_Click();
    void Command17_Click();
    void Command18_Click();
    void Option2_Click();
    void Option3_Click();
    void HScroll1_Change();
    void Text28_Change();

    // The date boxes and the Julian date (Text34, Text33, Text32, Text24) as the last load that succeeded
    // left them.
    std::array<QString, 4> loadedDate_;

    // The steps of "Загрузить параметры на" (Command3_Click), with what they pass on.
    struct SetLoad;
    bool ReadSetDate(SetLoad& load);
    bool ReadSetFile(SetLoad& load);
    bool ReadScreenSet(SetLoad& load);
    JplLoadResult LoadSetRecord(const SetLoad& load);
    void StoreSetDate(const SetLoad& load);
    bool FillSet(const SetLoad& load);
    void StoreScreenSet(const SetLoad& load);
    void ShowLoadedSet();

    // The grid in the mode chosen by Option2/Option3, and the picture cleared, scaled and drawn again.
    void ShowGridAndPicture();
    // The coordinate grid and the bodies on the picture as it stands.
    void DrawPicture();

    // The orbit check: its set-up, stop, continue and single interval, and its loop with the drawing.
    void Command13_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    bool ReadCheckSettings();
    void OrbitCheckLoop();
    void ShowCheckMeasurements();
    void ShowCheckOutput();
    // The buttons that would enter the check's loop again, enabled only while it is not running.
    void SetCheckButtons(bool idle);
    OrbitCheck check_;
    bool checkRunning_ = false;

    // Centre of mass and the Sun's velocity.
    void Command15_Click();
    void Command2_Click();
    void Command16_Click();
    void DrawCentreCross(double x, double y, const QColor& colour);

    void Command8_Click();
    void Command10_Click();
    void Command11_Click();
    void Command19_Click();
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();
    void Command23_Click();
    void Command24_Click();
    void Command25_Click();
    void Command26_Click();
    void Command27_Click();

    // Shows window `number` (FormN) modeless beside this one; with `open` false only tells whether the
    // program has that window (initial_data/navigation.cpp).
    bool OpenWindow(int number, bool open = true);
};
