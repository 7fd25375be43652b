#pragma once
// libpictavo-gdi.so is built with hidden symbols: it exports its C face
// (pictavo/gdi.h) and the C++ classes and functions marked here, which the
// layers above, the host, the tests and the benches use. Helpers that only
// the platform itself calls stay private to the library.
#define PICTAVO_PLATFORM_API __attribute__((visibility("default")))
