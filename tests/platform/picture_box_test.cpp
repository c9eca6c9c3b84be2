// Picture boxes: user scale with y upwards, persistent drawing read back by Point, BMP files, mouse-down.

#include "platform/picture_box.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class PictureBoxTest : public QObject {
    Q_OBJECT
private slots:
    void drawAndReadBack();
    void circleRadiusInXUnits();
    void arcsSectorsAndEllipses();
    void printMovesDownALine();
    void printedTextStandsOnTheBackColour();
    void savePictureAsBmp();
    void mouseDownInUserUnits();
    void smallCirclesLookTheSameEverywhere();
    void heldRepaintWaitsForShowDrawing();
    void movingMarksLeaveThePictureWhole();
};

// Arcs run counter-clockwise on the screen from the start to the end angle (through 0 when the end is
// smaller), sectors close and fill them, ellipses take the aspect as vertical over horizontal radius.
void PictureBoxTest::arcsSectorsAndEllipses()
{
    constexpr double pi = 3.14159265358979323846;
    const QColor back(0, 0, 0), c(255, 255, 0), fill(0, 0, 255);
    PictureBox pic(nullptr, 200, 200);
    pic.BackColor = back;
    pic.Cls();
    pic.Scale(-10, 10, 10, -10);  // 10 pixels per unit, y upwards

    pic.Arc(0, 0, 5, pi, 0.01, c);       // the lower half
    QCOMPARE(pic.Point(0, -5), c);
    QCOMPARE(pic.Point(0, 5), back);
    QCOMPARE(pic.Point(-5, 0), c);
    pic.Arc(0, 0, 8, pi / 3, 2 * pi / 3, c);  // a short arc at the top
    QCOMPARE(pic.Point(0, 8), c);
    QCOMPARE(pic.Point(0, -8), back);
    QCOMPARE(pic.Point(8, 0), back);

    pic.Cls();
    pic.Sector(0, 0, 5, -pi / 2, pi / 2, c, fill);  // the right half, filled
    QCOMPARE(pic.Point(2.5, 0.5), fill);
    QCOMPARE(pic.Point(-2.5, 0.5), back);
    pic.Sector(0, 0, 5, pi / 2, 3 * pi / 2, c);     // the left half, only outlined
    QCOMPARE(pic.Point(-2.5, 0.5), back);
    QCOMPARE(pic.Point(-5, 0.5), c);

    pic.Cls();
    pic.Ellipse(0, 0, 8, 0.5, c);  // 8 units wide each side, 4 high
    QCOMPARE(pic.Point(8, 0), c);
    QCOMPARE(pic.Point(-8, 0), c);
    QCOMPARE(pic.Point(0, 4), c);
    QCOMPARE(pic.Point(0, 8), back);
    pic.Cls();
    pic.Ellipse(0, 0, 8, 2, c, fill);  // taller than wide: 8 high, 4 wide
    QCOMPARE(pic.Point(0, 7.9), c);
    QCOMPARE(pic.Point(4, 0), c);
    QCOMPARE(pic.Point(6, 0), back);
    QCOMPARE(pic.Point(1, 1), fill);
}

