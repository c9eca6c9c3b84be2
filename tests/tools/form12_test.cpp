// The coordinate converter as a user drives it, against ERFA: Greenwich and local sidereal time, the
// ecliptic of the date to J2000 (IAU 1976), azimuth and altitude, the Moon seen from the observer, a round
// trip through each of the 14 frames, the local times, the angle converter, the date step and the refusals.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"
#include "tools/Form12.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <erfa.h>

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180 / kPi;

// Greenwich mean sidereal time (IAU 1982) of a Julian date of universal time, radians.
double gmst(double jdUt)
{
    return eraGmst82(2400000.5, jdUt - 2400000.5);
}

double wrap360(double deg)
{
    const double r = std::fmod(deg, 360.0);
    return r < 0 ? r + 360 : r;
}

// Difference of two angles in degrees, folded into -180..180.
double angleDiff(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

double vectorAngleArcsec(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * kDeg * 3600;
}

}  // namespace

class Form12Test : public FormTest<Form12> {
    Q_OBJECT

    void setDate(const QString& day, const QString& month, const QString& year)
    {
        f_->Text32->setText(day);
        f_->Text33->setText(month);
        f_->Text34->setText(year);
    }
    void setSite(double lon, double lat)
    {
        f_->Text21->setText(NumTextQ(lon));
        f_->Text22->setText(NumTextQ(lat));
    }
    // 0 the date or 1 J2000; plane 0 ecliptic, 1 equator, 2 horizon; centre 0 Sun, 1 Earth, 2 observer.
    void setFrame(bool j2000, int plane, int centre)
    {
        (j2000 ? f_->Option17 : f_->Option16)->setChecked(true);
        QRadioButton* planes[3] = {f_->Option8, f_->Option9, f_->Option10};
        QRadioButton* centres[3] = {f_->Option18, f_->Option19, f_->Option20};
        planes[plane]->setChecked(true);
        centres[centre]->setChecked(true);
    }
    void typePolar(double lon, double lat, double thousandKm)
    {
        f_->Option1[11]->setChecked(true);
        f_->Option2->setChecked(true);
        f_->Text11->setText(NumTextQ(lon));
        f_->Text12->setText(NumTextQ(lat));
        f_->Text13->setText(NumTextQ(thousandKm));
    }
    std::array<double, 3> boxes(QLineEdit* a, QLineEdit* b, QLineEdit* c)
    {
        return {number(a) * 1e6, number(b) * 1e6, number(c) * 1e6};
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        QVERIFY(openFrom(&forms.get<Form1>(), "Command22"));
    }
    void cleanup() { endProgram(); }

    void loadDefaults();
    void localTimes_data();
    void localTimes();
    void siderealTime_data();
    void siderealTime();
    void eclipticOfDateToJ2000_data();
    void eclipticOfDateToJ2000();
    void azimuthAndAltitude_data();
    void azimuthAndAltitude();
    void moonSeenFromTheObserver_data();
    void moonSeenFromTheObserver();
    void roundTripThroughEveryFrame_data();
    void roundTripThroughEveryFrame();
    void refusals_data();
    void refusals();
    void angleConverter();
    void dateStep();
};

