/*
 * Keeps a drawing in image_ and paints the widget from it. A drawing call turns scale coordinates
 * into pixels, paints image_ and reports the touched area to drawn(), which asks Qt for a repaint
 * or, while repaints are held, notes tiles that showDrawing() sends later. Inside Mark() the
 * Circle and Line calls store pixel shapes instead, and refreshMarkLayer() paints these into
 * markLayer_ once the marks have to be shown. Small circles of both kinds share one cache of
 * stamps. The scale and CurrentX/CurrentY carry over from call to call, so the order of calls
 * matters.
 */
#include "platform/picture_box.h"

#include "platform/text_file.h"

#include <QBuffer>

#include <QFontMetricsF>
#include <QStringList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

PictureBox::PictureBox(QWidget* parent, int width, int height) : QWidget(parent)
{
    // With this attribute Qt does not fill the background first, so paintEvent() has to cover its
    // whole region; it can, because the image is as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPictureSize(width, height);
}

void PictureBox::setPictureSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(BackColor);
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
    // The layer still has the old size, so it is dropped; refreshMarkLayer() makes a new one and
    // redraws the stored shapes at their old pixel positions.
    if (!markLayer_.isNull()) {
        markLayer_ = QImage();
        for (MarkDrawing& mark : marks_)
            mark.area &= image_.rect();
        redrawMarks(image_.rect());
    }
    setFixedSize(width, height);
    // In the pixel scale one unit must stay one pixel, so the extent follows the new size. A user
    // scale keeps its numbers and is stretched over the new picture.
    if (pixelScale_)
        ScalePixels();
    update();
}

void PictureBox::Scale(double x1, double y1, double x2, double y2)
{
    // toPixel() divides by both extents, so neither may become zero. Negative ones are allowed:
    // Scale(-10, 12, 10, -12) gives height_ = -24, and that sign is what turns y upwards.
    if (x1 == x2 || y1 == y2)
        return;  // no area: the scale stays as it is
    pixelScale_ = false;
    left_ = x1;
    top_ = y1;
    width_ = x2 - x1;
    height_ = y2 - y1;
}

void PictureBox::ScalePixels()
{
    pixelScale_ = true;
    left_ = 0;
    top_ = 0;
    width_ = image_.width();
    height_ = image_.height();
}

QPointF PictureBox::toPixel(double x, double y) const
{
    // Under Scale(-10, 12, 10, -12) on 200 x 240 pixels, (0, 6) gives x = 10 * 200 / 20 = 100 and
    // y = -6 * 240 / -24 = 60.
    return {(x - left_) * image_.width() / width_, (y - top_) * image_.height() / height_};
}

QPointF PictureBox::fromPixel(const QPointF& p) const
{
    return {left_ + p.x() * width_ / image_.width(), top_ + p.y() * height_ / image_.height()};
}