void PictureBoxTest::drawAndReadBack()
{
    PictureBox pic(nullptr, 200, 240);
    pic.BackColor = RGB(0, 0, 0);
    pic.Cls();
    pic.Scale(-10, 12, 10, -12);  // 10 pixels per unit, y upwards

    pic.PSet(0, 0, RGB(255, 0, 0));
    QCOMPARE(pic.image().pixelColor(100, 120), QColor(255, 0, 0));  // the pixel under the origin
    QCOMPARE(pic.Point(0, 0), QColor(255, 0, 0));
    QCOMPARE(pic.Point(0.05, -0.05), QColor(255, 0, 0));  // the pixel spans x 0..0.1 and y 0 down to -0.1
    QCOMPARE(pic.Point(0, -0.15), QColor(0, 0, 0));

    pic.Line(-10, 5, 10, 5, RGB(0, 0, 255));
    QCOMPARE(pic.image().pixelColor(30, 70), QColor(0, 0, 255));  // y = 5 is pixel row 70
    QCOMPARE(pic.Point(7, 5), QColor(0, 0, 255));
    QCOMPARE(pic.Point(7, 6), QColor(0, 0, 0));
    QCOMPARE(pic.CurrentX, 10.0);
    QCOMPARE(pic.CurrentY, 5.0);

    pic.LineBox(1, -1, 3, -3, RGB(0, 250, 0), true);
    QCOMPARE(pic.Point(2, -2), QColor(0, 250, 0));
    QCOMPARE(pic.Point(1, -1), QColor(0, 250, 0));
    QCOMPARE(pic.Point(3.5, -2), QColor(0, 0, 0));

    pic.LineBox(-8, -8, -4, -4, RGB(200, 200, 200));
    QCOMPARE(pic.Point(-8, -6), QColor(200, 200, 200));  // the outline
    QCOMPARE(pic.Point(-6, -6), QColor(0, 0, 0));          // an empty inside

    pic.Circle(-5, 8, 2, RGB(240, 240, 0), RGB(240, 240, 0));
    QCOMPARE(pic.Point(-5, 8), QColor(240, 240, 0));
    QCOMPARE(pic.Point(-5 + 1.5, 8), QColor(240, 240, 0));
    QCOMPARE(pic.Point(-5 + 2.5, 8), QColor(0, 0, 0));

    QCOMPARE(pic.Point(11, 0), QColor());  // outside the picture

    pic.setPictureSize(300, 240);  // a larger picture keeps its drawing at the top left
    QCOMPARE(pic.image().pixelColor(100, 120), QColor(255, 0, 0));
    QCOMPARE(pic.image().pixelColor(250, 10), QColor(0, 0, 0));

    pic.Cls();
    QCOMPARE(pic.image().pixelColor(100, 120), QColor(0, 0, 0));
    QCOMPARE(pic.CurrentX, 0.0);
}

void PictureBoxTest::circleRadiusInXUnits()
{
    PictureBox pic(nullptr, 200, 50);
    pic.Cls();
    pic.Scale(0, 10, 20, 0);  // 10 pixels per x unit, 5 per y unit
    pic.Circle(10, 5, 1, RGB(0, 0, 0), RGB(255, 0, 0));  // radius 10 pixels in both directions
    QCOMPARE(pic.Point(10.8, 5), QColor(255, 0, 0));
    QCOMPARE(pic.Point(10, 5 + 1.6), QColor(255, 0, 0));  // 8 pixels up: still inside a round circle
    QCOMPARE(pic.Point(10, 5 + 2.4), QColor(255, 255, 255));
}

void PictureBoxTest::printMovesDownALine()
{
    PictureBox pic(nullptr, 200, 240);
    pic.Cls();
    pic.Scale(-10, 12, 10, -12);
    pic.CurrentX = -9;
    pic.CurrentY = 11;
    pic.Print("Масштаб");
    QVERIFY(pic.CurrentY < 11);
    QCOMPARE(pic.CurrentX, -10.0);
    int inked = 0;
    for (int x = 10; x < 100; ++x)
        for (int y = 10; y < 30; ++y)
            inked += pic.image().pixelColor(x, y) != QColor(255, 255, 255);
    QVERIFY(inked > 0);

    pic.CurrentX = 0;
    const double y = pic.CurrentY;
    pic.PrintInline("dY=  ");
    QVERIFY(pic.CurrentX > 0);
    QCOMPARE(pic.CurrentY, y);

    // The room of a text in the scale (y upwards here) is what Print moves by, and positive.
    QCOMPARE(pic.TextWidth("dY=  "), pic.CurrentX);
    QCOMPARE(pic.TextHeight("Масштаб"), 11 - pic.CurrentY);
    QCOMPARE(pic.TextHeight("a\nb"), 2 * pic.TextHeight("a"));
    QCOMPARE(pic.TextWidth("Масштаб\nдо"), pic.TextWidth("Масштаб"));
}