void Form12Test::loadDefaults()
{
    QCOMPARE(f_->windowTitle(), QString("Преобразователь координат -   Orvane7m       форма 12"));
    QCOMPARE(f_->Text31->text(), QString("2451545"));
    QVERIFY(f_->Option1[10]->isChecked());
    QCOMPARE(f_->Text1->text(), QString("1000000"));
    QCOMPARE(f_->Text13->text(), QString("300000"));
    // The default site: Pulkovo, 30.3261 E: 12 h UT is 14 h 01 min 18 s of local mean time.
    QCOMPARE(f_->Text21->text(), QString("30,3261"));
    QCOMPARE(f_->Text22->text(), QString("59,7717"));
    QCOMPARE(f_->Text30->text(), QString("LTut  =14:01:18"));
    QCOMPARE(f_->Text27->text(), QString("LT =15:00:00"));
    QCOMPARE(Main.Masht, 3e10);
    QCOMPARE(findByName<QLabel>(f_, "Label10")->text(), QString("Масштаб изображения=30млн.км/см"));
    QVERIFY(f_->width() <= 1366 && f_->height() <= 730);

    // ET - UT of the default date: 24.35 + 72.32 + 29.95 s.
    f_->Command6->click();
    QCOMPARE(f_->Text23->text(), QString("2,110333"));
    QVERIFY(messages_->messages.empty());
    // The Sun, filled yellow, in the top view (x, y) and in the side view (x, z + 13); the Earth's circle.
    PictureBox* pic = findByName<PictureBox>(f_, "Picture1");
    QCOMPARE(pic->Point(0.3, 0.3), QColor(255, 255, 0));
    QCOMPARE(pic->Point(0.3, 13.3), QColor(255, 255, 0));
    const double ex = Main.X0[3] / Main.Masht, ey = Main.Y0[3] / Main.Masht;
    bool earth = false;  // the circle's line within a pixel of its lowest point
    for (double d : {-0.0625, 0.0, 0.0625})
        earth = earth || pic->Point(ex, ey - 1.2 + d) == QColor(0, 0, 255);
    QVERIFY(earth);
}

void Form12Test::localTimes_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("jd");
    QTest::addColumn<QString>("dayShown");
    QTest::addColumn<QString>("monthShown");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("zoneTime");
    QTest::newRow("Greenwich noon") << "1,5" << "1" << "2000" << 0.0 << "0" << "2451545" << "1,5" << "1"
                                    << "LTut  =12:00:00" << "LT =12:00:00";
    QTest::newRow("east, evening") << "1,75" << "1" << "2000" << 45.0 << "3" << "2451545,25" << "1,75" << "1"
                                   << "LTut  =21:00:00" << "LT =21:00:00";
    QTest::newRow("zone past midnight") << "31,875" << "12" << "1999" << 0.0 << "3" << "2451544,375" << "31,875"
                                        << "12" << "LTut  =21:00:00" << "LT =00:00:00";
    QTest::newRow("west, before midnight") << "1,25" << "1" << "2000" << -90.0 << "-5" << "2451544,75" << "1,25" << "1"
                                           << "LTut  =00:00:00" << "LT =01:00:00";
    QTest::newRow("day beyond the month") << "32" << "1" << "2000" << 0.0 << "0" << "2451575,5" << "1" << "2"
                                          << "LTut  =00:00:00" << "LT =00:00:00";
}

// "G->J" and "J->G" with their local mean and zone times; a date beyond its month is carried on.
void Form12Test::localTimes()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(double, lon);
    QFETCH(QString, zone);
    QFETCH(QString, jd);
    QFETCH(QString, dayShown);
    QFETCH(QString, monthShown);
    QFETCH(QString, local);
    QFETCH(QString, zoneTime);
    setSite(lon, 50);
    f_->Text28->setText(zone);
    setDate(day, month, year);
    f_->Command10->click();
    QCOMPARE(f_->Text31->text(), jd);
    QCOMPARE(f_->Text32->text(), dayShown);
    QCOMPARE(f_->Text33->text(), monthShown);
    QCOMPARE(f_->Text30->text(), local);
    QCOMPARE(f_->Text27->text(), zoneTime);

    setDate("0", "0", "0");
    f_->Text30->clear();
    f_->Text27->clear();
    f_->Command11->click();
    QCOMPARE(f_->Text32->text(), dayShown);
    QCOMPARE(f_->Text33->text(), monthShown);
    QCOMPARE(f_->Text30->text(), local);
    QCOMPARE(f_->Text27->text(), zoneTime);
    QVERIFY(messages_->messages.empty());
}

void Form12Test::siderealTime_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<double>("lon");
    QTest::newRow("J2000, Pulkovo") << "1,5" << "1" << "2000" << 30.3261;
    QTest::newRow("1987, east") << "17,3" << "6" << "1987" << 150.5;
    QTest::newRow("2031, west") << "3,9" << "11" << "2031" << -118.0597;
    QTest::newRow("1950, Greenwich") << "1,1" << "1" << "1950" << 0.0;
    QTest::newRow("west, local time before 0 h") << "1,76" << "1" << "2000" << -118.0597;
    QTest::newRow("east, local time past 24 h") << "1,6" << "1" << "2000" << 170.0;
}

