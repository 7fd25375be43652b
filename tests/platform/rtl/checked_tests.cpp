/*
 * Checks 16-bit arithmetic that raises an error instead of wrapping round. Each table row runs one
 * call, and Outcome turns its value or its exception into text, so that results and failures are
 * compared alike. A value that does not fit on the way in is a range error; a result that does not
 * fit is an overflow.
 */
#include "platform/rtl/checked.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The result as text, or the error's class and message.
std::string Outcome(const std::function<int16_t()> &run)
{
    try {
        return std::to_string(run());
    } catch (const rtl::ERangeError &e) {
        return std::string("ERangeError: ") + e.what();
    } catch (const rtl::EIntOverflow &e) {
        return std::string("EIntOverflow: ") + e.what();
    }
}

TEST(Checked16, RangeAndOverflowErrors)
{
    const std::string range = "ERangeError: Range check error";
    const std::string overflow = "EIntOverflow: Arithmetic overflow";
    // The rows sit on both sides of the limits: 3276 * 10 is 32760 and fits, 3277 * 10 is 32770
    // and does not. 40000 * 0 would give 0 yet is a range error, so operands are checked before
    // the product.
    const struct {
        const char *name;
        std::function<int16_t()> run;
        std::string outcome;
    } cases[] = {
        {"Int16(32767)", [] { return rtl::Int16(32767); }, "32767"},
        {"Int16(-32768)", [] { return rtl::Int16(-32768); }, "-32768"},
        {"Int16(32768)", [] { return rtl::Int16(32768); }, range},
        {"Int16(-32769)", [] { return rtl::Int16(-32769); }, range},
        {"3276 * 10", [] { return rtl::Mul16(3276, 10); }, "32760"},
        {"3277 * 10", [] { return rtl::Mul16(3277, 10); }, overflow},
        {"-3277 * 10", [] { return rtl::Mul16(-3277, 10); }, overflow},
        {"-32768 * -1", [] { return rtl::Mul16(-32768, -1); }, overflow},
        {"40000 * 0", [] { return rtl::Mul16(40000, 0); }, range},
        {"32767 + 1", [] { return rtl::Add16(32767, 1); }, overflow},
        {"32767 + -1", [] { return rtl::Add16(32767, -1); }, "32766"},
        {"-32768 - 1", [] { return rtl::Sub16(-32768, 1); }, overflow},
        {"0 - -32768", [] { return rtl::Sub16(0, -32768); }, overflow},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Outcome(c.run), c.outcome) << c.name;
}

} // namespace
