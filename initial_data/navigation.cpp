// The windows that Form1 opens, by number (FormN). A window joins this table when it is built; until
// then its button in Form1 is disabled, so a user can tell that it does nothing yet.
#include "initial_data/Form1.h"

#include "experiments/Form18.h"
#include "gravity_benches/Form25.h"
#include "initial_data/Form3.h"
#include "initial_data/Form4.h"
#include "initial_data/Form5.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "platform/forms.h"
#include "tools/Form11.h"
#include "tools/Form12.h"
#include "tools/Form14.h"
#include "tools/Form20.h"
#include "tools/Form24.h"

// Shows window `number` modeless beside Form1 (which stays open); with `open` false it only answers
// whether the program has that window.
bool Form1::OpenWindow(int number, bool open)
{
    switch (number) {
    case 2: if (open) forms.show<Form2>(); return true;
    case 3: if (open) forms.show<Form3>(); return true;
    case 4: if (open) forms.show<Form4>(); return true;
    case 5: if (open) forms.show<Form5>(); return true;
    case 10: if (open) forms.show<Form10>(); return true;
    case 11: if (open) forms.show<Form11>(); return true;
    case 12: if (open) forms.show<Form12>(); return true;
    case 14: if (open) forms.show<Form14>(); return true;
    case 18: if (open) forms.show<Form18>(); return true;
    case 20: if (open) forms.show<Form20>(); return true;
    case 24: if (open) forms.show<Form24>(); return true;
    case 25: if (open) forms.show<Form25>(); return true;
    default:
        return false;
    }
}
