#pragma once
// Writing a file in place (where a rename would change what the file is to
// the user) under a rollback journal, as databases keep their files whole: a
// kill at any moment leaves the old or the new contents once the next read or
// save has looked. Private to the platform library.
#include <string>
#include <string_view>

namespace rtl::hostio {

// Writes `bytes` over the regular file `target`. The old contents go to a
// journal first (beside the file where its folder is writable, else in the
// user's state folder), created exclusively and flushed; then the new
// contents are written, flushed and cut to length, and only then is the
// journal removed. A failure puts the old contents back and raises
// EInOutError. The caller holds the file's HostFileLock.
void ReplaceInPlace(const std::string &target, std::string_view bytes, const std::string &shownPath);

// Finishes what a dead writer left: with the old or the new contents whole,
// the journal just goes; with a torn mix of the two (and nothing else), the
// old contents are put back; a file that someone else has rewritten since is
// kept, and the journal is set aside in the user's state folder. A journal
// whose writer lives, or that is not ours, is left alone. The caller holds
// the file's HostFileLock.
void RecoverInterruptedWrite(const std::string &target);

// Whether a journal lies where a writer of `target` would put one; cheap,
// so that readers can look before and after every read.
bool JournalPresent(const std::string &target);

} // namespace rtl::hostio
