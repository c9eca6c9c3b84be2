#include "observations/reduction_run.h"

#include <cmath>
#include <memory>

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "core/time_scales.h"

namespace {

const char* const kFailText = "Ошибка решения уравнений";
const char* const kWrongDataText = "Введите правильно данные";
const char* const kFailTitle = "Orvane7.0";

// The parts of the shared state that a pass overwrites and that a paused model run (or the startup
// window's initial data) relies on: masses, elements and the Kepler scratch, dates and time scalars,
// body slots, relative positions and the rotation matrix.
struct SharedSnapshot {
    decltype(MainState::mPl) mPl;
    decltype(MainState::km) km;
    decltype(MainState::AlfaL) AlfaL, AlfaP0, AlfaU0, Betta0, Eks0, R0sr, RsrAU, W0sr, Msr, Vanom, Uarg, Rv;
    decltype(MainState::Ekep) Ekep;
    double Eanom, EpsKepler, Psr, Vr, Vt;
    double JD, JDut, JDet, JDepoh, Tcy, T2000, T2000b, Tmod, Trk, TgZ, Lae, Pprec, Rdist;
    int32_t Cnt, Ncentr;
    int16_t kodMoon, kodBary, Nobj;
    decltype(MainState::X) X;
    decltype(MainState::Y) Y;
    decltype(MainState::Z) Z;
    decltype(MainState::VX) VX, VY, VZ;
    decltype(MainState::X0) X0, Z0;
    decltype(MainState::Y0) Y0;
    decltype(MainState::DXrel) DXrel, DYrel, DZrel;
    decltype(MainState::RoRel) RoRel;
    decltype(MainState::LongRel) LongRel;
    double BetRel, Rrel;
    decltype(MainState::Rik) Rik;
    decltype(MainState::Tik) Tik;
    decltype(MainState::MatR) MatR;
    decltype(MainState::Alfaik) Alfaik;

