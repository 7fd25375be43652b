// Arbitrary bytes never crash the INI reader; the bytes come back unchanged;
// every key and value a writer takes survives being written into a new file
// and read again;
// and rewriting one value leaves every other one as it was.
//
// Then the same bytes, with and without a UTF-8 byte-order mark, become a
// profile file that a TMemIniFile edits in a few saves, each one write,
// delete, erase, section replacement or numbered list with names and values
// taken from the input. After every save: the mark is kept; the lines of
// other sections, and the comments and blank lines of the edited one, are
// byte for byte as they were; other sections read as before; what was stored
// reads back unchanged from a fresh reader; and the in-memory document given
// the same edits with and without the mark differs only by the mark.
#include "platform/rtl/comparetext.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/inidocument.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// Every reachable (section, key) and its value, looked up the way readers do.
Entries EntriesOf(const rtl::IniDocument &document)
{
    Entries entries;
    for (const std::string &section : document.Sections()) {
        for (const std::string &key : document.Keys(section)) {
            // A key without '=' is listed but has no value to keep.
            if (const auto value = document.Value(section, key))
                entries[{section, key}] = *value;
        }
    }
    return entries;
}

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "ini_fuzzer: %s\n", what);
        __builtin_trap();
    }
}

const std::string kMark = "\xEF\xBB\xBF";
const char *const kBlanks = " \t\r\n\v\f\x1a";
const char *const kFileName = "FUZZ.INI";

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

bool StartsWithMark(const std::string &bytes) { return bytes.compare(0, 3, kMark) == 0; }

// The file's lines as the reading rules classify them, written out here on
// their own so that the document's parser is checked too.
struct RefLine {
    std::string text;
    std::string end;
    bool header = false;
    bool key = false; // with or without '='
    std::string name;
    std::optional<std::string> value;
    std::u32string section; // folded name of the section the line lies in
    bool inSection = false;
};

std::vector<RefLine> RefLines(const std::string &bytes)
{
    std::vector<RefLine> lines;
    std::string::size_type start = StartsWithMark(bytes) ? 3 : 0;
    std::u32string section;
    bool inSection = false;
    while (start < bytes.size()) {
        RefLine line;
        auto newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            const bool crlf = newline > start && bytes[newline - 1] == '\r';
            line.text = bytes.substr(start, newline - start - (crlf ? 1 : 0));
            line.end = crlf ? "\r\n" : "\n";
            start = newline + 1;
        }
        const std::string &t = line.text;
        const auto first = t.find_first_not_of(kBlanks);
        if (first != std::string::npos && t[first] != ';') {
            const auto last = t.find_last_not_of(kBlanks);
            const auto close = t[first] == '[' ? t.rfind(']', last) : std::string::npos;
            const auto equals = t.find('=', first);
            if (close != std::string::npos && close > first) {
                line.header = true;
                line.name = t.substr(first + 1, close - first - 1);
                section = rtl::FoldedText(line.name);
                inSection = true;
            } else if (equals == std::string::npos || equals > last) {
                line.key = true;
                line.name = t.substr(first, last + 1 - first);
            } else if (const std::string name = Trim(t.substr(first, equals - first)); !name.empty()) {
                line.key = true;
                line.name = name;
                const auto valueStart = t.find_first_not_of(kBlanks, equals + 1);
                line.value = valueStart > last ? std::string() : t.substr(valueStart, last + 1 - valueStart);
            }
        }
        line.section = section;
        line.inSection = inSection;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lines a change of `section` does not own: all but its headers and
// its key lines.
std::vector<RefLine> NotOwned(const std::vector<RefLine> &lines, const std::u32string &section)
{
    std::vector<RefLine> kept;
    for (const RefLine &line : lines) {
        const bool owned = line.inSection && line.section == section && (line.header || line.key);
        if (!owned)
            kept.push_back(line);
    }
    return kept;
}

// The same lines in the same order, byte for byte; a last line without a
// break may gain one (and a carriage return it ends with then reads as part
// of that break).
bool SameLines(const std::vector<RefLine> &before, const std::vector<RefLine> &after)
{
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const RefLine &b = before[i], &a = after[i];
        const bool same = b.text == a.text && b.end == a.end;
        const bool broken = b.end.empty() && (b.text == a.text || (b.text == a.text + "\r" && a.end == "\r\n"));
        if (!same && !broken)
            return false;
    }
    return true;
}

