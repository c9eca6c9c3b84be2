#include "platform/text_boxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The room QLineEdit gives its text: the contents of its frame less a margin of 2 pixels at either side,
// the line centred in their height.
constexpr int kTextMarginX = 2;

QStyleOptionFrame frameOption(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

QRect textArea(const QLineEdit* box, QRect* contents = nullptr)
{
    const QStyleOptionFrame opt = frameOption(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box) - box->textMargins();
    if (contents)
        *contents = r;
    const QFontMetrics fm(box->font());
    const int h = std::max(fm.boundingRect(box->text()).height(), fm.height());
    return {r.x() + kTextMarginX, r.y() + (r.height() - h + 1) / 2, r.width() - 2 * kTextMarginX, h};
}

// Whether a box shows its text whole: a box without text, and a box with the focus that the user has typed
// into or in which part of the text is selected. Any other box paints a number too long for it shortened.
bool shownWhole(const QLineEdit* box)
{
    if (box->text().isEmpty())
        return true;
    if (!box->hasFocus())
        return false;
    return box->isModified() || (box->hasSelectedText() && box->selectedText().size() != box->text().size());
}

QString roundedToError(const QLineEdit* box);

// The shortened text of a box whose text shows in `area` (textArea): its number rounded to its error
// (ShowToError) and shortened where it does not fit; none where the whole text shows.
QString shortened(const QLineEdit* box, const QRect& area)
{
    const QFontMetrics fm(box->font());
    const int room = area.width() - 1;  // the last pixel is the text cursor's
    const QString shown =
        ShortNumberText(roundedToError(box), [&](const QString& s) { return fm.horizontalAdvance(s) <= room; });
    return shown == box->text() ? QString() : shown;
}

// The places of a text and its shortened form that stand for each other: the kept leading characters keep
// their places, and so does an exponent the two share; the dropped digits all stand at the end of the kept
// ones.
class ShortPlaces {
public:
    ShortPlaces(const QString& whole, const QString& shown)
    {
        const qsizetype ew = whole.indexOf(u'E'), es = shown.indexOf(u'E');
        const qsizetype exponent = ew >= 0 && es >= 0 && whole.mid(ew) == shown.mid(es) ? whole.size() - ew : 0;
        keptEnd_ = shown.size() - exponent;
        cutEnd_ = whole.size() - exponent;
    }
    qsizetype inShown(qsizetype whole) const
    {
        return whole >= cutEnd_ ? whole - cutEnd_ + keptEnd_ : std::min(whole, keptEnd_);
    }
    qsizetype inWhole(qsizetype shown) const { return shown >= keptEnd_ ? shown - keptEnd_ + cutEnd_ : shown; }

private:
    qsizetype keptEnd_ = 0, cutEnd_ = 0;
};

// The place in `shown`, drawn from x = left, nearest to x.
qsizetype placeAt(const QString& shown, const QFontMetricsF& fm, qreal left, qreal x)
{
    qsizetype best = 0;
    for (qsizetype i = 1; i <= shown.size(); ++i) {
        if (std::abs(left + fm.horizontalAdvance(shown.left(i)) - x) <
            std::abs(left + fm.horizontalAdvance(shown.left(best)) - x))
            best = i;
    }
    return best;
}

// The validator runs inside every change of the box's text, before any textChanged handler sees it. A
// change the program makes leaves the box unmodified (isModified() is false); a change the user makes
// (typing, pasting, deleting) marks it modified. As the box's event filter it paints a shortened number over
// the whole one, with the focus the selection and the text cursor on it too, places the cursor where a
// click or an arrow key puts it in what is painted, and gives the whole number as the tool tip.
class BoxGuard final : public QValidator {
public:
    explicit BoxGuard(QLineEdit* box) : QValidator(box), box_(box), shown_(box->text()) {}

    // The error the box's number is painted to, or the decimals (ShowToDecimals, -1 for none), and the text
    // they were given for (ShowToError).
    double error = 0;
    int decimals = -1;
    QString errorText;

    State validate(QString& text, int& pos) const override
    {
        if (box_->isModified()) {
            shown_ = text;
            return Acceptable;
        }
        if (IsNonFiniteText(text)) {
            ReportNonFinite(box_->window()->objectName() + u'.' + box_->objectName() + QStringLiteral(" <- ") +
                            text);
            text = shown_;
        }
        shown_ = text;
        pos = 0;
        return Acceptable;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            focusIn(static_cast<QFocusEvent*>(e));
            return true;
        case QEvent::FocusOut:
            box_->update();
            return false;
        case QEvent::Paint:
            return paint(e);
        case QEvent::ToolTip:
            if (shownWhole(box_) || !box_->toolTip().isEmpty() || shortened(box_, textArea(box_)).isEmpty())
                return false;
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), box_->text(), box_);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return mouse(static_cast<QMouseEvent*>(e));
        case QEvent::KeyPress:
            return arrow(static_cast<QKeyEvent*>(e));
        default:
            return false;
        }
    }

