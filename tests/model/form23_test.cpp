// The interaction settings window: what it shows when it opens, its options by their names, the coefficients
// that each formula puts into the boxes, the apply with its refusals (nothing stored at all), closing without
// applying, and opening again after an apply.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "model/retardations.h"
#include "platform/forms.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

namespace {

// The shared settings that the window stores.
struct Settings {
    // The order of these fields is fixed: current() and the brace lists in the tests fill them by
    // position. Two neighbouring int16_t fields exchanged here alone would still compile and
    // compare the wrong settings.
    int16_t kodPgr, kodDX, flagDRdt, flagD2R, flagLV, flagEfull, flagBaryOut, flagBaryCur;
    double kPgr1, kPgr2;
    // Compares the two coefficients exactly as well, with no tolerance, so the "0,7" typed into a
    // box has to be stored as the very double that the literal 0.7 gives.
    bool operator==(const Settings&) const = default;
};

// A snapshot by value: a test takes one before an action and compares it with a second one
// afterwards. A setting added to Settings has to be read here too, in the same position.
Settings current()
{
    return {Main.kodPgr,    Main.kodDX,       Main.flagDRdt,    Main.flagD2R, Main.flagLV,
            Main.flagEfull, Main.flagBaryOut, Main.flagBaryCur, Main.kPgr1,   Main.kPgr2};
}

}  // namespace

// Every test function, and every data row, runs between its own init and cleanup, so no settings
// or windows carry over from one to the next. Form2 is the way in: its Command9 opens the window
// under test, and its Check13 is the finite speed of gravitation that the pressure laws require.
class Form23Test : public WindowTest {
    Q_OBJECT

    Form2* f2_ = nullptr;

    // Goes through the real button of Form2, so f2_ must be loaded and shown. The reference holds
    // only until the window is unloaded; after that a test has to call open() again.
    Form23& open()
    {
        QTest::mouseClick(f2_->Command9, Qt::LeftButton);
        return forms.get<Form23>();
    }
    template <typename T>
    T* control(Form23& f, const QString& name)
    {
        return findByName<T>(&f, name);
    }
    // An option by its name, which stays the window's own whatever the number of laws.
    QRadioButton* option(Form23& f, const QString& name)
    {
        QRadioButton* o = control<QRadioButton>(f, name);
        // QVERIFY can't be used here, because on failure it executes a bare return and this
        // function returns a value. Stopping the run also lets callers use the pointer without a
        // null check.
        if (!o) qFatal("no option %s", qPrintable(name));
        return o;
    }

private slots:
    void init()
    {
        // The order matters: the program is started first, then the state is loaded, and only then
        // is Form2 shown. f2_ is set anew for every test because the previous window doesn't
        // outlive its program.
        QVERIFY(startProgram());
        LoadInitialState();
        f2_ = &forms.show<Form2>();
    }
    void cleanup() { endProgram(); }

    void opensWithTheModelDefaults();
    void optionsByTheirNames_data();
    void optionsByTheirNames();
    void retardationGroupHoldsEveryOption();
    void formulaPutsItsCoefficients_data();
    void formulaPutsItsCoefficients();
    void applyStoresEverySetting();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void closeWithoutApplying();
};

