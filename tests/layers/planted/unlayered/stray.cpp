// A folder the layers do not name.
#include "win/paths/env.h"
