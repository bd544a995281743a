// A lower layer that reaches up.
#include "forms/main_win.h"
#include "win/paths/env.h"