void Form23Test::opensWithTheModelDefaults()
{
    Form23& f = open();
    QVERIFY(f.isVisible());
    QCOMPARE(f.windowTitle(), QString("Дополнительные параметры   Orvane7mmm - форма 23"));
    QVERIFY(f.width() <= 1366);
    // With 32 pixels set aside, the window itself may be at most 736 high.
    QVERIFY(f.height() + 32 <= 768);
    QVERIFY(option(f, "Option1")->isChecked());
    QCOMPARE(option(f, "Option1")->text(), QString("Не учитывать давление гравитации"));
    QCOMPARE(f.Text1->text(), QString("0"));
    QCOMPARE(f.Text2->text(), QString("0"));
    QVERIFY(f.Check2->isChecked());   // flagDRdt 1
    QVERIFY(option(f, "Option9")->isChecked());  // DX1
    QVERIFY(f.Check1->isChecked());   // flagEfull 1
    QVERIFY(!f.Check3->isChecked());
    QVERIFY(!f.Check4->isChecked());
    QVERIFY(!f.Check5->isChecked());  // flagD2R 0 from the start of the program, whatever the designer ticked
    QVERIFY(!f.Check6->isChecked());
    QCOMPARE(f.Command1->text(), QString("Задать выбранные параметры взаимодействия для учета Vgr"));
    QCOMPARE(f.Check5->text(),
             QString("при этом d2R/dt2 и Ai рассчитывать не по скоростям, а по ускорениям ускорений          (в Л-В "
                     "R', V'i и Ai' это векторы, а Rf=R' - R' * V' / Vgr, где R', V' и A' -запаздывающие)"));
    // Showing it again brings the same window to the front.
    QCOMPARE(&open(), &f);
}

void Form23Test::optionsByTheirNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("caption");
    // The captions are compared character for character, so their spacing and spelling are part of
    // what is expected.
    const struct {
        const char* name;
        const char* group;
        const char* caption;
    } kOptions[] = {
        {"Option1", "Frame1", "Не учитывать давление гравитации"},
        {"Option2", "Frame1", "Вебер   Fik = F0ik * (1 - k1 * (dR/dt)^2  / Vgr^2 + k2 * R * d2R/dt2 /  Vgr^2"},
        {"Option3", "Frame1", "Гербер Fik = F0ik * (1 - k1  * (dR/dt)^2 / Ve^2 + k2 * R * d2R/dt2  / Ve^2) "},
        {"Option4", "Frame1",
         "Гербер Fik = F0ik *Ve^2* (Ve^2 + 3*(dR/dt)^2 + 6*R*d2R/dt2 - 4*Ve*dR/dt) / (Ve - dR/dt)^4"},
        {"Option5", "Frame1",
         "Л-В Fik= (F00ik / Rf / Vgr^2) * ((R' - R'*Vik' / Vgr) * (k1*R' * Ai' + Vgr^2 - Vi'^2) - k2*R'*Rf * Ai')"},
        {"Option6", "Frame1", "Нурф Fik = F0ik * (1 - k1 * Vk / Vgr) / (1 - k2 * Vi / Vgr)"},
        {"Option7", "Frame1",
         "Vazivorud  Fik = F0ik * sqrt (Vgr^2 + V(k)^2 - 2 * Vgr * Vk) / sqrt (Vgr^2 + Vi^2 - 2 * Vgr * Vi)"},
        {"Option8", "Frame2", "не учитывать запаздвание потенциала по координатам"},
        {"Option9", "Frame2", "DX1-учитывать запаздывание по скоростям в текущий момент времени"},
        {"Option10", "Frame2", "DX2-учитывать запаздывание по скоростям и ускорениям в текущий момент времени"},
        {"Option11", "Frame2", "DX3-учитывать запаздывание по сохраненным в массиве координатам следов планет"},
    };
    for (const auto& o : kOptions) QTest::newRow(o.name) << o.name << o.group << QString::fromUtf8(o.caption);
}

// Each option of the window under its own name, in its group, with its caption; no two controls of the
// window share a name, however many laws the formula group holds.
void Form23Test::optionsByTheirNames()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, caption);
    Form23& f = open();
    const QList<QRadioButton*> named = f.findChildren<QRadioButton*>(name);
    // Checked before named[0] is read, since a failed QCOMPARE leaves the function and so guards
    // the index.
    QCOMPARE(named.size(), 1);
    QCOMPARE(named[0]->text(), caption);
    // The parent matters beyond the layout: Qt makes radio buttons with the same parent exclusive,
    // so separate frames let a formula and a retardation be chosen independently.
    QCOMPARE(named[0]->parent()->objectName(), group);
    QSet<QString> names;
    for (const QWidget* w : f.findChildren<QWidget*>()) {
        // Qt names the inner parts of its own widgets with the prefix qt_, and those may repeat;
        // nameless widgets can't clash.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        QVERIFY2(!names.contains(w->objectName()), qPrintable(w->objectName()));
        names.insert(w->objectName());
    }
}

