/*
 * Reads and writes the keys of a profile file through two classes that share the helpers at the
 * top but differ in when the file is touched. TIniFile goes to the file on each call: a read
 * reloads it, and a write takes the lock, reloads, changes the document and replaces the file.
 * TMemIniFile reads the file when first asked for something, logs its changes and applies them to
 * its document in memory; UpdateFile then replays the log on the file as it is by that time.
 * Values leave through Shown, which drops one pair of enclosing quotes.
 */
#include "platform/rtl/inifile.h"

#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/text.h"

#include <cstring>

namespace rtl {

namespace {

// True for "app.ini", false for "sub\app.ini" and also for "c:app.ini", where the drive alone
// settles it. The constructors keep the answer, since it picks both the directory to look in and
// the way the file is replaced.
bool IsBareName(const std::string &name)
{
    const bool drive = name.size() >= 2 && name[1] == ':';
    return !drive && name.find_first_of("\\/") == std::string::npos;
}

// Removes one pair only, and only when both ends are the same quote character: 'a' gives a, while
// "a' stays as it is. The length test keeps a lone quote from counting as both ends.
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
    // One sign at most is skipped, so "--5" fails at its second sign.
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    const int base = hex ? 16 : 10;
    // The negative decimal limit is one higher, so that "-2147483648" is accepted while
    // "2147483648" is not.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    // Nothing but a sign or "$" is no number; without this test "-" would read as 0.
    if (i == text.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        // HexDigit also knows the letters, so the comparison with base is what rejects "1A" as a
        // decimal.
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
        // Checked after each digit, which keeps magnitude within 32 bits before the next
        // multiplication; the 64-bit sum cannot overflow however long the text is.
        if (magnitude > limit)
            return false;
    }
    // The sign is applied in unsigned arithmetic, where 2147483648 can be negated without
    // overflow. "$FFFFFFFF" comes out as -1, and "-$1" as well.
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

// A raw value as ReadString returns it.
std::string Shown(const std::string &value)
{
    return Text(Unquoted(value));
}

// The default steps in only when Value has nothing to give, which includes a key without '='. It
// is treated like a stored value except that its trailing spaces are cut first, so a default of
// 'abc' in quotes also comes back without them.
std::string ReadFrom(const IniDocument &document, const std::string &section, const std::string &ident,
    const std::string &defaultValue)
{
    if (const auto value = document.Value(TrimIniName(section), TrimIniName(ident)))
        return Shown(*value);
    const std::string::size_type last = defaultValue.find_last_not_of(' ');
    return Shown(last == std::string::npos ? std::string() : defaultValue.substr(0, last + 1));
}

int32_t IntegerOf(const std::string &read, int32_t defaultValue)
{
    std::string text = read;
    // "0x1F" becomes "$1F" and reads as 31. A bare "0x" is too short to be rewritten and "-0x10"
    // does not start with 0, so both fail in ParseInteger and give the default.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    int32_t value = 0;
    return ParseInteger(text, value) ? value : defaultValue;
}

std::string HostPathOf(const std::string &fileName, bool inWindowsDirectory)
{
    return inWindowsDirectory ? FindHostName(WindowsDirectory(), fileName) : ToHostPath(fileName);
}

// Reads the file for a writer: one that cannot be read must not be replaced.
std::string CurrentBytes(const std::string &hostPath)
{
    std::string bytes;
    // A false result counts as an empty file, so a writer can start from nothing. An exception
    // passes through and stops the writer before it replaces anything.
    if (!ReadHostFile(hostPath, bytes))
        bytes.clear();
    return bytes;
}

std::string SnapshotBytes(const std::string &hostPath)
{
    try {
        return CurrentBytes(hostPath);
    } catch (const EInOutError &) {
        return std::string(); // a reader sees an unreadable file as an empty one
    }
}

// A value as a message may show it: control characters would break the line.
std::string Printable(const std::string &value, std::size_t length)
{
    std::string shown = Text(value, length);
    for (char &c : shown) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // turn into '?' too.
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    return shown;
}

// Looks for what would not survive being written and read back, and gives the first reason found,
// or an empty string when there is none.
std::string ValueProblem(const std::string &value)
{
    if (value.find_first_of("\n\r") != std::string::npos)
        return "it contains a line break";
    if (value.find('\0') != std::string::npos)
        return "it contains a NUL character";
    const char *const blanks = " \t\v\f\x1a";
    // strchr also matches the terminating NUL of blanks, so the NUL test above has to come first
    // for such a value to get the right message. The empty test guards front and back.
    if (!value.empty() && (std::strchr(blanks, value.front()) || std::strchr(blanks, value.back())))
        return "it begins or ends with a blank, which reading drops";
    // The same condition as in Unquoted; a value with a quote at one end only passes.
    if (value.size() > 1 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return "it is enclosed in quotes, which reading removes";
    if (TextLength(value) > kMaxTextLength)
        return "it is longer than 255 characters";
    return std::string();
}

// Both file objects read a section's keys and values alike.
void KeysInto(const IniDocument &document, const std::string &section, TStringList &strings)
{
    strings.Clear();
    for (const std::string &key : document.Keys(TrimIniName(section)))
        strings.Add(Text(key));
}

void ValuesInto(const IniDocument &document, const std::string &section, TStringList &strings)
{
    // Unlike KeysInto, this does not clear the list first. A key without '=' is handed over with
    // an empty value.
    for (const auto &[key, value] : document.Entries(TrimIniName(section)))
        strings.SetValue(key, value ? Shown(*value) : std::string());
}

// ProfileEntryProblem with the section's own problem known, so that the
// entries of one section have it looked at once.
std::string EntryProblem(const std::string &fileName, const std::string &section, const std::string &sectionProblem,
    const std::string &key, const std::string &value)
{
    // The value is judged before the names, so when both are bad the message speaks of the value.
    // KeyProblem is asked only if the section has no problem of its own.
    if (const std::string problem = ValueProblem(value); !problem.empty())
        return "Cannot keep " + Printable(value, 100) + " in " + fileName + ": " + problem;
    const std::string problem = sectionProblem.empty() ? IniDocument::KeyProblem(TrimIniName(key), value) : sectionProblem;
    if (!problem.empty())
        return "Cannot keep " + Printable(value, 100) + " as [" + Printable(section, 60) + "] " + Printable(key, 60) + " in "
            + fileName + ": " + problem;
    return std::string();
}

} // namespace

std::string ProfileEntryProblem(const std::string &fileName, const std::string &section, const std::string &key,
    const std::string &value)
{
    return EntryProblem(fileName, section, IniDocument::SectionProblem(TrimIniName(section)), key, value);
}

// TIniFile

TIniFile::TIniFile(const std::string &fileName)
    : fileName_(CheckedPath(fileName)), inWindowsDirectory_(IsBareName(fileName))
{
    hostPath_ = HostPathOf(fileName, inWindowsDirectory_);
}

// Reads the file's bytes on every call but parses them only when they differ from the last ones,
// so changes made by others are seen. With forWrite a read failure reaches the caller instead of
// looking like an empty file. The reference lasts until a later call parses anew or a failed
// Modify drops the document.
const IniDocument &TIniFile::Load(bool forWrite) const
{
    std::string bytes = forWrite ? CurrentBytes(hostPath_) : SnapshotBytes(hostPath_);
    // The test of cached_ is needed for an empty file: its bytes equal the initial cachedBytes_
    // although nothing has been parsed yet.
    if (!cached_ || bytes != cachedBytes_) {
        cached_.emplace(bytes);
        cachedBytes_ = std::move(bytes);
    }
    return *cached_;
}

template <typename Change> void TIniFile::Modify(Change change)
{
    // Taken before loading and held until the file is replaced, so that no other holder of the
    // lock can write in between and have its change overwritten.
    const HostFileLock lock(hostPath_);
    Load(true);
    try {
        change(*cached_);
        std::string bytes = cached_->Bytes();
        ReplaceHostFile(hostPath_, bytes, inWindowsDirectory_);
        // Only after the file has been replaced do these bytes count as its content; the next Load
        // then finds them equal and need not parse again.
        cachedBytes_ = std::move(bytes);
    } catch (...) {
        // The document may by now hold a change that the file lacks, while cachedBytes_ still
        // matches the file. Kept, it would be served by the next Load as the file's content.
        cached_.reset();
        throw;
    }
}

std::string TIniFile::ReadString(const std::string &section, const std::string &ident,
    const std::string &defaultValue) const
{
    return ReadFrom(Load(false), section, ident, defaultValue);
}

int32_t TIniFile::ReadInteger(const std::string &section, const std::string &ident, int32_t defaultValue) const
{
    // The empty default makes a missing key fail as a number, so missing, empty and non-numeric
    // values all end in defaultValue.
    return IntegerOf(ReadString(section, ident, ""), defaultValue);
}

bool TIniFile::ReadBool(const std::string &section, const std::string &ident, bool defaultValue) const
{
    // Any number but 0 is true, so "2" reads as true; a word such as "yes" is no integer and gives
    // the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string &section, const std::string &ident, const std::string &value)
{
    // An exception from SetValue leaves Modify before the file is replaced, so a refused value
    // changes nothing on disk.
    Modify([&](IniDocument &document) { document.SetValue(TrimIniName(section), TrimIniName(ident), value); });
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
    KeysInto(Load(false), section, strings);
}

void TIniFile::ReadSectionValues(const std::string &section, TStringList &strings) const
{
    ValuesInto(Load(false), section, strings);
}

void TIniFile::EraseSection(const std::string &section)
{
    Modify([&](IniDocument &document) { document.EraseSection(TrimIniName(section)); });
}

// TMemIniFile

TMemIniFile::TMemIniFile(const std::string &fileName)
    : fileName_(CheckedPath(fileName)), inWindowsDirectory_(IsBareName(fileName))
{
    hostPath_ = HostPathOf(fileName, inWindowsDirectory_);
}

const IniDocument &TMemIniFile::Document() const
{
    // Changes logged before the first read are replayed in their order, so that the reader sees
    // them. What Apply skips is not reported here; UpdateFile applies the log again and returns
    // it. Once loaded, the document is not read again from the file until UpdateFile puts a new
    // one in its place.
    if (!document_) {
        document_.emplace(SnapshotBytes(hostPath_));
        for (const Change &change : changes_)
            Apply(change, *document_);
    }
    return *document_;
}

std::string TMemIniFile::ReadString(const std::string &section, const std::string &ident,
    const std::string &defaultValue) const
{
    return ReadFrom(Document(), section, ident, defaultValue);
}

int32_t TMemIniFile::ReadInteger(const std::string &section, const std::string &ident, int32_t defaultValue) const
{
    return IntegerOf(ReadString(section, ident, ""), defaultValue);
}

bool TMemIniFile::ReadBool(const std::string &section, const std::string &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::ReadSection(const std::string &section, TStringList &strings) const
{
    KeysInto(Document(), section, strings);
}

void TMemIniFile::ReadSectionValues(const std::string &section, TStringList &strings) const
{
    ValuesInto(Document(), section, strings);
}

std::vector<std::pair<std::string, std::optional<std::string>>> TMemIniFile::SectionEntries(
    const std::string &section) const
{
    auto entries = Document().Entries(TrimIniName(section));
    for (auto &entry : entries) {
        entry.first = Text(entry.first);
        // A key without '=' keeps its missing value, so callers can tell it from a key with an
        // empty one.
        if (entry.second)
            entry.second = Shown(*entry.second);
    }
    return entries;
}

void TMemIniFile::Record(Change change)
{
    // Logged first and applied from the log, as change has been moved from. Without a loaded
    // document nothing more is done, because Document replays the log when it loads.
    changes_.push_back(std::move(change));
    if (document_)
        Apply(changes_.back(), *document_);
}

void TMemIniFile::WriteString(const std::string &section, const std::string &ident, const std::string &value)
{
    Record({Change::Kind::Write, section, ident, value, {}, {}});
}

void TMemIniFile::WriteInteger(const std::string &section, const std::string &ident, int32_t value)
{
    WriteString(section, ident, std::to_string(value));
}

void TMemIniFile::WriteBool(const std::string &section, const std::string &ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TMemIniFile::DeleteKey(const std::string &section, const std::string &ident)
{
    Record({Change::Kind::DeleteKey, section, ident, {}, {}, {}});
}

void TMemIniFile::EraseSection(const std::string &section)
{
    Record({Change::Kind::EraseSection, section, {}, {}, {}, {}});
}

void TMemIniFile::ReplaceSection(const std::string &section,
    const std::vector<std::pair<std::string, std::string>> &entries)
{
    Record({Change::Kind::ReplaceSection, section, {}, {}, entries, {}});
}

void TMemIniFile::ReplaceSectionList(const std::string &section, const std::vector<std::string> &values)
{
    Record({Change::Kind::ReplaceList, section, {}, {}, {}, values});
}

// Carries out one change on the given document, not on document_ itself, so that memory and
// UpdateFile's fresh copy go through the same code. Entries that cannot be kept are returned with
// their reason and do not stop the rest.
std::vector<SkippedEntry> TMemIniFile::Apply(const Change &change, IniDocument &document) const
{
    std::vector<SkippedEntry> skipped;
    const std::string section = TrimIniName(change.section);
    // Filled at the first entry and reused for the others; an empty string inside means the
    // section was found good, while no value means it was not asked yet.
    std::optional<std::string> sectionProblem;
    const auto storable = [&](const std::string &key, const std::string &value) {
        if (!sectionProblem)
            sectionProblem = IniDocument::SectionProblem(section);
        const std::string problem = EntryProblem(fileName_, change.section, *sectionProblem, key, value);
        if (!problem.empty())
            skipped.push_back({change.section, key, value, problem});
        return problem.empty();
    };
    switch (change.kind) {
    case Change::Kind::Write: {
        const std::string key = TrimIniName(change.key);
        // A value the file already holds as it is needs no line written, even
        // one that no line could be written for (a NUL the host put there).
        if (document.Value(section, key) == change.value)
            break;
        // A single write is held only to the document's own check, not to ValueProblem, which the
        // two replacing kinds apply through storable.
        std::string problem = IniDocument::SetValueProblem(section, key, change.value);
        if (problem.empty()) {
            try {
                // An EInOutError raised here becomes a skipped entry like any other, so the
                // changes after it are still applied.
                document.SetCheckedValue(section, key, change.value);
            } catch (const EInOutError &error) {
                problem = error.what();
            }
        }
        if (!problem.empty())
            skipped.push_back({change.section, change.key, change.value,
                "Cannot write [" + Printable(change.section, 60) + "] " + Printable(change.key, 60) + " to " + fileName_
                    + ": " + problem});
        break;
    }
    case Change::Kind::DeleteKey:
        document.DeleteKey(section, TrimIniName(change.key));
        break;
    case Change::Kind::EraseSection:
        document.EraseSection(section);
        break;
    case Change::Kind::ReplaceSection: {
        std::vector<IniDocument::Pair> entries;
        for (const auto &[key, value] : change.entries) {
            if (storable(key, value))
                entries.emplace_back(TrimIniName(key), value);
        }
        // An empty list erases the section, and the list is also empty when every entry was
        // refused.
        document.ReplaceSection(section, entries);
        break;
    }
    case Change::Kind::ReplaceList: {
        std::vector<IniDocument::Pair> entries;
        for (const std::string &value : change.values) {
            // Numbered by the entries kept so far, so a refused value leaves no gap: of a, a
            // refused value and b, the file gets 0=a and 1=b. The refused one is reported under
            // key 1, the number that b then takes.
            const std::string key = std::to_string(entries.size());
            if (storable(key, value))
                entries.emplace_back(key, value);
        }
        document.ReplaceSection(section, entries);
        break;
    }
    }
    return skipped;
}

std::vector<SkippedEntry> TMemIniFile::UpdateFile()
{
    const HostFileLock lock(hostPath_);
    // The log is applied to the file as it stands now, not to document_, so that what others wrote
    // since the first read is kept unless a change touches it.
    IniDocument document(CurrentBytes(hostPath_));
    std::vector<SkippedEntry> skipped;
    for (const Change &change : changes_) {
        std::vector<SkippedEntry> left = Apply(change, document);
        skipped.insert(skipped.end(), left.begin(), left.end());
    }
    // Comes before the members are altered: if it raises, the log and the document in memory are
    // as before and the call can be repeated.
    ReplaceHostFile(hostPath_, document.Bytes(), inWindowsDirectory_);
    document_ = std::move(document);
    // Skipped changes leave the log too, so the returned list is the caller's one report of them
    // and they are not tried again.
    changes_.clear();
    return skipped;
}

} // namespace rtl