private:
    QLineEdit* box_;
    mutable QString shown_;  // the text the box shows, given back when a non-finite number is refused

    // The shortened text painted now and its line (textArea), or none while the box shows its text whole.
    QString shortNow(QRect* line = nullptr, QRect* contents = nullptr) const
    {
        if (shownWhole(box_))
            return {};
        const QRect area = textArea(box_, contents);
        if (line)
            *line = area;
        return shortened(box_, area);
    }

    void focusIn(QFocusEvent* e)
    {
        // The box takes the focus as it does (from the keyboard it selects its whole text, which puts the
        // cursor at the end and scrolls a long text to it); a text the program wrote then shows its start,
        // the cursor before the first character, still all selected.
        box_->event(e);
        const qsizetype n = box_->text().size();
        if (!box_->isModified() && n > 0 && box_->cursorPosition() == n && e->reason() != Qt::MouseFocusReason) {
            if (box_->selectedText().size() == n)
                box_->setSelection(int(n), -int(n));
            else
                box_->setCursorPosition(0);
        }
        box_->update();
    }

    // The shortened number over the whole one: highlighted while all of it is selected, else with the text
    // cursor (a box with the focus that can be edited) at its place in what is painted.
    bool paint(QEvent* e)
    {
        QRect line, contents;
        const QString shown = shortNow(&line, &contents);
        if (shown.isEmpty())
            return false;
        box_->event(e);  // the frame and background as the box paints them
        const QStyleOptionFrame opt = frameOption(box_);
        const QFontMetricsF fm(box_->font());
        const bool focus = box_->hasFocus();
        const bool selected = focus && box_->hasSelectedText();
        QPainter p(box_);
        p.setClipRect(contents);
        p.fillRect(QRect(contents.left(), line.top(), contents.width(), line.height()), opt.palette.base());
        if (selected)
            p.fillRect(QRectF(line.x(), line.y(), fm.horizontalAdvance(shown), line.height()).toAlignedRect(),
                       opt.palette.highlight());
        p.setFont(box_->font());
        p.setPen((selected ? opt.palette.highlightedText() : opt.palette.text()).color());
        p.drawText(QPointF(line.x(), line.y() + fm.ascent()), shown);
        if (focus && !selected && !box_->isReadOnly()) {
            const qsizetype at = ShortPlaces(box_->text(), shown).inShown(box_->cursorPosition());
            const int width = std::max(1, box_->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box_));
            p.fillRect(QRectF(line.x() + fm.horizontalAdvance(shown.left(at)), line.y(), width, line.height()),
                       opt.palette.text());
        }
        return true;
    }

    // A click puts the cursor at the place of the whole text that stands where it is painted; a double click
    // selects the whole number.
    bool mouse(QMouseEvent* e)
    {
        if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier || shortNow().isEmpty())
            return false;
        if (e->type() == QEvent::MouseButtonDblClick) {
            box_->selectAll();
            return true;
        }
        box_->event(e);  // the box takes the press as it does, placing its cursor in its whole text
        QRect line;
        const QString shown = shortNow(&line);
        if (!shown.isEmpty() && !box_->hasSelectedText()) {
            const qsizetype at = placeAt(shown, QFontMetricsF(box_->font()), line.x(), e->position().x());
            box_->setCursorPosition(int(ShortPlaces(box_->text(), shown).inWhole(at)));
        }
        return true;
    }

    // Left and right move the cursor by one character of what is painted.
    bool arrow(QKeyEvent* e)
    {
        const int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || box_->hasSelectedText())
            return false;
        const QString shown = shortNow();
        if (shown.isEmpty())
            return false;
        const ShortPlaces places(box_->text(), shown);
        const qsizetype at = places.inShown(box_->cursorPosition()) + step;
        if (at >= 0 && at <= shown.size())
            box_->setCursorPosition(int(places.inWhole(at)));
        return true;
    }
};

// The text of v with the decimal comma and an upper-case exponent: `format` fixed or scientific with
// `precision` digits after the point (v rounded to them already, so that the text shows its digits).
QString numberText(double v, std::chars_format format, int precision)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, format, precision);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    s.replace(u'.', u',');
    s.replace(u'e', u'E');
    return s;
}

