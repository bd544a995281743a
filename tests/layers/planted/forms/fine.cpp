// What a form may include.
#include <string>

#include "bookmarks/scan_bookmarks.h"
#include "forms/about_box.h"
