#include "platform/rtl/inidocument.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <set>

namespace rtl {

namespace {

// Counts \r and the old Ctrl-Z end mark as blank, so a stray one at the end of a line never
// becomes part of a name or value.
constexpr const char *kBlanks = " \t\r\n\v\f\x1a";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(const std::string &text)
{
    return text.find_first_not_of(kBlanks) == std::string::npos;
}

std::string TrimRight(const std::string &text)
{
    const std::string::size_type last = text.find_last_not_of(kBlanks);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeft(const std::string &text)
{
    const std::string::size_type first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A name as names are compared, as bytes and without a string of wide
// characters for the common ASCII name: ASCII folds to lower case; a name
// whose fold holds any other character is coded four bytes a character
// behind a 0xFF lead, which no ASCII fold has.
std::string NameKey(const std::string &name)
{
    std::string key(name.size(), '\0');
    std::size_t i = 0;
    for (; i < name.size() && static_cast<unsigned char>(name[i]) < 0x80; ++i)
        key[i] = char(FoldedAscii(static_cast<unsigned char>(name[i])));
    if (i == name.size())
        return key;
    const std::u32string folded = FoldedText(name);
    key.clear();
    if (std::all_of(folded.begin(), folded.end(), [](char32_t c) { return c < 0x80; })) {
        key.assign(folded.begin(), folded.end());
        return key;
    }
    key.push_back('\xFF');
    for (const char32_t c : folded) {
        for (int shift = 24; shift >= 0; shift -= 8)
            key.push_back(char(c >> shift));
    }
    return key;
}

} // namespace

std::string TrimIniName(const std::string &name)
{
    return TrimLeft(TrimRight(name));
}

IniDocument::Line IniDocument::Analyse(std::string text, std::string end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    const std::string &t = line.text;
    const std::string::size_type first = t.find_first_not_of(kBlanks);
    if (first == std::string::npos || t[first] == ';')
        return line;
    const std::string::size_type last = t.find_last_not_of(kBlanks);
    if (t[first] == '[') {
        const std::string::size_type close = t.rfind(']', last);
        if (close != std::string::npos && close > first) {
            line.kind = Kind::Section;
            line.name = t.substr(first + 1, close - first - 1);
            line.folded = NameKey(line.name);
            return line;
        }
    }
    const std::string::size_type equals = t.find('=', first);
    if (equals == std::string::npos || equals > last) {
        line.kind = Kind::KeyWithoutValue;
        line.name = t.substr(first, last + 1 - first);
        line.folded = NameKey(line.name);
        line.valueStart = line.valueEnd = last + 1;
        return line;
    }
    line.name = TrimRight(t.substr(first, equals - first));
    if (line.name.empty())
        return line; // an empty key is never an entry
    line.kind = Kind::Key;
    line.folded = NameKey(line.name);
    line.valueStart = std::min(t.find_first_not_of(kBlanks, equals + 1), last + 1);
    line.valueEnd = last + 1;
    return line;
}

IniDocument::IniDocument(const std::string &bytes)
{
    byteOrderMark_ = bytes.compare(0, 3, kByteOrderMark) == 0;
    std::string::size_type start = byteOrderMark_ ? 3 : 0;
    lines_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    while (start < bytes.size()) {
        const std::string::size_type newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            lines_.push_back(Analyse(bytes.substr(start), ""));
            break;
        }
        const bool crlf = newline > start && bytes[newline - 1] == '\r';
        const std::string::size_type textEnd = crlf ? newline - 1 : newline;
        lines_.push_back(Analyse(bytes.substr(start, textEnd - start), crlf ? "\r\n" : "\n"));
        start = newline + 1;
    }
}

std::string IniDocument::Bytes() const
{
    std::string bytes = byteOrderMark_ ? kByteOrderMark : "";
    std::size_t size = bytes.size();
    for (const Line &line : lines_)
        size += line.text.size() + line.end.size();
    bytes.reserve(size);
    for (const Line &line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

std::vector<std::string> IniDocument::Sections() const
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Line &line : lines_) {
        if (line.kind == Kind::Section && seen.insert(line.folded).second)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniDocument::Keys(const std::string &section) const
{
    std::vector<std::string> keys;
    for (auto &entry : Entries(section))
        keys.push_back(std::move(entry.first));
    return keys;
}

std::vector<IniDocument::Entry> IniDocument::Entries(const std::string &section) const
{
    std::vector<Entry> entries;
    std::size_t end = 0;
    const std::size_t start = FindSection(section, end);
    if (start == std::string::npos)
        return entries;
    std::set<std::string> seen;
    for (std::size_t i = start + 1; i < end; ++i) {
        const Line &line = lines_[i];
        if (line.kind == Kind::Other || !seen.insert(line.folded).second)
            continue;
        std::optional<std::string> value;
        if (line.kind == Kind::Key)
            value = ValueOf(line);
        entries.emplace_back(line.name, std::move(value));
    }
    return entries;
}

std::optional<std::string> IniDocument::Value(const std::string &section, const std::string &key) const
{
    std::size_t end = 0;
    const std::size_t start = FindSection(section, end);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t at = FindKey(start + 1, end, key);
    if (at == std::string::npos || lines_[at].kind != Kind::Key)
        return std::nullopt;
    return ValueOf(lines_[at]);
}

std::string IniDocument::ValueOf(const Line &line)
{
    return line.text.substr(line.valueStart, line.valueEnd - line.valueStart);
}

void IniDocument::CheckLine(const Line &line, Kind kind, const std::string &name, const std::string &value)
{
    // Every line written must read back as what it was meant to be.
    const bool sameName = kind == Kind::Section ? line.name == name : SameText(line.name, name);
    const bool sameValue = kind != Kind::Key || ValueOf(line) == TrimRight(TrimLeft(value));
    if (line.kind != kind || !sameName || !sameValue || line.text.find_first_of("\n\r\0", 0, 3) != std::string::npos)
        throw EInOutError("it would not read back as one line");
}

// Blanks after the value stay in the text but are not part of what ValueOf returns, hence the
// trimmed comparison in CheckLine.
std::string IniDocument::KeyText(const std::string &key, const std::string &value)
{
    return key + "=" + TrimLeft(value);
}

std::string IniDocument::SetValueProblem(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string problem = SectionProblem(section);
    return problem.empty() ? KeyProblem(key, value) : problem;
}

std::string IniDocument::SectionProblem(const std::string &section)
{
    try {
        CheckLine(Analyse("[" + section + "]", "\n"), Kind::Section, section, "");
    } catch (const EInOutError &error) {
        return error.what();
    }
    return std::string();
}

std::string IniDocument::KeyProblem(const std::string &key, const std::string &value)
{
    try {
        CheckLine(Analyse(KeyText(key, value), "\n"), Kind::Key, key, value);
    } catch (const EInOutError &error) {
        return error.what();
    }
    return std::string();
}

void IniDocument::SetValue(const std::string &section, const std::string &key, const std::string &value)
{
    if (const std::string problem = SetValueProblem(section, key, value); !problem.empty())
        throw EInOutError("Cannot write [" + section + "] " + key + "=" + value + " to an INI file: " + problem);
    SetCheckedValue(section, key, value);
}

// Expects arguments that SetValueProblem accepts. A missing section is appended, an existing key
// is rewritten where it stands, and a new key joins the end of its section.
void IniDocument::SetCheckedValue(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string written = TrimLeft(value);
    std::size_t end = 0;
    const std::size_t start = FindSection(section, end);
    if (start == std::string::npos) {
        if (!lines_.empty() && !IsBlank(lines_.back().text))
            Insert(lines_.size(), Analyse("", LineEnd()));
        Insert(lines_.size(), Analyse("[" + section + "]", LineEnd()));
        Insert(lines_.size(), Analyse(KeyText(key, value), LineEnd()));
        return;
    }
    const std::size_t at = FindKey(start + 1, end, key);
    if (at != std::string::npos) {
        Line &line = lines_[at];
        // Keeps indentation, key spelling and the spacing around '=': "  Size = 12" set to 20
        // becomes "  Size = 20", while a bare "Size" becomes "Size=20".
        const std::string prefix = line.kind == Kind::Key ? line.text.substr(0, line.valueStart)
                                                          : line.text.substr(0, line.valueEnd) + "=";
        // The prefix comes from the old line and not from the text checked earlier, so the joined
        // line is parsed again; on failure the old line is still in place.
        Line changed = Analyse(prefix + written, line.end);
        if (changed.kind != Kind::Key || ValueOf(changed) != TrimRight(written))
            throw EInOutError("Cannot write [" + section + "] " + key + "=" + value
                + " to an INI file: it would not read back as one line");
        // The index stays valid, since no line moves and a key line remains a key line.
        line = std::move(changed);
        return;
    }
    // The new key goes below the last key line, or below the header if there is none, so trailing
    // comments and blank lines stay after it.
    std::size_t after = start;
    for (std::size_t i = start + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Other)
            after = i;
    }
    Insert(after + 1, Analyse(KeyText(key, value), LineEnd()));
}

// Removes just the first matching line, the one Value looks at; a later line with the same key is
// then the one found.
void IniDocument::DeleteKey(const std::string &section, const std::string &key)
{
    std::size_t end = 0;
    const std::size_t start = FindSection(section, end);
    if (start == std::string::npos)
        return;
    const std::size_t at = FindKey(start + 1, end, key);
    if (at == std::string::npos)
        return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    indexed_ = false;
}

// An empty list makes ReplaceSection drop headers and keys; comments and blank lines of the
// section remain.
void IniDocument::EraseSection(const std::string &section)
{
    ReplaceSection(section, {});
}

void IniDocument::ReplaceSection(const std::string &section, const std::vector<Pair> &entries)
{
    const std::string end = LineEnd();
    std::vector<Line> added;
    added.reserve(entries.size());
    for (const auto &[key, value] : entries)
        added.push_back(Analyse(KeyText(key, value), end));

    std::size_t sectionEnd = 0;
    std::size_t headers = 0;
    const std::size_t sectionStart = FindSection(section, sectionEnd, &headers);
    if (sectionStart == std::string::npos) {
        if (added.empty())
            return;
        if (!lines_.empty() && !IsBlank(lines_.back().text))
            Insert(lines_.size(), Analyse("", end));
        Insert(lines_.size(), Analyse("[" + section + "]", end));
        if (!lines_.empty() && lines_.back().end.empty())
            lines_.back().end = end;
        for (Line &line : added)
            lines_.push_back(std::move(line));
        indexed_ = false;
        return;
    }

    // One pass over the lines the section can have, so that a large file is
    // copied at most once, not once per line: just the section's own lines
    // when it is the only one of its name.
    const std::size_t from = headers == 1 ? sectionStart : 0;
    const std::size_t to = headers == 1 ? sectionEnd : lines_.size();
    const std::string wanted = NameKey(section);
    std::vector<Line> result;
    result.reserve(to - from + added.size());
    bool inside = false;
    bool seenFirst = false;
    bool placed = false;
    // At a key line the new keys take its place; at the section's end they
    // go before its trailing blank lines.
    const auto place = [&](bool atEnd) {
        if (placed)
            return;
        std::size_t at = result.size();
        while (atEnd && at > 0 && result[at - 1].kind == Kind::Other && IsBlank(result[at - 1].text))
            --at;
        if (at > 0 && result[at - 1].end.empty())
            result[at - 1].end = end;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
            std::make_move_iterator(added.end()));
        placed = true;
    };
    for (std::size_t i = from; i < to; ++i) {
        Line &line = lines_[i];
        if (line.kind == Kind::Section) {
            if (inside)
                place(true);
            inside = line.folded == wanted;
            if (inside) {
                const bool first = !seenFirst;
                seenFirst = true;
                if (first && !added.empty()) {
                    result.push_back(std::move(line));
                    continue;
                }
                if (first)
                    placed = true; // nothing to place: the header goes too
                continue;
            }
        } else if (inside && line.kind != Kind::Other) {
            place(false);
            continue;
        }
        result.push_back(std::move(line));
    }
    if (inside)
        place(true);
    if (from == 0 && to == lines_.size()) {
        lines_ = std::move(result);
    } else {
        const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(from);
        lines_.erase(first, lines_.begin() + static_cast<std::ptrdiff_t>(to));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(result.begin()),
            std::make_move_iterator(result.end()));
    }
    indexed_ = false;
}

std::size_t IniDocument::FindSection(const std::string &section, std::size_t &sectionEnd, std::size_t *headers) const
{
    if (!indexed_) {
        sectionIndex_.clear();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].kind == Kind::Section)
                ++sectionIndex_.emplace(lines_[i].folded, SectionPlace{i, 0}).first->second.headers;
        }
        indexed_ = true;
    }
    const auto found = sectionIndex_.find(NameKey(section));
    if (found == sectionIndex_.end())
        return std::string::npos;
    if (headers)
        *headers = found->second.headers;
    const std::size_t i = found->second.first;
    sectionEnd = i + 1;
    while (sectionEnd < lines_.size() && lines_[sectionEnd].kind != Kind::Section)
        ++sectionEnd;
    return i;
}

std::size_t IniDocument::FindKey(std::size_t from, std::size_t to, const std::string &key) const
{
    const std::string wanted = NameKey(key);
    for (std::size_t i = from; i < to; ++i) {
        const Line &line = lines_[i];
        if ((line.kind == Kind::Key || line.kind == Kind::KeyWithoutValue) && line.folded == wanted)
            return i;
    }
    return std::string::npos;
}

// Without an end on the line before, "a=1" and an inserted "b=2" would be written as "a=1b=2".
void IniDocument::Insert(std::size_t index, Line line)
{
    if (index > 0 && lines_[index - 1].end.empty())
        lines_[index - 1].end = LineEnd();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    indexed_ = false;
}

// Follows the first line end in the document, so added lines match a CRLF file. The result is
// never empty, which Insert and ReplaceSection rely on.
std::string IniDocument::LineEnd() const
{
    for (const Line &line : lines_) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

} // namespace rtl
