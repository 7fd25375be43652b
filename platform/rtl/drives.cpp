/*
 * Translates between drive-letter paths and host paths through one process-wide DriveState. A path
 * first picks its drive, is then resolved by name into folder parts from that drive's root, and is
 * finally joined to the mapped host folder. The public functions take stateMutex and hand the
 * state to helpers that do no locking themselves. The state is built from the environment and the
 * settings file at first use, and replacing the map also resets the current drive and directories.
 */
#include "platform/rtl/drives.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inidocument.h"
#include "platform/rtl/text.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

using Parts = std::vector<std::string>;

// Keys of map are upper-case letters and its folders have gone through NormalFolder. A drive
// without an entry in directories is at its root.
struct DriveState {
    std::map<char, std::string> map;
    char current = 'C';
    std::map<char, Parts> directories;
};

std::string HomeFolder()
{
    // An empty HOME counts as unset, so the password entry is asked next and "/" is the last
    // resort.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

char Upper(char letter)
{
    // The cast matters: toupper is undefined for negative char values other than EOF.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// Lexically normal, without a trailing separator (except "/").
std::string NormalFolder(const std::string &hostPath)
{
    // ToSystemPath compares folders as text, so both sides need this one form: "/home/me/../x/"
    // becomes "/home/x".
    std::string folder = std::filesystem::path(hostPath).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Non-letters are dropped. If both 'C' and 'c' are given, 'c' wins, because it comes later in the
// map's order and overwrites the entry.
std::map<char, std::string> Normalised(const std::map<char, std::string> &map)
{
    std::map<char, std::string> result;
    for (const auto &[letter, folder] : map) {
        if (std::isalpha(static_cast<unsigned char>(letter)))
            result[Upper(letter)] = NormalFolder(folder);
    }
    return result;
}

std::map<char, std::string> DefaultMap()
{
    std::map<char, std::string> map{{'C', HomeFolder()}, {'Z', "/"}};
    std::string bytes;
    try {
        if (!ReadHostFile(FindHostName(WindowsDirectory(), "PICTAVO.INI"), bytes))
            return Normalised(map);
    } catch (const EInOutError &) {
        return Normalised(map); // an unreadable settings file leaves the defaults
    }
    const IniDocument settings(bytes);
    for (const std::string &key : settings.Keys("Drives")) {
        // The trimmed letter only chooses the drive; the value is still looked up under the key as
        // Keys returned it.
        const std::string letter = TrimIniName(key);
        if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
            continue;
        const auto value = settings.Value("Drives", key);
        if (!value)
            continue; // a line without '=' names no folder
        const std::string folder = *value;
        const char drive = Upper(letter[0]);
        if (folder.empty())
            map.erase(drive);
        else if (folder[0] == '/')
            map[drive] = folder;
    }
    return Normalised(map);
}

// Guards the state behind State(). It is not recursive, so a function holding it must not call a
// public one that locks it, such as CurrentHostDir or GetDir.
std::mutex stateMutex;

void Restart(DriveState &state, std::map<char, std::string> map)
{
    state.map = std::move(map);
    // With D: and Z: mapped but no C:, D: becomes current. An empty map keeps 'C', which DriveOf
    // then rejects.
    state.current = state.map.empty() || state.map.count('C') ? 'C' : state.map.begin()->first;
    state.directories.clear();
}

// Callers hold stateMutex.
DriveState &State()
{
    // Built on the first call, while the caller holds the mutex. This works because
    // WindowsDirectory and HomeFolder read the environment without locking. If the build throws,
    // the next call tries again.
    static DriveState state = [] {
        DriveState initial;
        Restart(initial, DefaultMap());
        return initial;
    }();
    return state;
}

bool NamesDrive(const std::string &path)
{
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// A letter it returns is a key of the map, which HostOf relies on when it calls map.at.
char DriveOf(const DriveState &state, const std::string &path)
{
    const char drive = NamesDrive(path) ? Upper(path[0]) : state.current;
    if (!state.map.count(drive))
        throw EInOutError(std::string("Drive ") + drive + ": does not exist");
    return drive;
}

// The folder names of a drive's current directory, from its root.
Parts CurrentParts(const DriveState &state, char drive)
{
    const auto current = state.directories.find(drive);
    return current == state.directories.end() ? Parts() : current->second;
}

// The folder names of a path on its drive, from the drive's root.
Parts Resolve(const DriveState &state, char drive, const std::string &path)
{
    // The one byte a host name cannot hold: the system would end the name
    // there, after ".." was resolved, and name another folder.
    if (path.find('\0') != std::string::npos)
        throw EInOutError("Cannot use a path that holds a NUL character");
    const std::string rest = NamesDrive(path) ? path.substr(2) : path;
    const bool fromRoot = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // "D:a" continues from D:'s own current directory, "D:\a" starts at its root. With D: in \x,
    // "D:a\..\b" gives the parts x, b.
    Parts parts = fromRoot ? Parts() : CurrentParts(state, drive);
    std::string::size_type start = 0;
    // The last name ends at rest.size(), which puts start one past it and ends the loop. Doubled
    // or trailing separators give empty names, which are skipped.
    while (start <= rest.size()) {
        std::string::size_type end = rest.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string name = rest.substr(start, end - start);
        if (name == "..") {
            // At the root ".." removes nothing, so a path cannot climb above the drive's folder.
            if (!parts.empty())
                parts.pop_back();
        } else if (!name.empty() && name != ".") {
            parts.push_back(name);
        }
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::string &root, const Parts &parts, char separator)
{
    std::string path = root;
    for (const std::string &name : parts) {
        // Roots such as "/" and "C:\" already end in a separator and must not get a second one.
        if (path.empty() || path.back() != separator)
            path += separator;
        path += name;
    }
    return path;
}

// As on the original file system, a name matches without regard to case: a
// part that does not exist as spelt takes the spelling of one that does. An
// exact match always wins.
std::string HostOf(const DriveState &state, char drive, const Parts &parts)
{
    // A path that exists as spelt is the common case, and one look settles it.
    std::string path = state.map.at(drive);
    const std::string exact = Join(path, parts, '/');
    struct stat exactInfo {};
    // lstat does not follow links, so a link whose target is gone still counts as existing under
    // its own spelling.
    if (::lstat(exact.c_str(), &exactInfo) == 0)
        return exact;
    // Each part is matched inside the folder found so far. Once a result is not an existing
    // directory, there is nothing to search, and the remaining parts are appended as spelt.
    bool resolving = true;
    for (const std::string &name : parts) {
        if (resolving) {
            path = FindHostName(path, name);
            struct stat info {};
            resolving = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } else {
            path = Join(path, {name}, '/');
        }
    }
    return path;
}

std::string SystemOf(char drive, const Parts &parts)
{
    return Join(std::string(1, drive) + ":\\", parts, '\\');
}

// A short relative name can still make a full path over 255 characters, which
// the system could only hold cut, naming another file.
Parts ResolveChecked(const DriveState &state, char drive, const std::string &path)
{
    Parts parts = Resolve(state, drive, path);
    // Called for the exception it raises; the checked text itself is not needed.
    CheckedPath(SystemOf(drive, parts));
    return parts;
}

} // namespace

namespace Drives {

void SetMap(const std::map<char, std::string> &map)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Restart(State(), Normalised(map));
}

std::map<char, std::string> Map()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return State().map;
}

void Reset()
{
    // The settings file is read before locking, so other threads' path look-ups do not wait for
    // it.
    std::map<char, std::string> map = DefaultMap();
    std::lock_guard<std::mutex> lock(stateMutex);
    Restart(State(), std::move(map));
}

} // namespace Drives

std::string ToHostPath(const std::string &systemPath)
{
    CheckedPath(systemPath);
    std::lock_guard<std::mutex> lock(stateMutex);
    const DriveState &state = State();
    const char drive = DriveOf(state, systemPath);
    return HostOf(state, drive, ResolveChecked(state, drive, systemPath));
}

std::string ToSystemPath(const std::string &hostPath)
{
    if (hostPath.empty())
        return std::string();
    // CurrentHostDir takes stateMutex itself, so it has to run before the lock below.
    const std::string absolute = hostPath[0] == '/' ? hostPath : CurrentHostDir() + "/" + hostPath;
    const std::string path = NormalFolder(absolute);
    std::lock_guard<std::mutex> lock(stateMutex);
    char best = 0;
    std::string::size_type bestLength = 0;
    for (const auto &[letter, root] : State().map) {
        // The character after the root must be a separator: "/home/me" covers "/home/me/a" but not
        // "/home/me2". The index is valid because path is longer than root when the prefix matches
        // and the two differ.
        const bool covers = path == root
            || (path.compare(0, root.size(), root) == 0 && (root == "/" || path[root.size()] == '/'));
        // Strictly longer, so of two drives mapped to the same folder the lower letter is kept.
        if (covers && (best == 0 || root.size() > bestLength)) {
            best = letter;
            bestLength = root.size();
        }
    }
    if (best == 0)
        return std::string();
    std::string rest = path.substr(bestLength);
    for (char &c : rest) {
        if (c == '/')
            c = '\\';
    }
    const std::string prefix = std::string(1, best) + ":";
    // Under "/home/me" the rest starts with a backslash, as in "\a.bmp". Under "/" the root's
    // length includes the slash, so the rest is "a.bmp" and the separator is added here.
    return rest.empty() || rest[0] != '\\' ? prefix + "\\" + rest : prefix + rest;
}

void ChDir(const std::string &path)
{
    if (path.empty())
        return;
    CheckedPath(path);
    std::lock_guard<std::mutex> lock(stateMutex);
    DriveState &state = State();
    const char drive = DriveOf(state, path);
    if (NamesDrive(path)) {
        state.current = drive;
        if (path.size() == 2)
            return;
    }
    const Parts parts = ResolveChecked(state, drive, path);
    struct stat info {};
    if (::stat(HostOf(state, drive, parts).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw EInOutError("Cannot change to " + path + ": no such folder");
    // Stored last, so that an earlier exception leaves the directory as it was. The parts keep the
    // caller's spelling, and HostOf matches them afresh at each use.
    state.directories[drive] = parts;
}

std::string GetDir(int drive)
{
    if (drive < 0 || drive > 26)
        throw ERangeError("Range check error");
    std::lock_guard<std::mutex> lock(stateMutex);
    const DriveState &state = State();
    const char letter = drive == 0 ? state.current : static_cast<char>('A' + drive - 1);
    return SystemOf(letter, CurrentParts(state, letter));
}

std::string GetCurrentDir()
{
    return GetDir(0);
}

std::string CurrentHostDir()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    const DriveState &state = State();
    // An empty path names no drive, so this yields the current one, or raises if it is unmapped.
    const char drive = DriveOf(state, std::string());
    return HostOf(state, drive, CurrentParts(state, drive));
}

std::string WindowsDirectory()
{
    if (const char *windir = std::getenv("PICTAVO_WINDIR"); windir && *windir)
        return NormalFolder(windir);
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return NormalFolder(std::string(config) + "/pictavo");
    return NormalFolder(HomeFolder() + "/.config/pictavo");
}

std::string FolderHostPaths::HostPathOf(const std::string &systemPath)
{
    // At least three characters with a separator at index 2 guarantee that the backward search
    // below stops, with cut no less than 3.
    const bool rooted = systemPath.size() >= 3 && systemPath.size() <= kMaxTextLength && NamesDrive(systemPath) &&
                        (systemPath[2] == '\\' || systemPath[2] == '/');
    if (!rooted)
        return ToHostPath(systemPath);
    size_t cut = systemPath.size(); // just after the last separator
    while (systemPath[cut - 1] != '\\' && systemPath[cut - 1] != '/')
        --cut;
    const std::string_view name = std::string_view(systemPath).substr(cut);
    // These are not file names to append: "." and ".." have to be resolved against the folder.
    if (name.empty() || name == "." || name == "..")
        return ToHostPath(systemPath);
    // "C:\glyphs\ok.bmp" splits at 10 into "C:\glyphs\" and "ok.bmp". The separator stays with the
    // folder, since "C:" alone would mean the drive's current directory.
    const std::string_view folder = std::string_view(systemPath).substr(0, cut);
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        std::string host;
        try {
            host = ToHostPath(std::string(folder));
        } catch (const Exception &) {
            return ToHostPath(systemPath); // raises as the whole path does
        }
        // Stored only after a successful look-up, so a folder that failed is tried again next
        // time.
        found = folders_.emplace(std::string(folder), std::move(host)).first;
    }
    return HostPathIn(found->second, name);
}

} // namespace rtl
