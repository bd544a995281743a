// The file services of the DOS world, all by DOS path resolved through an
// Env: attributes, packed dates, find first/next, file and folder operations,
// binary and text files. Each has a header of its own; this one gathers them.
#pragma once

#include "win/files/binary_file.h"
#include "win/files/dos_time.h"
#include "win/files/file_attributes.h"
#include "win/files/file_ops.h"
#include "win/files/finder.h"
#include "win/files/text_file.h"
