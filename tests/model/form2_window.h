#pragma once
// The modelling window as the run tests meet it: a fresh program folder, the workbench started as a user
// starts it with the test's initial state, "К моделированию" pressed; its controls by name, "Остановить"
// pressed at a chosen later pass of the event pump, and a button or box of any window pressed. A test class
// derives from it and calls openWindow() and endProgram() from its init() and cleanup().

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class Form2Window : public FormTest<Form2> {
protected:
    void openWindow()
    {
        QVERIFY(startProgram());
        LoadInitialState();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command1"));  // "К моделированию"
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }

    // "Остановить" pressed at the n-th time the windows process events from now on.
    void stopAt(int n)
    {
        if (n <= 1) {
            QTimer::singleShot(0, f_, [this] { click("Command4"); });
            return;
        }
        QTimer::singleShot(0, f_, [this, n] { stopAt(n - 1); });
    }

    // A click on a push button, or on an option button's or check box's indicator, of `form`.
    void press(QWidget* form, const QString& name)
    {
        QAbstractButton* b = findByName<QAbstractButton>(form, name);
        QVERIFY2(b && b->isEnabled(), qPrintable(name));
        if (qobject_cast<QPushButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            clickIndicator(b);
    }
};
