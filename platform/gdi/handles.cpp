#include "platform/gdi/handles.h"

#include <mutex>
#include <unordered_map>

namespace gdi::Handles {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<HBITMAP, PicturePtr> pictures;
    // Numbers are handed out round the whole range, so a freed one comes back
    // only after every other number has had its turn.
    HBITMAP next = 1;
};

// Never destroyed: bitmaps in static objects may let go of their handles
// after every other static is gone.
Table &TheTable()
{
    static Table *table = new Table;
    return *table;
}

constexpr size_t kNumbers = 0xFFFF; // 1 .. 65535; 0 is "none"

} // namespace

HBITMAP Create(PicturePtr picture)
{
    if (!picture)
        return 0;
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.pictures.size() >= kNumbers)
        return 0;
    while (table.next == 0 || table.pictures.count(table.next))
        ++table.next;
    const HBITMAP handle = table.next++;
    table.pictures.emplace(handle, std::move(picture));
    return handle;
}

PicturePtr Lookup(HBITMAP handle)
{
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.pictures.find(handle);
    return found == table.pictures.end() ? nullptr : found->second;
}

bool Delete(HBITMAP handle)
{
    Table &table = TheTable();
    PicturePtr released; // freed outside the lock
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.pictures.find(handle);
    if (found == table.pictures.end())
        return false;
    released = std::move(found->second);
    table.pictures.erase(found);
    return true;
}

int LiveCount()
{
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return int(table.pictures.size());
}

} // namespace gdi::Handles
