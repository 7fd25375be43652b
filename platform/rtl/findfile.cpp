#include "platform/rtl/findfile.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace rtl {

namespace {

// A name's bytes as folded characters, when every one is ASCII: matching a
// folder's names then needs no folded copy of each.
class AsciiFolded {
public:
    explicit AsciiFolded(const char *name) : name_(name), size_(std::strlen(name)) {}
    std::size_t size() const { return size_; }
    char32_t operator[](std::size_t i) const
    {
        return FoldedAscii(static_cast<unsigned char>(name_[i]));
    }
    bool HasDot() const { return std::memchr(name_, '.', size_) != nullptr; }
    static bool Fits(const char *name)
    {
        for (; *name; ++name)
            if (static_cast<unsigned char>(*name) >= 0x80)
                return false;
        return true;
    }

private:
    const char *name_;
    std::size_t size_;
};

template <typename Name>
bool Glob(const Name &name, const std::u32string &pattern, std::size_t patternSize)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < patternSize && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < patternSize && pattern[p] == U'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::u32string::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < patternSize && pattern[p] == U'*')
        ++p;
    return p == patternSize;
}

bool HasDot(const std::u32string &name)
{
    return name.find(U'.') != std::u32string::npos;
}

bool HasDot(const AsciiFolded &name)
{
    return name.HasDot();
}

// MatchesPattern over a folded name and a folded pattern.
template <typename Name>
bool MatchesFolded(const Name &folded, const std::u32string &wanted)
{
    if (Glob(folded, wanted, wanted.size()))
        return true;
    const bool anyExtension = wanted.size() >= 2 && wanted.compare(wanted.size() - 2, 2, U".*") == 0;
    return anyExtension && !HasDot(folded) && Glob(folded, wanted, wanted.size() - 2);
}

bool MatchesFolded(const char *name, const std::u32string &wanted)
{
    return AsciiFolded::Fits(name) ? MatchesFolded(AsciiFolded(name), wanted)
                                   : MatchesFolded(FoldedText(name), wanted);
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

namespace {

// Splits a search path into the host folder it names and its pattern,
// folded. The folder is named without the separator before the pattern
// (except a root's), so that a folder of 255 characters can be searched.
int OpenSearch(const std::string &path, std::string &folder, std::u32string &wanted)
{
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
    try {
        folder = folderPath.empty() ? CurrentHostDir() : ToHostPath(folderPath);
    } catch (const Exception &) {
        return errPathNotFound; // an unmapped drive or an overlong path names no folder
    }
    wanted = FoldedText(pattern);
    return 0;
}

// Calls found(name, type) for each entry of the folder whose name matches,
// "." and ".." left out; type is the entry's d_type.
template <typename Found>
int ScanFolder(const std::string &folder, const std::u32string &wanted, Found found)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? errPathNotFound : errNoMoreFiles;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if ((name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            || !MatchesFolded(name, wanted))
            continue;
        found(dirfd(dir), name, entry->d_type);
    }
    ::closedir(dir); // read only: a failed close loses nothing
    return 0;
}

} // namespace

int FindFirst(const std::string &path, int attr, TSearchRec &rec)
{
    FindClose(rec);
    std::string folder;
    std::u32string wanted;
    if (const int opened = OpenSearch(path, folder, wanted))
        return opened;
    const int scanned = ScanFolder(folder, wanted, [&](int, const char *name, unsigned char) {
        const int entryAttr = HostFileAttr(HostPathIn(folder, name));
        if (ShownByMask(entryAttr, attr))
            rec.matches.emplace_back(name, entryAttr);
    });
    if (scanned)
        return scanned;
    std::sort(rec.matches.begin(), rec.matches.end());
    return FindNext(rec);
}

int FindNames(const std::string &path, int attr, std::vector<std::string> &names)
{
    names.clear();
    std::string folder;
    std::u32string wanted;
    if (const int opened = OpenSearch(path, folder, wanted))
        return opened;
    const int scanned = ScanFolder(folder, wanted, [&](int dir, const char *name, unsigned char type) {
        int kind = type == DT_REG ? faArchive : type == DT_DIR ? faDirectory : 0;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            // A link counts as what it names, as HostFileAttr sees it.
            struct stat info {};
            if (::fstatat(dir, name, &info, 0) == 0)
                kind = S_ISREG(info.st_mode) ? faArchive : S_ISDIR(info.st_mode) ? faDirectory : 0;
        }
        const int shownAttr = kind | (name[0] == '.' ? faHidden : 0);
        if (kind != 0 && ShownByMask(shownAttr, attr))
            names.emplace_back(name);
    });
    if (scanned)
        return scanned;
    return names.empty() ? errNoMoreFiles : 0;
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
