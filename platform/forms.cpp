/*
 * Keeps the list of loaded windows, runs their load, activate and unload handlers, and ends the
 * program once no loaded window is visible. A closed window goes from closeEvent to unloadForm,
 * which marks it, drops it from the list and queues it for deletion; releasePending hands the
 * queue to Qt only when no nested loop is counted. A persistent window is only hidden and stays
 * listed. Hiding or unloading through these paths posts a quit check that runs later from the
 * event loop.
 */
#include "platform/forms.h"

#include "platform/text_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

FormRegistry forms;

namespace {
void destroyFormsAtExit()
{
    // Qt runs this while the application object is being destroyed, since widgets must not outlive
    // it and `forms` is a global that does.
    forms.resetForTests();
}
}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {}

Form::~Form() = default;

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !unloaded_)
        forms.noteActivated(this);
    return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    if (unloaded_) {
        e->accept();
        return;
    }
    if (persistent_) {
        // The startup window stays loaded: closing it only hides it.
        e->ignore();
        hide();
        forms.scheduleQuitCheck();
        return;
    }
    e->accept();
    forms.unloadForm(this);
}

Form* FormRegistry::find(const std::type_index& type) const
{
    for (const auto& [t, f] : loaded_)
        if (t == type && f && !f->unloaded_)
            return f.data();
    return nullptr;
}

void FormRegistry::load(const std::type_index& type, Form* f)
{
    if (!started_) {
        started_ = true;
        // The registry decides when the program ends (no window visible), not Qt's last-window rule,
        // which would also count message boxes and ignore hidden persistent windows.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        qAddPostRoutine(destroyFormsAtExit);
    }
    std::erase_if(loaded_, [](const auto& entry) { return entry.second.isNull(); });
    // Listed before Form_Load runs, so a find() from inside that handler returns this form.
    loaded_.emplace_back(type, f);
    GuardTextBoxes(f);
    f->Form_Load();
}

void FormRegistry::showForm(Form& f)
{
    f.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))  // the test platform cannot raise
        f.raise();
    f.activateWindow();
}

void FormRegistry::unloadForm(Form* f)
{
    if (!f || f->unloaded_)
        return;
    if (f->persistent_) {
        f->hide();
        scheduleQuitCheck();
        return;
    }
    // Set before Form_Unload, so an unload of the same form from that handler returns at the check
    // above.
    f->unloaded_ = true;
    f->Form_Unload();
    std::erase_if(loaded_, [f](const auto& entry) { return entry.second == f || entry.second.isNull(); });
    f->hide();
    if (lastActive_ == f)
        lastActive_.clear();
    pendingDelete_.emplace_back(f);
    releasePending();
    scheduleQuitCheck();
}

void FormRegistry::unloadAll()
{
    // A copy, as unloadForm erases from loaded_; the QPointer turns null for a form deleted by
    // another's handler.
    std::vector<QPointer<Form>> all;
    for (const auto& entry : loaded_)
        all.push_back(entry.second);
    for (const QPointer<Form>& f : all)
        if (f)
            unloadForm(f.data());
    scheduleQuitCheck();
}

bool FormRegistry::anyWindowOpen() const
{
    return std::any_of(loaded_.begin(), loaded_.end(),
                       [](const auto& entry) { return entry.second && !entry.second->unloaded_ && entry.second->isVisible(); });
}

void FormRegistry::noteActivated(Form* f)
{
    // Coming back to the same form, say from a message box, does not run Form_Activate again;
    // going A, B, A runs it three times.
    if (lastActive_ == f)
        return;
    lastActive_ = f;
    f->Form_Activate();
}

void FormRegistry::leaveNestedLoop()
{
    if (nestedLoops_ > 0)
        --nestedLoops_;
    releasePending();
}

void FormRegistry::releasePending()
{
    if (nestedLoops_ > 0)
        return;
    // deleteLater from inside a handler is carried out only when control is back in the event loop
    // that ran the handler, so the handler (and the loop that called DoEvents) finishes first.
    std::vector<QPointer<Form>> pending;
    pending.swap(pendingDelete_);
    for (const QPointer<Form>& f : pending)
        if (f)
            f->deleteLater();
}

void FormRegistry::scheduleQuitCheck()
{
    if (quitCheckPosted_ || !QCoreApplication::instance())
        return;
    quitCheckPosted_ = true;
    // The zero timer fires once control is back in an event loop, so a handler may close one
    // window and open the next without ending the program; the flag folds several requests into
    // one check.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        quitCheckPosted_ = false;
        if (!anyWindowOpen())
            QCoreApplication::quit();
    });
}

void FormRegistry::resetForTests()
{
    // Forms already passed to deleteLater are in neither list, so their posted deletions are
    // carried out here first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<Form>> all;
    for (const auto& entry : loaded_)
        all.push_back(entry.second);
    all.insert(all.end(), pendingDelete_.begin(), pendingDelete_.end());
    loaded_.clear();
    pendingDelete_.clear();
    lastActive_.clear();
    nestedLoops_ = 0;
    for (const QPointer<Form>& f : all) {
        if (f) {
            f->unloaded_ = true;
            delete f.data();
        }
    }
}

bool DoEvents()
{
    if (QCoreApplication::instance()) {
        NestedLoopGuard guard;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return forms.anyWindowOpen();
}
