// Drive types as a Wine prefix records them: the value "x:" of the key
// [Software\\Wine\\Drives] in <prefix>/system.reg ("hd", "floppy", "cdrom",
// "network", "ramdisk"), else what the host says of the folder the drive
// points at (an ISO 9660 or UDF mount is a CD-ROM, an NFS or SMB mount a
// network drive), else fixed; A: and B: are removable unless recorded.
#pragma once

#include <filesystem>
#include <optional>

#include "win/paths/env.h"

namespace win::detail {

// The type recorded for a drive letter in a Wine system.reg; nothing when the
// file or the value is missing or names no known type.
std::optional<DriveType> RecordedDriveType(const std::filesystem::path& system_reg, char letter);

// The type the host's file system kind gives a drive's root folder (which
// exists); nothing when the kind says nothing.
std::optional<DriveType> HostDriveType(const std::filesystem::path& root);

}  // namespace win::detail
