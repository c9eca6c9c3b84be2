#pragma once
// The planets' perturbation terms "Возмущения планет dL": for Mercury, Venus, the Earth and Mars, eight
// terms of the longitude from each of two perturbing planets. The load reads Dat/dL1.dat into the boxes and
// fills the shared KvozPl, Npert1 and Npert2; the file of any number can be loaded and written.

#include "platform/forms.h"

#include <array>

class QLineEdit;
class QPushButton;

class Form22 : public Form {
    Q_OBJECT
public:
    Form22();

    // The tables as the window's load leaves them when it is shown and unloaded at once (the loads of the
    // reduction window and of the sky simulator): a window that is open is closed and the tables keep its
    // values; otherwise the load fills them, from a window that exists only for that moment.
    static void LoadTables();
    // A program run tells a fault of the file read at a window's load once, however many windows load it;
    // the start of the program forgets the fault told.
    static void ForgetToldFault();

    // Coefficient boxes "Text1(10t + j)" (first perturber) and "Text1(10t + j + 40)" (second), t = 1..4,
    // j = 1..8; the other slots stay nullptr.
    std::array<QLineEdit*, 89> Text1{};
    // Perturbing planets: Mercury Text4, Text5; Venus Text2, Text3; the Earth Text6, Text7; Mars Text8,
    // Text9; the file number Text10.
    std::array<QLineEdit*, 11> Text{};
    QPushButton* Command1 = nullptr;  // "Задать значения коэффициентов (возмущений)"
    QPushButton* Command2 = nullptr;  // "Закрыть форму"
    QPushButton* Command3 = nullptr;  // "Загрузить из файла №"
    QPushButton* Command4 = nullptr;  // "Записать в файл №"

    bool SetPlanetPert();
    // `opening`: the read of the window's load (a fault told before in this program run is not told again).
    bool LoadPertFile(bool opening = false);
    bool SavePertFile();

protected:
    void Form_Load() override;

private:
    bool PertBoxesToTable();
    void PertTableToBoxes();
    bool FilePath(QString& path);
    void Refuse();
};
