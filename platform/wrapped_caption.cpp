/*
 * Each paint handler has the style draw the control with an emptied caption, then draws text()
 * itself, word-wrapped, inside captionRect().
 */
#include "platform/wrapped_caption.h"

#include <QStyleOptionButton>
#include <QStylePainter>

QRect WrapButton::captionRect() const { return rect().adjusted(6, 2, -6, -2); }

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Only this local option loses its text; left in, the style would paint its own one-line
    // caption beneath the wrapped one.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.drawText(captionRect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

QRect WrapCheckBox::captionRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    // right() is the indicator's last pixel: with one spanning x 0 to 12, the caption starts at
    // 18, five pixels clear.
    return rect().adjusted(indicator.right() + 6, 0, 0, 0);
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_CheckBox, opt);
    p.drawText(captionRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}
