#include "tests/platform/rtl/rename_fault.h"

#include <cerrno>
#include <dlfcn.h>
#include <mutex>

namespace {

std::mutex faultMutex;
std::function<bool(const std::string &)> activeFault;

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    std::function<bool(const std::string &)> fault;
    {
        std::lock_guard<std::mutex> lock(faultMutex);
        fault = activeFault;
    }
    if (fault && fault(from)) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

namespace testfaults {

RenameFault::RenameFault(std::function<bool(const std::string &from)> fault)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    activeFault = std::move(fault);
}

RenameFault::~RenameFault()
{
    std::lock_guard<std::mutex> lock(faultMutex);
    activeFault = nullptr;
}

} // namespace testfaults
