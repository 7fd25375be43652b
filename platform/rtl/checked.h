#pragma once
// Checked 16-bit signed arithmetic, as the run time checks the system's own
// code: a value outside -32768..32767 raises ERangeError "Range check error",
// a sum, difference or product that overflows raises EIntOverflow
// "Arithmetic overflow". Operands are the values of 16-bit variables: one
// outside the range is a range error.
#include "platform/rtl/errors.h"

#include <cstdint>

namespace rtl {

inline int16_t Int16(long long value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        throw ERangeError("Range check error");
    return static_cast<int16_t>(value);
}

namespace detail {
inline int16_t Checked16(long long result)
{
    if (result < INT16_MIN || result > INT16_MAX)
        throw EIntOverflow("Arithmetic overflow");
    return static_cast<int16_t>(result);
}
} // namespace detail

inline int16_t Add16(long long a, long long b)
{
    return detail::Checked16(static_cast<long long>(Int16(a)) + Int16(b));
}

inline int16_t Sub16(long long a, long long b)
{
    return detail::Checked16(static_cast<long long>(Int16(a)) - Int16(b));
}

inline int16_t Mul16(long long a, long long b)
{
    return detail::Checked16(static_cast<long long>(Int16(a)) * Int16(b));
}

} // namespace rtl