// The retardations' group holds an option for every entry of their table, each whole inside it, and ends
// above the controls under it, however many entries the table has.
void Form23Test::retardationGroupHoldsEveryOption()
{
    Form23& f = open();
    const QWidget* group = control<QWidget>(f, "Frame2");
    QVERIFY(group);
    for (int i = 0; i < Retardations::size; ++i) {
        // The retardations follow the seven formulas in the numbering: entry 0 is Option8 and
        // entry 3 is Option11.
        const QString name = QStringLiteral("Option%1").arg(8 + i);
        const QRadioButton* o = option(f, name);
        QCOMPARE(o->text(), QString::fromUtf8(kRetardationOptions[i].caption));
        // An option's geometry is given in its parent's coordinates, which are those of the
        // group's rect(), so the two compare directly.
        QVERIFY2(group->rect().contains(o->geometry()), qPrintable(name));
    }
    for (const char* below : {"Check1", "Check3", "Check4", "Command1"}) {
        const QWidget* w = control<QWidget>(f, below);
        QVERIFY2(w && w->geometry().top() >= group->geometry().bottom(), below);
    }
    QVERIFY(f.rect().contains(control<QWidget>(f, "Command1")->geometry()));
}

void Form23Test::formulaPutsItsCoefficients_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("k1");
    QTest::addColumn<QString>("k2");
    // The coefficients are compared as text with a decimal comma, as the boxes show them.
    QTest::newRow("Вебер") << "Option2" << "0,5" << "1";
    QTest::newRow("Гербер") << "Option3" << "3" << "6";
    QTest::newRow("Гербер closed") << "Option4" << "3" << "6";
    QTest::newRow("Л-В") << "Option5" << "1" << "1";
    QTest::newRow("Нурф") << "Option6" << "1" << "1";
    QTest::newRow("Vazivorud") << "Option7" << "0" << "0";
    // Option1 is already chosen when the window opens, so this click changes no checked state; the
    // boxes must still be reset to 0.
    QTest::newRow("none") << "Option1" << "0" << "0";
}

// A click replaces what the user typed; nothing is stored until the apply.
void Form23Test::formulaPutsItsCoefficients()
{
    QFETCH(QString, option);
    QFETCH(QString, k1);
    QFETCH(QString, k2);
    Form23& f = open();
    // 2 and 7 occur in none of the rows, so a box that the click left alone can't pass.
    f.Text1->setText("2");
    f.Text2->setText("7");
    const Settings before = current();
    control<QRadioButton>(f, option)->click();
    QCOMPARE(f.Text1->text(), k1);
    QCOMPARE(f.Text2->text(), k2);
    QVERIFY(current() == before);
}