// GMST against eraGmst82, LMST = GMST + longitude shown within 0..24 h, both within 2e-6 h.
void Form12Test::siderealTime()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(double, lon);
    setSite(lon, 40);
    setDate(day, month, year);
    f_->Command6->click();
    QVERIFY(messages_->messages.empty());
    const double jd = number(f_->Text31);
    const double g = gmst(jd) * 12 / kPi;
    const double l = std::fmod(g + lon / 15 + 48, 24);
    QVERIFY2(std::fabs(number(f_->Text26) - g) < 2e-6, qPrintable(f_->Text26->text()));
    const double shown = number(f_->Text24);
    QVERIFY(shown >= 0 && shown < 24);
    QVERIFY2(std::fabs(shown - l) < 2e-6, qPrintable(f_->Text24->text()));
}

void Form12Test::eclipticOfDateToJ2000_data()
{
    QTest::addColumn<QString>("year");
    QTest::newRow("1900") << "1900";
    QTest::newRow("2100") << "2100";
}

// A typed object on the ecliptic of the date shown in "J2000": R1(eps0) P76^T R1(-epsA) within 0.001".
void Form12Test::eclipticOfDateToJ2000()
{
    QFETCH(QString, year);
    setDate("1,5", "1", year);
    const double L = 123.456, B = 4.5, R = 3e8;
    typePolar(L, B, R);
    setFrame(false, 0, 0);
    f_->Command6->click();
    setFrame(true, 0, 0);
    f_->Command7->click();
    QVERIFY(messages_->messages.empty());

    const double jd = number(f_->Text31);
    double P[3][3], M[3][3], T1[3][3];
    eraPmat76(jd, 0, P);
    double Pt[3][3];
    eraTr(P, Pt);
    eraIr(T1);
    eraRx(-eraObl80(jd, 0), T1);     // ecliptic of the date to its equator
    eraRxr(Pt, T1, M);               // to the equator of J2000
    eraRx(eraObl80(2451545.0, 0), M);  // to the ecliptic of J2000
    const double l = L / kDeg, b = B / kDeg;
    const double v[3] = {std::cos(b) * std::cos(l) * R * 1e6, std::cos(b) * std::sin(l) * R * 1e6, std::sin(b) * R * 1e6};
    std::array<double, 3> ref{};
    for (int i = 0; i < 3; ++i)
        ref[i] = M[i][0] * v[0] + M[i][1] * v[1] + M[i][2] * v[2];
    const auto shown = boxes(f_->Text4, f_->Text5, f_->Text6);
    QVERIFY2(vectorAngleArcsec(shown, ref) < 0.001, qPrintable(QString::number(vectorAngleArcsec(shown, ref))));
    QVERIFY(std::fabs(number(f_->Text16) * 1e6 / (R * 1e6) - 1) < 1e-12);
}

void Form12Test::azimuthAndAltitude_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("ra");
    QTest::addColumn<double>("dec");
    QTest::addColumn<bool>("j2000");
    QTest::newRow("Pulkovo, south-west") << "1,5" << "2000" << 30.3261 << 59.7717 << 250.0 << -20.0 << false;
    QTest::newRow("west site, high north") << "17,3" << "1987" << -118.0597 << 34.2247 << 10.0 << 75.0 << false;
    QTest::newRow("south site, below horizon") << "3,9" << "2031" << 150.5 << -33.0 << 100.0 << 40.0 << false;
    QTest::newRow("J2000 equator") << "1,1" << "2040" << 37.5 << 55.7 << 300.0 << 5.0 << true;
}

