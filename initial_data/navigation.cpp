// The windows that Form1 opens, by number (FormN). A window joins this table when it is built; until
// then its button in Form1 is disabled, so a user can tell that it does nothing yet.
#include "initial_data/Form1.h"
#include "initial_data/Form3.h"
#include "initial_data/Form4.h"
#include "initial_data/Form5.h"

#include "platform/forms.h"

// Shows window `number` modeless beside Form1 (which stays open); with `open` false it only answers
// whether the program has that window.
bool Form1::OpenWindow(int number, bool open)
{
    (void)open;
    switch (number) {
    // case 2: if (open) forms.show<Form2>(); return true;
    case 3: if (open) forms.show<Form3>(); return true;
    case 4: if (open) forms.show<Form4>(); return true;
    case 5: if (open) forms.show<Form5>(); return true;
    default:
        return false;
    }
}
