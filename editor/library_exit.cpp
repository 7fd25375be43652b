// The library's standard exit procedure. Unloading needs no work of its own.
#include "pictavo/pictavo.h"

extern "C" int WEP(int)
{
    return 1;
}
