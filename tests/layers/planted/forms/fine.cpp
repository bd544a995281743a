// What a form may include.
#include "bookmarks/scan_bookmarks.h"
#include "forms/about_box.h"
#include <string>
