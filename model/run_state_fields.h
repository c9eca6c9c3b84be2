#pragma once
// What a model run that is not running (stopped, paused, at its end year) does with each variable of the
// shared state: every field of MainState and of StatState is named here once, with its class. The mechanisms
// of model/run_state.h read these two tables and nothing else; run_state.cpp holds each table against its
// struct, so that a field added to a struct and named in no class, or a name given twice, fails the build.
//
// The classes:
//   Run             the run's own: kept when its loop returns, put back when it goes on, whatever another
//                   window wrote there meanwhile. Also the scratch variables of other windows: what they
//                   leave there while the run is paused does not outlast its going on. So the paused run's
//                   gravity speed Vgr comes back with it: that copy is the one writer of Vgr besides
//                   ApplyGravitySpeed (model/run_setup.h).
//   RunPlanScratch  the run's own, which the buttons of the plan windows also use as their scratch while
//                   the loop runs (the regression's point and values): besides what Run gets, kept around
//                   every event pump of the running loop (PumpKeeper).
//   ModelSetting    a setting of the model's own windows (the modelling window and its interaction settings
//                   window), which they write through ModelSetting: into Main and into the paused run's copy,
//                   so that it keeps its effect on the run. Otherwise as Run.
//   SetUpElsewhere  what other windows set up for themselves and the run only reads (the initial data,
//                   masses, orbit elements, body switches and colours of the startup window, the perturbation
//                   tables, the mass sum): the run goes on with its own value; when its loop returns, a
//                   value that another window changed while the run was paused is handed back.
//   SetUpElsewherePlanScratch
//                   as SetUpElsewhere, and kept around every event pump as RunPlanScratch (the history
//                   length of the run, the core runs of a plan).
//   SharedEpoch     the epochs the statistics read as shared, which the run never writes: kept with the run
//                   but not put back, they stay as the other windows left them.
//   Windows         not the run's: neither kept nor put back.

enum class RunField : unsigned char {
    Run,
    RunPlanScratch,
    ModelSetting,
    SetUpElsewhere,
    SetUpElsewherePlanScratch,
    SharedEpoch,
    Windows,
};

// Taken into the run's copy whenever its loop returns.
constexpr bool KeptWithRun(RunField c) { return c != RunField::Windows; }
// Put back from the run's copy when it goes on.
constexpr bool PutBackOnResume(RunField c) { return KeptWithRun(c) && c != RunField::SharedEpoch; }
// Handed back to the other windows when the loop returns, if they changed it while the run was paused.
constexpr bool HandedBack(RunField c)
{
    return c == RunField::SetUpElsewhere || c == RunField::SetUpElsewherePlanScratch;
}
// Kept around every event pump of the running loop.
constexpr bool KeptAroundPump(RunField c)
{
    return c == RunField::RunPlanScratch || c == RunField::SetUpElsewherePlanScratch;
}

