#include "earth_rotation/sky_views.h"

#include "core/main_state.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrid = RGB(200, 200, 200);
const QColor kAxes = RGB(120, 120, 120);
const QColor kErase = RGB(255, 255, 255);
const QColor kSun = RGB(240, 240, 0);
const QColor kBody = RGB(0, 200, 0);
const QColor kObserver = RGB(0, 200, 255);
const QColor kUmbra = RGB(220, 220, 220);
const QColor kEquator = RGB(0, 0, 250);

void printAt(PictureBox* p, double x, double y, const QString& text)
{
    p->CurrentX = x;
    p->CurrentY = y;
    p->Print(text);
}

// Prints the text ending at x (its right edge there) with its top at y.
void printEndingAt(PictureBox* p, double x, double y, const QString& text)
{
    printAt(p, x - p->TextWidth(text), y, text);
}

void disc(PictureBox* p, double x, double y, double r, const QColor& c)
{
    p->Circle(x, y, r, c, c);
}

QColor bodyColour(int i)
{
    return RGB(Main.ColR[i], Main.ColG[i], Main.ColB[i]);
}

// The grid of the two Cartesian pictures: lines every 2 units across -10..10 by -10..12.
void cartesianGrid(PictureBox* p)
{
    p->Cls();
    p->Scale(-10, 12, 10, -10);
    for (int x = -10; x <= 10; x += 2)
        p->Line(x, -10, x, 12, kGrid);
    for (int y = -10; y <= 12; y += 2)
        p->Line(-10, y, 10, y, kGrid);
}

}  // namespace

SkyViews::SkyViews(SkyView& view, PictureBox* helio, PictureBox* topo, PictureBox* sky, PictureBox* chart,
                   SkyViewSwitches switches)
    : v_(view), helio_(helio), topo_(topo), sky_(sky), chart_(chart), sw_(switches)
{
}

bool SkyViews::on(QAbstractButton* b) const { return b && b->isChecked(); }

// ---- initialisers ---------------------------------------------------------------------------------------

void SkyViews::InitHelioPicture()
{
    cartesianGrid(helio_);
    helio_->Line(-10, 0, 10, 0, kAxes);
    helio_->Line(-10, 11, 10, 11, kAxes);
    helio_->Line(0, 12, 0, -10, kAxes);
}

void SkyViews::InitTopoPicture()
{
    PictureBox* p = topo_;
    cartesianGrid(p);
    p->Line(-10, -6, 10, -6, kAxes);
    p->Line(0, 12, 0, -10, kAxes);
    p->Line(-10, 6, 10, 6, kAxes);
    printAt(p, 0.5, 12, QStringLiteral("Z"));
    printAt(p, 0.5, 0, QStringLiteral("Юг"));
    // The texts of the right edge end before the axis names "Y" there.
    printAt(p, 9, 7, QStringLiteral("Y"));
    printAt(p, -10, 6, QStringLiteral("горизонт"));
    printEndingAt(p, 8.8, 6, QStringLiteral("вид на юг"));
    printAt(p, -1, 0, QStringLiteral("X"));
    printAt(p, -10, -6, QStringLiteral("Восток"));
    printAt(p, 9, -5, QStringLiteral("Y"));
    printEndingAt(p, 8.8, -6, QStringLiteral("Запад"));
    disc(p, 0, 5, 1, kObserver);
    disc(p, 0, -6, 1, kObserver);
}

void SkyViews::InitHorizChart()
{
    PictureBox* p = chart_;
    p->Cls();
    // The grid spans -6..6 by -4..3; the margins around it hold the labels of its edge lines whole.
    p->Scale(-6.4, 3.2, 6.4, -4.7);
    for (int a = -6; a <= 6; ++a)
        p->Line(a, 3, a, -4, kGrid);
    for (int b = -4; b <= 3; ++b)
        p->Line(-6, b, 6, b, kGrid);
    for (int b = -4; b <= 3; ++b)
        printAt(p, -6, b + 0.1, QString::number(b * 30));
    for (int a = -6; a <= 6; ++a)
        printAt(p, a - 0.3, -3.4, QString::number(a * 30));
    p->Line(-6, 0, 6, 0, kAxes);
    p->Line(0, 3, 0, -4, kAxes);
    printAt(p, 2.7, -2.8, QStringLiteral("азимут, град"));
    printAt(p, -5, 3, QStringLiteral("высота, град"));
}

void SkyViews::InitSkyPicture()
{
    PictureBox* p = sky_;
    p->Cls();
    double mdr = 0;
    if (sw_.mdAlfa && ParseNumber(sw_.mdAlfa->text(), mdr) && mdr > 0)
        Main.MdR = mdr;
    const double s = 3 * Main.MdR;
    p->Scale(-s, s, s, -s);
    if (on(sw_.lunar))
        disc(p, 0, 0, v_.RadT[11], kBody);
    else
        disc(p, 0, 0, v_.RadT[0], kSun);
    DrawSkyGrid();
}