    template <typename F>
    void Each(MainState& m, F f) {
        f(mPl, m.mPl); f(km, m.km);
        f(AlfaL, m.AlfaL); f(AlfaP0, m.AlfaP0); f(AlfaU0, m.AlfaU0); f(Betta0, m.Betta0); f(Eks0, m.Eks0);
        f(R0sr, m.R0sr); f(RsrAU, m.RsrAU); f(W0sr, m.W0sr); f(Msr, m.Msr); f(Vanom, m.Vanom); f(Uarg, m.Uarg);
        f(Rv, m.Rv); f(Ekep, m.Ekep);
        f(Eanom, m.Eanom); f(EpsKepler, m.EpsKepler); f(Psr, m.Psr); f(Vr, m.Vr); f(Vt, m.Vt);
        f(JD, m.JD); f(JDut, m.JDut); f(JDet, m.JDet); f(JDepoh, m.JDepoh); f(Tcy, m.Tcy); f(T2000, m.T2000);
        f(T2000b, m.T2000b); f(Tmod, m.Tmod); f(Trk, m.Trk); f(TgZ, m.TgZ); f(Lae, m.Lae); f(Pprec, m.Pprec);
        f(Rdist, m.Rdist); f(Cnt, m.Cnt); f(Ncentr, m.Ncentr); f(kodMoon, m.kodMoon); f(kodBary, m.kodBary);
        f(Nobj, m.Nobj); f(X, m.X); f(Y, m.Y); f(Z, m.Z); f(VX, m.VX); f(VY, m.VY); f(VZ, m.VZ); f(X0, m.X0);
        f(Y0, m.Y0); f(Z0, m.Z0); f(DXrel, m.DXrel); f(DYrel, m.DYrel); f(DZrel, m.DZrel); f(RoRel, m.RoRel);
        f(LongRel, m.LongRel); f(BetRel, m.BetRel); f(Rrel, m.Rrel); f(Rik, m.Rik); f(Tik, m.Tik);
        f(MatR, m.MatR); f(Alfaik, m.Alfaik);
    }
    void Save() { Each(Main, [](auto& mine, auto& shared) { mine = shared; }); }
    void Restore() { Each(Main, [](auto& mine, auto& shared) { shared = mine; }); }
};

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

std::string RoundBox(double v, int decimals) { return RoundText(v, decimals); }

bool RejectedEpoch(bool criterionDL, double dL, double dR, double Ra) {
    return criterionDL ? std::fabs(dL) * 3600 >= Ra : dR >= Ra;
}

void ReductionRun::Reset(bool statistics) {
    Stat.Nexp = 0;
    for (int i = 1; i <= 9; ++i) Stat.Xexp(i, 0) = Stat.X0f[i];
    Stat.Nobor = 0;
    Nplus = 0;
    Stat.EY = Stat.EwX = Stat.EdL = Stat.EwX2 = Stat.EdLabs = Stat.EdB = Stat.EwX3 = Stat.EdBabs = Stat.EwX4 = 0;
    readCount = 0;
    firstAside = SetAside::None;
    ended_ = false;
    epoch_.Start(Main.JDepoh);
    Main.JD = epoch_.Step(Main.JDepoh, -set.dT, 1);
    Main.JDint = static_cast<int32_t>(std::trunc(Main.JD));
    Main.JDfrac = Main.JD - Main.JDint;
    histThisRun = statistics;
    if (statistics) hist.Prepare(set.Ra);
}

double ReductionRun::GraphX() const { return (Main.JD - Main.JDepoh) / 365.25 / set.MT; }

void ReductionRun::ReduceObsRun(ReductionHost& host) {
    auto snapshot = std::make_unique<SharedSnapshot>();
    snapshot->Save();
    host_ = &host;
    running_ = true;
    Pass p;
    do {
        p = OnePass(host);
    } while (p == Pass::Next);
    if (!files.Flush() && p != Pass::Fail) host.FileFailed(files.rasPath);
    Main.kodKal = kodKal0;
    Main.Hday = Hday0;
    running_ = false;
    host_ = nullptr;
    snapshot->Restore();
}

// The next epoch of a table run and the table's place at it. An epoch that is not made (Failed, the message
// not shown yet; TableFailed, the host has said why) leaves the run at the epoch before, so that the run goes
// on with this one again and compares no place of another date.
ReductionRun::Epoch ReductionRun::TableEpoch(ReductionHost& host) {
    const SteppedDate before = epoch_;
    const double jdBefore = Main.JD;
    const int32_t jdInt = Main.JDint;
    const double jdFrac = Main.JDfrac;
    const auto notMade = [&](Epoch why) {
        epoch_ = before;
        Main.JD = jdBefore;
        Main.JDint = jdInt;
        Main.JDfrac = jdFrac;
        return why;
    };
    Main.JD = epoch_.Step(Main.JDint + Main.JDfrac, set.dT, 1);
    if (!FitsInt32(std::trunc(Main.JD))) return notMade(Epoch::Failed);
    Main.JDint = static_cast<int32_t>(std::trunc(Main.JD));
    Main.JDfrac = Main.JD - Main.JDint;
    const double jd = Main.JD;
    Main.kodKal = 0;
    Main.Hday = 0;
    JDToDate(jd);
    DayFracToHMS(Main.Den);
    host.SetBox(58, EpochText(Main.Chas, Main.Min, Main.Den, Main.Mes, Main.God));
    Main.kodKal = kodKal0;
    Main.Hday = Hday0;
    JDToDate(jd);
    host.SetBox(4, std::to_string(Main.God));
    host.SetBox(3, std::to_string(Main.Mes));
    host.SetBox(2, NumText(Main.Den));
    if (!NormDate(Main.Den + Main.ObsL / 15 / 24, Main.Mes, Main.God)) return notMade(Epoch::Failed);
    Main.GodD = Main.God;
    Main.MesD = Main.Mes;
    Main.DenD = Main.Den;
    godLocal = Main.God;
    Main.JDut = Main.JD;
    if (!host.EvalTable()) return notMade(Epoch::TableFailed);
    return Epoch::Made;
}

ReductionRun::Pass ReductionRun::OnePass(ReductionHost& host) {
    host.ReadOptions(opt_);
    const int32_t N = Main.Nvyb;
    if (N < 0 || N > 11) {
        host.Message(kFailText, kFailTitle);
        return Pass::Fail;
    }
    // 1. The epoch and the observed place.
    bool compare = true, dataEnded = false;
    if (opt_.table) {
        if (!TableStepServes(set.dT)) {
            host.Message(kWrongDataText, kFailTitle);
            return Pass::Fail;
        }
        switch (TableEpoch(host)) {
        case Epoch::Made: break;
        case Epoch::Failed: return FailFlushed(host);
        case Epoch::TableFailed: files.Flush(); return Pass::Fail;  // the host has said why
        }
        ++readCount;
    } else {
        const Read read = NextObservation(host);
        if (read == Read::Failed) {  // the host has said why
            files.Flush();
            return Pass::Fail;
        }
        compare = read == Read::Record;
        dataEnded = read == Read::End;
    }
    // 2 to 6. The computed place, the deviations, the pictures and the rejection.
    if (compare && !CompareEpoch(host, N)) return Pass::Fail;
    // 8. The settings that may change during a run.
    if (!host.ReadLoopSettings(set)) {  // the host has said why
        files.Flush();
        return Pass::Fail;
    }
    if (!files.Flush()) {
        host.FileFailed(files.rasPath);
        return Pass::Fail;
    }
    return EndTests(host, dataEnded);
}

// The report files flushed and the failure shown.
ReductionRun::Pass ReductionRun::FailFlushed(ReductionHost& host) {
    files.Flush();
    host.Message(kFailText, kFailTitle);
    return Pass::Fail;
}

bool ReductionRun::FileFailedFlushed(ReductionHost& host, const std::string& path) {
    files.Flush();
    host.FileFailed(path);
    return false;
}

// The next observation record of the body at or after JDepoh, with its date in the boxes (Record); End at the
// end of the data, Failed when the reader fails (it has said why) or the date routine refuses the record's
// date (the message shown). A stop asked before the pass
// ("Остановить" during the pause or the events, "Сделать 1 шаг") is the user's alone: the record read is
// compared and the run ends after this epoch, so that a stopped and continued run reads no record without
// comparing it.
ReductionRun::Read ReductionRun::NextObservation(ReductionHost& host) {
    Main.kodKal = kodKal0;
    Main.Hday = Hday0;
    for (;;) {
        switch (host.ReadObsRecord()) {
        case ObservationFile::Result::Accepted: break;
        case ObservationFile::Result::End: return Read::End;
        case ObservationFile::Result::Failed: return Read::Failed;
        // A record that the host has set aside (its date, time or place cannot be): the next one is read.
        case ObservationFile::Result::OutOfRange: NoteAside(SetAside::NotRead); continue;
        }
        if (!NormDate(Main.DenD, Main.MesD, Main.GodD)) {
            host.Message(kFailText, kFailTitle);
            return Read::Failed;
        }
        host.SetBox(4, std::to_string(Main.God));
        host.SetBox(3, std::to_string(Main.Mes));
        host.SetBox(2, NumText(Main.Den));
        Main.ErrDate = 0;
        Main.JD = DateToJD(Main.Den, Main.Mes, Main.God);
        if (Main.ErrDate == 1) return Read::Failed;  // the date routine has shown its message
        if (Main.JD >= Main.JDepoh) break;
        NoteAside(SetAside::BeforeStart);
    }
    DayFracToHMS(Main.Den);
    host.SetBox(58, EpochText(Main.Chas, Main.Min, Main.Den, Main.Mes, Main.God));
    return Read::Record;
}

// The observed place of body N compared with the computed one. False when the pass fails (the message
// shown).
bool ReductionRun::CompareEpoch(ReductionHost& host, int32_t N) {
    ObservedPlaceAndTimes(host, N);
    ApparentStatus st = ApparentStatus::Failure;
    if (!ComputedPlace(host, st)) return false;
    if (st != ApparentStatus::Visible) {
        NoteAside(SetAside::NotVisible);
        return true;
    }
    if (!Deviations(host, N)) return false;
    return ShowAndJudge(host, N);
}

// 2, 3. Boxes and time scales; the Sun at the origin moving with the system.
void ReductionRun::ObservedPlaceAndTimes(ReductionHost& host, int32_t N) {
    LamNab = Main.LamB[N];
    BetNab = Main.BetB[N];
    // The observed place to the decimals of the computed places beside it.
    host.SetBox(63, RoundBox(LamNab));
    host.SetBox(64, RoundBox(BetNab));
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    Main.VX[0] = VXsys;
    Main.VY[0] = VYsys;
    Main.VZ[0] = VZsys;
    Main.JDut = Main.JD;
    host.SetBox(5, RoundBox(Main.JD));
    const double etut = DeltaT1900();
    Main.JDet = Main.JDut + etut / 86400;
    host.SetBox(40, RoundBox(etut));
}

// 4. Bodies, visibility and the apparent place (kept in LamRas ... ZRas when visible). False when the pass
// fails (the message shown).
bool ReductionRun::ComputedPlace(ReductionHost& host, ApparentStatus& st) {
    ApparentOptions chain = opt_.chain;
    chain.tableRun = opt_.table;
    chain.VXsys = VXsys;
    chain.VYsys = VYsys;
    chain.VZsys = VZsys;
    chain.pertPlan = kodPertPlan;
    chain.Prec100 = Prec100;
    chain.AlfaPmin = set.AlfaPmin;
    chain.AlfaPmax = set.AlfaPmax;
    ApparentPlace place;
    st = ApparentPosition(chain, *this, place);
    // A place that is no number (a velocity or distance beyond any number on the way) fails the pass
    // as the chain's own failures do.
    const bool placed = Finite(place.LamRas, place.BetRas) && Finite(place.XRas, place.YRas) &&
                        std::isfinite(place.ZRas);
    if (st == ApparentStatus::Failure || (st == ApparentStatus::Visible && !placed)) {
        FailFlushed(host);
        return false;
    }
    if (st == ApparentStatus::Visible) {
        LamRas = place.LamRas;
        BetRas = place.BetRas;
        XRas = place.XRas;
        YRas = place.YRas;
        ZRas = place.ZRas;
    }
    return true;
}

// 5. Deviations. False when the pass fails (the message shown).
bool ReductionRun::Deviations(ReductionHost& host, int32_t N) {
    if (opt_.debugFile) files.Observation(LamNab, BetNab, Main.DenD, Main.MesD, Main.GodD, Main.JD);
    dL = LamRas - LamNab;
    dB = BetRas - BetNab;
    if (dL > 300) dL -= 360;
    if (dL < -300) dL += 360;
    if (dB > 300) dB -= 360;
    if (dB < -300) dB += 360;
    SphToXYZ(static_cast<int16_t>(N), LamNab, BetNab, Main.Rdist);
    Main.DXrel(N, N) = Main.X[N] - XRas;
    Main.DYrel(N, N) = Main.Y[N] - YRas;
    Main.DZrel(N, N) = Main.Z[N] - ZRas;
    dR = std::sqrt(Main.DXrel(N, N) * Main.DXrel(N, N) + Main.DYrel(N, N) * Main.DYrel(N, N) +
                   Main.DZrel(N, N) * Main.DZrel(N, N)) / Main.MK;
    if (!std::isfinite(dR)) {  // positions so far apart that their distance is no number
        FailFlushed(host);
        return false;
    }
    return true;
}

// 6. Graphs of the positions, the views, the histogram and the rejection; an accepted epoch counted. False
// when the pass fails (the message shown).
bool ReductionRun::ShowAndJudge(ReductionHost& host, int32_t N) {
    const double x = GraphX();
    if (opt_.rasPlot && opt_.lon) host.Plot(x, LamRas / set.MAlfa + set.dY, 0, 0, 255, false);
    if (opt_.rasPlot && opt_.lat) host.Plot(x, BetRas / set.MAlfa + set.dY, 50, 0, 200, false);
    if (opt_.nabPlot && opt_.lon) host.Plot(x, LamNab / set.MAlfa + set.dY, 220, 250, 0, false);
    if (opt_.nabPlot && opt_.lat) host.Plot(x, BetNab / set.MAlfa + set.dY, 220, 250, 0, false);
    bool accepted = true;
    if (opt_.chain.animate) {
        if (opt_.geoView) ShowGeoView(host, N);
        if (opt_.statistics && histThisRun) hist.Count(dL, dB, dR);
        if (opt_.rejection && !Rejection(host, x, accepted)) return false;
    }
    if (accepted && !Accept(host)) {
        FailFlushed(host);
        return false;
    }
    // The accepted record into the GoodFile: a record that cannot be written whole stops the run, the file
    // named, and the file keeps its whole records.
    if (accepted && opt_.goodBad && !opt_.table && !files.AppendGood(Main.TxtObs))
        return FileFailedFlushed(host, files.goodPath);
    return true;
}

// The geocentric view: the observed direction on the ecliptic of date, the body at its computed place.
void ReductionRun::ShowGeoView(ReductionHost& host, int32_t N) {
    const int16_t n = static_cast<int16_t>(N);
    const double T = (Main.JD - Main.JD2000) / 36525;
    if (!opt_.table) {
        Main.Nobj = n;
        EquToEcl(T);
        RelPos(3, n);
        LamNab = Main.LongRel[n];
        BetNab = Main.BetRel;
        Main.X[n] = XRas;
        Main.Y[n] = YRas;
        Main.Z[n] = ZRas;
        EquToEcl(T);
    } else {
        Main.X[n] = XRas;
        Main.Y[n] = YRas;
        Main.Z[n] = ZRas;
    }
    host.GeoView(LamNab, BetNab, opt_.rays);
}

// The rejection rule: a rejected epoch is written to the file of bad epochs and marked on the graph. False
// when the pass fails (the message shown).
bool ReductionRun::Rejection(ReductionHost& host, double x, bool& accepted) {
    accepted = !RejectedEpoch(opt_.criterionDL, dL, dR, set.Ra);
    if (accepted) return true;
    NoteAside(SetAside::Rejected);
    if (opt_.goodBad && !files.AppendBad(Main.DenD, Main.MesD, Main.GodD, dL, dB, dR))
        return FileFailedFlushed(host, files.badPath);
    if (opt_.criterionDL) {
        if (opt_.dLdBPlot) host.Plot(x, dL * 3600 / set.MdAlfa + 4 + set.dY, 200, 0, 0, true);
    } else if (opt_.dRPlot) {
        host.Plot(x, dR / set.Mx + set.dY, 0, 0, 200, true);
    }
    return true;
}

// 9. End tests. The run's end ends it also in a pass that the user stopped: a run stopped in its last epoch
// has ended as an unbroken one ends, and does not go on past it.
ReductionRun::Pass ReductionRun::EndTests(ReductionHost& host, bool dataEnded) {
    if (opt_.table ? godLocal > Main.GodEnd : dataEnded) {
        ended_ = true;
        if (!opt_.table && Stat.Nexp == 0) host.RewindObsFile();
        return Pass::End;
    }
    if (Main.kodStop == 1) return Pass::End;
    if (opt_.pause) host.Sleep(static_cast<int>(std::lround(std::fmin(std::fmax(set.Timer0, 0), 2e9))));
    return host.PumpEvents() ? Pass::Next : Pass::End;
}

bool ReductionRun::Accept(ReductionHost& host) {
    // A deviation whose square takes the run's sums beyond any number fails before it is counted or shown.
    if (!std::isfinite(Stat.EwX + dR * dR)) return false;
    const double x = GraphX();
    const int32_t n = ++Stat.Nobor;
    const double N = n;
    host.SetBox(23, std::to_string(n));
    if (opt_.lon && dL > 0) ++Nplus;
    if (opt_.lat && dB > 0) ++Nplus;
    host.SetBox(60, std::to_string(Nplus));
    host.SetBox(78, std::to_string(n - Nplus));
    Stat.EwX4 += Main.JD;
    Main.JDsr = Stat.EwX4 / N;

    Stat.EY += dR;
    Stat.EwX += dR * dR;
    host.SetBox(15, RoundBox(dR));
    if (opt_.dRPlot) host.Plot(x, dR / set.Mx + set.dY, 0, 0, 200, false);

    Stat.EdL += dL;
    Stat.EdLabs += std::fabs(dL);
    Stat.EwX2 += dL * dL;
    host.SetBox(7, RoundBox(dL));
    host.SetBox(9, RoundBox(Stat.EdL / N));

    Stat.EdB += dB;
    Stat.EdBabs += std::fabs(dB);
    Stat.EwX3 += dB * dB;
    host.SetBox(8, RoundBox(dB));
    host.SetBox(10, RoundBox(Stat.EdB / N));
    if (opt_.dLdBPlot && opt_.lon) host.Plot(x, dL * 3600 / set.MdAlfa + 4 + set.dY, 255, 0, 0, false);
    if (opt_.dLdBPlot && opt_.lat) host.Plot(x, dB * 3600 / set.MdAlfa + 4 + set.dY, 0, 130, 100, false);
    if (opt_.meanPlot && opt_.lon) host.Plot(x, 3600 * Stat.EdL / N / set.MdAlfa + 4 + set.dY, 250, 220, 0, false);
    if (opt_.meanPlot && opt_.lat) host.Plot(x, 3600 * Stat.EdB / N / set.MdAlfa + 4 + set.dY, 200, 200, 0, false);

    // The statistics of the run, the criterion and its weight.
    const double meanDR = Stat.EY / N, rmsDR = std::sqrt(Stat.EwX / N);
    const double meanDL = 3600 * Stat.EdLabs / N, rmsDL = 3600 * std::sqrt(Stat.EwX2 / N);
    const double meanDB = 3600 * Stat.EdBabs / N, rmsDB = 3600 * std::sqrt(Stat.EwX3 / N);
    const double dRsr = opt_.rms ? rmsDR : meanDR;
    const double dLsr = opt_.rms ? rmsDL : meanDL;
    const double dBsr = opt_.rms ? rmsDB : meanDB;
    host.SetBox(13, RoundBox(dRsr));
    host.SetBox(11, RoundBox(dLsr / 3600));
    host.SetBox(12, RoundBox(dBsr / 3600));
    const double criterion = opt_.criterionDL ? dLsr : dRsr;
    const int e = Stat.Nexp;
    if (criterion == 0 || !std::isfinite(criterion) || e < 0 || e >= static_cast<int>(Stat.Yexp.size()))
        return false;
    Stat.Yexp[e] = criterion;
    Stat.X0f[10] = 1 / criterion;
    if (opt_.kVes && !opt_.table)
        Stat.X0f[10] = Stat.X0f[10] * (1 + N / 1000) * (1 + (Main.GodEnd - Main.God0) / 100.0);
    host.SetBox(29, RoundBox(Stat.X0f[10]));
    if (opt_.dRsrPlot) host.Plot(x, dRsr / set.Mx + set.dY, 0, 0, 0, false);
    if (opt_.absMeanPlot && opt_.lon) host.Plot(x, dLsr / set.MdAlfa + set.dY, 0, 0, 0, false);
    if (opt_.absMeanPlot && opt_.lat) host.Plot(x, dBsr / set.MdAlfa + set.dY, 220, 220, 0, false);
    return true;
}

// ---- what the chain reports ----

void ReductionRun::Trace(const char* label) {
    if (!opt_.debugFile) return;
    const int n = Main.Nobj;
    // A stage whose place is no number is not traced (the pass fails once the chain returns).
    if (!Finite(Main.LamB[n], Main.BetB[n])) return;
    files.Trace(Main.LamB[n], Main.BetB[n], Main.DenD, Main.MesD, Main.GodD, Main.JD, label);
}

// A stage or horizon place that is no number is not shown: its boxes keep the last epoch's numbers.
void ReductionRun::Stage(int lonBox, int latBox, double lon, double lat) {
    if (!Finite(lon, lat)) return;
    host_->SetBox(lonBox, RoundBox(lon));
    host_->SetBox(latBox, RoundBox(lat));
}

void ReductionRun::AberrationShift(int kind, double shift) {
    if (!opt_.aberrationPlot) return;
    const double y = shift * 3600 / set.MdAlfa + set.dY;
    if (kind == 1) host_->Plot(GraphX(), y + 5, 255, 0, 0, false);
    if (kind == 2) host_->Plot(GraphX(), y + 3, 0, 250, 0, false);
    if (kind == 3) host_->Plot(GraphX(), y + 1, 0, 0, 250, false);
}

void ReductionRun::HelioView() { host_->HelioView(opt_.rays); }

void ReductionRun::HorizonPlace(double azim, double hgt) {
    if (!Finite(azim, hgt)) return;
    host_->SetBox(54, RoundBox(azim, 3));
    host_->SetBox(55, RoundBox(hgt, 3));
}

void ReductionRun::HorizonView(bool bodyIsSun) { host_->HorizonView(bodyIsSun, opt_.rays); }