// The fields of MainState, F(name, class), by class and then in the order of their declaration.
#define ORVANE_MAIN_FIELDS(F)                                                                                       \
    /* Run */                                                                                                       \
    F(W, Run) F(Msr, Run) F(Vanom, Run) F(Uarg, Run) F(Rv, Run) F(Ekep, Run) F(Eanom, Run) F(EpsKepler, Run)        \
    F(Psr, Run) F(Vr, Run) F(Vt, Run)                                                                               \
    F(km2ref, Run) F(km5ref, Run)                                                                                   \
    F(Y, Run) F(VX, Run) F(VY, Run) F(VZ, Run) F(Vabs, Run) F(Xsled, Run) F(Ysled, Run) F(Zsled, Run)               \
    F(Rcen0, Run)                                                                                                   \
    F(Yint, Run) F(Fint, Run) F(Yint0, Run) F(Kint1, Run) F(Kint2, Run) F(Kint3, Run) F(Kint4, Run) F(Fint1, Run)   \
    F(Fint2, Run) F(Fint3, Run) F(Fint4, Run) F(YintLow, Run) F(YintLowOf, Run) F(NYint, Run) F(Nobj_max, Run)    \
    F(dT, Run) F(dT0, Run) F(dTprev, Run)                                                                           \
    F(StepDiv, Run) F(NC0, Run) F(Nstep, Run) F(NDiffur, Run) F(Napr, Run) F(Tmod, Run) F(Trk, Run) F(TgZ, Run)     \
    F(ModelDate, Run) F(Tperih, Run) F(Timer0, Run) F(E0sys, Run) F(Esys, Run) F(Ekin, Run) F(M0sys, Run)           \
    F(MKDsys, Run)                                                                                                  \
    F(AlfaP, Run) F(AlfaPref, Run) F(AlfaPmax, Run) F(AlfaPmin, Run) F(AlfaAmin, Run) F(Prec100, Run)               \
    F(AlfaU, Run) F(AlfaUref, Run) F(AlfaUmax, Run) F(AlfaUmin, Run) F(AlfaU2max, Run) F(AlfaU2min, Run)            \
    F(AlfaPfull, Run) F(AlfaUfull, Run) F(Betta, Run) F(BettaRef, Run) F(Eks, Run) F(EksRef, Run) F(Lmin, Run)      \
    F(Lmax, Run) F(Period, Run) F(PeriodRef, Run) F(RsrRef, Run) F(DZpred, Run) F(AlfaPred, Run) F(RrelPrev, Run)   \
    F(Rdist, Run) F(Vmin, Run) F(Vmax, Run) F(Vpl, Run) F(Vcen, Run) F(dAlfa, Run) F(kodWin, Run) F(flagWin, Run)   \
    F(flagNode, Run) F(Norig, Run) F(Ncentr, Run)                                                                   \
    F(JD, Run) F(JDet, Run) F(JDut, Run) F(JDint, Run) F(JDfrac, Run) F(JD1900, Run) F(JD2000, Run) F(Tcy, Run)     \
    F(T2000, Run) F(T2000b, Run) F(T01, Run) F(T02, Run) F(God0, Run) F(Mes0, Run) F(Den0, Run) F(God1, Run)        \
    F(Mes1, Run) F(Den1, Run) F(GodD, Run) F(MesD, Run) F(DenD, Run) F(God, Run) F(Mes, Run) F(Den, Run)            \
    F(Nday, Run) F(Hour, Run) F(Chas, Run) F(Min, Run) F(Sek, Run) F(DaysMon, Run) F(ErrDate, Run) F(GodEnd, Run)   \
    F(Tts, Run) F(UTts, Run)                                                                                        \
    F(kUgol, Run) F(MK, Run) F(Pi, Run) F(sekD, Run) F(sekG, Run) F(Vsv, Run) F(Eps0, Run) F(Rsol, Run)             \
    F(Vgr, Run) F(kodVgr, Run) F(kodOTO, Run) F(kodModel, Run) F(kodJPL2, Run) F(PowR, Run) F(dAlfaDrag, Run)       \
    F(kodDelay, Run) F(kGrafOTO, Run)                                                                               \
    F(kodFile, Run) F(NfileJPL, Run) F(Nfile, Run) F(NfDat, Run) F(NfTxt, Run) F(kodPlan, Run) F(PathFile, Run)     \
    F(PathNab, Run) F(DirImit, Run) F(NameTab, Run) F(TabObs, Run) F(Ntab, Run) F(Npar, Run) F(Nrec, Run)           \
    F(Nvyb, Run) F(N3, Run) F(flagFile, Run) F(kodRunModel, Run)                                                    \
    F(DXrel, Run) F(DYrel, Run) F(DZrel, Run) F(RoRel, Run) F(LongRel, Run) F(BetRel, Run) F(Rrel, Run)             \
    F(Rik, Run) F(Tik, Run) F(Fik, Run) F(FXik, Run) F(FYik, Run) F(FZik, Run) F(LamB, Run) F(BetB, Run)            \
    F(MatR, Run) F(Pprec, Run) F(dPrec, Run) F(PrecTab, Run) F(ObsL, Run) F(ObsB, Run) F(LMST, Run) F(GMST, Run)    \
    F(TAU, Run) F(Azim, Run) F(Hgt, Run) F(dLam, Run) F(EqCentr, Run) F(flagEquinox, Run)                           \
    F(NcoefJPL, Run) F(IptJPL, Run) F(NcJPL, Run) F(DdJPL, Run) F(CoefJPL, Run) F(Tcheb, Run) F(Ucheb, Run)         \
    F(JDsub, Run) F(TauJPL, Run) F(JDbeg, Run) F(JDend, Run) F(JDjpl, Run) F(GodJPL, Run) F(NrecJPL, Run)           \
    F(NrecFile, Run) F(NobjJ, Run)                                                                                  \
    F(kBright, Run) F(Mx, Run) F(MdR, Run) F(MT, Run) F(MAlfa, Run) F(MdAlfa, Run) F(MP, Run) F(MdP, Run)           \
    F(Hpic, Run) F(PicWidth, Run) F(Xpic, Run) F(Ypic, Run)                                                         \
    F(Nobj, Run) F(Nobj2, Run) F(Cnt, Run) F(Nscr, Run) F(Ra, Run) F(Rb, Run) F(MinVal, Run) F(dPar, Run)           \
    F(dParErr, Run) F(dAlfaP100Mn, Run) F(dAlfaP100Sn, Run) F(TxtBuf, Run) F(Txt1, Run) F(Txt2, Run) F(TxtK, Run)   \
    F(TxtObs, Run) F(TxtArr, Run)                                                                                   \
    F(Alfaik, Run) F(Bettaik, Run) F(AlfaVX, Run) F(AlfaVY, Run) F(BettaVZ, Run) F(dAlfaVXi, Run) F(dAlfaVYi, Run)  \
    F(dBettaVZi, Run) F(dAlfaVXk, Run) F(dAlfaVYk, Run) F(dBettaVZk, Run)                                           \
    F(dVXi, Run) F(dVYi, Run) F(dVZi, Run) F(dVXk, Run) F(dVYk, Run) F(dVZk, Run) F(dVi, Run) F(dVk, Run)           \
    F(dViPred, Run) F(dVkPred, Run) F(dViDt, Run) F(dVkDt, Run) F(dViDtPred, Run) F(dVkDtPred, Run) F(d2ViDt, Run)  \
    F(d2VkDt, Run) F(dRdt, Run) F(d2Rdt2, Run) F(AX, Run) F(AY, Run) F(AZ, Run) F(AXpred, Run) F(AYpred, Run)       \
    F(AZpred, Run) F(dAXdt, Run) F(dAYdt, Run) F(dAZdt, Run) F(AXsled, Run) F(AYsled, Run) F(AZsled, Run)           \
    F(AXsled0, Run) F(AYsled0, Run) F(AZsled0, Run) F(dAXi, Run) F(dAYi, Run) F(dAZi, Run) F(dAi, Run)              \
    F(VXsled, Run) F(VYsled, Run) F(VZsled, Run) F(VXzap, Run) F(VYzap, Run) F(VZzap, Run) F(Vzap, Run)             \
    F(Rzap, Run) F(XDX3, Run) F(YDX3, Run) F(ZDX3, Run) F(Xk, Run) F(Yk, Run) F(Zk, Run) F(Tshift, Run)             \
    F(dTstage, Run) F(Tr, Run) F(LawTablesFor, Run)                                                                 \
    /* RunPlanScratch */                                                                                            \
    F(X, RunPlanScratch) F(Z, RunPlanScratch)                                                                       \
    /* ModelSetting */                                                                                              \
    F(kodKal, ModelSetting) F(Hday, ModelSetting) F(kodPgr, ModelSetting) F(kPgr1, ModelSetting)                    \
    F(kPgr2, ModelSetting) F(kodDX, ModelSetting) F(flagDRdt, ModelSetting) F(flagD2R, ModelSetting)                \
    F(flagLV, ModelSetting) F(flagEfull, ModelSetting) F(flagBaryOut, ModelSetting) F(flagBaryCur, ModelSetting)    \
    F(flagTest, ModelSetting) F(kodStop, ModelSetting) F(NumPlan, ModelSetting) F(PathRas, ModelSetting)            \
    F(N1, ModelSetting) F(N2, ModelSetting) F(Masht, ModelSetting) F(Masht2, ModelSetting) F(dY, ModelSetting)      \
    F(Xmouse, ModelSetting) F(Ymouse, ModelSetting)                                                                 \
    /* SetUpElsewhere */                                                                                            \
    F(AlfaL, SetUpElsewhere) F(AlfaP0, SetUpElsewhere) F(AlfaU0, SetUpElsewhere) F(Betta0, SetUpElsewhere)          \
    F(Eks0, SetUpElsewhere) F(R0sr, SetUpElsewhere) F(RsrAU, SetUpElsewhere) F(W0sr, SetUpElsewhere)                \
    F(V0sr, SetUpElsewhere) F(Period0, SetUpElsewhere) F(Diam, SetUpElsewhere) F(mPl, SetUpElsewhere)               \
    F(km, SetUpElsewhere) F(mSol, SetUpElsewhere) F(gamma, SetUpElsewhere) F(mSum, SetUpElsewhere)                  \
    F(X0, SetUpElsewhere) F(Y0, SetUpElsewhere) F(Z0, SetUpElsewhere) F(VX0, SetUpElsewhere)                        \
    F(VY0, SetUpElsewhere) F(VZ0, SetUpElsewhere) F(VXsys, SetUpElsewhere) F(VYsys, SetUpElsewhere)                 \
    F(VZsys, SetUpElsewhere) F(VXsum, SetUpElsewhere) F(VYsum, SetUpElsewhere) F(VZsum, SetUpElsewhere)             \
    F(JD0, SetUpElsewhere) F(JDstart, SetUpElsewhere) F(Lae, SetUpElsewhere) F(kodMoon, SetUpElsewhere)             \
    F(kodBary, SetUpElsewhere) F(ObjOn, SetUpElsewhere) F(PairOn, SetUpElsewhere) F(NobjOn, SetUpElsewhere)         \
    F(KvozL, SetUpElsewhere) F(KvozPl, SetUpElsewhere) F(Npert1, SetUpElsewhere) F(Npert2, SetUpElsewhere)          \
    F(kodPert, SetUpElsewhere) F(ColR, SetUpElsewhere) F(ColG, SetUpElsewhere) F(ColB, SetUpElsewhere)              \
    /* SharedEpoch */                                                                                               \
    F(JDsr, SharedEpoch) F(JDepoh, SharedEpoch)