// A grid line through the digits of a printed number does not cross them: about each line of the text the
// picture shows its back colour, and the grid goes on beside the text. With FontTransparent the text is drawn
// over the line.
void PictureBoxTest::printedTextStandsOnTheBackColour()
{
    const QColor grid(200, 200, 200), ink(0, 0, 0);
    const QStringList lines = {QStringLiteral("1211  -0011,7107"), QStringLiteral("405,54")};
    for (const QColor back : {QColor(255, 255, 255), QColor(0, 0, 64)}) {
        for (const bool transparent : {false, true}) {
            PictureBox pic(nullptr, 300, 100);
            pic.BackColor = back;
            pic.ForeColor = ink;
            pic.FontTransparent = transparent;
            pic.Cls();
            const QFontMetrics fm(pic.font());
            const int top = 20, middle = fm.ascent() - fm.capHeight() / 2;  // through the middle of the digits
            for (int i = 0; i < 2; ++i)
                pic.Line(0, top + i * fm.height() + middle, 299, top + i * fm.height() + middle, grid);
            pic.CurrentX = 20;
            pic.CurrentY = top;
            pic.Print(lines.join(u'\n'));  // the second line starts at the left edge
            for (int i = 0; i < 2; ++i) {
                const int y = top + i * fm.height() + middle, left = i == 0 ? 20 : 0;
                const int right = left + fm.horizontalAdvance(lines[i]);
                int gridInText = 0, backInText = 0;
                for (int x = left + 2; x < right - 2; ++x) {
                    const QColor c = pic.image().pixelColor(x, y);
                    gridInText += c == grid;
                    backInText += c == back;
                }
                const QString where =
                    QStringLiteral("back %1, transparent %2, line %3").arg(back.name()).arg(transparent).arg(i);
                QVERIFY2(transparent ? gridInText > 0 && backInText == 0 : gridInText == 0 && backInText > 0,
                         qPrintable(where + QStringLiteral(": grid %1, back %2").arg(gridInText).arg(backInText)));
                // Beside the text the grid line stays.
                QVERIFY2(pic.image().pixelColor(right + 10, y) == grid, qPrintable(where));
            }
        }
    }
}

void PictureBoxTest::savePictureAsBmp()
{
    PictureBox pic(nullptr, 64, 48);
    pic.BackColor = RGB(0, 0, 0);
    pic.Cls();
    pic.PSet(10, 20, RGB(12, 34, 56));
    QTemporaryDir dir;
    const QString path = dir.filePath("Рисунок1.bmp");
    QVERIFY(pic.SavePicture(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(2), QByteArray("BM"));
    const QImage back(path, "BMP");
    QCOMPARE(back.size(), QSize(64, 48));
    QCOMPARE(back.pixelColor(10, 20), QColor(12, 34, 56));
    QCOMPARE(back.pixelColor(11, 20), QColor(0, 0, 0));
    QVERIFY(!pic.SavePicture(dir.filePath("missing/x.bmp")));
}

void PictureBoxTest::mouseDownInUserUnits()
{
    PictureBox pic(nullptr, 200, 240);
    pic.Scale(-10, 12, 10, -12);
    int button = 0;
    double x = 99, y = 99;
    pic.onMouseDown = [&](int b, double px, double py) {
        button = b;
        x = px;
        y = py;
    };
    pic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pic));
    QTest::mouseClick(&pic, Qt::RightButton, {}, QPoint(150, 60));
    QCOMPARE(button, 2);
    QCOMPARE(x, 5.0);
    QCOMPARE(y, 6.0);
    QTest::mouseClick(&pic, Qt::LeftButton, {}, QPoint(0, 240 - 1));
    QCOMPARE(button, 1);
    QCOMPARE(x, -10.0);
    QVERIFY(y < -11.8);
}

