#pragma once
// A picture box that keeps its drawing: every drawing call paints into an image that the widget shows, so
// the drawing survives covering, hiding and a hidden load.
//
// Size: fixed, in pixels, set by the owner (setPictureSize), never by a layout; a new size keeps the drawing
// at the top left and fills the new area with the back colour.
//
// Coordinates: by default pixels (x right, y down, origin at the top left). Scale(x1, y1, x2, y2) sets a
// user scale: (x1, y1) is the top left corner and (x2, y2) the bottom right one, so Scale(-10, 12, 10, -12)
// runs x from -10 to 10 and y from 12 at the top down to -12 (y upwards). Every position below is in the
// current scale; the scale is not part of the drawing (a new scale does not move what is drawn).
//
// A shape whose position or size (in the scale, or in pixels once scaled) is not a finite number is not drawn.
//
// Colours are QColor; RGB(r, g, b) builds one from its red, green and blue components (0..255).
//   PSet(x, y[, c])                  one pixel
//   Line(x1, y1, x2, y2[, c])        a line; CurrentX/Y move to its end
//   LineBox(x1, y1, x2, y2[, c][, fill])
//                                    the rectangle with these corners, outlined in c; filled in c when
//                                    fill is true
//   Circle(x, y, r[, c][, fill])     a circle of radius r in x units (round on the screen) outlined in c;
//                                    with a fill colour its inside is filled with it. A small circle (a
//                                    marker of a few pixels) has the same pixels wherever it is drawn:
//                                    its shape is made once and stamped
//   Arc(x, y, r, start, end[, c])    the arc of that circle from the angle start counter-clockwise to end
//                                    (radians, 0 to the right on the screen; an end below the start goes on
//                                    through 0, so Arc(..., pi, 0.01) is the lower half)
//   Sector(x, y, r, start, end[, c][, fill])
//                                    the same arc closed by its two radii, filled when a fill colour is given
//   Ellipse(x, y, r, aspect[, c][, fill])
//                                    an ellipse whose vertical radius is `aspect` times its horizontal one;
//                                    r is the longer radius (horizontal for aspect < 1), in x units
//   Print(text)                      the text with its top left at (CurrentX, CurrentY); afterwards
//                                    CurrentX is the left edge of the scale and CurrentY one text line lower.
//                                    The text stands on BackColor: each line's ink with a pixel about it is
//                                    filled with it first, so no grid line or plot crosses the characters
//                                    (with FontTransparent the text is drawn over what is there)
//   PrintInline(text)                the same, but CurrentX moves past the text and CurrentY stays (a
//                                    print that ends with ';')
//   TextWidth(text), TextHeight(text) the room that Print gives the text (its widest line; all its lines),
//                                    as positive numbers of units of the current scale
//   Cls()                            fills the picture with BackColor; CurrentX = CurrentY = 0
//   Point(x, y)                      the colour of the pixel under (x, y); an invalid QColor outside
//   SavePicture(path)                the whole picture as it is shown (with its marks, below) as a
//                                    Windows bitmap (BMP); false on failure
//   setPicture(image)                draws a stored picture at the top left (pictures that show images)
// Omitted colours are ForeColor. DrawWidth is the pen width in pixels (1 by default). The default colours:
// ForeColor black, BackColor white.
//
// Repainting on demand, for drawing that goes on faster than anyone can watch it: after holdRepaint(true)
// every drawing call still goes into the picture at once, but the widget is repainted only by
// showDrawing() (when something was drawn since it was last shown) and by holdRepaint(false).
//
// Moving marks (a body that moves across a picture): Mark(n, draw) runs `draw`, whose Circle and Line calls
// then draw mark n on a layer above the picture instead of into it, in place of what mark n showed before:
// what the picture holds under the old mark shows again, since the picture itself is never touched by a
// mark. Marks are drawn with the same pixels as the picture's own circles and lines, in the order of their
// first drawing, later marks over earlier ones. EraseMark(n) takes mark n away, EraseMarks() and Cls() every
// mark.
// image() and Point() are the picture without its marks; shownImage() is what the box shows.
//   p->Mark(3, [&] { p->Circle(x, y, 0.2, c, c); });   // mark 3 moves to (x, y)
//
// Mouse: onMouseDown(Button, X, Y) is called on a press, Button 1 left, 2 right, 4 middle, X and Y in the
// current scale.
//
// Record (for tests that read what a picture shows): after keepRecord(true) every Print/PrintInline (one
// item per call, at the position where it starts, in the scale of that moment) and every Circle is also
// kept in record(); Cls() empties it. Off by default, so long drawings keep nothing.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

inline QColor RGB(int r, int g, int b) { return QColor(r, g, b); }

