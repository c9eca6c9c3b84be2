/*
 * Shows twenty lunar perturbation terms as rows of a tick, a coefficient and its sine argument,
 * and copies the ticked coefficients into the shared Main.KvozL. The constructor lays out the rows
 * of kTerms and sets their ticks; Form_Load then writes the default coefficients and applies them
 * through SetMoonPert, which the first button also runs. Data therefore goes from kTerms to the
 * boxes and from the boxes to KvozL, with the term number k as the index at each stage. LoadTables
 * follows the same path with a temporary window, and the result stays in Main after that window is
 * gone.
 */
#include "observations/Form21.h"

#include "core/main_state.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One row of the window. k is the slot in Check1, Text1 and KvozL, not the row position: row 10
// holds k = 25, although its caption says dL21.
struct Term {
    int k;
    const char* caption;
    // Initial tick. An unticked term goes into KvozL as 0 whatever its coefficient box shows, so
    // terms 1, 2, 6, 11 and 12 start switched off.
    bool ticked;
    double coefficient;
    // Text for the label only; no sine is evaluated from it here.
    const char* argument;
};

// In the order of the window's rows: the longitude terms, then the latitude terms.
const Term kTerms[20] = {
    {1, "1-е главное неравенство (от эллиптичности)", false, 6.2889, "* sin ( L )"},
    {2, "2-е главное неравенство (от эллиптичности)", false, 0.2136, "* sin ( 2 * L )"},
    {3, "dL3 эвекция (от изменения эксцентриситета)", true, -1.2739, "* sin ( L - 2 * D )"},
    {4, "dL4 вариация (от изменения скорости) ", true, 0.6583, "* sin ( 2 * D )"},
    {5, "dL5 годичное неравенство (от орбиты Земли)", true, -0.1856, "* sin ( Ls )"},
    {6, "dL6 =   (не надо)", false, -0.1144, "* sin ( 2 * F )"},
    {7, "dL7 =", true, -0.0347, "* sin ( D )"},
    {8, "dL8 =", true, 0.0588, "* sin ( 2 * D - 2 * L )"},
    {9, "dL9 =", true, 0.0571, "* sin ( 2 * D - L - Ls)"},
    {10, "dL10 =", true, 0.0533, "* sin ( 2 * D + L )"},
    {25, "dL21 =", true, -0.0458, "* sin ( Ls - 2 * D )"},
    {26, "dL22 =", true, 0.0411, "* sin ( L - Ls )"},
    {27, "dL23 =", true, -0.0306, "* sin ( L + Ls )"},
    {28, "dL24 =", true, -0.0153, "* sin ( 2 * F - 2 * D )"},
    {11, "dB11 =  (не надо)", false, 0.2806, "* sin ( L + F )"},
    {12, "dB12 =  (не надо)", false, 0.2777, "* sin ( L - F )"},
    {13, "dB13 вариация по широте =", true, 0.1732, "* sin ( 2 * D - F )"},
    {14, "dB14 =", true, 0.0554, "* sin ( 2* D - L + F )"},
    {15, "dB15 =", true, 0.0462, "* sin ( 2* D - L - F )"},
    {16, "dB16 =", true, 0.0326, "* sin ( 2* D + F )"},
};

}  // namespace

Form21::Form21() {
    setObjectName("Form21");
    setWindowTitle(QStringLiteral("Возмущения  Луны dLdB   Orvane7m - форма 21"));
    setFixedSize(930, 600);

    auto* heading = new QLabel(QStringLiteral("значения коэффициентов (возмущений) для Луны от Солнца "), this);
    heading->setGeometry(8, 4, 600, 20);
    for (int row = 0; row < 20; ++row) {
        const Term& t = kTerms[row];
        // The latitude rows start at row 14 and are set 10 pixels lower: row 13 lies at 28 + 312 =
        // 340, row 14 at 28 + 336 + 10 = 374.
        const int y = 28 + row * 24 + (row >= 14 ? 10 : 0);
        Check1[t.k] = new QCheckBox(QString::fromUtf8(t.caption), this);
        Check1[t.k]->setObjectName(QStringLiteral("Check1(%1)").arg(t.k));
        Check1[t.k]->setGeometry(8, y, 340, 21);
        Check1[t.k]->setChecked(t.ticked);
        Text1[t.k] = new QLineEdit(this);
        Text1[t.k]->setObjectName(QStringLiteral("Text1(%1)").arg(t.k));
        Text1[t.k]->setGeometry(352, y, 90, 21);
        auto* arg = new QLabel(QString::fromUtf8(t.argument), this);
        arg->setGeometry(448, y, 180, 21);
    }

    auto* legend = new QGroupBox(QStringLiteral("обозначения углов"), this);
    legend->setObjectName("Frame1");
    legend->setGeometry(640, 28, 282, 150);
    const char* const lines[5] = {" для Луны Ipl2=0", "D = AlfaL(Ipl) - AlfaL(Ipl2)", "F = AlfaL(Ipl) - AlfaU(Ipl)",
                                  "L = AlfaL(Ipl) - AlfaP(Ipl)", "Ls = AlfaL(Ipl2) - AlfaP(Ipl2)"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(lines[i]), legend);
        l->setGeometry(8, 20 + i * 24, 268, 20);
    }

    Command1 = new QPushButton(QStringLiteral("Задать значения коэффициентов"), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(8, 548, 300, 30);
    Command2 = new QPushButton(QStringLiteral("Закрыть форму"), this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(320, 548, 200, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { SetMoonPert(); });
    connect(Command2, &QPushButton::clicked, this, [] { forms.unload<Form21>(); });
}

void Form21::LoadTables() {
    if (forms.isLoaded<Form21>()) {
        forms.unload<Form21>();
        return;
    }
    // Form_Load is called directly on a local window, which is destroyed on return; only the
    // values written to Main remain.
    Form21 passing;
    passing.Form_Load();
}

// The boxes must be filled before SetMoonPert runs, because it reads the coefficients from them
// and not from kTerms.
void Form21::Form_Load() {
    for (const Term& t : kTerms) Text1[t.k]->setText(NumTextQ(t.coefficient));
    SetMoonPert();
}

// Entries are stored one by one, without rollback: if box 7 is refused, terms 1 to 6 already have
// their new values, 7 is 0, and 8 to 16 and 25 to 28 keep their old ones.
bool Form21::SetMoonPert() {
    auto one = [this](int k) {
        Main.KvozL[k] = 0;
        if (!Check1[k]->isChecked()) return true;
        double v = 0;
        if (!ParseNumber(Text1[k]->text(), v)) {
            MsgBox(QStringLiteral("Введите правильно данные"), QStringLiteral("Orvane7"));
            return false;
        }
        Main.KvozL[k] = v;
        return true;
    };
    for (int k = 1; k <= 16; ++k)
        if (!one(k)) return false;
    // Slots 17 to 24 are skipped because they have no widgets; their pointers are null and would
    // be dereferenced in one().
    for (int k = 25; k <= 28; ++k)
        if (!one(k)) return false;
    return true;
}
