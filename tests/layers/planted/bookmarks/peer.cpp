// A subsystem that uses a peer it may not.
#include "cacheindex/index_table.h"
#include "navigator/offer_page.h"
#include "pages/output_page.h"