// A small circle (a body's marker) has the same pixels wherever it is drawn, also where the edge of the
// picture cuts it; its pixels lie about its centre, filled or not; a copy of the picture taken before is
// not changed by it.
void PictureBoxTest::smallCirclesLookTheSameEverywhere()
{
    struct Case {
        double r;
        int width;
        bool filled;
    };
    const Case cases[] = {{0.2, 1, true}, {1.62, 1, true}, {1.92, 1, false}, {3.5, 2, true}, {6, 1, false}, {15, 1, true}};
    const QColor back(0, 0, 0), pen(200, 100, 50), fill(10, 200, 30);
    for (const Case& c : cases) {
        const QString what = QString("radius %1, width %2, filled %3").arg(c.r).arg(c.width).arg(c.filled);
        PictureBox pic(nullptr, 120, 100);  // the pixel scale: pixel (i, j) spans i..i+1, j..j+1
        pic.BackColor = back;
        pic.Cls();
        pic.DrawWidth = c.width;
        auto draw = [&](double x, double y) {
            if (c.filled)
                pic.Circle(x, y, c.r, pen, fill);
            else
                pic.Circle(x, y, c.r, pen);
        };
        draw(30.3, 40.7);  // about pixel (30, 40)
        const QImage first = pic.image();
        int painted = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 120; ++i) {
                const QColor p = first.pixelColor(i, j);
                if (p == back)
                    continue;
                ++painted;
                QVERIFY2(std::hypot(i - 30, j - 40) <= c.r + c.width + 1, qPrintable(what));
            }
        QVERIFY2(painted > 0, qPrintable(what));
        if (c.r >= 3)
            QVERIFY2(first.pixelColor(30, 40) == (c.filled ? fill : back), qPrintable(what));

        // The same circle about pixel (80, 55), and about pixel (1, 2) where the edges cut it.
        for (const QPoint at : {QPoint(80, 55), QPoint(1, 2)}) {
            pic.Cls();
            draw(at.x() + 0.5, at.y() + 0.5);
            for (int j = 0; j < 100; ++j)
                for (int i = 0; i < 120; ++i) {
                    const int fi = i - at.x() + 30, fj = j - at.y() + 40;
                    const bool inside = fi >= 0 && fj >= 0 && fi < 120 && fj < 100;
                    const QColor expected = inside ? first.pixelColor(fi, fj) : back;
                    QVERIFY2(pic.image().pixelColor(i, j) == expected,
                             qPrintable(what + QString(" at (%1, %2), pixel (%3, %4)").arg(at.x()).arg(at.y()).arg(i).arg(j)));
                }
        }
    }
}

