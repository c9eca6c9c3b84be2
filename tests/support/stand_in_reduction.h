#pragma once
// A stand-in data source of the reduction window: the observed place of each epoch it is asked for is the
// count of epochs so far (longitude 100 + n, latitude 0,5), and it notes the epochs (UT Julian dates). An
// observation file of it has no records: its reader answers End.

#include "core/main_state.h"
#include "observations/Form10.h"

#include <QList>

class StandInEpochs : public ReductionSource {
public:
    QList<double> epochs;
    TableEval EvalTable() override
    {
        epochs << Main.JDut;
        Main.LamB[Main.Nvyb] = 100 + epochs.size();
        Main.BetB[Main.Nvyb] = 0.5;
        return {};
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
};