// The grid is the same at every step while MdR and the picture stay: it is drawn once into a transparent
// layer (lines and texts exactly as the picture draws them) and laid over the picture at each call.
void SkyViews::DrawSkyGrid()
{
    PictureBox* p = sky_;
    const double d = Main.MdR;
    if (skyGrid_.size() != p->image().size() || skyGridMdR_ != d || skyGridFont_ != p->font()) {
        skyGridMdR_ = d;
        skyGridFont_ = p->font();
        skyGrid_ = QImage(p->image().size(), QImage::Format_ARGB32_Premultiplied);
        skyGrid_.fill(Qt::transparent);
        QPainter painter(&skyGrid_);
        const QPen gridPen(kGrid, p->DrawWidth, Qt::SolidLine, Qt::SquareCap);
        const QFontMetricsF fm(skyGridFont_);
        painter.setFont(skyGridFont_);
        // Pixel centres as the picture box takes them.
        auto at = [p](double x, double y) {
            const QPointF q = p->toPixel(x, y);
            return QPointF(std::floor(q.x()) + 0.5, std::floor(q.y()) + 0.5);
        };
        auto line = [&](double x1, double y1, double x2, double y2) {
            painter.setPen(gridPen);
            painter.drawLine(at(x1, y1), at(x2, y2));
        };
        // A text with its top left at the pixel (x, y), moved just as far as it takes to show it whole.
        const double width = skyGrid_.width(), height = skyGrid_.height();
        auto textAtPixel = [&](double x, double y, const QString& s) {
            painter.setPen(p->ForeColor);
            x = std::max(0.0, std::min(x, width - fm.horizontalAdvance(s)));
            y = std::max(0.0, std::min(y, height - fm.height()));
            painter.drawText(QPointF(x, y + fm.ascent()), s);
        };
        auto text = [&](double x, double y, const QString& s) {
            const QPointF q = p->toPixel(x, y);
            textAtPixel(q.x(), q.y(), s);
        };
        // The numbers of the edge lines come to the edges. The lower left corner shows "-3 MdR" once, for
        // both axes, and the row of dL numbers starts right of it.
        const double corner = fm.horizontalAdvance(NumTextQ(-3 * d)) + 4;
        for (int k = -3; k <= 3; ++k) {
            line(k * d, 3 * d, k * d, -3 * d);
            if (k > -3) {
                const QPointF q = p->toPixel((k - 0.2) * d, -2.75 * d);
                textAtPixel(std::max(q.x(), corner), q.y(), NumTextQ(k * d));
            }
        }
        for (int k = -3; k <= 3; ++k) {
            line(-3 * d, k * d, 3 * d, k * d);
            text(-3 * d, k * d, NumTextQ(k * d));
        }
        // The axis names: "dB" right of the top number, "dL" at the right edge above the row of numbers.
        const QPointF dB = p->toPixel(-2.4 * d, 2.9 * d);
        textAtPixel(std::max(dB.x(), fm.horizontalAdvance(NumTextQ(3 * d)) + 4), dB.y(), QStringLiteral("dB, град"));
        const QString dL = QStringLiteral("dL, град");
        textAtPixel(width - fm.horizontalAdvance(dL), height - 2 * fm.height(), dL);
    }
    p->setPicture(skyGrid_);
}

// ---- the heliocentric picture ---------------------------------------------------------------------------

void SkyViews::DrawHelioMarks(int i)
{
    PictureBox* p = helio_;
    const double ms = Main.Masht;
    Main.Xsled[i] = Main.X[i];
    Main.Ysled[i] = Main.Y[i];
    Main.Zsled[i] = Main.Z[i];
    const QColor c = bodyColour(i);
    moving(p, i, [&] {
        disc(p, Main.X[i] / ms, Main.Y[i] / ms, 0.2, c);
        disc(p, Main.X[i] / ms, Main.Z[i] / ms + 11, 0.2, c);
    });
}

// A body's marks: with "траектории" ticked drawn into the picture for good, else as the moving mark n of
// the picture, which takes the place of the body's last marks and lets what lies under them show again.
void SkyViews::moving(PictureBox* p, int n, const std::function<void()>& draw)
{
    p->MarkOrKeep(n, on(sw_.trajectories), draw);
}

