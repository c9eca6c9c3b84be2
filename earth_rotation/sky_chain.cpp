#include "earth_rotation/sky_chain.h"
