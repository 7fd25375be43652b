#pragma once
// What the host-file suites share: a sandbox with DELPHI.INI's path, folder
// listings, stats and child processes.
#include "tests/support/sandbox.h"

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace hostfiletests {

// The names in a folder, "." and ".." left out, sorted.
std::vector<std::string> Names(const std::string &folder);

struct stat Stat(const std::string &path);

// Runs `body` in a child process and returns its exit status (or 128 + the
// signal that ended it).
int InChild(const std::function<int()> &body);

// Gives a file (or a link itself) times of twenty minutes ago: older than
// any save takes.
void MakeOld(const std::string &path);

// An ini text of `lines` keys, each with 60 copies of `c`.
std::string Filled(char c, std::size_t lines);

class HostFile : public support::Sandbox {
protected:
    std::string Path() const { return WinDir() + "/DELPHI.INI"; }
};

} // namespace hostfiletests