namespace {
// Whether numbers can be drawn: a shape with a coordinate or a size that is not a finite number is not drawn
// (no such number ever reaches the painter).
bool Drawable(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The centre of the pixel that holds a fractional pixel position.
QPointF pixelCentre(const QPointF& p)
{
    // floor, unlike a cast to int, puts -0.4 into pixel -1, so a point just outside the picture
    // does not slip onto its edge.
    return {std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5};
}
}  // namespace

void PictureBox::PSet(double x, double y)
{
    PSet(x, y, ForeColor);
}

void PictureBox::PSet(double x, double y, const QColor& c)
{
    if (!Drawable({x, y}))
        return;
    const QPointF p = toPixel(x, y);
    if (DrawWidth <= 1) {
        const double px = std::floor(p.x()), py = std::floor(p.y());
        if (px >= 0 && py >= 0 && px < image_.width() && py < image_.height())
            image_.setPixelColor(int(px), int(py), c);
    } else {
        QPainter painter(&image_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawEllipse(pixelCentre(p), DrawWidth / 2.0, DrawWidth / 2.0);
    }
    CurrentX = x;
    CurrentY = y;
    drawn(QRectF(p, p));
}

void PictureBox::Line(double x1, double y1, double x2, double y2)
{
    Line(x1, y1, x2, y2, ForeColor);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& c)
{
    if (!Drawable({x1, y1, x2, y2}))
        return;
    // A mark keeps the line in pixels with its colour and pen width, so a later change of scale or
    // DrawWidth does not alter it. drawn() is not called here; Mark() reports the area.
    if (marking_) {
        const QPointF a = pixelCentre(toPixel(x1, y1)), b = pixelCentre(toPixel(x2, y2));
        marking_->shapes.push_back({true, a, b, c, std::nullopt, DrawWidth, QRectF(a, b).normalized()});
        CurrentX = x2;
        CurrentY = y2;
        return;
    }
    QPainter painter(&image_);
    painter.setPen(QPen(c, DrawWidth, Qt::SolidLine, Qt::SquareCap));
    const QPointF a = pixelCentre(toPixel(x1, y1)), b = pixelCentre(toPixel(x2, y2));
    if (!Drawable({a.x(), a.y(), b.x(), b.y()}))
        return;
    if (a == b)
        painter.drawPoint(a);
    else
        painter.drawLine(a, b);
    CurrentX = x2;
    CurrentY = y2;
    drawn(QRectF(a, b).normalized());
}

void PictureBox::LineBox(double x1, double y1, double x2, double y2, bool fill)
{
    LineBox(x1, y1, x2, y2, ForeColor, fill);
}

void PictureBox::LineBox(double x1, double y1, double x2, double y2, const QColor& c, bool fill)
{
    if (!Drawable({x1, y1, x2, y2}))
        return;
    QPainter painter(&image_);
    const QPointF a = pixelCentre(toPixel(x1, y1)), b = pixelCentre(toPixel(x2, y2));
    const QRectF r = QRectF(a, b).normalized();
    // r runs between pixel centres, so the fill grows by half a pixel on each side: corners in
    // columns 2 and 5 give left 2.5 and width 3, filled from 2 to 6, four columns.
    if (fill) {
        // Whole pixels from corner to corner, both included.
        painter.fillRect(QRectF(r.left() - 0.5, r.top() - 0.5, r.width() + 1, r.height() + 1), c);
    } else {
        painter.setPen(QPen(c, DrawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(r);
    }
    CurrentX = x2;
    CurrentY = y2;
    drawn(r);
}

void PictureBox::Circle(double x, double y, double r)
{
    Circle(x, y, r, ForeColor);
}

void PictureBox::Circle(double x, double y, double r, const QColor& c, std::optional<QColor> fill)
{
    if (!Drawable({x, y, r}))
        return;
    // Stands before the pixel test and the mark branch, so the record also holds circles drawn as
    // marks and those whose pixel values overflow.
    if (keepRecord_)
        record_.push_back({PictureRecordItem::Kind::Circle, x, y, r, QString(), c});
    // Only the horizontal scale sets the radius, which keeps the circle round under unequal
    // scales: r = 0.2 with 20 units over 200 pixels is 2 pixels. A scale running leftwards has a
    // negative width_, hence fabs.
    const double radius = std::fabs(r * image_.width() / width_);
    const QPointF centre = pixelCentre(toPixel(x, y));
    if (!Drawable({radius, centre.x(), centre.y()}))
        return;
    if (marking_) {
        marking_->shapes.push_back({false, centre, QPointF(radius, 0), c, fill, DrawWidth,
                                    QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)});
        CurrentX = x;
        CurrentY = y;
        return;
    }
    if (!stampCircle(image_, image_.rect(), centre, radius, c, fill, DrawWidth)) {
        QPainter painter(&image_);
        painter.setPen(QPen(c, DrawWidth));
        painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
        painter.drawEllipse(centre, radius, radius);
    }
    CurrentX = x;
    CurrentY = y;
    drawn(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

// A circle of at most kStampRadius pixels in opaque colours is drawn once about a pixel centre of a
// small picture of its own and then copied pixel by pixel: the same circle has the same pixels wherever
// it lies (and costs a few copies instead of a painter's work). False when the circle is not such one.
bool PictureBox::stampCircle(QImage& target, const QRect& clip, const QPointF& centre, double radius, const QColor& c,
                             const std::optional<QColor>& fill, int width) const
{
    constexpr double kStampRadius = 16;
    constexpr double kFar = 1e6;  // a centre beyond this many pixels is left to the painter's clipping
    const QRgb pen = c.rgba(), inside = fill ? fill->rgba() : 0;
    // The radius and centre tests are negated so that NaN fails them. Both colours must be opaque
    // because the copy below overwrites pixels and cannot blend.
    if (!(radius <= kStampRadius) || width > 4 || qAlpha(pen) != 255 || (fill && qAlpha(inside) != 255) ||
        !(std::fabs(centre.x()) < kFar && std::fabs(centre.y()) < kFar))
        return false;
    auto same = [&](const Stamp& s) {
        return s.radius == radius && s.width == width && s.pen == pen && s.filled == fill.has_value() &&
               s.fill == inside;
    };
    auto it = std::find_if(stamps_.begin(), stamps_.end(), same);
    if (it != stamps_.end() && it != stamps_.begin()) {
        // The stamps in use come first (a few of them are met again and again).
        std::iter_swap(it, it - 1);
        --it;
    }
    if (it == stamps_.end()) {
        constexpr std::size_t kStamps = 256;
        // A full cache is emptied at once, not trimmed. This leaves `it` invalid until it is set
        // again after the push_back.
        if (stamps_.size() >= kStamps)
            stamps_.clear();
        // Room for the radius, the pen and a spare margin on each side of the middle pixel: radius
        // 3 and width 1 give half = 6, a 13 x 13 picture whose middle pixel (6, 6) has its centre
        // at 6.5.
        const int half = int(std::ceil(radius)) + width + 2;
        QImage shape(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter painter(&shape);
            painter.setPen(QPen(c, width));
            painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
            painter.drawEllipse(QPointF(half + 0.5, half + 0.5), radius, radius);
        }
        // The painted pixels as runs along the rows.
        Stamp stamp{radius, width, pen, inside, fill.has_value(), {}, {}};
        for (int j = 0; j < shape.height(); ++j)
            for (int i = 0; i < shape.width(); ++i) {
                const QRgb p = shape.pixel(i, j);
                // Without antialiasing a pixel is either painted or left transparent, so this
                // picks out the shape. Opaque premultiplied pixels have the same bits as RGB32
                // ones, which lets one stamp serve both the picture and the mark layer.
                if (qAlpha(p) != 255)
                    continue;
                // A pixel joins the last run only in the same row and just past its end. The two
                // sides of an unfilled ring thus become separate runs, and the gap between them is
                // never written.
                const bool extends = !stamp.runs.empty() && stamp.runs.back().dy == j - half &&
                                     stamp.runs.back().dx + stamp.runs.back().length == i - half;
                if (extends)
                    ++stamp.runs.back().length;
                else
                    stamp.runs.push_back({i - half, j - half, 1, int(stamp.colours.size())});
                stamp.colours.push_back(p);
            }
        stamps_.push_back(std::move(stamp));
        it = stamps_.end() - 1;
    }
    const int cx = int(std::floor(centre.x())), cy = int(std::floor(centre.y()));
    const QRect r = clip & target.rect();
    QRgb* const bits = reinterpret_cast<QRgb*>(target.bits());
    const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const Stamp::Run& run : it->runs) {
        const int py = cy + run.dy;
        // QRect::right() is the last column itself, hence + 1. With r.left() = 0, cx = 1 and a run
        // of dx = -3 and length 7, from is 0 and the copy skips 0 - 1 + 3 = 2 colours.
        const int from = std::max(cx + run.dx, r.left()), to = std::min(cx + run.dx + run.length, r.right() + 1);
        if (py < r.top() || py > r.bottom() || from >= to)
            continue;
        std::copy_n(it->colours.data() + run.colour + (from - cx - run.dx), to - from, bits + py * stride + from);
    }
    return true;
}

namespace {
// Qt's angles (sixteenths of a degree, counter-clockwise) of an arc from `start` to `end` in radians.
std::pair<int, int> arcAngles(double start, double end)
{
    constexpr double turn = 2 * 3.14159265358979323846;
    // Brings the span into the range above 0 up to a whole turn: from pi to 0.01 it is -3.13, plus
    // a turn 3.15, so Qt gets start 2880 and span 2889. Equal angles give the whole circle, not
    // nothing.
    double span = std::fmod(end - start, turn);
    if (span <= 0)
        span += turn;
    const auto sixteenths = [](double rad) { return int(std::lround(rad * 180 / 3.14159265358979323846 * 16)); };
    return {sixteenths(start), sixteenths(span)};
}
}  // namespace

void PictureBox::Arc(double x, double y, double r, double start, double end)
{
    Arc(x, y, r, start, end, ForeColor);
}

void PictureBox::Arc(double x, double y, double r, double start, double end, const QColor& c)
{
    const double radius = std::fabs(r * image_.width() / width_);
    const QPointF centre = pixelCentre(toPixel(x, y));
    if (!Drawable({radius, centre.x(), centre.y()}))
        return;
    const auto [from, span] = arcAngles(start, end);
    QPainter painter(&image_);
    painter.setPen(QPen(c, DrawWidth));
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), from, span);
    CurrentX = x;
    CurrentY = y;
    drawn(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

void PictureBox::Sector(double x, double y, double r, double start, double end, const QColor& c,
                        std::optional<QColor> fill)
{
    const double radius = std::fabs(r * image_.width() / width_);
    const QPointF centre = pixelCentre(toPixel(x, y));
    if (!Drawable({radius, centre.x(), centre.y()}))
        return;
    const auto [from, span] = arcAngles(start, end);
    QPainter painter(&image_);
    painter.setPen(QPen(c, DrawWidth));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    painter.drawPie(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), from, span);
    CurrentX = x;
    CurrentY = y;
    drawn(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

void PictureBox::Ellipse(double x, double y, double r, double aspect, const QColor& c, std::optional<QColor> fill)
{
    if (!Drawable({x, y, r, aspect}))
        return;
    const double radius = std::fabs(r * image_.width() / width_);
    aspect = std::fabs(aspect);
    // The longer axis gets the full radius, and the division is reached only for an aspect of 1 or
    // more, never zero. With a radius of 40, aspect 0.5 gives rx 40 and ry 20, aspect 2 gives rx
    // 20 and ry 40.
    const double rx = aspect < 1 ? radius : radius / aspect;
    const double ry = aspect < 1 ? radius * aspect : radius;
    QPainter painter(&image_);
    painter.setPen(QPen(c, DrawWidth));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    const QPointF centre = pixelCentre(toPixel(x, y));
    if (!Drawable({rx, ry, centre.x(), centre.y()}))
        return;
    painter.drawEllipse(centre, rx, ry);
    CurrentX = x;
    CurrentY = y;
    drawn(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry));
}

void PictureBox::printText(const QString& text, bool newLine)
{
    if (keepRecord_)
        record_.push_back({PictureRecordItem::Kind::Text, CurrentX, CurrentY, 0, text, ForeColor});
    const QStringList lines = text.split(u'\n');
    QPainter painter(&image_);
    painter.setFont(font());
    painter.setPen(ForeColor);
    const QFontMetricsF fm(font());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QPointF p = toPixel(CurrentX, CurrentY);
        const QPointF baseline(p.x(), p.y() + fm.ascent());
        const QRectF ink = fm.tightBoundingRect(line).translated(baseline);
        constexpr double kFar = 1e6;  // a text beyond this many pixels lies off every picture
        // The fill rectangle has integer coordinates, which a huge position would overflow. A line
        // without ink, such as one of spaces, clears nothing.
        if (!FontTransparent && !ink.isEmpty() && std::fabs(baseline.x()) < kFar && std::fabs(baseline.y()) < kFar)
            painter.fillRect(ink.adjusted(-1, -1, 1, 1).toAlignedRect(), BackColor);
        painter.drawText(baseline, line);
        const bool last = i + 1 == lines.size();
        if (last && !newLine) {
            CurrentX += fm.horizontalAdvance(line) * width_ / image_.width();
        } else {
            CurrentX = left_;
            CurrentY += fm.height() * height_ / image_.height();
        }
    }
    drawn();
}

void PictureBox::Print(const QString& text)
{
    printText(text, true);
}

void PictureBox::PrintInline(const QString& text)
{
    printText(text, false);
}

double PictureBox::TextWidth(const QString& text) const
{
    const QFontMetricsF fm(font());
    double widest = 0;
    // Splits and measures as printText() does, so the result matches the room the text takes
    // there; fabs below drops the sign of a reversed scale.
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return std::fabs(widest * width_ / image_.width());
}

double PictureBox::TextHeight(const QString& text) const
{
    const QFontMetricsF fm(font());
    return std::fabs(double(text.count(u'\n') + 1) * fm.height() * height_ / image_.height());
}

void PictureBox::Cls()
{
    // The marks go together with their layer and stale area, so no old shape comes back at the
    // next paint. The scale stays, and (0, 0) in it need not be the top left corner.
    image_.fill(BackColor);
    record_.clear();
    marks_.clear();
    markLayer_ = QImage();
    staleMarks_ = QRect();
    CurrentX = 0;
    CurrentY = 0;
    drawn();
}

QColor PictureBox::Point(double x, double y) const
{
    const QPointF p = toPixel(x, y);
    const double px = std::floor(p.x()), py = std::floor(p.y());
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height())
        return {};
    return image_.pixelColor(int(px), int(py));
}

bool PictureBox::SavePicture(const QString& path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first: when the encoding fails, && stops before WriteWholeFile() is given
    // the path.
    return shownImage().save(&buffer, "BMP") && WriteWholeFile(path, bytes);
}

void PictureBox::setPicture(const QImage& picture)
{
    // Drawn over the present content: a smaller picture leaves the rest of image_ as it was, a
    // larger one is cut at the edges.
    QPainter painter(&image_);
    painter.drawImage(0, 0, picture);
    drawn();
}

void PictureBox::drawn()
{
    drawn(QRectF(image_.rect()));
}

// The pixels in `area` (and a pen's width about it) have changed: repainted at once, or while the repaint
// is held, their tiles are kept for showDrawing().
void PictureBox::drawn(const QRectF& area)
{
    const QRect whole = image_.rect();
    constexpr double kFar = 1e6;
    QRect changed = whole;
    // Huge coordinates would overflow in an integer rectangle and NaN fails each comparison, so
    // such an area counts as the whole picture.
    if (std::fabs(area.left()) < kFar && std::fabs(area.right()) < kFar && std::fabs(area.top()) < kFar &&
        std::fabs(area.bottom()) < kFar) {
        // The callers' areas follow the middle of the pen stroke, so its width and two more pixels
        // are added on each side: 3 pixels for a width of 1.
        const int m = DrawWidth + 2;
        changed = area.toAlignedRect().adjusted(-m, -m, m, m) & whole;
    }
    if (changed.isEmpty())
        return;
    if (!repaintHeld_) {
        update(changed);
        return;
    }
    // Rounded up so that tile numbers stay below kTiles: a width of 100 gives tw = 7, and the last
    // column, 99, falls in tile 14. showDrawing() must use the same formula to turn the bits back
    // into pixels.
    const int tw = (whole.width() + kTiles - 1) / kTiles, th = (whole.height() + kTiles - 1) / kTiles;
    for (int ty = changed.top() / th; ty <= changed.bottom() / th; ++ty)
        for (int tx = changed.left() / tw; tx <= changed.right() / tw; ++tx)
            unshown_.set(std::size_t(ty * kTiles + tx));
}

void PictureBox::holdRepaint(bool hold)
{
    repaintHeld_ = hold;
    if (!hold)
        showDrawing();
}

void PictureBox::showDrawing()
{
    if (unshown_.none())
        return;
    const QRect whole = image_.rect();
    const int tw = (whole.width() + kTiles - 1) / kTiles, th = (whole.height() + kTiles - 1) / kTiles;
    QRegion region;
    for (int ty = 0; ty < kTiles; ++ty)
        for (int tx = 0; tx < kTiles;) {
            if (!unshown_.test(std::size_t(ty * kTiles + tx))) {
                ++tx;
                continue;
            }
            // Neighbouring tiles of a row are joined into one rectangle to keep the region simple.
            // It is cut to the picture because rounded-up tiles can reach past it, as 16 * 7 = 112
            // does for a width of 100.
            const int first = tx;
            while (tx < kTiles && unshown_.test(std::size_t(ty * kTiles + tx)))
                ++tx;
            region += QRect(first * tw, ty * th, (tx - first) * tw, th) & whole;
        }
    unshown_.reset();
    update(region);
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    // Must come before the layer is drawn: moves since the last paint exist so far only as stored
    // shapes and a stale area.
    refreshMarkLayer();
    QPainter painter(this);
    for (const QRect& r : e->region()) {
        painter.drawImage(r.topLeft(), image_, r);
        if (!markLayer_.isNull())
            painter.drawImage(r.topLeft(), markLayer_, r);
    }
}

// ---- moving marks -----------------------------------------------------------------------------------------

void PictureBox::Mark(int n, const std::function<void()>& draw)
{
    if (marking_)
        return;  // a mark is drawn by itself, not inside another
    // A known mark keeps its place in marks_, which is the drawing order; one that was erased and
    // is drawn again joins at the end, on top.
    auto it = std::find_if(marks_.begin(), marks_.end(), [n](const MarkDrawing& m) { return m.n == n; });
    if (it == marks_.end()) {
        marks_.push_back({n, {}, QRect()});
        it = marks_.end() - 1;
    }
    const QRect old = it->area;
    it->shapes.clear();
    // While draw runs, marking_ and `it` point into marks_, so draw must not call Cls() or erase
    // marks. A nested Mark() returns early and so cannot make the vector grow and move.
    marking_ = &*it;
    draw();
    marking_ = nullptr;
    QRectF covered;
    int widest = 1;
    for (const MarkShape& shape : it->shapes) {
        covered |= shape.area;
        widest = std::max(widest, shape.width);
    }
    const int m = widest + 2;
    it->area = covered.toAlignedRect().adjusted(-m, -m, m, m) & image_.rect();
    // Old and new place together, since the old one must be cleared even where the mark no longer
    // reaches.
    redrawMarks(old | it->area);
}

void PictureBox::MarkOrKeep(int n, bool keep, const std::function<void()>& draw)
{
    // With keep, an earlier mark n stays on the layer until it is moved or erased.
    if (keep)
        draw();
    else
        Mark(n, draw);
}

void PictureBox::EraseMark(int n)
{
    const auto it = std::find_if(marks_.begin(), marks_.end(), [n](const MarkDrawing& m) { return m.n == n; });
    if (it == marks_.end())
        return;
    const QRect old = it->area;
    marks_.erase(it);
    redrawMarks(old);
}

void PictureBox::EraseMarks()
{
    QRect old;
    for (const MarkDrawing& mark : marks_)
        old |= mark.area;
    marks_.clear();
    redrawMarks(old);
}

// The layer of the marks inside `area` is to be drawn anew, and shown. A run moves its marks at every output
// interval but shows them only when the window paints, so the layer is drawn when it is shown
// (refreshMarkLayer), once for all the moves since.
void PictureBox::redrawMarks(const QRect& area)
{
    const QRect clip = area & image_.rect();
    if (clip.isEmpty())
        return;
    // Stale areas merge into one rectangle, so two distant marks also make the ground between them
    // stale; that costs time but changes no pixel.
    staleMarks_ |= clip;
    drawn(QRectF(clip));
}

void PictureBox::refreshMarkLayer() const
{
    const QRect clip = staleMarks_ & image_.rect();
    staleMarks_ = QRect();
    if (clip.isEmpty())
        return;
    // Met at the first mark, after Cls() and after a change of size. The new layer is blank
    // outside clip too, so a change of size must make the whole picture stale, as setPictureSize()
    // does.
    if (markLayer_.size() != image_.size()) {
        markLayer_ = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
        markLayer_.fill(Qt::transparent);
    }
    {
        QPainter clear(&markLayer_);
        // Source mode replaces pixels; the default mode would blend the transparent colour over
        // the old marks and leave them standing.
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(clip, Qt::transparent);
    }
    // Clearing also took away parts of unmoved marks that reach into clip, so these are redrawn as
    // well, in order.
    for (const MarkDrawing& mark : marks_)
        if (mark.area.intersects(clip))
            for (const MarkShape& shape : mark.shapes)
                drawShape(markLayer_, clip, shape);
}

void PictureBox::drawShape(QImage& target, const QRect& clip, const MarkShape& s) const
{
    if (!s.line && stampCircle(target, clip, s.a, s.b.x(), s.pen, s.fill, s.width))
        return;
    QPainter painter(&target);
    // Keeps a shape from being painted again outside the cleared part, where a translucent colour
    // would build up.
    painter.setClipRect(clip);
    if (s.line) {
        painter.setPen(QPen(s.pen, s.width, Qt::SolidLine, Qt::SquareCap));
        if (s.a == s.b)
            painter.drawPoint(s.a);
        else
            painter.drawLine(s.a, s.b);
    } else {
        painter.setPen(QPen(s.pen, s.width));
        painter.setBrush(s.fill ? QBrush(*s.fill) : QBrush(Qt::NoBrush));
        painter.drawEllipse(s.a, s.b.x(), s.b.x());
    }
}

QImage PictureBox::shownImage() const
{
    refreshMarkLayer();
    // The marks are merged into a copy, so image_ stays without them.
    QImage shown = image_.copy();
    if (!markLayer_.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(0, 0, markLayer_);
    }
    return shown;
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    // Calling an empty std::function throws, so a box without a handler ignores presses.
    if (!onMouseDown)
        return;
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: return;
    }
    const QPointF p = fromPixel(e->position());
    onMouseDown(button, p.x(), p.y());
}
