#pragma once
// The class library's INI file object over a private profile file. Values
// read are cut to 255 characters; every write replaces the file atomically
// and changes only its own line (see IniDocument and ReplaceHostFile).
#include "platform/api.h"
#include "platform/rtl/inidocument.h"

#include <cstdint>
#include <string>

namespace rtl {

class TStringList;

class PICTAVO_PLATFORM_API TIniFile {
public:
    // A bare file name ("DELPHI.INI") lives in the Windows directory, which a
    // write creates when missing; any other name is a system path
    // ("C:\ini\x.ini", "sub\x.ini"). Raises for an unmapped drive or a path
    // over 255 characters.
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
    IniDocument Load(bool forWrite) const;
    void Store(const IniDocument &document);

    std::string fileName_;
    std::string hostPath_;
    bool inWindowsDirectory_ = false;
};

} // namespace rtl
