// The object data file reader on any bytes. A refused file changes nothing shared; an accepted one has its
// date converted and is put into the shared state as the startup window does, and written back out as its
// 15 lines.

#include <cstdint>

#include "core/calendar.h"
#include "fuzz/fuzz_support.h"
#include "initial_data/object_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    ObjectData read;
    if (!ParseObjectData(fuzz::Bytes(data, size), read)) {
        fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "a refused object data file changed the shared state");
        return 0;
    }
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading an object data file changed the shared state");
    Main.ErrDate = 0;
    (void)DateToJD(read.day1000 / 1000, read.month, read.year);
    if (Main.ErrDate == 1)
        return 0;  // the window stops here with the date routine's message
    ObjectDataToState(read);
    ObjectData again;
    if (ObjectDataFromState(read.day1000 / 1000, read.month, read.year, again))
        fuzz::Require(ObjectDataLines(again).size() == 15, "an object data file of other than 15 lines");
    return 0;
}
