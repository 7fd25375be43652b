#pragma once
#include "platform/api.h"
// The class library's INI file objects over a private profile file. Values
// read are cut to 255 characters; a write changes only its own lines (see
// IniDocument) and the file is replaced as ReplaceHostFile does.
//
// TIniFile writes through: every write is a locked read-modify-write of the
// whole file. TMemIniFile reads the file once and writes it once: the
// settings of a call are loaded from one snapshot, and saved by one
// transaction (UpdateFile) that takes the lock, reads the file as it is now,
// applies the recorded changes and writes the result, so the last of two
// saves wins whole and the host's own changes in between are kept.
#include "platform/rtl/inidocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

class TStringList;

class PICTAVO_PLATFORM_API TIniFile {
public:
    // A bare file name ("DELPHI.INI") lives in the Windows directory, which a
    // write creates when missing; any other name is a system path
    // ("C:\ini\x.ini", "sub\x.ini"). Raises for an unmapped drive or a path
    // over 255 characters.
    // A name in the Windows directory is matched without regard to case, so an
    // existing "delphi.ini" is used (the exact spelling first).
    explicit TIniFile(const std::string &fileName);
    const std::string &FileName() const { return fileName_; }
    const std::string &HostPath() const { return hostPath_; }

    // The value without a pair of enclosing quotes ('...' or "..."), or the
    // default (trailing spaces dropped, quotes removed alike) when missing.
    // A file that cannot be read gives the defaults.
    std::string ReadString(const std::string &section, const std::string &ident, const std::string &defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$", with an optional sign and
    // leading spaces; anything else ("12abc", "", "1e3", out of 32 bits) gives
    // the default.
    int32_t ReadInteger(const std::string &section, const std::string &ident, int32_t defaultValue) const;
    // An integer; nonzero is true ("true" gives the default).
    bool ReadBool(const std::string &section, const std::string &ident, bool defaultValue) const;

    // Raise EInOutError when the file cannot be read or replaced (read-only,
    // missing folder, full disk); the file then stays as it was.
    void WriteString(const std::string &section, const std::string &ident, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &ident, int32_t value);
    void WriteBool(const std::string &section, const std::string &ident, bool value);

    // Clears `strings`, then adds the section's key names in file order,
    // lines without '=' included.
    void ReadSection(const std::string &section, TStringList &strings) const;
    // Does not clear `strings`: sets strings.SetValue(key, ReadString(key)) for
    // each key of ReadSection, so keys with empty values (or none) are not
    // added and remove an entry of that name. Raises on a sorted list as soon
    // as a key has a value.
    void ReadSectionValues(const std::string &section, TStringList &strings) const;
    void EraseSection(const std::string &section);

private:
    const IniDocument &Load(bool forWrite) const;
    template <typename Change> void Modify(Change change);

    std::string fileName_;
    std::string hostPath_;
    bool inWindowsDirectory_ = false;
    // The last text seen and its parse, so that an unchanged file is not
    // parsed again for every key.
    mutable std::string cachedBytes_;
    mutable std::optional<IniDocument> cached_;
};

// Why `value` cannot be kept as the value of `key` in `section` of the
// profile file `fileName` and read back unchanged, as a message naming the
// file; empty when it can. A value must fit one line (no line feed, carriage
// return or NUL), keep its ends (no leading or trailing blanks, no enclosing
// quotes) and its length (255 characters); a key must be one that reads back
// as a key (not empty, no '=', not starting with ';' or '['). '=', ';' and
// '[' inside a value are kept.
PICTAVO_PLATFORM_API std::string ProfileEntryProblem(const std::string &fileName, const std::string &section, const std::string &key,
    const std::string &value);

// An entry a TMemIniFile::UpdateFile left out, and why.
struct SkippedEntry {
    std::string section;
    std::string key;
    std::string value;
    std::string message;
};

class PICTAVO_PLATFORM_API TMemIniFile {
public:
    // Names the file as TIniFile does; nothing is read yet.
    explicit TMemIniFile(const std::string &fileName);
    const std::string &FileName() const { return fileName_; }
    const std::string &HostPath() const { return hostPath_; }

    // Read as TIniFile reads, from one snapshot of the file taken at the first
    // read (a missing or unreadable file reads as empty), with the changes
    // made so far applied.
    std::string ReadString(const std::string &section, const std::string &ident, const std::string &defaultValue) const;
    int32_t ReadInteger(const std::string &section, const std::string &ident, int32_t defaultValue) const;
    bool ReadBool(const std::string &section, const std::string &ident, bool defaultValue) const;
    void ReadSection(const std::string &section, TStringList &strings) const;
    void ReadSectionValues(const std::string &section, TStringList &strings) const;
    // The section's keys with their values as ReadString gives them (none for
    // a key without '='), in file order.
    std::vector<std::pair<std::string, std::optional<std::string>>> SectionEntries(const std::string &section) const;

    // Recorded changes, kept in memory until UpdateFile. None raises: an entry
    // that cannot be stored is left out by UpdateFile and reported.
    void WriteString(const std::string &section, const std::string &ident, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &ident, int32_t value);
    void WriteBool(const std::string &section, const std::string &ident, bool value);
    void DeleteKey(const std::string &section, const std::string &ident);
    void EraseSection(const std::string &section);
    // Gives the section exactly these keys in this order, in its place in the
    // file (see IniDocument::ReplaceSection); entries failing
    // ProfileEntryProblem are left out.
    void ReplaceSection(const std::string &section, const std::vector<std::pair<std::string, std::string>> &entries);
    // Replaces the section by a numbered list: keys "0", "1", ... over the
    // values that can be stored, so the numbering has no gaps.
    void ReplaceSectionList(const std::string &section, const std::vector<std::string> &values);

    // The transaction: lock the file, read it as it is now, apply the changes
    // in the order they were made, write it once, unlock. Returns the entries
    // left out. Raises EInOutError when the file cannot be read or written
    // (the file then stays as it was, and the changes stay recorded).
    std::vector<SkippedEntry> UpdateFile();

private:
    struct Change {
        enum class Kind { Write, DeleteKey, EraseSection, ReplaceSection, ReplaceList } kind;
        std::string section;
        std::string key;
        std::string value;
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> values;
    };
    void Record(Change change);
    const IniDocument &Document() const;
    std::vector<SkippedEntry> Apply(const Change &change, IniDocument &document) const;

    std::string fileName_;
    std::string hostPath_;
    bool inWindowsDirectory_ = false;
    std::vector<Change> changes_;
    mutable std::optional<IniDocument> document_;
};

} // namespace rtl
