// The file services of the DOS world, all by DOS path resolved through an
// Env: attributes, packed dates, find first/next, file and folder operations,
// binary and text files. Each has a header of its own; this one gathers them.
#pragma once

#include "win/binary_file.h"
#include "win/dos_time.h"
#include "win/file_attributes.h"
#include "win/file_ops.h"
#include "win/finder.h"
#include "win/text_file.h"
