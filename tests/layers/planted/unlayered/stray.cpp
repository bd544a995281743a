// A folder the layers do not name.
#include "win/env.h"
