#pragma once
// A wait the user can see: while it lives on the thread of the application's
// windows, the busy cursor shows. Elsewhere (no application, another thread)
// it does nothing. Private to the platform library.

namespace rtl {

class BusyWait {
public:
    BusyWait();
    ~BusyWait();
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

private:
    bool shown_ = false;
};

} // namespace rtl