// A distant typed object given by its right ascension and declination, shown in "горизонта": azimuth from
// the south and altitude as eraHd2ae gives them at ERFA's sidereal time, within 1e-5 degrees; the hour
// angle is the local sidereal time less the right ascension, not reduced.
void Form12Test::azimuthAndAltitude()
{
    QFETCH(QString, day);
    QFETCH(QString, year);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, ra);
    QFETCH(double, dec);
    QFETCH(bool, j2000);
    setSite(lon, lat);
    setDate(day, "1", year);
    typePolar(ra, dec, 1e12);
    setFrame(j2000, 1, 2);
    f_->Command6->click();
    setFrame(j2000, 2, 2);
    f_->Command7->click();
    QVERIFY(messages_->messages.empty());

    const double jd = number(f_->Text31);
    const double lmst = wrap360(gmst(jd) * kDeg + lon);
    double az = 0, el = 0;
    eraHd2ae((lmst - ra) / kDeg, dec / kDeg, lat / kDeg, &az, &el);
    const double fromSouth = wrap360(az * kDeg - 180);
    QVERIFY2(std::fabs(angleDiff(number(f_->Text14), fromSouth)) < 1e-5,
             qPrintable(f_->Text14->text() + " " + QString::number(fromSouth, 'f', 7)));
    QVERIFY2(std::fabs(number(f_->Text15) - el * kDeg) < 1e-5,
             qPrintable(f_->Text15->text() + " " + QString::number(el * kDeg, 'f', 7)));
    QVERIFY(std::fabs(number(f_->Text25) - (lmst - ra)) < 1e-5);
}

void Form12Test::moonSeenFromTheObserver_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("Pulkovo 2000") << "1,5" << "2000" << 30.3261 << 59.7717;
    QTest::newRow("west 1991") << "11,8" << "1991" << -155.47 << 19.82;
    QTest::newRow("south 2024") << "20,3" << "2024" << 18.48 << -33.93;
}

// The Moon's topocentric right ascension and declination are those of the geocentric vector less the
// observer's 6378140 m vector at ERFA's sidereal time, within 0.1".
void Form12Test::moonSeenFromTheObserver()
{
    QFETCH(QString, day);
    QFETCH(QString, year);
    QFETCH(double, lon);
    QFETCH(double, lat);
    setSite(lon, lat);
    setDate(day, "1", year);
    f_->Option1[10]->setChecked(true);
    setFrame(false, 1, 1);
    f_->Command6->click();
    const auto geo = boxes(f_->Text1, f_->Text2, f_->Text3);
    setFrame(false, 1, 2);
    f_->Command7->click();
    QVERIFY(messages_->messages.empty());

    const double theta = gmst(number(f_->Text31)) + lon / kDeg, phi = lat / kDeg;
    const double R = 6378140;
    const double t[3] = {geo[0] - R * std::cos(phi) * std::cos(theta), geo[1] - R * std::cos(phi) * std::sin(theta),
                         geo[2] - R * std::sin(phi)};
    const double ra = wrap360(std::atan2(t[1], t[0]) * kDeg), dec = std::atan2(t[2], std::hypot(t[0], t[1])) * kDeg;
    QVERIFY2(std::fabs(angleDiff(number(f_->Text14), ra)) * 3600 < 0.1, qPrintable(f_->Text14->text()));
    QVERIFY2(std::fabs(number(f_->Text15) - dec) * 3600 < 0.1, qPrintable(f_->Text15->text()));
    // The parallax itself is there: up to a degree between the two places.
    QVERIFY(std::fabs(angleDiff(number(f_->Text14), number(f_->Text11))) + std::fabs(number(f_->Text15) - number(f_->Text12)) > 0.05);
}

void Form12Test::roundTripThroughEveryFrame_data()
{
    QTest::addColumn<bool>("j2000");
    QTest::addColumn<int>("plane");
    QTest::addColumn<int>("centre");
    QTest::addColumn<bool>("cartesian");
    const char* const planes[3] = {"ecliptic", "equator", "horizon"};
    const char* const centres[3] = {"Sun", "Earth", "observer"};
    for (int j = 0; j < 2; ++j)
        for (int p = 0; p < 3; ++p)
            for (int c = 0; c < 3; ++c) {
                if (p == 2 && c != 2)
                    continue;
                for (int cart = 0; cart < 2; ++cart)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                 .arg(j ? "J2000" : "date", planes[p], centres[c],
                                                      cart ? "Cartesian" : "polar")))
                        << bool(j) << p << c << bool(cart);
            }
}

