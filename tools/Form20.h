#pragma once
// Barycentric initial data of the Moon and the Earth: from one set of the Moon's orbit elements the
// window places the Earth and the Moon (geocentric or about their centre of mass, by a chosen set of
// corrections and central mass), draws and prints them and hands them to the initial data (the
// Earth into slot 0, the Moon into slot 11, with the Earth–Moon mode). Its check integrates the
// two-body Earth–Moon problem from these data and measures the Moon's orbit (tools/moon_check.h);
// the check's run state stays in the window.

#include "platform/forms.h"
#include "tools/moon_check.h"

#include <QString>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form20 : public Form {
    Q_OBJECT
public:
    Form20();

    // Initial data.
    QPushButton* Command6;  // "Задать координаты и скорости Луны и Земли"
    QLineEdit* Text32;      // day with fraction
    QLineEdit* Text33;      // month
    QLineEdit* Text34;      // year
    QLineEdit* Text31;      // Julian date
    QPushButton* Command10; // "G->J"
    QPushButton* Command11; // "J->G"
    QLineEdit* Text35;      // ET-UT, s
    QGroupBox* Frame1;      // "по выбранной теории или с экрана"
    QRadioButton* Option7;  // "New0 (JD)"
    QRadioButton* Option10; // "Dox0 (J2000)"
    QRadioButton* Option9;  // "с экрана"
    QLineEdit* Text21;      // ml = mz / ...
    QLineEdit* Text1;       // mean longitude, degrees
    QLineEdit* Text7;       // eccentricity
    QLineEdit* Text8;       // perigee longitude, degrees
    QLineEdit* Text9;       // node longitude, degrees
    QLineEdit* Text10;      // semi-major axis, thousand km
    QLineEdit* Text40;      // inclination, degrees
    QGroupBox* Frame2;      // "расчет по параметрам орбиты Луны заданным как "
    QRadioButton* Option5;  // "геоцентрические"
    QRadioButton* Option6;  // "барицентрические"
    QGroupBox* Frame3;      // "с массой центрального тела равной"
    QRadioButton* Option2;  // "mz"
    QRadioButton* Option3;  // "mz + ml"
    QRadioButton* Option4;  // "mz^3 / (mz + ml)^2"
    QCheckBox* Check11;
    QCheckBox* Check8;
    QCheckBox* Check5;
    QCheckBox* Check12;
    QCheckBox* Check7;
    QCheckBox* Check10;
    QCheckBox* Check9;
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QLabel* Label10;
    QPushButton* Command4;  // "Очистить рисунок"
    QPushButton* Command9;  // "Закрыть форму"

    // The check.
    QPushButton* Command1;  // "Проверить параметры орбиты Луны"
    QCheckBox* Check1;      // "от ЦМ "
    QLineEdit* Text22;      // base step, s
    QLineEdit* Text23;      // step divisor
    QLineEdit* Text24;      // half-width of the windows, degrees
    QLineEdit* Text44;      // VYsys, km/s
    QLineEdit* Text36;      // output interval, steps
    QCheckBox* Check3;      // "траектории"
    QCheckBox* Check4;      // "центр масс системы"
    QLineEdit* Text4;       // AlfaEclip
    QLineEdit* Text25;      // T, years
    QLineEdit* Text6;       // revolutions
    QLineEdit* Text17;      // eccentricity: change
    QLineEdit* Text27;      //               measured
    QLineEdit* Text18;      // perigee: change
    QLineEdit* Text28;      //          measured
    QLineEdit* Text19;      // node: change
    QLineEdit* Text29;      //       measured
    QLineEdit* Text20;      // semi-major axis: change
    QLineEdit* Text30;      //                  measured
    QLineEdit* Text38;      // inclination: change
    QLineEdit* Text39;      //              measured
    QLineEdit* Text37;      // reference period
    QLineEdit* Text2;       // period change
    QLineEdit* Text3;       // current period
    QLineEdit* Text41;      // dEsys, %
    QLineEdit* Text42;      // dMsys, %
    QLineEdit* Text43;      // dKDsysY, %
    QLineEdit* Text12;      // VX of the centre of mass
    QLineEdit* Text13;      // VY of the centre of mass
    QPushButton* Command2;  // "Остановить"
    QPushButton* Command3;  // "Продолжить"

    // The check's run state (read-only for tests).
    const MoonCheck& check() const { return check_; }
    bool isRunning() const { return running_; }

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command6_Click();
    bool Command10_Click();
    void Command11_Click();
    void Option5_Click();
    void Option6_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void HScroll1_Change();
    void markStart(double rMoon);
    static constexpr int kBodyMarks = 0, kCrossMark = 1;  // the moving marks of the picture
    void Command4_Click();
    void Command9_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    void DrawMoonGrid();
    void ClearSchemePanel();
    void DrawEllipse(double cx, double cy, double r, double aspect);
    void ScaleLabel();
    void MoonCheckRun();
    bool readCheckBoxes(MoonCheckSettings& k, QString& why) const;
    bool ReadCheckSettings();
    void ShowOutput();
    void CopyStateToSlots();

    double SchemeX = 0;
    MoonCheck check_;
    bool running_ = false;
    bool closing_ = false;
    bool setupRefused_ = false;  // the last "Задать координаты и скорости Луны и Земли" was refused
    bool setUp_ = false;         // a set-up has handed the initial data over since the window was made
};
