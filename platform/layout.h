#pragma once
// Placing a control on a window of fixed size: its objectName (none when empty) and its geometry in pixels.
//
// A constructor makes the placers it needs once, for its window and the height of its rows, and calls them
// as it lays the window out; each places on the window unless a call names a frame of it first:
//   const PlaceBox box{this, kBox};
//   const PlaceLabel label{this, kBox};
//   box("Text1", QStringLiteral("0"), 8, 30, 60);    // a QLineEdit "Text1" showing "0", 60 x kBox at (8, 30)
//   label(Frame2, QStringLiteral("шаг"), 4, 20, 40);  // a QLabel on the frame Frame2
// Labels are aligned left (or as their placer or the call says) and centred vertically; option buttons sit
// on the frame they are exclusive in.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

template <typename W>
W* placed(W* w, const QString& name, int x, int y, int width, int height)
{
    if (!name.isEmpty())
        w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}

// A text box with its name, its text (none unless given) and its width.
struct PlaceBox {
    QWidget* window;
    int height;
    QLineEdit* operator()(QWidget* parent, const QString& name, const QString& text, int x, int y, int w) const
    {
        return placed(new QLineEdit(text, parent ? parent : window), name, x, y, w, height);
    }
    QLineEdit* operator()(const QString& name, const QString& text, int x, int y, int w) const
    {
        return (*this)(window, name, text, x, y, w);
    }
    QLineEdit* operator()(const QString& name, int x, int y, int w) const
    {
        return (*this)(window, name, QString(), x, y, w);
    }
};

// A caption, without a name unless the call gives one.
struct PlaceLabel {
    QWidget* window;
    int height;
    Qt::Alignment align = Qt::AlignLeft;
    QLabel* operator()(QWidget* parent, const QString& text, int x, int y, int w, Qt::Alignment a) const
    {
        QLabel* l = placed(new QLabel(text, parent ? parent : window), QString(), x, y, w, height);
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    }
    QLabel* operator()(QWidget* parent, const QString& text, int x, int y, int w) const
    {
        return (*this)(parent, text, x, y, w, align);
    }
    // A label that other code finds by its name.
    QLabel* operator()(QWidget* parent, const QString& text, int x, int y, int w, const QString& name) const
    {
        QLabel* l = (*this)(parent, text, x, y, w, align);
        l->setObjectName(name);
        return l;
    }
    QLabel* operator()(const QString& text, int x, int y, int w, Qt::Alignment a) const
    {
        return (*this)(window, text, x, y, w, a);
    }
    QLabel* operator()(const QString& text, int x, int y, int w) const { return (*this)(window, text, x, y, w, align); }
};

// A check box with its name and caption, unticked unless the call ticks it.
struct PlaceCheck {
    QWidget* window;
    int height;
    QCheckBox* operator()(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) const
    {
        return placed(new QCheckBox(caption, parent ? parent : window), name, x, y, w, height);
    }
    QCheckBox* operator()(const QString& name, const QString& caption, int x, int y, int w, bool ticked = false) const
    {
        QCheckBox* c = (*this)(window, name, caption, x, y, w);
        c->setChecked(ticked);
        return c;
    }
};

// An option button on its frame, with its name and caption.
struct PlaceOption {
    int height = 20;
    QRadioButton* operator()(QWidget* frame, const QString& name, const QString& caption, int x, int y, int w) const
    {
        return placed(new QRadioButton(caption, frame), name, x, y, w, height);
    }
};
