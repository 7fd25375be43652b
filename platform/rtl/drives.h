#pragma once
// Drive letters mapped to host folders, the current drive and one current
// directory per drive. The process's own working directory is never changed.
// System paths use either separator; doubled separators are harmless.
//
// The drive map: C: is the user's home folder and Z: is "/", then the
// [Drives] section of PICTAVO.INI in the Windows directory changes it, one
// key per drive letter with an absolute host folder; an empty value removes
// a drive, and other keys or relative folders are ignored:
//
//     [Drives]
//     C=/home/me/glyphs
//     D=/mnt/shared
//     Z=
#include "platform/api.h"

#include <map>
#include <string>

namespace rtl {

namespace Drives {

// Letter ('C') -> host folder; the default map is read at first use. SetMap
// and Reset make C: current (or the first mapped drive when C: is not) and
// every drive's current directory its root.
PICTAVO_PLATFORM_API void SetMap(const std::map<char, std::string> &map);
PICTAVO_PLATFORM_API std::map<char, std::string> Map();
// Rebuilds the default map, reading PICTAVO.INI again.
PICTAVO_PLATFORM_API void Reset();

} // namespace Drives

// Maps a system path (absolute, drive-relative or relative to the current
// directory) to a host path. "." and ".." are resolved by name and never
// leave the drive's folder. Raises EInOutError for an unmapped drive and
// ETextTooLong when the path or the full path it names ("C:\...") is over
// 255 characters.
PICTAVO_PLATFORM_API std::string ToHostPath(const std::string &systemPath);
// Maps a host path back to a system path ("C:\glyphs\ok.bmp") through the
// drive with the longest folder that covers it; empty when none does.
PICTAVO_PLATFORM_API std::string ToSystemPath(const std::string &hostPath);

// Changes the current directory of a drive. A path that names a drive makes
// that drive current first, and "X:" alone changes nothing more; the drive
// stays current even when the folder then fails. Empty text changes nothing.
// Raises EInOutError for an unmapped drive (nothing changes) or a missing
// folder, and ETextTooLong as ToHostPath does; the directory then stays.
PICTAVO_PLATFORM_API void ChDir(const std::string &path);
// The current directory of a drive ("C:\glyphs", "D:\"): 0 the current
// drive, 1 A:, 3 C: ... An unmapped drive reports its root.
PICTAVO_PLATFORM_API std::string GetDir(int drive);
PICTAVO_PLATFORM_API std::string GetCurrentDir();
// The host folder that stands for the current directory.
PICTAVO_PLATFORM_API std::string CurrentHostDir();

// The Windows directory: $PICTAVO_WINDIR, else $XDG_CONFIG_HOME/pictavo
// (default ~/.config/pictavo). A host path.
PICTAVO_PLATFORM_API std::string WindowsDirectory();

// Host paths of system paths, each folder of a rooted path ("C:\glyphs\")
// looked up once: for a run of look-ups over which the drives and the
// folders' spelling stay the same (a grid's painting). A file found as spelt
// in its folder gets the folder's host path and its name; every other path
// is looked up whole, as ToHostPath does, which raises as it does.
class PICTAVO_PLATFORM_API FolderHostPaths {
public:
    std::string HostPathOf(const std::string &systemPath);
    // Starts a new run: folders are looked up again.
    void Forget() { folders_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> folders_;
};

} // namespace rtl
