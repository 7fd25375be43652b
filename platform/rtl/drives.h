#pragma once
// Drive letters mapped to host folders, the current drive and one current
// directory per drive. The process's own working directory is never changed.
// System paths use either separator; doubled separators are harmless.
#include <map>
#include <string>

namespace rtl {

namespace Drives {

// Letter ('C') -> host folder. Default: C: the user's home folder, Z: "/",
// then the [Drives] section of the platform settings file in the Windows
// directory.
void SetMap(const std::map<char, std::string> &map);
std::map<char, std::string> Map();
// Rebuilds the default map and resets every current directory to the root.
void Reset();

} // namespace Drives

// Maps a system path (absolute, drive-relative or relative to the current
// directory) to a host path. Raises EInOutError for an unmapped drive and
// ETextTooLong for a path over 255 characters.
std::string ToHostPath(const std::string &systemPath);
// Maps a host path back to a system path ("C:\glyphs\ok.bmp"); empty when no
// drive covers it.
std::string ToSystemPath(const std::string &hostPath);

// Changes the current directory (and the current drive when the path names
// one). Raises EInOutError when the drive or folder does not exist.
void ChDir(const std::string &path);
// The current directory of a drive: 0 the current drive, 1 A:, 3 C: ...
std::string GetDir(int drive);
std::string GetCurrentDir();
// The host folder that stands for the current directory.
std::string CurrentHostDir();

// The Windows directory: $PICTAVO_WINDIR, else $XDG_CONFIG_HOME/pictavo
// (default ~/.config/pictavo). A host path.
std::string WindowsDirectory();

} // namespace rtl
