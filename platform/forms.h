#pragma once
// Windows and their life cycle.
//
// A window is a class derived from Form, default-constructible, that builds its controls in its constructor
// (objectName "FormN", caption, fixed size) and overrides the hooks it has handlers for:
//   Form_Load()      runs once per load, right after the constructor, while the window is still hidden
//   Form_Activate()  runs each time the window becomes the active window of the program (also on its first
//                    show); switching to another program and back, or closing a message box, does not count
//   Form_Unload()    runs when the window is unloaded (by code or by its title bar), before it is hidden;
//                    the window already counts as unloaded then (isLoaded<T>() is false)
//
// The registry `forms` loads, shows and unloads windows by type:
//   forms.get<Form15>()      the loaded window; the first touch loads it hidden (constructor, Form_Load)
//   forms.show<Form15>()     loads when needed, shows it modeless, raises and activates it
//   forms.unload<Form15>()   runs Form_Unload, hides it and deletes it later; the next touch loads a fresh
//                            window with its defaults. A window that is not loaded stays unloaded.
//   forms.isLoaded<Form15>()
//   forms.unloadAll()        "Выход": unloads every window
//   forms.anyWindowOpen()    whether any loaded window is visible
// A window closed by its title bar is unloaded the same way. When no window is visible any more the
// program ends (the event loop is left). A window may unload itself or every window from its own handler,
// even from inside a loop that calls DoEvents(): deletion waits until no handler of ours is running a
// nested loop (DoEvents, MsgBox, a NestedLoopGuard) and control is back in the main event loop. An unloaded
// window's handler that is still running may go on touching its own members (this), but must not call
// forms.get<Self>(), which would load a new copy.
//
// A persistent window (setPersistent(true) in its constructor; the startup window) is loaded once and never
// again: closing it by its title bar, unload<T>() and unloadAll() only hide it (no Form_Unload), and while it
// is hidden the program goes on as long as another window is visible. It stays loaded until the program
// ends, so get<T>() after "Выход" still returns it without a second Form_Load.
//
// Long loops:  while (...) { ...; if (!DoEvents()) break; if (Main.kodStop == 1) break; }
// DoEvents() lets every window process its pending events (one pass over what is queued) and
// returns whether any window is still open. It is cheap enough for once per output interval, not per step.
//
// Tests: forms.resetForTests() unloads and deletes every window (persistent ones too) and forgets them, so
// the next test function starts with nothing loaded.

#include <QPointer>
#include <QWidget>

#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

class FormRegistry;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    bool isPersistent() const { return persistent_; }
    // True once the window was unloaded (its deletion may still be pending).
    bool isUnloaded() const { return unloaded_; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}
    void setPersistent(bool persistent) { persistent_ = persistent; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormRegistry;
    bool persistent_ = false;
    bool unloaded_ = false;
};

class FormRegistry {
public:
    template <typename T>
    T& get()
    {
        static_assert(std::is_base_of_v<Form, T>, "forms hold windows derived from Form");
        if (Form* f = find(typeid(T)))
            return static_cast<T&>(*f);
        T* f = new T();
        load(typeid(T), f);
        return *f;
    }

    template <typename T>
    T& show()
    {
        T& f = get<T>();
        showForm(f);
        return f;
    }

    template <typename T>
    void unload()
    {
        if (Form* f = find(typeid(T)))
            unloadForm(f);
    }

    template <typename T>
    bool isLoaded() const
    {
        return find(typeid(T)) != nullptr;
    }

    void unloadAll();
    bool anyWindowOpen() const;
    void resetForTests();

    // Used by Form, DoEvents and nested loops; not for windows' code.
    void unloadForm(Form* f);
    void noteActivated(Form* f);
    void enterNestedLoop() { ++nestedLoops_; }
    void leaveNestedLoop();
    void scheduleQuitCheck();

private:
    Form* find(const std::type_index& type) const;
    void load(const std::type_index& type, Form* f);
    void showForm(Form& f);
    void releasePending();

    std::vector<std::pair<std::type_index, QPointer<Form>>> loaded_;
    std::vector<QPointer<Form>> pendingDelete_;
    QPointer<Form> lastActive_;
    int nestedLoops_ = 0;
    bool quitCheckPosted_ = false;
    bool started_ = false;
};

extern FormRegistry forms;

// Processes pending events of every window; returns whether any window is still open.
bool DoEvents();

// Marks a nested event loop of ours (a modal exec()) so that no window is deleted while it runs:
//   { NestedLoopGuard guard; dialog.exec(); }
class NestedLoopGuard {
public:
    NestedLoopGuard() { forms.enterNestedLoop(); }
    ~NestedLoopGuard() { forms.leaveNestedLoop(); }
    NestedLoopGuard(const NestedLoopGuard&) = delete;
    NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;
};