// The fields of StatState, the same way.
#define ORVANE_STAT_FIELDS(F)                                                                                       \
    /* Run */                                                                                                       \
    F(Nexp, Run)                                                                                                    \
    F(NP1max, Run) F(Nobor, Run)                                                                                    \
    F(RecJPL, Run)                                                                                                  \
    /* SetUpElsewherePlanScratch */                                                                                 \
    F(kmax, SetUpElsewherePlanScratch)                                                                              \
    /* Windows */                                                                                                   \
    F(Nf, Windows) F(N0, Windows) F(Nstar, Windows) F(Nint, Windows) F(Nplan, Windows) F(AlfaZv, Windows)           \
    F(Xi2sr, Windows) F(k1, Windows) F(k2, Windows) F(k3, Windows) F(k4, Windows) F(k5, Windows) F(k6, Windows)     \
    F(k7, Windows) F(PlanStr, Windows) F(Xplan0, Windows) F(Xplan, Windows) F(XlawDT, Windows) F(EXi, Windows)      \
    F(EXi2, Windows) F(EXi4, Windows) F(la2, Windows) F(la4, Windows) F(la4z, Windows) F(Breg, Windows)             \
    F(Yexp, Windows) F(Yras, Windows) F(Yopt, Windows) F(EY, Windows) F(EBii, Windows) F(EXiY, Windows)             \
    F(EXiiY, Windows) F(Ksys, Windows) F(Kel, Windows) F(Nsys, Windows) F(Xopt, Windows) F(XoptN, Windows)          \
    F(X0f, Windows) F(dXf, Windows) F(LevelsKept, Windows) F(LevelsPlan, Windows) F(LevelsX0, Windows)              \
    F(LevelsDX, Windows) F(Xexp, Windows) F(Nfak, Windows) F(Nexp1, Windows) F(Nexp2, Windows) F(dNab100, Windows)  \
    F(dRas100, Windows) F(dRas100Fit, Windows) F(kVesPl, Windows) F(TxtPlan1, Windows) F(TxtPlan2, Windows)         \
    F(TxtPlanW, Windows)                                                                                            \
    F(flagVesPl, Windows) F(ParVyb, Windows) F(dTvyb, Windows) F(ddT, Windows) F(ddTtmp, Windows) F(Ygr, Windows)   \
    F(VesGr, Windows) F(VesSum, Windows) F(VesMax, Windows) F(NpEnd, Windows) F(Igr, Windows) F(Ngr, Windows)       \
    F(NCP0, Windows) F(NCP, Windows) F(EYgr, Windows) F(EdY2, Windows) F(dAlfaP100M, Windows) F(Sigma, Windows)     \
    F(EwX, Windows) F(EwX2, Windows) F(EwX3, Windows) F(EwX4, Windows) F(EwY, Windows) F(EwXY, Windows)             \
    F(EwX2Y, Windows) F(EdL, Windows) F(EdB, Windows) F(EdLabs, Windows) F(EdBabs, Windows) F(XJ, Windows)          \
    F(YJ, Windows) F(ZJ, Windows) F(VXJ, Windows) F(VYJ, Windows) F(VZJ, Windows) F(ParOrb0, Windows)