void SkyViews::DrawHelioLines(int i)
{
    PictureBox* p = helio_;
    const double ms = Main.Masht;
    const QColor c = bodyColour(i);
    // The lines from the Earth move on with the bodies: they are marks of their own, above the bodies'.
    p->Mark(kLineMarks + i, [&] {
        p->Line(Main.X[3] / ms, Main.Y[3] / ms, Main.X[i] / ms, Main.Y[i] / ms, c);
        p->Line(Main.X[3] / ms, Main.Z[3] / ms + 11, Main.X[i] / ms, Main.Z[i] / ms + 11, c);
    });
}

// ---- the horizon picture --------------------------------------------------------------------------------

void SkyViews::DrawTopoMarks(int nvyb)
{
    PictureBox* p = topo_;
    const double ms = Main.Masht;
    disc(p, 0, 5, 1, kObserver);
    disc(p, 0, -6, 1, kObserver);
    auto mark = [&](int i, double r, const QColor& c) {
        Main.Nobj = int16_t(i);
        moving(p, i, [&] {
            disc(p, Main.Y[i] / ms, Main.Z[i] / ms + 6, r, c);
            disc(p, Main.Y[i] / ms, Main.X[i] / ms - 6, r, c);
        });
    };
    mark(0, 0.5, kSun);
    mark(nvyb, 0.2, kBody);
}

// ---- the chart and the eclipse picture ------------------------------------------------------------------

double SkyViews::OffsetX(bool equatorial, bool previous, int c, int o)
{
    if (equatorial) {
        const auto& alf = previous ? v_.AlfT0 : v_.AlfT;
        return SkyWrap180(alf[c] - alf[o]) / v_.KcosDel;
    }
    const auto& azim = previous ? v_.AzimT0 : v_.AzimT;
    return SkyWrap180(azim[o] - azim[c]) / v_.KcosHgt;
}

double SkyViews::OffsetY(bool equatorial, bool previous, int c, int o)
{
    if (equatorial) {
        const auto& del = previous ? v_.DelT0 : v_.DelT;
        return del[o] - del[c];
    }
    const auto& hgt = previous ? v_.HgtT0 : v_.HgtT;
    return hgt[o] - hgt[c];
}

void SkyViews::DrawEquatorLine(int c)
{
    PictureBox* p = sky_;
    p->Line(OffsetX(false, true, c, 30), OffsetY(false, true, c, 30), OffsetX(false, true, c, 34),
            OffsetY(false, true, c, 34), kErase);
    p->Line(OffsetX(false, false, c, 30), OffsetY(false, false, c, 30), OffsetX(false, false, c, 34),
            OffsetY(false, false, c, 34), kEquator);
}

void SkyViews::DrawSunSky()
{
    Main.Nobj = 0;
    moving(chart_, 0, [&] { disc(chart_, v_.AzimT[0] / 30, v_.HgtT[0] / 30, 0.5, kSun); });
    // The equator through the Sun's limb belongs to the solar picture; in lunar mode the Moon's disc is
    // the centre and DrawShadowSky draws it.
    if (on(sw_.lunar))
        return;
    if (!on(sw_.sunTrajectories)) {
        disc(sky_, 0, 0, Main.Rcen0[0], kErase);
        disc(sky_, 0, 0, v_.RadT[0], kSun);
    }
    if (on(sw_.equator) && !on(sw_.equatorial))
        DrawEquatorLine(0);
}

void SkyViews::DrawBodySky(int nvyb)
{
    Main.Nobj = int16_t(nvyb);
    moving(chart_, nvyb, [&] { disc(chart_, v_.AzimT[nvyb] / 30, v_.HgtT[nvyb] / 30, 0.2, kBody); });
    if (on(sw_.lunar))
        return;
    const bool equ = on(sw_.equatorial);
    if (!on(sw_.trajectories))
        disc(sky_, OffsetX(equ, true, 0, nvyb), OffsetY(equ, true, 0, nvyb), Main.Rcen0[nvyb], kErase);
    disc(sky_, OffsetX(equ, false, 0, nvyb), OffsetY(equ, false, 0, nvyb), v_.RadT[nvyb], kBody);
}

void SkyViews::DrawShadowSky()
{
    Main.Nobj = 13;
    const bool equ = on(sw_.equatorial);
    if (!on(sw_.trajectories))
        disc(sky_, OffsetX(equ, true, 11, 13), OffsetY(equ, true, 11, 13), Main.Rcen0[13], kErase);
    disc(sky_, OffsetX(equ, false, 11, 13), OffsetY(equ, false, 11, 13), v_.RadT[13], kUmbra);
    disc(sky_, 0, 0, Main.Rcen0[11], kErase);
    disc(sky_, 0, 0, v_.RadT[11], kBody);
    if (on(sw_.equator) && !equ)
        DrawEquatorLine(11);
}

void SkyViews::DrawSunLimb() { sky_->Circle(0, 0, v_.RadT[0], kSun); }
