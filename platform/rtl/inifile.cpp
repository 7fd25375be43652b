#include "platform/rtl/inifile.h"

#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/text.h"

namespace rtl {

namespace {

bool IsBareName(const std::string &name)
{
    const bool drive = name.size() >= 2 && name[1] == ':';
    return !drive && name.find_first_of("\\/") == std::string::npos;
}

std::string Unquoted(const std::string &text)
{
    const bool quoted = text.size() > 1 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0];
    return quoted ? text.substr(1, text.size() - 2) : text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The run time's string-to-integer conversion: leading spaces, a sign, "$"
// hexadecimal (up to 32 bits, taken as two's complement) or decimal within
// 32 bits, and nothing after.
bool ParseInteger(const std::string &text, int32_t &value)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    const int base = hex ? 16 : 10;
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    if (i == text.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
        if (magnitude > limit)
            return false;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

// A raw value as ReadString returns it.
std::string Shown(const std::string &value)
{
    return Text(Unquoted(value));
}

std::string ReadFrom(const IniDocument &document, const std::string &section, const std::string &ident,
    const std::string &defaultValue)
{
    if (const auto value = document.Value(TrimIniName(section), TrimIniName(ident)))
        return Shown(*value);
    const std::string::size_type last = defaultValue.find_last_not_of(' ');
    return Shown(last == std::string::npos ? std::string() : defaultValue.substr(0, last + 1));
}

} // namespace

TIniFile::TIniFile(const std::string &fileName)
    : fileName_(CheckedPath(fileName)), inWindowsDirectory_(IsBareName(fileName))
{
    hostPath_ = inWindowsDirectory_ ? WindowsDirectory() + "/" + fileName : ToHostPath(fileName);
}

IniDocument TIniFile::Load(bool forWrite) const
{
    std::string bytes;
    try {
        ReadHostFile(hostPath_, bytes);
    } catch (const EInOutError &) {
        // A reader sees an unreadable file as an empty one; a writer must not
        // replace what it could not read.
        if (forWrite)
            throw;
        bytes.clear();
    }
    return IniDocument(bytes);
}

void TIniFile::Store(const IniDocument &document)
{
    ReplaceHostFile(hostPath_, document.Bytes(), inWindowsDirectory_);
}

std::string TIniFile::ReadString(const std::string &section, const std::string &ident,
    const std::string &defaultValue) const
{
    return ReadFrom(Load(false), section, ident, defaultValue);
}

int32_t TIniFile::ReadInteger(const std::string &section, const std::string &ident, int32_t defaultValue) const
{
    std::string text = ReadString(section, ident, "");
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    int32_t value = 0;
    return ParseInteger(text, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string &section, const std::string &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string &section, const std::string &ident, const std::string &value)
{
    IniDocument document = Load(true);
    document.SetValue(TrimIniName(section), TrimIniName(ident), value);
    Store(document);
}

void TIniFile::WriteInteger(const std::string &section, const std::string &ident, int32_t value)
{
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string &section, const std::string &ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::ReadSection(const std::string &section, TStringList &strings) const
{
    strings.Clear();
    for (const std::string &key : Load(false).Keys(TrimIniName(section)))
        strings.Add(Text(key));
}

void TIniFile::ReadSectionValues(const std::string &section, TStringList &strings) const
{
    for (const auto &[key, value] : Load(false).Entries(TrimIniName(section)))
        strings.SetValue(key, value ? Shown(*value) : std::string());
}

void TIniFile::EraseSection(const std::string &section)
{
    IniDocument document = Load(true);
    document.EraseSection(TrimIniName(section));
    Store(document);
}

} // namespace rtl
