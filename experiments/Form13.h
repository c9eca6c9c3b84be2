#pragma once
// The plan on observations "План эксперименов (наблюдения)": nine factor rows (orbit elements of the
// reduction window's object, or the amplitudes of its periodic perturbations), the plan built from the
// ticked rows, the copies between the fields and the shared plan tables, the plan experiment files, the
// optimum of the fitted criterion and the dated element points that a plan yields.
//
// The plan's system velocity is held here in m/s (VXsys, VYsys, VZsys): the reduction reads it from this
// window; the model's own velocity (Main.VXsys, km/s) is not touched.

#include "platform/forms.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form13 : public Form {
    Q_OBJECT
public:
    Form13();

    // Factor rows 1..9 (slot 0 unused): "Check1(i)", "Text1(i)" zero level, "Text2(i)" interval,
    // "Text3(i)" coded optimum, "Text4(i)" natural optimum.
    std::array<QCheckBox*, 10> Check1{};
    std::array<QLineEdit*, 10> Text1{}, Text2{}, Text3{}, Text4{};
    QLineEdit* Text5 = nullptr;   // VXsys, km/s
    QLineEdit* Text6 = nullptr;   // VYsys
    QLineEdit* Text7 = nullptr;   // VZsys
    QLineEdit* Text16 = nullptr;  // hidden trigger of PlanFieldsToArrays
    QLineEdit* Text26 = nullptr;  // plan number
    QLineEdit* Text27 = nullptr;  // experiment number
    QLabel* Label1 = nullptr;
    QLabel* Label20 = nullptr;    // the loaded plan
    QLabel* Label37 = nullptr;
    QPushButton* Command1 = nullptr;  // "Загрузить параметры плана из"
    QPushButton* Command2 = nullptr;  // "Записать план опыта в файл"
    QPushButton* Command3 = nullptr;  // "Оптимизировать отмеченные параметры"
    QPushButton* Command4 = nullptr;  // "Создать план"
    QPushButton* Command5 = nullptr;  // "Задать нулевые уровни = X(i)opt"
    QPushButton* Command6 = nullptr;  // "X(i)opt=0"
    QPushButton* Command7 = nullptr;  // "Добавить параметры в файл Orvane<N>Nab.txt"
    QPushButton* Command8 = nullptr;  // "возмущения на форму 22"
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Option1 = nullptr;  // "файла"
    QRadioButton* Option2 = nullptr;  // "шаблона"
    QRadioButton* Option3 = nullptr;  // "№1"
    QRadioButton* Option4 = nullptr;  // "Roto"
    QRadioButton* Option5 = nullptr;  // "Orto"
    QRadioButton* Option6 = nullptr;  // "№2"
    QCheckBox* Check2 = nullptr;      // "план возмущений от планет №1 или №2"

    // The plan's own values that the reduction reads: the system velocity (m/s) and the perturbation plan.
    double VXsys = 0, VYsys = 0, VZsys = 0;
    int16_t kodPertPlan = 0;

    // The trigger: writes `text` into Text16 and copies the fields into the tables. False when a field
    // holds no number (its message shown; the fields before it copied): the caller must not go on.
    bool writeText16(const QString& text);

    // Operations (also reached through their buttons).
    void ObsPlanCreate();
    bool PlanFieldsToArrays();
    void PlanArraysToFields();
    void ObsPlanLoad();
    void ObsPlanWrite();
    void ObsPlanOptimum();
    void PlanPertToForm22();
    void DoxPointAdd();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command5_Click();
    void Command6_Click();
    // The plan, experiment and object numbers, which name the plan experiment file: whole numbers from 0;
    // false after the refusal of the first box that holds none.
    bool ReadNumbers(int16_t& p, int16_t& e, int16_t& N);
    // The plan experiment file's path relative to the program's folder; false when the source name cannot
    // be part of a file name, or (the path then empty) after the refusal of the observation file number.
    bool PlanFilePath(int16_t p, int16_t N, int16_t e, QString& path);

    double lastR_ = 0;  // the criterion of the previous write
};
