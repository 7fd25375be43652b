/*
 * Checks where an exception's message goes and that each error class keeps its message.
 * ShowException takes an exception or plain text and gives the message to the handler set last, or
 * to stderr when there is none. The handler outlives a test, so each test that replaces it puts
 * back the one SetExceptionHandler returned.
 */
#include "platform/rtl/errors.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

TEST(ShowException, GoesToTheInstalledHandlerAndBack)
{
    Messages outer;
    Messages inner;
    const auto original = rtl::Application::SetExceptionHandler([&](const std::string &m) { outer.push_back(m); });
    const auto previous = rtl::Application::SetExceptionHandler([&](const std::string &m) { inner.push_back(m); });
    rtl::Application::ShowException(rtl::EInOutError("Cannot read C:\\a.bmp"));
    rtl::Application::ShowException(std::runtime_error("plain"));
    rtl::Application::SetExceptionHandler(previous);
    rtl::Application::ShowException("text");
    // The handlers hold references to the vectors above, so the original must be back before the
    // test returns and the vectors are gone.
    rtl::Application::SetExceptionHandler(original);
    EXPECT_EQ(inner, (Messages{"Cannot read C:\\a.bmp", "plain"}));
    EXPECT_EQ(outer, Messages{"text"}) << "the previous handler came back";
}

TEST(ShowException, WithoutAHandlerTheMessageGoesToStderr)
{
    const auto original = rtl::Application::SetExceptionHandler(nullptr);
    testing::internal::CaptureStderr();
    rtl::Application::ShowException(rtl::ERangeError("Range check error"));
    const std::string written = testing::internal::GetCapturedStderr();
    rtl::Application::SetExceptionHandler(original);
    EXPECT_EQ(written, "pictavo: Range check error\n");
}

TEST(Exception, EveryKindIsAnExceptionWithItsMessage)
{
    // The parameter is the base class, so these calls compile only while each error type converts
    // to rtl::Exception.
    const auto message = [](const rtl::Exception &e) { return e.Message(); };
    EXPECT_EQ(message(rtl::EInOutError("io")), "io");
    EXPECT_EQ(message(rtl::EInvalidGraphic("graphic")), "graphic");
    EXPECT_EQ(message(rtl::ERangeError("range")), "range");
    EXPECT_EQ(message(rtl::EIntOverflow("overflow")), "overflow");
    EXPECT_EQ(message(rtl::EStringListError("list")), "list");
    EXPECT_EQ(message(rtl::ETextTooLong("long")), "long");
}

} // namespace
