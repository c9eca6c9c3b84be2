#include "platform/text_boxes.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <QWidget>


namespace {

// The validator runs inside every change of the box's text, before any textChanged handler sees it. A
// change the program makes leaves the box unmodified (isModified() is false); a change the user makes
// (typing, pasting, deleting) marks it modified.
class BoxGuard final : public QValidator {
public:
    explicit BoxGuard(QLineEdit* box) : QValidator(box), box_(box), shown_(box->text()) {}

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

private:
    QLineEdit* box_;
    mutable QString shown_;  // the text the box shows, given back when a non-finite number is refused
};

}  // namespace

void GuardTextBoxes(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (dynamic_cast<const BoxGuard*>(box->validator()))
            continue;
        box->setValidator(new BoxGuard(box));
        box->setCursorPosition(0);
        // Writing the same text again changes nothing but moves the cursor to the end.
        QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int now) {
            if (now > 0 && now == box->text().size() && !box->isModified() && !box->hasFocus())
                box->setCursorPosition(0);
        });
    }
}

bool IsNonFiniteText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(^|[^A-Za-z])(inf|nan)($|[^A-Za-z])"),
                                           QRegularExpression::CaseInsensitiveOption);
    return number.match(text).hasMatch();
}