// Mars shown in a frame ("Преобразовать координаты"), the result copied into the source boxes and read back
// as a typed object in the same frame: stored where Mars is stored, within the cuts of the boxes.
void Form12Test::roundTripThroughEveryFrame()
{
    QFETCH(bool, j2000);
    QFETCH(int, plane);
    QFETCH(int, centre);
    QFETCH(bool, cartesian);
    setDate("17,3", "5", "2011");
    f_->Option1[4]->setChecked(true);
    setFrame(false, 0, 0);
    f_->Command6->click();
    setFrame(j2000, plane, centre);
    f_->Command7->click();
    f_->Command1->click();
    QCOMPARE(f_->Text11->text(), f_->Text14->text());
    const std::array<double, 3> mars{Main.X0[4], Main.Y0[4], Main.Z0[4]};

    Main.X0[11] = Main.Y0[11] = Main.Z0[11] = 0;
    f_->Option1[11]->setChecked(true);
    (cartesian ? f_->Option3 : f_->Option2)->setChecked(true);
    f_->Command6->click();
    QVERIFY(messages_->messages.empty());
    // Degrees cut to six decimals at the distance shown, distances to whole metres.
    const double R = number(f_->Text16) * 1e6;
    const double tol = cartesian ? 4.0 : 3e-8 * R + 2;
    const double d = std::hypot(Main.X0[11] - mars[0], Main.Y0[11] - mars[1], Main.Z0[11] - mars[2]);
    QVERIFY2(d < tol, qPrintable(QStringLiteral("%1 m off").arg(d)));
}

void Form12Test::refusals_data()
{
    QTest::addColumn<int>("object");
    QTest::addColumn<int>("plane");
    QTest::addColumn<int>("centre");
    QTest::addColumn<bool>("convert");  // the message comes from "Преобразовать координаты"
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sourceZero");
    QTest::newRow("Sun from the Sun") << 0 << 0 << 0 << false << "Введите правильно данные" << true;
    QTest::newRow("Earth from the Earth") << 3 << 1 << 1 << false << "Введите правильно данные" << true;
    QTest::newRow("horizon from the Sun") << 4 << 2 << 0 << false
                                          << "ГОРизонтальные координаты\nзадаются только ТОПОцентрические" << false;
    QTest::newRow("horizon from the Earth") << 4 << 2 << 1 << false
                                            << "ГОРизонтальные координаты\nзадаются только ТОПОцентрические" << false;
    QTest::newRow("converting the Earth from the Earth") << 3 << 1 << 1 << true << "Введите правильно данные" << false;
    QTest::newRow("converting to the horizon from the Sun")
        << 4 << 2 << 0 << true << "Преобразование в ГОРизонтальные координаты\nпроизводится только в ТОПОцентрические"
        << false;
}

// An object at the frame's own centre has no direction; the horizon needs the observer. One message, title
// "Orvane7.0"; the polar boxes keep their texts.
void Form12Test::refusals()
{
    QFETCH(int, object);
    QFETCH(int, plane);
    QFETCH(int, centre);
    QFETCH(bool, convert);
    QFETCH(QString, text);
    QFETCH(bool, sourceZero);
    f_->Option1[object]->setChecked(true);
    if (convert) {
        setFrame(false, 0, 0);
        f_->Command6->click();
    }
    const QString l = f_->Text11->text(), b = f_->Text12->text(), r = f_->Text13->text(), t14 = f_->Text14->text();
    const QString x = f_->Text1->text();
    setFrame(false, plane, centre);
    (convert ? f_->Command7 : f_->Command6)->click();
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages[0].text, text);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7.0"));
    QCOMPARE(f_->Text11->text(), l);
    QCOMPARE(f_->Text12->text(), b);
    QCOMPARE(f_->Text13->text(), r);
    QCOMPARE(f_->Text14->text(), t14);
    if (sourceZero)
        QCOMPARE(f_->Text1->text(), QString("0"));
    else if (!convert)
        QCOMPARE(f_->Text1->text(), x);
}