// The entries of every section not named `section`, folded by name.
using SectionEntries = std::map<std::u32string, std::vector<rtl::IniDocument::Entry>>;
SectionEntries OtherSections(const rtl::IniDocument &document, const std::u32string &section)
{
    SectionEntries entries;
    for (const std::string &name : document.Sections()) {
        const std::u32string folded = rtl::FoldedText(name);
        if (folded != section)
            entries[folded] = document.Entries(name);
    }
    return entries;
}

// A folder of our own as the Windows directory, removed at exit (the name
// outlives every static, so the exit handler can still use it).
const std::string &Directory()
{
    static const std::string *const directory = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ini_fuzzer.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        setenv("PICTAVO_WINDIR", pattern.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(Directory()); });
        return new std::string(pattern);
    }();
    return *directory;
}

std::string FilePath() { return Directory() + "/" + kFileName; }

void WriteFile(const std::string &bytes)
{
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
    Check(bool(out), "cannot write the test file");
}

std::string ReadFile()
{
    std::ifstream in(FilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Op { Write, DeleteKey, EraseSection, ReplaceSection, ReplaceList, Count };

struct Edit {
    Op op = Op::Write;
    std::string section;
    std::string key;
    std::string value;
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> values;
};

// A name the file has (in another case, or padded, now and then) or a new one.
std::string PickName(FuzzedDataProvider &input, const std::vector<std::string> &names)
{
    const uint8_t how = input.ConsumeIntegral<uint8_t>();
    if (names.empty() || how % 4 == 0)
        return input.ConsumeRandomLengthString(24);
    std::string name = names[how / 4 % names.size()];
    if (how & 0x40)
        for (char &c : name)
            c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (how & 0x80)
        name = " " + name + "\t";
    return name;
}

std::string PickValue(FuzzedDataProvider &input)
{
    return input.ConsumeRandomLengthString(input.ConsumeBool() ? 300 : 24);
}

Edit PickEdit(FuzzedDataProvider &input, const rtl::IniDocument &document)
{
    Edit edit;
    edit.op = Op(input.ConsumeIntegralInRange<int>(0, int(Op::Count) - 1));
    edit.section = PickName(input, document.Sections());
    const std::vector<std::string> keys = document.Keys(Trim(edit.section));
    switch (edit.op) {
    case Op::Write:
        edit.key = PickName(input, keys);
        edit.value = PickValue(input);
        break;
    case Op::DeleteKey:
        edit.key = PickName(input, keys);
        break;
    case Op::EraseSection:
        break;
    case Op::ReplaceSection:
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
            std::string key = PickName(input, keys);
            edit.entries.emplace_back(std::move(key), PickValue(input));
        }
        break;
    case Op::ReplaceList:
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n)
            edit.values.push_back(PickValue(input));
        break;
    case Op::Count:
        break;
    }
    return edit;
}

// The entries the edit should leave in its section, in order: those that
// can be stored, names trimmed; none for an edit that does not replace.
std::vector<std::pair<std::string, std::string>> Stored(const Edit &edit)
{
    std::vector<std::pair<std::string, std::string>> stored;
    const auto add = [&](const std::string &key, const std::string &value) {
        if (rtl::ProfileEntryProblem(kFileName, edit.section, key, value).empty())
            stored.emplace_back(Trim(key), value);
    };
    if (edit.op == Op::ReplaceSection)
        for (const auto &[key, value] : edit.entries)
            add(key, value);
    if (edit.op == Op::ReplaceList)
        for (const std::string &value : edit.values)
            add(std::to_string(stored.size()), value);
    return stored;
}

// As a reader sees them: the first of a name wins.
std::vector<std::pair<std::string, std::string>> FirstOfEach(const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::vector<std::pair<std::string, std::string>> first;
    std::set<std::u32string> seen;
    for (const auto &entry : entries)
        if (seen.insert(rtl::FoldedText(entry.first)).second)
            first.push_back(entry);
    return first;
}

