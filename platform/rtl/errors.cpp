/*
 * Passes error messages to one process-wide handler, or to stderr when none is set, with a mutex
 * guarding its reads and replacement.
 */
#include "platform/rtl/errors.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace rtl::Application {

namespace {
std::mutex handlerMutex;
ExceptionHandler &CurrentHandler()
{
    static ExceptionHandler handler;
    return handler;
}
} // namespace

void ShowException(const std::string &message)
{
    // Copied under the lock but called after its release, so a handler may call
    // SetExceptionHandler or ShowException without deadlock.
    ExceptionHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        handler = CurrentHandler();
    }
    if (handler)
        handler(message);
    else
        std::fprintf(stderr, "pictavo: %s\n", message.c_str());
}

void ShowException(const std::exception &error)
{
    ShowException(std::string(error.what()));
}

ExceptionHandler SetExceptionHandler(ExceptionHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex);
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace rtl::Application
