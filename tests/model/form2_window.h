#pragma once
// The modelling window as the run tests meet it: a fresh program folder, the workbench started as a user
// starts it with the test's initial state, "К моделированию" pressed; its controls by name, and
// "Остановить" pressed at a chosen later pass of the event pump. A test class derives from it and calls
// openWindow() and closeWindow() from its init() and cleanup().

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/model/initial_state.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// The records of a run file: its lines that are not empty, after the header's first `header` lines.
inline QStringList RunFileRecords(const QString& relative, int header = 5)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return FromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(header);
}

class Form2Window : public QObject {
protected:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<MsgRecorder> messages_;
    Form2* f_ = nullptr;

    void openWindow()
    {
        folder_ = std::make_unique<TempProgramFolder>();
        QVERIFY(folder_->isValid());
        messages_ = std::make_unique<MsgRecorder>();
        Main = {};
        Stat = {};
        startWorkbench();
        LoadInitialState();
        QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);  // "К моделированию"
        f_ = &forms.get<Form2>();
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }
    void closeWindow()
    {
        forms.resetForTests();
        JplClose();
        messages_.reset();
        folder_.reset();
    }

    template <typename T>
    T* control(const QString& name)
    {
        return findByName<T>(f_, name);
    }
    QString text(const QString& name) { return control<QLineEdit>(name)->text(); }
    void setText(const QString& name, const QString& t) { control<QLineEdit>(name)->setText(t); }
    void tick(const QString& name, bool on) { control<QCheckBox>(name)->setChecked(on); }
    void click(const QString& name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // "Остановить" pressed at the n-th time the windows process events from now on.
    void stopAt(int n)
    {
        if (n <= 1) {
            QTimer::singleShot(0, f_, [this] { click("Command4"); });
            return;
        }
        QTimer::singleShot(0, f_, [this, n] { stopAt(n - 1); });
    }
};