void Record(rtl::TMemIniFile &file, const Edit &edit)
{
    switch (edit.op) {
    case Op::Write: file.WriteString(edit.section, edit.key, edit.value); break;
    case Op::DeleteKey: file.DeleteKey(edit.section, edit.key); break;
    case Op::EraseSection: file.EraseSection(edit.section); break;
    case Op::ReplaceSection: file.ReplaceSection(edit.section, edit.entries); break;
    case Op::ReplaceList: file.ReplaceSectionList(edit.section, edit.values); break;
    case Op::Count: break;
    }
}

// The edit on a bare document, as the file object makes it (names trimmed,
// entries that cannot be stored left out).
void Apply(rtl::IniDocument &document, const Edit &edit)
{
    const std::string section = Trim(edit.section);
    switch (edit.op) {
    case Op::Write:
        if (rtl::IniDocument::SetValueProblem(section, Trim(edit.key), edit.value).empty())
            document.SetValue(section, Trim(edit.key), edit.value);
        break;
    case Op::DeleteKey: document.DeleteKey(section, Trim(edit.key)); break;
    case Op::EraseSection: document.EraseSection(section); break;
    case Op::ReplaceSection:
    case Op::ReplaceList: {
        std::vector<rtl::IniDocument::Pair> entries;
        if (edit.op == Op::ReplaceList) {
            for (const std::string &value : edit.values) {
                const std::string key = std::to_string(entries.size());
                if (rtl::ProfileEntryProblem(kFileName, edit.section, key, value).empty())
                    entries.emplace_back(key, value);
            }
        } else {
            for (const auto &[key, value] : edit.entries)
                if (rtl::ProfileEntryProblem(kFileName, edit.section, key, value).empty())
                    entries.emplace_back(Trim(key), value);
        }
        document.ReplaceSection(section, entries);
        break;
    }
    case Op::Count: break;
    }
}

void CheckSave(const std::string &before, const std::string &after, const Edit &edit)
{
    Check(StartsWithMark(before) == StartsWithMark(after), "the byte-order mark not kept as it was");
    const std::string section = Trim(edit.section);
    const std::u32string folded = rtl::FoldedText(section);
    const rtl::IniDocument old(before), now(after);
    Check(OtherSections(old, folded) == OtherSections(now, folded), "an edit changed another section");

    const std::vector<RefLine> oldLines = RefLines(before), newLines = RefLines(after);
    const bool hadSection = old.Sections().size() != OtherSections(old, folded).size();
    if (edit.op == Op::DeleteKey || edit.op == Op::Write) {
        // Only the key's own line goes, is rewritten or is added (after its
        // new section's header, set off by a blank line); a refused write
        // leaves the file as it was.
        const std::string key = Trim(edit.key);
        bool hadKey = false;
        for (const std::string &name : old.Keys(section))
            hadKey = hadKey || rtl::FoldedText(name) == rtl::FoldedText(key);
        const long change = long(newLines.size()) - long(oldLines.size());
        if (edit.op == Op::DeleteKey) {
            Check(change == (hadKey ? -1 : 0), "a deleted key took other lines along");
        } else if (!rtl::IniDocument::SetValueProblem(section, key, edit.value).empty()) {
            Check(after == before, "a refused write changed the file");
        } else {
            const bool setOff = !oldLines.empty() && !Trim(oldLines.back().text).empty();
            Check(change == (hadKey ? 0 : hadSection ? 1 : setOff ? 3 : 2), "a write changed other lines");
        }
        if (edit.op == Op::Write && rtl::ProfileEntryProblem(kFileName, edit.section, edit.key, edit.value).empty()) {
            rtl::TMemIniFile fresh(kFileName);
            Check(fresh.ReadString(edit.section, edit.key, "\x01") == edit.value, "a stored value did not read back");
        }
        return;
    }

    const std::vector<RefLine> oldKept = NotOwned(oldLines, folded), newKept = NotOwned(newLines, folded);
    bool same = SameLines(oldKept, newKept);
    if (!same && !hadSection && newKept.size() == oldKept.size() + 1 && Trim(newKept.back().text).empty()) {
        // A new section is set off from the text before it by a blank line.
        same = SameLines(oldKept, std::vector<RefLine>(newKept.begin(), newKept.end() - 1));
    }
    Check(same, "an edit changed lines outside the section's own");

    const auto stored = Stored(edit);
    std::vector<std::pair<std::string, std::string>> keyLines;
    bool header = false;
    for (const RefLine &line : newLines) {
        if (line.inSection && line.section == folded && line.key)
            keyLines.emplace_back(line.name, line.value.value_or("\x01"));
        header = header || (line.header && line.section == folded);
    }
    Check(keyLines == stored, "the section does not hold exactly the keys it was given");
    if (stored.empty()) {
        Check(!header, "an erased section still has a header");
        return;
    }
    rtl::TMemIniFile fresh(kFileName);
    const auto read = fresh.SectionEntries(edit.section);
    const auto expected = FirstOfEach(stored);
    Check(read.size() == expected.size(), "a replaced section reads back with other keys");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Check(read[i].first == rtl::Text(expected[i].first), "a replaced section's keys are out of order");
        Check(read[i].second == expected[i].second, "a stored value did not read back");
        Check(fresh.ReadString(edit.section, expected[i].first, "\x01") == expected[i].second,
            "a stored value did not read back by name");
    }
}