// "Считать угол " and "Преобразовать угол" between the four formats, with the sign options; the angle into
// the longitude and latitude boxes.
void Form12Test::angleConverter()
{
    f_->Option4->setChecked(true);
    f_->Text7->setText("1");
    f_->Text8->setText("30");
    f_->Text9->setText("0");
    f_->Command4->click();
    QCOMPARE(Main.Eanom, 22.5);
    f_->Option5->setChecked(true);
    f_->Command5->click();
    QCOMPARE(f_->Text17->text(), QString("22"));
    QCOMPARE(f_->Text18->text(), QString("30"));
    QCOMPARE(f_->Text19->text(), QString("0"));
    f_->Option6->setChecked(true);
    f_->Command5->click();
    QCOMPARE(f_->Text10->text(), QString("22,5"));
    f_->Option7->setChecked(true);
    f_->Command5->click();
    QCOMPARE(f_->Text20->text(), RoundTextQ(22.5 / Main.kUgol, 6));
    f_->Command12->click();
    QCOMPARE(f_->Text11->text(), QString("22,5"));

    // "--": a negative angle; showing it keeps "--"; degrees and radians leave the sign options alone.
    f_->Option4->setChecked(true);
    f_->Option21->setChecked(true);
    f_->Command4->click();
    QCOMPARE(Main.Eanom, -22.5);
    f_->Option5->setChecked(true);
    f_->Command5->click();
    QCOMPARE(f_->Text17->text(), QString("22"));
    QVERIFY(f_->Option21->isChecked());
    f_->Option11->setChecked(true);
    f_->Option6->setChecked(true);
    f_->Command5->click();
    QCOMPARE(f_->Text10->text(), QString("-22,5"));
    QVERIFY(f_->Option11->isChecked());
    f_->Command13->click();
    QCOMPARE(f_->Text12->text(), QString("-22,5"));

    f_->Option7->setChecked(true);
    f_->Text20->setText("пи");
    f_->Command4->click();
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно данные"));
    QCOMPARE(Main.Eanom, -22.5);
}

// The date step moves the last moment on; a date or a step that cannot be read stops with its message and
// computes nothing; typed Cartesian 0, 0, 0 is no position.
void Form12Test::dateStep()
{
    f_->Command6->click();
    f_->Command2->click();
    QCOMPARE(f_->Text31->text(), QString("2451545,25"));
    QCOMPARE(f_->Text32->text(), QString("1,75"));
    QVERIFY(std::fabs(number(f_->Text26) - gmst(2451545.25) * 12 / kPi) < 2e-6);
    QVERIFY(messages_->messages.empty());

    f_->Text29->setText("x");
    f_->Command2->click();
    QCOMPARE(messages_->messages.back().text, QString("Введите правильно к-во дней"));

    // The month is a count from 1 to 12: anything else is refused with that range, the time left as shown.
    const QString gmstShown = f_->Text26->text();
    for (const char* month : {"x", "1,5", "0", "13"}) {
        f_->Text33->setText(month);
        f_->Command6->click();
        QCOMPARE(messages_->messages.back().text, QString("Задайте правильно месяц: целое число от 1 до 12"));
        QCOMPARE(f_->Text26->text(), gmstShown);
    }
    f_->Text33->setText("1");
    // The year is a whole number: a fraction is refused, not taken as the year it rounds to.
    const QString year = f_->Text34->text();
    for (const char* typed : {"x", "1999,5"}) {
        f_->Text34->setText(typed);
        f_->Command6->click();
        QCOMPARE(messages_->messages.back().text, QString("Введите правильно данные\nгод: целое число"));
        QCOMPARE(f_->Text26->text(), gmstShown);
        QCOMPARE(f_->Text34->text(), QString(typed));
    }
    f_->Text34->setText(year);

    f_->Text33->setText("1");
    f_->Option1[11]->setChecked(true);
    f_->Option3->setChecked(true);
    f_->Text1->setText("0");
    f_->Text2->setText("0");
    f_->Text3->setText("0");
    Main.X0[11] = 5;
    f_->Command6->click();
    QCOMPARE(messages_->messages.back().text, QString("Введите правильно исходные координаты"));
    QCOMPARE(Main.X0[11], 5.0);
}

QTEST_MAIN(Form12Test)
#include "form12_test.moc"
