#pragma once
// A failing rename(2) for the library under test, with no hook in the
// library: this suite's executable defines rename() itself, which the
// dynamic linker binds the library's calls to before libc's.
#include <functional>
#include <string>

namespace testfaults {

// While it lives, every rename() first calls `fault` with the source path;
// when that returns true the rename fails with EIO without happening.
class RenameFault {
public:
    explicit RenameFault(std::function<bool(const std::string &from)> fault);
    ~RenameFault();
    RenameFault(const RenameFault &) = delete;
    RenameFault &operator=(const RenameFault &) = delete;
};

} // namespace testfaults