void FuzzEdits(const uint8_t *data, size_t size, const std::string &bytes)
{
    FuzzedDataProvider input(data, size);
    const bool mark = input.ConsumeBool();
    const std::string plain = StartsWithMark(bytes) ? bytes.substr(3) : bytes;
    std::string current = mark ? kMark + plain : plain;
    {
        const rtl::IniDocument withMark(kMark + plain), withoutMark(plain);
        Check(withMark.Bytes() == kMark + plain && withoutMark.Bytes() == plain, "bytes not kept beside a mark");
        if (!StartsWithMark(plain))
            Check(EntriesOf(withMark) == EntriesOf(withoutMark), "the mark changed what the file reads as");
    }

    WriteFile(current);
    for (int save = input.ConsumeIntegralInRange(1, 3); save > 0; --save) {
        const Edit edit = PickEdit(input, rtl::IniDocument(current));
        rtl::TMemIniFile file(kFileName);
        if (input.ConsumeBool())
            (void)file.ReadString("", "", ""); // read before the change as well as after
        Record(file, edit);
        if (edit.op == Op::Write && rtl::ProfileEntryProblem(kFileName, edit.section, edit.key, edit.value).empty())
            Check(file.ReadString(edit.section, edit.key, "\x01") == edit.value, "a recorded value does not read");
        try {
            file.UpdateFile();
        } catch (const rtl::EInOutError &) {
            Check(false, "saving the test file failed");
        }
        const std::string after = ReadFile();
        CheckSave(current, after, edit);

        // The same edit on the bytes as they were, with and without the mark.
        if (!StartsWithMark(plain)) {
            const std::string unmarked = mark ? current.substr(3) : current;
            rtl::IniDocument withMark(kMark + unmarked), withoutMark(unmarked);
            Apply(withMark, edit);
            Apply(withoutMark, edit);
            Check(withMark.Bytes() == kMark + withoutMark.Bytes(), "the mark changed an edit");
            Check((mark ? withMark : withoutMark).Bytes() == after, "the document and the file object edit apart");
        }
        current = after;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const rtl::IniDocument parsed(bytes);
    Check(parsed.Bytes() == bytes, "bytes not kept");
    const Entries entries = EntriesOf(parsed);

    // Entries a writer refuses (a NUL in a value, a key that reads as a
    // comment) are left out; all others must come back.
    rtl::IniDocument written;
    Entries writable;
    for (const auto &[name, value] : entries) {
        if (rtl::IniDocument::SetValueProblem(name.first, name.second, value).empty()) {
            written.SetValue(name.first, name.second, value);
            writable[name] = value;
        }
    }
    Check(EntriesOf(rtl::IniDocument(written.Bytes())) == writable, "write then read changed an entry");

    if (!entries.empty() && rtl::IniDocument::SetValueProblem(entries.begin()->first.first,
                                entries.begin()->first.second, "edited").empty()) {
        rtl::IniDocument edited(bytes);
        const auto &[section, key] = entries.begin()->first;
        edited.SetValue(section, key, "edited");
        Entries expected = entries;
        expected.begin()->second = "edited";
        Check(EntriesOf(rtl::IniDocument(edited.Bytes())) == expected, "an edit changed another entry");
    }

    FuzzEdits(data, size, bytes);
    return 0;
}
