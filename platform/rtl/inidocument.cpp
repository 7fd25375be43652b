#include "platform/rtl/inidocument.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <set>

namespace rtl {

namespace {

constexpr const char *Blanks = " \t\r\n\v\f\x1a";

bool IsBlank(const std::string &text)
{
    return text.find_first_not_of(Blanks) == std::string::npos;
}

std::string TrimRight(const std::string &text)
{
    const std::string::size_type last = text.find_last_not_of(Blanks);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeft(const std::string &text)
{
    const std::string::size_type first = text.find_first_not_of(Blanks);
    return first == std::string::npos ? std::string() : text.substr(first);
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
    const std::string::size_type first = t.find_first_not_of(Blanks);
    if (first == std::string::npos || t[first] == ';')
        return line;
    const std::string::size_type last = t.find_last_not_of(Blanks);
    if (t[first] == '[') {
        const std::string::size_type close = t.rfind(']', last);
        if (close != std::string::npos && close > first) {
            line.kind = Kind::Section;
            line.name = t.substr(first + 1, close - first - 1);
            line.folded = FoldedText(line.name);
            return line;
        }
    }
    const std::string::size_type equals = t.find('=', first);
    if (equals == std::string::npos || equals > last) {
        line.kind = Kind::KeyWithoutValue;
        line.name = t.substr(first, last + 1 - first);
        line.folded = FoldedText(line.name);
        line.valueStart = line.valueEnd = last + 1;
        return line;
    }
    line.name = TrimRight(t.substr(first, equals - first));
    if (line.name.empty())
        return line; // an empty key is never an entry
    line.kind = Kind::Key;
    line.folded = FoldedText(line.name);
    line.valueStart = std::min(t.find_first_not_of(Blanks, equals + 1), last + 1);
    line.valueEnd = last + 1;
    return line;
}

IniDocument::IniDocument(const std::string &bytes)
{
    std::string::size_type start = 0;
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
    std::string bytes;
    for (const Line &line : lines_)
        bytes += line.text + line.end;
    return bytes;
}

std::vector<std::string> IniDocument::Sections() const
{
    std::vector<std::string> names;
    std::set<std::u32string> seen;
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
    std::set<std::u32string> seen;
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

void IniDocument::SetValue(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string written = TrimLeft(value);
    // Every line written must read back as what it was meant to be.
    const auto checked = [&](Line line, Kind kind, const std::string &name) {
        const bool sameName = kind == Kind::Section ? line.name == name : SameText(line.name, name);
        const bool sameValue = kind != Kind::Key || ValueOf(line) == TrimRight(written);
        if (line.kind != kind || !sameName || !sameValue || line.text.find('\n') != std::string::npos)
            throw EInOutError("Cannot write [" + section + "] " + key + "=" + value
                + " to an INI file: it would not read back as one line");
        return line;
    };
    const auto keyLine = [&](const std::string &prefix, const std::string &end) {
        return checked(Analyse(prefix + written, end), Kind::Key, key);
    };

    std::size_t end = 0;
    const std::size_t start = FindSection(section, end);
    if (start == std::string::npos) {
        Line header = checked(Analyse("[" + section + "]", LineEnd()), Kind::Section, section);
        Line entry = keyLine(key + "=", LineEnd());
        if (!lines_.empty() && !IsBlank(lines_.back().text))
            Insert(lines_.size(), Analyse("", LineEnd()));
        Insert(lines_.size(), std::move(header));
        Insert(lines_.size(), std::move(entry));
        return;
    }
    const std::size_t at = FindKey(start + 1, end, key);
    if (at != std::string::npos) {
        Line &line = lines_[at];
        const std::string prefix = line.kind == Kind::Key ? line.text.substr(0, line.valueStart)
                                                          : line.text.substr(0, line.valueEnd) + "=";
        line = keyLine(prefix, line.end);
        return;
    }
    std::size_t after = start;
    for (std::size_t i = start + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Other)
            after = i;
    }
    Insert(after + 1, keyLine(key + "=", LineEnd()));
}

void IniDocument::EraseSection(const std::string &section)
{
    std::size_t end = 0;
    for (std::size_t start = FindSection(section, end); start != std::string::npos; start = FindSection(section, end))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(start), lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::size_t IniDocument::FindSection(const std::string &section, std::size_t &sectionEnd) const
{
    const std::u32string wanted = FoldedText(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || lines_[i].folded != wanted)
            continue;
        sectionEnd = i + 1;
        while (sectionEnd < lines_.size() && lines_[sectionEnd].kind != Kind::Section)
            ++sectionEnd;
        return i;
    }
    return std::string::npos;
}

std::size_t IniDocument::FindKey(std::size_t from, std::size_t to, const std::string &key) const
{
    const std::u32string wanted = FoldedText(key);
    for (std::size_t i = from; i < to; ++i) {
        const Line &line = lines_[i];
        if ((line.kind == Kind::Key || line.kind == Kind::KeyWithoutValue) && line.folded == wanted)
            return i;
    }
    return std::string::npos;
}

void IniDocument::Insert(std::size_t index, Line line)
{
    if (index > 0 && lines_[index - 1].end.empty())
        lines_[index - 1].end = LineEnd();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

std::string IniDocument::LineEnd() const
{
    for (const Line &line : lines_) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

} // namespace rtl
