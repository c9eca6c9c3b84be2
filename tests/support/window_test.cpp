/*
 * Carries a window test from a fresh start to its teardown and works buttons through mouse events.
 * prepareProgram makes the folder first, then the message recorder, then clears the shared state.
 * endProgram goes the other way: windows unload while their messages are still answered and the
 * folder still exists.
 */
#include "tests/support/window_test.h"

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/forms.h"
#include "platform/numbers.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <cmath>

QString indexed(const QString& name, int i)
{
    return name + u'(' + QString::number(i) + u')';
}

void clickIndicator(QAbstractButton* b)
{
    QVERIFY(b);
    QStyleOptionButton opt;
    opt.initFrom(b);
    const auto element = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(element, &opt, b).center());
}

void clickAt(int n, QAbstractButton* button)
{
    QVERIFY(button);
    if (n <= 1) {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return;
    }
    // Each zero timer waits for a further round of event processing: n = 3 counts down in two and
    // clicks in the third.
    QTimer::singleShot(0, button, [n, button] { clickAt(n - 1, button); });
}

RunSafetyNet::RunSafetyNet() : timer_(new QTimer)
{
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, [] { Main.kodStop = 1; });
    timer_->start(5000);
}

RunSafetyNet::~RunSafetyNet() { delete timer_; }

double number(QLineEdit* box)
{
    double v = 0;
    // NaN compares unequal to everything, so a missing box cannot pass for a value.
    if (!box || !ParseNumber(box->text(), v))
        return NAN;
    return v;
}

bool WindowTest::prepareProgram()
{
    folder_ = std::make_unique<TempProgramFolder>();
    if (!folder_->isValid())
        return false;
    messages_ = std::make_unique<MsgRecorder>();
    Main = {};
    Stat = {};
    return true;
}

bool WindowTest::startProgram()
{
    if (!prepareProgram())
        return false;
    startWorkbench();
    return true;
}

void WindowTest::endProgram()
{
    forms.resetForTests();
    JplClose();
    messages_.reset();
    folder_.reset();
}
