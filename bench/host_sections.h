#pragma once
// The host's own part of a large DELPHI.INI, as the INI benches share it:
// sections of 40 keys and a comment each, up to 4 MB.
#include <string>

namespace bench {

inline std::string HostSections()
{
    std::string host;
    for (int s = 0; host.size() < 4 * 1024 * 1024; ++s) {
        host += "[Host Section " + std::to_string(s) + "]\n; the host's own\n";
        for (int k = 0; k < 40; ++k)
            host += "Option" + std::to_string(k) + "=value " + std::to_string(s * 40 + k) + " of the host\n";
        host += "\n";
    }
    return host;
}

} // namespace bench