struct PictureRecordItem {
    enum class Kind { Text, Circle };
    Kind kind;
    double x, y;   // position in the user scale
    double r;      // radius of a circle (0 for a text)
    QString text;  // printed text (empty for a circle)
    QColor color;  // pen colour
};

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr, int width = 100, int height = 100);

    void setPictureSize(int width, int height);
    const QImage& image() const { return image_; }

    void Scale(double x1, double y1, double x2, double y2);
    void ScalePixels();  // back to the pixel scale

    void PSet(double x, double y);
    void PSet(double x, double y, const QColor& c);
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor& c);
    void LineBox(double x1, double y1, double x2, double y2, bool fill = false);
    void LineBox(double x1, double y1, double x2, double y2, const QColor& c, bool fill = false);
    void Circle(double x, double y, double r);
    void Circle(double x, double y, double r, const QColor& c, std::optional<QColor> fill = std::nullopt);
    void Arc(double x, double y, double r, double start, double end);
    void Arc(double x, double y, double r, double start, double end, const QColor& c);
    void Sector(double x, double y, double r, double start, double end, const QColor& c,
                std::optional<QColor> fill = std::nullopt);
    void Ellipse(double x, double y, double r, double aspect, const QColor& c, std::optional<QColor> fill = std::nullopt);
    void Print(const QString& text);
    void PrintInline(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    void Cls();
    QColor Point(double x, double y) const;
    bool SavePicture(const QString& path) const;
    void setPicture(const QImage& picture);

    void Mark(int n, const std::function<void()>& draw);
    // With `keep` (trajectories shown) drawn into the picture for good, else as the moving mark n.
    void MarkOrKeep(int n, bool keep, const std::function<void()>& draw);
    void EraseMark(int n);
    void EraseMarks();
    QImage shownImage() const;

    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor = Qt::black;
    QColor BackColor = Qt::white;
    bool FontTransparent = false;
    int DrawWidth = 1;

    double ScaleLeft() const { return left_; }
    double ScaleTop() const { return top_; }
    double ScaleWidth() const { return width_; }
    double ScaleHeight() const { return height_; }

    std::function<void(int Button, double X, double Y)> onMouseDown;

    void holdRepaint(bool hold);
    void showDrawing();

    void keepRecord(bool on) { keepRecord_ = on; }
    const std::vector<PictureRecordItem>& record() const { return record_; }

    // Pixel position (fractional) of a point in the current scale, and back.
    QPointF toPixel(double x, double y) const;
    QPointF fromPixel(const QPointF& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void printText(const QString& text, bool newLine);
    void drawn();
    void drawn(const QRectF& area);
    bool stampCircle(QImage& target, const QRect& clip, const QPointF& centre, double radius, const QColor& c,
                     const std::optional<QColor>& fill, int width) const;

    // One circle or line of a mark, in pixels, with the pen width it was drawn with.
    struct MarkShape {
        bool line;
        QPointF a, b;  // the circle's centre (a) and radius (b.x()); the line's ends
        QColor pen;
        std::optional<QColor> fill;
        int width;
        QRectF area;
    };
    struct MarkDrawing {
        int n;
        std::vector<MarkShape> shapes;
        QRect area;  // the pixels it covers
    };
    void drawShape(QImage& target, const QRect& clip, const MarkShape& s) const;
    void redrawMarks(const QRect& area);
    void refreshMarkLayer() const;

    // The pixels of a small circle about the pixel (0, 0): runs of pixels along the rows, their colours
    // one after the other.
    struct Stamp {
        double radius;
        int width;
        QRgb pen, fill;
        bool filled;
        struct Run {
            int dx, dy, length, colour;  // the run starts at (dx, dy); its first colour is colours[colour]
        };
        std::vector<Run> runs;
        std::vector<QRgb> colours;
    };

    QImage image_;
    double left_ = 0, top_ = 0, width_ = 100, height_ = 100;
    bool pixelScale_ = true;
    bool keepRecord_ = false;
    std::vector<PictureRecordItem> record_;
    bool repaintHeld_ = false;
    static constexpr int kTiles = 16;      // the picture as kTiles x kTiles tiles
    std::bitset<kTiles * kTiles> unshown_;  // tiles drawn on while the repaint was held, not yet shown
    mutable std::vector<Stamp> stamps_;  // a cache of the circles' pixels
    std::vector<MarkDrawing> marks_;
    MarkDrawing* marking_ = nullptr;  // the mark that Mark() is drawing
    mutable QImage markLayer_;        // the marks over a transparent ground, as large as the picture
    mutable QRect staleMarks_;        // where the layer is yet to be drawn anew (refreshMarkLayer)
};