// A rounded text with only the digits the number has: the zeros that rounding leaves at the end of its
// decimals (of the mantissa in exponent form) dropped, and the comma with them where none is left:
// "2,158000000" (2,15799999999374 to nine decimals) is "2,158", "1,000E-04" is "1E-04".
QString withoutPadding(QString s)
{
    const qsizetype comma = s.indexOf(u',');
    if (comma < 0)
        return s;
    qsizetype end = s.indexOf(u'E');
    const QString exponent = end < 0 ? QString() : s.mid(end);
    if (end < 0)
        end = s.size();
    while (end > comma + 1 && s[end - 1] == u'0')
        --end;
    if (end == comma + 1)
        --end;
    return s.left(end) + exponent;
}

// The text of the box's number rounded to its error while it holds the text the error was given for and the
// user has not typed into it; else its text.
QString roundedToError(const QLineEdit* box)
{
    const auto* guard = dynamic_cast<const BoxGuard*>(box->validator());
    double v = 0;
    if (!guard || (guard->error == 0 && guard->decimals < 0) || box->isModified() ||
        box->text() != guard->errorText || !ParseNumber(box->text(), v))
        return box->text();
    if (guard->decimals >= 0)
        return WithDecimals(RoundTextQ(v, guard->decimals), guard->decimals);
    return WithDecimals(NumTextQ(RoundToError(v, guard->error)), ErrorDecimals(guard->error));
}

}  // namespace

void ShowToError(QLineEdit* box, double error)
{
    auto* guard = dynamic_cast<BoxGuard*>(const_cast<QValidator*>(box->validator()));
    if (!guard)
        return;
    guard->error = std::isfinite(error) ? error : 0;
    guard->decimals = -1;
    guard->errorText = box->text();
    box->update();
}

void ShowToDecimals(QLineEdit* box, int decimals)
{
    auto* guard = dynamic_cast<BoxGuard*>(const_cast<QValidator*>(box->validator()));
    if (!guard)
        return;
    guard->error = 0;
    guard->decimals = std::max(decimals, 0);
    guard->errorText = box->text();
    box->update();
}

QString WithDecimals(const QString& text, int decimals)
{
    if (decimals <= 0 || text.contains(u'E') || text.contains(u'e'))
        return text;
    qsizetype comma = text.indexOf(u',');
    QString padded = text;
    if (comma < 0) {
        padded += u',';
        comma = padded.size() - 1;
    }
    const qsizetype have = padded.size() - comma - 1;
    return have >= decimals ? padded : padded + QString(decimals - have, u'0');
}

void GuardTextBoxes(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (dynamic_cast<const BoxGuard*>(box->validator()))
            continue;
        auto* guard = new BoxGuard(box);
        box->setValidator(guard);
        box->installEventFilter(guard);
        box->setCursorPosition(0);
        // Writing the same text again changes nothing but moves the cursor to the end.
        QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int now) {
            if (now > 0 && now == box->text().size() && !box->isModified() && !box->hasFocus())
                box->setCursorPosition(0);
            box->update();  // the cursor painted on a shortened number moves with it
        });
        QObject::connect(box, &QLineEdit::selectionChanged, box, [box] { box->update(); });
    }
}

bool IsNonFiniteText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(^|[^A-Za-z])(inf|nan)($|[^A-Za-z])"),
                                           QRegularExpression::CaseInsensitiveOption);
    return number.match(text).hasMatch();
}

QString ShortNumberText(const QString& text, const std::function<bool(const QString&)>& fits)
{
    double v = 0;
    if (fits(text) || !ParseNumber(text, v) || v == 0)
        return text;
    const QString t = text.trimmed();
    static const QRegularExpression point(QStringLiteral("[.,]")), leading(QStringLiteral("[1-9]"));
    const qsizetype comma = t.indexOf(point);
    const bool exponent = t.contains(u'E', Qt::CaseInsensitive);
    // Fewer decimals, down to the fewest that keep four significant digits.
    if (!exponent && comma >= 0) {
        for (int d = int(t.size() - comma - 1) - 1; d >= 0; --d) {
            const QString s = numberText(RoundDecimals(v, d), std::chars_format::fixed, d);
            const qsizetype first = s.indexOf(leading);
            if (first < 0 || s.size() - first - (s.indexOf(u',') > first ? 1 : 0) < 4)
                break;
            if (const QString kept = withoutPadding(s); fits(kept))
                return kept;
        }
    }
    for (int p = 14; p > 0; --p) {
        const QString kept = withoutPadding(numberText(RoundSignificant(v, p + 1), std::chars_format::scientific, p));
        if (fits(kept))
            return kept;
    }
    return numberText(RoundSignificant(v, 1), std::chars_format::scientific, 0);
}

QString ShownBoxText(const QLineEdit* box)
{
    if (shownWhole(box))
        return box->text();
    const QString s = shortened(box, textArea(box));
    return s.isEmpty() ? box->text() : s;
}
