#pragma once
// The four views of the sky simulator:
//   Picture2  heliocentric ecliptic: the XY plane around y = 0 and the XZ plane around y = 11, 1 unit = Masht m
//   Picture1  the observer's horizon: the view to the south around y = 6 (Y, Z) and the plan around y = -6
//             (Y, X), X to the south, Y to the west, Z to the zenith, 1 unit = Masht m
//   Picture4  azimuth-altitude chart, one unit 30 degrees (azimuth from the south through the west)
//   Picture3  offsets in degrees from the eclipse disc's centre (the Sun, or the Moon in lunar mode), in
//             horizontal ("ГОР") or equatorial ("ЭКВ") offsets, one grid step MdR degrees
// A body's marks in Picture2, Picture1 and Picture4 move on a layer above the picture (PictureBox::Mark): the
// new marks take the place of the last ones and the grid and texts under those show again; with
// "траектории" ticked they are drawn into the picture for good and stay as the body's trace. Picture3 draws
// its discs into the picture and lays its grid over them again at each step. The pictures keep their
// drawing until an initialiser clears them. The values drawn come from the stepping loop (SkyView,
// earth_rotation/sky_chain.h); the positions X, Y, Z of the bodies are the shared ones (Main), as the loop
// leaves them before each call.

#include "earth_rotation/sky_chain.h"

#include <QFont>
#include <QImage>

#include <functional>

class PictureBox;
class QAbstractButton;
class QLineEdit;

// The switches of the window that the drawing reads.
struct SkyViewSwitches {
    QAbstractButton* trajectories = nullptr;       // "траектории": old marks stay
    QAbstractButton* sunTrajectories = nullptr;    // "+ траектории на Солнце": the Sun's disc is not repainted
    QAbstractButton* equator = nullptr;            // "+ экватор"
    QAbstractButton* equatorial = nullptr;         // "ЭКВ" (else "ГОР")
    QAbstractButton* lunar = nullptr;              // "Луны" (else "Солнца")
    QLineEdit* mdAlfa = nullptr;                   // "MdAlfa", degrees per grid step of Picture3
};

class SkyViews {
public:
    SkyViews(SkyView& view, PictureBox* helio, PictureBox* topo, PictureBox* sky, PictureBox* chart,
             SkyViewSwitches switches);

    // Initialisers.
    void InitHelioPicture();
    void InitTopoPicture();
    void InitHorizChart();
    // Takes MdR from "MdAlfa" (kept as it is when the box holds no positive number); the Sun's or the
    // Moon's disc at the centre, then the grid.
    void InitSkyPicture();
    void DrawSkyGrid();

    // Drawing routines, in the order the loop calls them. `i` is the body (Nobj).
    void DrawHelioMarks(int i);
    void DrawHelioLines(int i);
    void DrawTopoMarks(int nvyb);
    void DrawSunSky();
    void DrawBodySky(int nvyb);
    void DrawShadowSky();
    // The Sun's limb as an unfilled circle at the centre of Picture3 (solar mode).
    void DrawSunLimb();

    // Offsets of slot o from slot c in Picture3, degrees: horizontal or equatorial, current or previous
    // values. Differences of azimuth and right ascension are taken into (-180, 180].
    double OffsetX(bool equatorial, bool previous, int c, int o);
    double OffsetY(bool equatorial, bool previous, int c, int o);

private:
    bool on(QAbstractButton* b) const;
    void moving(PictureBox* p, int n, const std::function<void()>& draw);
    static constexpr int kLineMarks = 100;  // mark numbers of Picture2's lines from the Earth: 100 + body
    void DrawEquatorLine(int c);

    SkyView& v_;
    PictureBox* helio_;
    PictureBox* topo_;
    PictureBox* sky_;
    PictureBox* chart_;
    SkyViewSwitches sw_;
    // The grid of Picture3 as a transparent layer, for the MdR and font it was drawn with.
    QImage skyGrid_;
    double skyGridMdR_ = 0;
    QFont skyGridFont_;
};
