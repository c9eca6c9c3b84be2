// Every window of the workbench, opened as a user opens it after the start: it fits a 1366 x 768 screen
// with its title bar, every control lies inside the window, no caption of a label, button, check box,
// option button or frame is wider (or taller) than its control, and what the window put into its boxes
// shows whole, measured with each control's own font.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "experiments/Form13.h"
#include "experiments/Form15.h"
#include "experiments/Form18.h"
#include "experiments/Form19.h"
#include "experiments/Form8.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form26.h"
#include "gravity_benches/Form7.h"
#include "initial_data/Form1.h"
#include "initial_data/Form3.h"
#include "initial_data/Form4.h"
#include "initial_data/Form5.h"
#include "initial_data/Form9.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "observations/Form10.h"
#include "observations/Form21.h"
#include "observations/Form22.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/picture_box.h"
#include "platform/wrapped_caption.h"
#include "tools/Form11.h"
#include "tools/Form12.h"
#include "tools/Form14.h"
#include "tools/Form20.h"
#include "tools/Form24.h"
#include "tests/support/window_test.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include <functional>

namespace {

// The title bar and frame that a window manager adds to a window.
constexpr int kTitleBar = 30;

// Where a control sits, for the failure report: "Form10 / Label3 «текст»".
QString Where(const QWidget* window, const QWidget* w, const QString& text)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return QStringLiteral("%1 / %2 «%3»").arg(window->objectName(), name, text);
}

// The size that the caption's lines take in the font.
QSize TextSize(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, int(lines.size()) * fm.height()};
}

// The part of the control that a caption wrapping onto further lines fills; an invalid rectangle for a
// control that shows its caption on one line.
QRect WrappedCaptionRect(const QWidget* w)
{
    if (const auto* button = dynamic_cast<const WrapButton*>(w))
        return button->captionRect();
    if (const auto* check = dynamic_cast<const WrapCheckBox*>(w))
        return check->captionRect();
    return {};
}

// What is wrong with the captions and the placing of a window's controls, one line per fault.
QStringList CaptionFaults(const QWidget* window)
{
    QStringList faults;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        // Every control lies inside its container (a picture larger than its frame scrolls in it).
        const QWidget* parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry()) && !qobject_cast<const PictureBox*>(w))
            faults << Where(window, w, QString()) +
                          QStringLiteral(": %1,%2 %3x%4 outside its container %5x%6")
                              .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                              .arg(parent->width()).arg(parent->height());

        const QFontMetrics fm(w->font());
        QString text;
        QSize need;
        QSize have = w->size();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            const int margins = 2 * label->margin() + std::max(label->indent(), 0);
            have = label->contentsRect().size() - QSize(margins, margins);
            if (label->wordWrap()) {
                // A wrapped label may take any width; its lines must fit its height.
                const QRect r = fm.boundingRect(QRect(0, 0, have.width(), 100000),
                                                int(label->alignment()) | Qt::TextWordWrap, text);
                need = {0, r.height()};
            } else {
                need = TextSize(fm, text);
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            text = group->title();
            if (text.isEmpty())
                continue;
            // The title starts where the style puts it and must end inside the frame's right line.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = text;
            option.textAlignment = group->alignment();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                QStyle::SC_GroupBoxLabel, group);
            need = {title.left() + fm.horizontalAdvance(text) + 1, fm.height()};
        } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            // What the window put into a box when it loaded shows whole: the text, the box's frame and
            // the margins of its text on both sides, and the cursor.
            text = box->text();
            if (text.isEmpty() || box->echoMode() != QLineEdit::Normal)
                continue;
            const QMargins margins = box->textMargins();
            const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            need = {fm.horizontalAdvance(text) + 2 * frame + 2 * 2 + margins.left() + margins.right() + 1,
                    fm.height()};
        } else if (const QRect wrapped = WrappedCaptionRect(w); wrapped.isValid()) {
            // A caption that wraps within its part of the control must fit its height.
            text = static_cast<const QAbstractButton*>(w)->text();
            have = wrapped.size();
            need = {0, fm.boundingRect(QRect(0, 0, have.width(), 100000), Qt::TextWordWrap, text).height()};
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!qobject_cast<const QPushButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
                !qobject_cast<const QRadioButton*>(w))
                continue;
            text = button->text();
            if (text.isEmpty())
                continue;
            need = TextSize(fm, text);
            if (qobject_cast<const QPushButton*>(w)) {
                // The button's frame and the style's margin around its caption.
                const QStyle* style = w->style();
                need.rwidth() += style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) +
                                 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            } else {
                // The indicator, its spacing and the caption with the margin of its focus frame, as the
                // style measures them.
                need.setWidth(button->sizeHint().width());
            }
        } else {
            continue;
        }
        if (need.width() > have.width() || need.height() > have.height())
            faults << Where(window, w, text) +
                          QStringLiteral(": caption %1x%2 in %3x%4")
                              .arg(need.width()).arg(need.height()).arg(have.width()).arg(have.height());
    }
    return faults;
}

template <typename T>
std::pair<const char*, std::function<QWidget*()>> Opener(const char* name)
{
    return {name, [] { return static_cast<QWidget*>(&forms.show<T>()); }};
}

}  // namespace

class WindowTextTest : public WindowTest {
    Q_OBJECT

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup() { endProgram(); }

    void everyWindowShowsItsCaptionsWhole_data();
    void everyWindowShowsItsCaptionsWhole();
};

void WindowTextTest::everyWindowShowsItsCaptionsWhole_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 26; ++i)
        QTest::newRow(QByteArray("Form").append(QByteArray::number(i + 1)).constData()) << i;
}

void WindowTextTest::everyWindowShowsItsCaptionsWhole()
{
    QFETCH(int, index);
    static const std::pair<const char*, std::function<QWidget*()>> windows[26] = {
        Opener<Form1>("Form1"),   Opener<Form2>("Form2"),   Opener<Form3>("Form3"),   Opener<Form4>("Form4"),
        Opener<Form5>("Form5"),   Opener<Form6>("Form6"),   Opener<Form7>("Form7"),   Opener<Form8>("Form8"),
        Opener<Form9>("Form9"),   Opener<Form10>("Form10"), Opener<Form11>("Form11"), Opener<Form12>("Form12"),
        Opener<Form13>("Form13"), Opener<Form14>("Form14"), Opener<Form15>("Form15"), Opener<Form16>("Form16"),
        Opener<Form17>("Form17"), Opener<Form18>("Form18"), Opener<Form19>("Form19"), Opener<Form20>("Form20"),
        Opener<Form21>("Form21"), Opener<Form22>("Form22"), Opener<Form23>("Form23"), Opener<Form24>("Form24"),
        Opener<Form25>("Form25"), Opener<Form26>("Form26"),
    };
    const auto& [name, open] = windows[index];
    QWidget* window = open();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QString::fromLatin1(name));
    QVERIFY(window->isVisible());

    QVERIFY2(window->frameGeometry().width() <= 1366 && window->frameGeometry().height() + kTitleBar <= 768,
             qPrintable(QStringLiteral("%1 is %2x%3").arg(name).arg(window->width()).arg(window->height())));
    const QStringList faults = CaptionFaults(window);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
}

QTEST_MAIN(WindowTextTest)
#include "window_text_test.moc"