void Form23Test::applyStoresEverySetting()
{
    // Without the finite speed the apply would refuse Option2 and store nothing.
    f2_->Check13->setChecked(true);
    Form23& f = open();
    option(f, "Option2")->click();
    // Typed after the click, which puts 0,5 here; the other way round the 0,7 would be lost. The
    // second box keeps the formula's 1.
    f.Text1->setText("0,7");
    option(f, "Option11")->setChecked(true);
    f.Check2->setChecked(false);
    f.Check1->setChecked(false);
    f.Check3->setChecked(true);
    f.Check4->setChecked(true);
    f.Check5->setChecked(true);
    f.Check6->setChecked(true);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    // In field order: Option2 gives kodPgr 2, Option11 gives kodDX 3, Check2 off gives 0, Check5
    // and Check6 on give flagD2R and flagLV 1, Check1 off gives flagEfull 0, Check3 and Check4
    // give the two flagBary fields 1, then the coefficients 0.7 and 1.
    QVERIFY(current() == (Settings{2, 3, 0, 1, 1, 0, 1, 1, 0.7, 1}));
    QVERIFY(f.isVisible());  // the window stays open

    // Opened again, it shows the coefficients in force, not the formula's defaults.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    // From here on f refers to an unloaded window, hence the new reference below.
    QVERIFY(!forms.isLoaded<Form23>());
    Form23& again = open();
    QVERIFY(option(again, "Option2")->isChecked());
    QCOMPARE(again.Text1->text(), QString("0,7"));
    QCOMPARE(again.Text2->text(), QString("1"));
    QVERIFY(option(again, "Option11")->isChecked());
    QVERIFY(!again.Check2->isChecked());
    QVERIFY(!again.Check1->isChecked());
    QVERIFY(again.Check3->isChecked() && again.Check4->isChecked() && again.Check5->isChecked() &&
            again.Check6->isChecked());

    // The model window's next load sets its defaults again; the two switches of this window stay.
    forms.unload<Form2>();
    // Deferred deletions otherwise wait for the event loop, so they are carried out here, before
    // Form2 is loaded again. f2_ isn't renewed and must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms.get<Form2>();
    // Only flagD2R and flagLV keep the applied 1; kodPgr goes from 2 back to 0, kodDX from 3 to 1,
    // and both coefficients to 0.
    QVERIFY(current() == (Settings{0, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
}

void Form23Test::refusalsStoreNothing_data()
{
    QTest::addColumn<bool>("finiteSpeed");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("k1");
    QTest::addColumn<QString>("text");
    // The first three rows use the formula's own k1, so the missing speed is the only reason to
    // refuse. Vazivorud shows that the law itself counts, even with coefficients of 0. The last
    // row has the speed and fails on the text alone.
    QTest::newRow("Weber without the finite speed")
        << false << "Option2" << "0,5" << "Давление гравитации не может быть задано без скорости гравитации";
    QTest::newRow("Л-В without the finite speed")
        << false << "Option5" << "1" << "Давление гравитации не может быть задано без скорости гравитации";
    QTest::newRow("Vazivorud without the finite speed")
        << false << "Option7" << "0" << "Давление гравитации не может быть задано без скорости гравитации";
    QTest::newRow("k1 not a number") << true << "Option2" << "0,5x" << "Задайте правильно данные";
}

void Form23Test::refusalsStoreNothing()
{
    QFETCH(bool, finiteSpeed);
    QFETCH(QString, formula);
    QFETCH(QString, k1);
    QFETCH(QString, text);
    f2_->Check13->setChecked(finiteSpeed);
    Form23& f = open();
    findByName<QRadioButton>(&f, formula)->click();
    f.Text1->setText(k1);
    // These three changes are acceptable in themselves and differ from the stored values, so a
    // refusal that came after part of the storing would show in the comparison.
    option(f, "Option8")->setChecked(true);
    f.Check1->setChecked(false);
    f.Check6->setChecked(true);
    const Settings before = current();
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, text);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
    QVERIFY(current() == before);

    // Without a pressure law the same visit is accepted with every setting.
    option(f, "Option1")->click();
    // The click on Option1 has also put 0 into both boxes, which removes the "0,5x" of the last
    // row. The message count staying at 1 shows that this apply raised no new one.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    // kodDX 0 comes from Option8, flagLV 1 from Check6 and flagEfull 0 from Check1; flagDRdt keeps
    // its 1 because Check2 wasn't touched.
    QVERIFY(current() == (Settings{0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
}

void Form23Test::closeWithoutApplying()
{
    // With the speed on, the law chosen below isn't barred for lack of it, so the unchanged
    // settings come from closing and not from that refusal.
    f2_->Check13->setChecked(true);
    Form23& f = open();
    const Settings before = current();
    option(f, "Option5")->click();
    option(f, "Option10")->setChecked(true);
    f.Check3->setChecked(true);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    QVERIFY(current() == before);
    QCOMPARE(messages_->messages.size(), std::size_t(0));
}

QTEST_MAIN(Form23Test)
#include "form23_test.moc"
