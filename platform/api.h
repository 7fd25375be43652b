#pragma once
// libpictavo-gdi.so is built with hidden symbols: it exports its C face
// (pictavo/gdi.h, the public ABI) and the C++ classes and functions marked
// here, which the layers above, the host, the tests and the benches use; the
// version script (pictavo-gdi.map) versions those as private API. Helpers
// that only the platform itself calls stay inside the library.
#define PICTAVO_PLATFORM_API __attribute__((visibility("default")))
