#pragma once
// Goes once its users include support/sandbox.h themselves.
#include "platform/rtl/drives.h"
#include "tests/support/sandbox.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace rtl_test {
using support::EnvironmentGuard;
using support::ReadText;
using support::Sandbox;
using support::WriteText;
} // namespace rtl_test
