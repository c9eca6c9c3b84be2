// The windows that Form1 opens, by number (FormN). A window joins this table when it is built; until
// then its button in Form1 is disabled, so a user can tell that it does nothing yet.
#include "initial_data/Form1.h"

#include "platform/forms.h"
#include "tools/Form12.h"
#include "tools/Form14.h"
#include "tools/Form24.h"

// Shows window `number` modeless beside Form1 (which stays open); with `open` false it only answers
// whether the program has that window.
bool Form1::OpenWindow(int number, bool open)
{
    (void)open;
    switch (number) {
    // case 2: if (open) forms.show<Form2>(); return true;
    case 12: if (open) forms.show<Form12>(); return true;
    case 14: if (open) forms.show<Form14>(); return true;
    case 24: if (open) forms.show<Form24>(); return true;
    default:
        return false;
    }
}
