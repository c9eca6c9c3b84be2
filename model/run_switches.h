#pragma once
// The check boxes of the modelling window that the run loop and the equations of motion read at every
// step. The window keeps them equal to its boxes: it sets them before it enters the loop and again after
// every event pump (the only place where the user can change a box during a run), so the loop and the
// right-hand side never touch a control.

struct RunSwitches {
    bool Xsol0 = true;        // "Xsol=0": the Sun is the coordinate centre
    bool Xzem0 = false;       // "Xzem=0": the Earth is the coordinate centre
    bool Xcm0 = false;        // "Хцм=0": the centre of mass is the coordinate centre (wins over the two above)
    bool measure = true;      // "Найти показатели планеты №": measure the chosen body's orbit
    bool endAtYear = true;    // "закончить в": end the run when the date reaches the year after GodEnd
    bool testText = false;    // "текст теста": test lines, snapshot and test display at every evaluation
    bool renew = true;        // "+0 обновить": the measurement renews its references from measured values
};

inline RunSwitches RunSw;
