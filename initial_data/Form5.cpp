#include "initial_data/Form5.h"

#include "platform/picture_box.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 409;
constexpr int kHeight = 227;

double AngleOf(QPointF from, QPointF to) { return std::atan2(-(to.y() - from.y()), to.x() - from.x()) * 180 / M_PI; }

// An arc about `centre` from the direction of `a` to the direction of `b` (the shorter way), with its name.
void AngleArc(QPainter& p, QPointF centre, QPointF a, QPointF b, double radius, const QString& name)
{
    double start = AngleOf(centre, a), end = AngleOf(centre, b);
    double span = end - start;
    while (span > 180)
        span -= 360;
    while (span < -180)
        span += 360;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(box, int(start * 16), int(span * 16));
    const double mid = (start + span / 2) * M_PI / 180;
    p.drawText(QPointF(centre.x() + (radius + 7) * std::cos(mid) - 4, centre.y() - (radius + 7) * std::sin(mid) + 4), name);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QString& name, QPointF labelShift = {3, -3})
{
    p.drawLine(from, to);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double l = 7;
    p.drawLine(to, to - QPointF(l * std::cos(a - 0.35), l * std::sin(a - 0.35)));
    p.drawLine(to, to - QPointF(l * std::cos(a + 0.35), l * std::sin(a + 0.35)));
    p.drawText(to + labelShift, name);
}

// The picture: the ecliptic plane with the axes from the Sun, the inclined plane of a planet's orbit with
// its own axes, the orbit (dashed below the ecliptic), the planet, the angles and the legend.
QImage CoordinatePicture()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const QPen solid(Qt::black, 1), dashed(Qt::black, 1, Qt::DashLine);
    p.setPen(solid);

    const QPointF sun(235, 140);
    // The ecliptic plane.
    const QPointF ecl[4] = {{95, 190}, {340, 190}, {395, 110}, {150, 110}};
    p.drawPolygon(ecl, 4);
    p.drawText(QPointF(262, 205), QStringLiteral("плоскость эклиптики"));

    // The orbit: an ellipse about a centre near the Sun, tilted on the screen.
    const QPointF centre(250, 122);
    const double a = 110, b = 42, tilt = -18 * M_PI / 180;
    auto onOrbit = [&](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return QPointF(centre.x() + x * std::cos(tilt) - y * std::sin(tilt), centre.y() + x * std::sin(tilt) + y * std::cos(tilt));
    };
    // The line of nodes through the Sun; the orbit lies below the ecliptic on one side of it.
    const QPointF nodeDir(std::cos(200 * M_PI / 180), -std::sin(200 * M_PI / 180));
    auto side = [&](QPointF q) { return (q.x() - sun.x()) * nodeDir.y() - (q.y() - sun.y()) * nodeDir.x(); };
    const int n = 720;
    std::vector<QPointF> pts(n + 1);
    for (int k = 0; k <= n; ++k)
        pts[k] = onOrbit(2 * M_PI * k / n);
    QPointF nodes[2];
    int found = 0;
    for (int k = 0; k < n; ++k) {
        const bool below = side(pts[k]) > 0;
        p.setPen(below ? dashed : solid);
        p.drawLine(pts[k], pts[k + 1]);
        if ((side(pts[k]) > 0) != (side(pts[k + 1]) > 0) && found < 2)
            nodes[found++] = pts[k];
    }
    p.setPen(solid);
    // The ascending node is where the orbit rises above the ecliptic (on the side of the X axis here).
    const QPointF asc = nodes[0].x() < nodes[1].x() ? nodes[0] : nodes[1];
    const QPointF desc = nodes[0].x() < nodes[1].x() ? nodes[1] : nodes[0];
    p.setPen(dashed);
    p.drawLine(asc, desc);
    p.setPen(solid);

    // The plane of the planet: a parallelogram around the orbit.
    const QPointF pl[4] = {onOrbit(M_PI) + QPointF(-12, 30), onOrbit(0) + QPointF(10, 18), onOrbit(0) + QPointF(22, -42),
                           onOrbit(M_PI) + QPointF(0, -30)};
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawPolygon(pl, 4);
    p.setPen(solid);
    p.drawText(QPointF(282, 30), QStringLiteral("плоскость планеты"));

    // The Sun and the axes of the ecliptic: X towards the vernal equinox.
    p.setBrush(Qt::black);
    p.drawEllipse(sun, 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
    const QPointF xEnd(140, 200);
    Arrow(p, sun, xEnd, QStringLiteral("X ♈"), {-36, 4});
    Arrow(p, sun, QPointF(395, 150), QStringLiteral("Y"));
    Arrow(p, sun, QPointF(sun.x(), 20), QStringLiteral("Z"), {5, 8});
    // The axes of the orbit plane.
    Arrow(p, sun, QPointF(sun.x() + 30, 24), QStringLiteral("Z'"), {5, 8});
    Arrow(p, sun, desc + (desc - sun) * 0.25, QStringLiteral("X'"));

    // Perihelion and the planet.
    int peri = 0;
    double best = 1e9;
    for (int k = 0; k < n; ++k) {
        const QPointF d = pts[k] - sun;
        const double r = std::hypot(d.x(), d.y());
        if (r < best)
            best = r, peri = k;
    }
    const QPointF perihelion = pts[peri];
    const QPointF planet = pts[(peri + n - 110) % n];
    p.drawLine(sun, perihelion);
    p.drawLine(sun, planet);
    p.setBrush(Qt::black);
    p.drawEllipse(planet, 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawText(planet + QPointF(6, -4), QStringLiteral("планета"));

    // The angles.
    AngleArc(p, sun, xEnd, asc, 30, QStringLiteral("Ω"));
    AngleArc(p, sun, asc, perihelion, 44, QStringLiteral("ω"));
    AngleArc(p, sun, perihelion, planet, 58, QStringLiteral("ν"));
    AngleArc(p, asc, asc + QPointF(60, 0), asc + (pl[3] - pl[0]), 16, QStringLiteral("i"));

    // The legend.
    const char* const legend[5] = {"π = Ω + ω = AlfaP", "λ = π + ν = AlfaL", "Ω = AlfaU", "i = Betta", "e = Eks"};
    for (int k = 0; k < 5; ++k)
        p.drawText(QPointF(6, 14 + 13 * k), QString::fromUtf8(legend[k]));
    return img;
}

}  // namespace

Form5::Form5()
{
    setObjectName("Form5");
    setWindowTitle(QStringLiteral("Система координат и обозначения в программе"));
    setFixedSize(kWidth, kHeight);
    Picture1 = new PictureBox(this, kWidth, kHeight);
    Picture1->setObjectName("Picture1");
    Picture1->move(0, 0);
    Picture1->setPicture(CoordinatePicture());
}
