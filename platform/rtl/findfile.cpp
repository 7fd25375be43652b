#include "platform/rtl/findfile.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>

namespace rtl {

namespace {

bool Glob(const std::u32string &name, const std::u32string &pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::u32string::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

// MatchesPattern over case-folded texts.
bool MatchesFolded(const std::u32string &folded, const std::u32string &wanted)
{
    if (Glob(folded, wanted))
        return true;
    const bool anyExtension = wanted.size() >= 2 && wanted.compare(wanted.size() - 2, 2, U".*") == 0;
    return anyExtension && folded.find(U'.') == std::u32string::npos
        && Glob(folded, wanted.substr(0, wanted.size() - 2));
}

bool ShownByMask(int entryAttr, int mask)
{
    return mask != faVolumeID && (entryAttr & (faHidden | faSysFile | faDirectory) & ~mask) == 0;
}

} // namespace

bool MatchesPattern(const std::string &name, const std::string &pattern)
{
    return MatchesFolded(FoldedText(name), FoldedText(pattern));
}

int FindFirst(const std::string &path, int attr, TSearchRec &rec)
{
    FindClose(rec);
    // The folder is named without the separator before the pattern (except a
    // root's), so that a folder of 255 characters can be searched.
    std::string folderPath;
    std::string pattern = path;
    const std::string::size_type split = path.find_last_of("\\/");
    if (split != std::string::npos) {
        const bool root = split == 0 || (split == 2 && path[1] == ':');
        folderPath = path.substr(0, root ? split + 1 : split);
        pattern = path.substr(split + 1);
    } else if (path.size() >= 2 && path[1] == ':') {
        folderPath = path.substr(0, 2);
        pattern = path.substr(2);
    }
    std::string folder;
    try {
        folder = folderPath.empty() ? CurrentHostDir() : ToHostPath(folderPath);
    } catch (const Exception &) {
        return errPathNotFound; // an unmapped drive or an overlong path names no folder
    }

    const std::u32string wanted = FoldedText(pattern);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? errPathNotFound : errNoMoreFiles;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !MatchesFolded(FoldedText(name), wanted))
            continue;
        const int entryAttr = HostFileAttr(folder + (folder == "/" ? "" : "/") + name);
        if (ShownByMask(entryAttr, attr))
            rec.matches.emplace_back(name, entryAttr);
    }
    ::closedir(dir); // read only: a failed close loses nothing
    std::sort(rec.matches.begin(), rec.matches.end());
    return FindNext(rec);
}

int FindNext(TSearchRec &rec)
{
    if (rec.next >= rec.matches.size())
        return errNoMoreFiles;
    rec.Name = rec.matches[rec.next].first;
    rec.Attr = rec.matches[rec.next].second;
    ++rec.next;
    return 0;
}

void FindClose(TSearchRec &rec)
{
    rec = TSearchRec();
}

} // namespace rtl