// While the repaint is held, drawing goes into the picture but the widget is not repainted; showDrawing()
// repaints it once, and only when something was drawn since. That nothing waits to be repainted is told
// without a clock: the next drawing of one pixel brings a paint of that pixel's neighbourhood alone, into
// which a repaint still pending would have been merged.
void PictureBoxTest::heldRepaintWaitsForShowDrawing()
{
    PictureBox pic(nullptr, 100, 100);
    pic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pic));
    QApplication::processEvents();
    struct Counter : QObject {
        int paints = 0;
        QRegion last;  // what the last paint covered
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints;
                last = static_cast<QPaintEvent*>(e)->region();
            }
            return false;
        }
    } counter;
    pic.installEventFilter(&counter);

    pic.holdRepaint(true);
    for (int i = 0; i < 50; ++i) {
        pic.Circle(10 + i, 20, 1.5, RGB(255, 0, 0), RGB(255, 0, 0));
        pic.Line(0, i, 99, i, RGB(0, 0, 255));
        pic.PSet(i, 90, RGB(0, 255, 0));
        QApplication::processEvents();
    }
    QCOMPARE(counter.paints, 0);
    QCOMPARE(pic.image().pixelColor(49, 90), QColor(0, 255, 0));  // drawn all the same
    pic.showDrawing();
    QTRY_COMPARE(counter.paints, 1);
    QVERIFY(counter.last.contains(QPoint(49, 90)));
    pic.showDrawing();  // nothing new
    pic.holdRepaint(false);
    pic.PSet(5, 5, RGB(1, 2, 3));  // not held: repainted as drawn
    QTRY_COMPARE(counter.paints, 2);
    QVERIFY(counter.last.contains(QPoint(5, 5)));
    const QRect painted = counter.last.boundingRect();
    QVERIFY2(painted.width() < 20 && painted.height() < 20,
             qPrintable(QStringLiteral("a repaint of %1 x %2 pixels at (%3, %4)")
                            .arg(painted.width())
                            .arg(painted.height())
                            .arg(painted.x())
                            .arg(painted.y())));
}

// A moving mark lies on a layer above the picture: moving or erasing it shows the grid and the text it
// covered, as they were drawn; marks over one another keep their own pixels; the pixels of a mark are
// those of the same circle drawn into the picture.
void PictureBoxTest::movingMarksLeaveThePictureWhole()
{
    PictureBox pic(nullptr, 200, 120);
    pic.Scale(-10, 6, 10, -6);
    auto drawPicture = [](PictureBox& p) {
        for (int x = -10; x <= 10; x += 2)
            p.Line(x, -6, x, 6, RGB(200, 200, 200));
        p.CurrentX = -3;
        p.CurrentY = 1;
        p.Print(QStringLiteral("горизонт"));
    };
    drawPicture(pic);
    const QImage bare = pic.shownImage();
    const QColor body(0, 200, 0), sun(240, 240, 0);

    // The same disc drawn into a second picture: the mark's pixels.
    PictureBox ref(nullptr, 200, 120);
    ref.Scale(-10, 6, 10, -6);
    drawPicture(ref);
    ref.Circle(-2, 0.7, 0.6, body, body);
    ref.Circle(-1.5, 0.5, 0.4, sun, sun);

    pic.Mark(1, [&] { pic.Circle(-2, 0.7, 0.6, body, body); });
    pic.Mark(2, [&] { pic.Circle(-1.5, 0.5, 0.4, sun, sun); });
    QCOMPARE(pic.shownImage(), ref.image());
    QCOMPARE(pic.image(), bare);  // the picture itself untouched
    // What the widget paints is what shownImage() gives.
    QCOMPARE(pic.grab().toImage().convertToFormat(QImage::Format_RGB32), ref.image());

    // Mark 1 moves away: the grid and the text come back under it; mark 2 stays whole above.
    pic.Mark(1, [&] { pic.Circle(7, -4, 0.6, body, body); });
    PictureBox moved(nullptr, 200, 120);
    moved.Scale(-10, 6, 10, -6);
    drawPicture(moved);
    moved.Circle(7, -4, 0.6, body, body);
    moved.Circle(-1.5, 0.5, 0.4, sun, sun);
    QCOMPARE(pic.shownImage(), moved.image());

    // Erased, every mark; a new picture (Cls) has none.
    pic.EraseMarks();
    QCOMPARE(pic.shownImage(), bare);
    pic.Mark(3, [&] { pic.Line(-10, -6, 10, 6, body); });
    QVERIFY(pic.shownImage() != bare);
    pic.EraseMark(3);
    QCOMPARE(pic.shownImage(), bare);
    pic.Mark(3, [&] { pic.Line(-10, -6, 10, 6, body); });
    pic.Cls();
    QCOMPARE(pic.shownImage(), pic.image());
}

QTEST_MAIN(PictureBoxTest)
#include "picture_box_test.moc"
