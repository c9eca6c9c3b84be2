#pragma once
// A push button and a check box whose long caption wraps onto further lines within the control (Qt's own
// draw their caption on one line). captionRect() is the part of the control that the caption fills.

#include <QCheckBox>
#include <QPushButton>
#include <QRect>

class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

class WrapCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
