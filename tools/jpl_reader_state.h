#pragma once
// The DE405 reader's state as another user of it left it: the open file and the place in it, the record
// in memory and the reader's shared variables. A window that evaluates the ephemeris for a date of its own
// while a run may be reading on record by record (the model's replay, the sky simulator) saves this first
// and restores it afterwards, so the run goes on with its next record as if nothing had happened.

#include <cstdint>
#include <vector>

struct JplReaderState {
    bool fileOpen = false;   // a DE405 file was open (the reader's own knowledge)
    int32_t GodJPL = 0;
    int16_t NrecJPL = 0;
    int16_t NrecFile = 0;
    int16_t NfileJPL = 0;
    int16_t kodFile = 0;
    int16_t Nscr = 0;
    double JDbeg = 0;
    double JDend = 0;
    double JDjpl = 0;
    std::vector<double> RecJPL;
};

JplReaderState SaveJplReader();

// Puts the reader back: with a file open before, that file is opened again and read up to and including the
// record that was read last, so the next read gives the record after it; with none open, the file the caller
// opened is closed (kodFile then says what it said before, never 10 for a closed file). The record in memory
// and the shared variables get their saved values. Returns false when the file cannot be read again (the
// reader has then shown its message and no file is open).
bool RestoreJplReader(const JplReaderState& s);
