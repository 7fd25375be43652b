#include "platform/rtl/foldednames.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/hostfile.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace rtl {

namespace {

struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified {};
    timespec changed {};
};

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameVersion(const Version &a, const Version &b)
{
    return a.device == b.device && a.inode == b.inode && a.modified == b.modified && a.changed == b.changed;
}

int64_t Nanoseconds(const timespec &t)
{
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A change right after the read may keep the folder's times as they were:
// file systems stamp times from a clock that ticks every few milliseconds,
// or (a time without nanoseconds) in whole seconds. A listing read that
// soon after the folder's last change is used once and then read again.
bool SettledBefore(const Version &version, const timespec &readAt)
{
    const timespec &latest = Nanoseconds(version.changed) > Nanoseconds(version.modified) ? version.changed
                                                                                          : version.modified;
    const int64_t margin = latest.tv_nsec == 0 ? 2000000000 : 20000000;
    return Nanoseconds(latest) + margin <= Nanoseconds(readAt);
}

struct Listing {
    Version version;
    bool settled = false;
    uint64_t lastUse = 0;
    // Folded name -> its spellings, in byte order.
    std::unordered_map<std::u32string, std::vector<std::string>> names;
};

// A few folders are enough: the glyph folder, the favourites' and the
// Windows directory.
constexpr std::size_t kListings = 8;

std::mutex listingsMutex;
std::map<std::string, Listing> listings;
uint64_t uses = 0;

bool Read(const std::string &folder, Listing &listing)
{
    timespec readAt {};
    ::clock_gettime(CLOCK_REALTIME, &readAt);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    listing.names.clear();
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::vector<std::string> &spellings = listing.names[FoldedText(name)];
        spellings.insert(std::upper_bound(spellings.begin(), spellings.end(), name), name);
    }
    ::closedir(dir);
    listing.settled = SettledBefore(listing.version, readAt);
    return true;
}

} // namespace

std::optional<std::string> SpellingIn(const std::string &folder, const std::string &name)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::nullopt;
    const Version version{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
    const std::lock_guard<std::mutex> guard(listingsMutex);
    auto found = listings.find(folder);
    if (found == listings.end() || !found->second.settled || !SameVersion(found->second.version, version)) {
        // A name there as spelt needs no listing of a folder not listed as it is now.
        struct stat exact {};
        if (::lstat(HostPathIn(folder, name).c_str(), &exact) == 0)
            return name;
        if (found == listings.end()) {
            if (listings.size() >= kListings) {
                auto oldest = listings.begin();
                for (auto at = listings.begin(); at != listings.end(); ++at) {
                    if (at->second.lastUse < oldest->second.lastUse)
                        oldest = at;
                }
                listings.erase(oldest);
            }
            found = listings.emplace(folder, Listing()).first;
        }
        found->second.version = version;
        if (!Read(folder, found->second)) {
            listings.erase(found);
            return std::nullopt;
        }
    }
    Listing &listing = found->second;
    listing.lastUse = ++uses;
    const auto match = listing.names.find(FoldedText(name));
    if (match == listing.names.end())
        return std::nullopt;
    const std::vector<std::string> &spellings = match->second;
    return std::find(spellings.begin(), spellings.end(), name) != spellings.end() ? name : spellings.front();
}

} // namespace rtl
