#pragma once
// The attribute byte of the original file system, as host files map to it.
#include <string>

namespace rtl {

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

// Attribute byte of a host file (symbolic links followed): faDirectory for a
// folder and faArchive for a regular file, plus faReadOnly when it is not
// writable (no write permission bit at all, or not writable by this process)
// and faHidden when its name starts with '.'. Everything else (pipes,
// sockets, devices, dangling links, missing files) is 0, so nothing opens it.
int HostFileAttr(const std::string &hostPath);

} // namespace rtl
