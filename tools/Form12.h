#pragma once
// The coordinate converter: positions of the Sun, the planets, the Moon, the Earth and an observer for a
// moment of universal time, shown in 14 frames (equinox, plane and centre); a typed object carried back to
// the heliocentric ecliptic of the date; sidereal time, the angle converter, Julian dates and local times;
// a picture with the top and the side view.

#include "platform/forms.h"
#include "tools/frame_transforms.h"

#include <array>

class PictureBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form12 : public Form {
    Q_OBJECT
public:
    Form12();

    // The object: 0 the Sun .. 9 Pluto, 10 the Moon, 11 typed ("с экрана").
    std::array<QRadioButton*, 12> Option1{};
    // Source coordinates: Cartesian (thousand km) and polar (degrees, thousand km).
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text11;
    QLineEdit* Text12;
    QLineEdit* Text13;
    // Converted coordinates.
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text14;
    QLineEdit* Text15;
    QLineEdit* Text16;
    QGroupBox* Frame5;      // which source boxes a typed object is read from
    QRadioButton* Option2;  // "полярные"
    QRadioButton* Option3;  // "декартовы"
    QGroupBox* Frame1;      // "плоскость"
    QRadioButton* Option8;  // "эклиптики"
    QRadioButton* Option9;  // "экватора"
    QRadioButton* Option10; // "горизонта"
    QGroupBox* Frame2;      // "к равноденствию эпохи"
    QRadioButton* Option16; // "эпоха даты JD"
    QRadioButton* Option17; // "J2000"
    QGroupBox* Frame3;      // "система координат"
    QRadioButton* Option18; // "гелиоцентрическая"
    QRadioButton* Option19; // "геоцентрическая"
    QRadioButton* Option20; // "топоцентрическая"
    QPushButton* Command6;  // "Задать координаты"
    QPushButton* Command7;  // "Преобразовать координаты"
    QPushButton* Command1;  // "Показать преобразованные координаты в окошках исходных данных"

    // Observer, sidereal time, hour angle, ET - UT.
    QLineEdit* Text21;  // ObsL, degrees east
    QLineEdit* Text22;  // ObsB, degrees
    QLineEdit* Text24;  // LMST, hours
    QLineEdit* Text25;  // TAU, degrees
    QLineEdit* Text26;  // GMST, hours
    QLineEdit* Text23;  // ET - UT, minutes

    // Date in universal time, Julian date, local times, date step.
    QLineEdit* Text32;  // day with fraction
    QLineEdit* Text33;  // month
    QLineEdit* Text34;  // year
    QLineEdit* Text31;  // Julian date
    QPushButton* Command10;  // "G->J"
    QPushButton* Command11;  // "J->G"
    QLineEdit* Text30;  // local mean time
    QLineEdit* Text27;  // zone time
    QLineEdit* Text28;  // time zone, hours
    QPushButton* Command2;  // "Задать координаты для JD = JD + "
    QLineEdit* Text29;      // step, days

    // The angle converter.
    QGroupBox* Frame4;       // "преобразование углов"
    QRadioButton* Option4;   // "часы-минуты-секунды"
    QRadioButton* Option5;   // "градусы-минуты-секунды"
    QRadioButton* Option6;   // "градусы"
    QRadioButton* Option7;   // "радианы"
    QRadioButton* Option11;  // "+"
    QRadioButton* Option21;  // "--"
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text17;
    QLineEdit* Text18;
    QLineEdit* Text19;
    QLineEdit* Text10;
    QLineEdit* Text20;
    QPushButton* Command4;   // "Считать угол "
    QPushButton* Command5;   // "Преобразовать угол"
    QPushButton* Command12;  // "Задать долготу в град."
    QPushButton* Command13;  // "Задать широту в град."

    QCheckBox* Check3;      // "с очисткой экрана"
    PictureBox* Picture1;
    QScrollBar* HScroll1;
    QLabel* Label10;
    QPushButton* Command9;  // "Закрыть форму"

private:
    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command9_Click();
    bool Command10_Click();  // false when the date or the observer cannot be read or converted
    bool Command11_Click();  // false when the Julian date or the observer cannot be read or converted
    void Command12_Click();
    void Command13_Click();
    void HScroll1_Change();

    void DrawGrid12();
    void DrawSightLine();
    void drawPositions(int N);
    // Reads the typed object from the source boxes and carries it back; false (after the message) when
    // they cannot be read or describe no direction.
    bool readTypedObject(const CoordFrame& f);
    CoordFrame chosenFrame() const;
    void scaleFromScroll();
    // Local time of day hh:mm:ss of a day count with fraction.
    static QString timeOfDay(double days);

    QButtonGroup* objectGroup_;
};
