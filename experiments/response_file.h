#pragma once
// The response file of a test series (\Dat\NabPlan<k>.txt) as the plan workbench reads it. The model
// writes it (model/run_files.h): a title line; the factor count k, the run count N and the reference
// value x 10^6 in print zones; k lines of the zero level x 10^6 and the interval x 10^6; one separator
// line; then N records of the run number and the response x 10^6.
//
// Reading, line by line: the title and the separator are whole lines and not used; every other line
// holds exactly its count of numbers (3 on the second line, 2 on the others), separated by blanks (a
// comma after an item separates too), written with a decimal point (an optional sign and exponent, "D"
// accepted as the exponent letter). A comma between two digits is a decimal comma: the model prints a
// scaled value of 10^15 or more as "1,00002E+15", which must read as one number, not as "1" and a
// shifted rest of the file. The two counts must be whole numbers. The counts are checked against the
// plan right after the second line, before anything else is read; every value but the counts and the
// run numbers is divided by 10^6. A value that is not a finite number, a line with another count of
// items, or counts outside the tables make the file unreadable.
//
// No shared state is touched: the caller applies the result only when the whole file was read.

#include "core/plans.h"

#include <array>
#include <string_view>

enum class ResponseFileStatus {
    Ok,             // everything read
    ReadError,      // an item missing or not a number
    CountMismatch,  // the factor or run count is not the plan's
};

struct ResponseFileData {
    ResponseFileStatus status = ResponseFileStatus::ReadError;
    int factors = 0;                  // k from the file
    int runs = 0;                     // N from the file
    double yopt = 0;                  // reference value
    std::array<double, 7> x0{};       // zero level of factor 1..k
    std::array<double, 7> dx{};       // interval of factor 1..k
    std::array<double, kMaxRun + 1> y{}; // response of run 1..N
};

// Parses the bytes of a response file for a plan of `planFactors` factors (2..6) and `planRuns` runs
// (at most kMaxRun). Never reads outside `bytes`.
ResponseFileData ParseResponseFile(std::string_view bytes, int planFactors, int planRuns);
