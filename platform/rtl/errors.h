#pragma once
// The class library's exceptions, and its standard error box.
#include "platform/api.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace rtl {

// Base of every error the system reports in the standard error box.
class PICTAVO_PLATFORM_API Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A file could not be opened, read or written.
class PICTAVO_PLATFORM_API EInOutError : public Exception { using Exception::Exception; };
// A bitmap file is malformed, truncated or of an unsupported kind.
class PICTAVO_PLATFORM_API EInvalidGraphic : public Exception { using Exception::Exception; };
// A value left the range of its variable ("Range check error").
class PICTAVO_PLATFORM_API ERangeError : public Exception { using Exception::Exception; };
// A checked integer operation overflowed ("Arithmetic overflow").
class PICTAVO_PLATFORM_API EIntOverflow : public Exception { using Exception::Exception; };
// A string list was misused: duplicates, index out of bounds, sorted insert.
class PICTAVO_PLATFORM_API EStringListError : public Exception { using Exception::Exception; };
// A text would exceed 255 characters where cutting it would change its meaning.
class PICTAVO_PLATFORM_API ETextTooLong : public Exception { using Exception::Exception; };

// The application object's error reporting.
namespace Application {

using ExceptionHandler = std::function<void(const std::string &message)>;

// Reports an error as the class library does: in the standard error box, or
// through the handler installed by SetExceptionHandler.
PICTAVO_PLATFORM_API void ShowException(const std::exception &error);
PICTAVO_PLATFORM_API void ShowException(const std::string &message);

// Installs the function that presents errors (the editor installs a message
// box, tests a recorder). Returns the previous one. Without a handler, errors
// go to stderr.
PICTAVO_PLATFORM_API ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

} // namespace Application

} // namespace rtl
