#pragma once
// An xcb reply owned for its scope: xcb hands out malloc'd replies.
#include <cstdlib>
#include <memory>

namespace vcl {

struct FreeXcbReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeXcbReply>;

} // namespace vcl
