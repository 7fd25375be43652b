#pragma once
#include "platform/api.h"
// The text of a private profile (INI) file as lines, each kept byte for byte
// as read, so that a change rewrites only its own line.
//
// Reading rules: each line is trimmed of white space and ^Z; "[" ... last "]"
// is a section header (the name keeps the spaces inside the brackets); lines
// starting with ';' are comments; in "key=value" the first '=' splits, the
// key's trailing and the value's leading white space are dropped; a line
// without '=' is a key without a value, which reads as missing; lines before
// the first header belong to no section. Names match without regard to case
// (SameText) and the first of duplicate sections or keys wins. A leading
// UTF-8 byte-order mark is no part of the first line and is written back.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rtl {

// A name as the profile reader compares it: without surrounding white space.
std::string TrimIniName(const std::string &name);

class PICTAVO_PLATFORM_API IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(const std::string &bytes);
    // The file's bytes: exactly those parsed, plus the changes made.
    std::string Bytes() const;

    // Names as stored, each once (first spelling), in file order; the keys
    // include those without '=', as the 16-bit profile functions list them.
    // The lookups take names as given; callers trim them.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string &section) const;
    // The keys with their raw values (none for a key without '='), at once.
    using Entry = std::pair<std::string, std::optional<std::string>>;
    std::vector<Entry> Entries(const std::string &section) const;
    // The raw value (quotes kept), or none when the key or its value is missing.
    std::optional<std::string> Value(const std::string &section, const std::string &key) const;

    // Rewrites the key's line (keeping its spelling up to the value), or adds
    // "key=value" after the section's last key, or adds the section at the end
    // of the file. The value's leading white space is dropped. Raises
    // EInOutError for a name or value that would not read back as written
    // (a line break, an empty key, a key that reads as a comment or header).
    void SetValue(const std::string &section, const std::string &key, const std::string &value);
    // Why SetValue would refuse these, or empty when it would not: the
    // section's problem if it has one, else the key's and value's.
    static std::string SetValueProblem(const std::string &section, const std::string &key, const std::string &value);
    static std::string SectionProblem(const std::string &section);
    static std::string KeyProblem(const std::string &key, const std::string &value);
    // SetValue for names and a value that SetValueProblem has passed, so that
    // a caller that asked already does not pay for the check twice.
    void SetCheckedValue(const std::string &section, const std::string &key, const std::string &value);
    // Removes the key's line from the section, if there is one.
    void DeleteKey(const std::string &section, const std::string &key);
    // Removes the header and the key lines of every section of that name;
    // comment and blank lines stay, as they are the host's.
    void EraseSection(const std::string &section);
    // Gives the section exactly these keys, in this order: the key lines of
    // every section of that name go, and the new ones take the place of the
    // first section's first key (the section is added at the end when it is
    // missing, and erased when `entries` is empty). Comment and blank lines
    // stay. The entries must pass SetValueProblem.
    using Pair = std::pair<std::string, std::string>;
    void ReplaceSection(const std::string &section, const std::vector<Pair> &entries);

private:
    enum class Kind { Other, Section, Key, KeyWithoutValue };
    struct Line {
        std::string text; // without its line break
        std::string end;  // "\r\n", "\n", or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;
        std::string folded; // the name as names are compared (NameKey)
        std::string::size_type valueStart = 0;
        std::string::size_type valueEnd = 0;
    };
    static Line Analyse(std::string text, std::string end);
    static std::string ValueOf(const Line &line);
    // Index of the first header of `section`, or npos; `sectionEnd` gets the
    // index of the next header (or the line count), `headers` how many
    // headers name the section.
    std::size_t FindSection(const std::string &section, std::size_t &sectionEnd, std::size_t *headers = nullptr) const;
    std::size_t FindKey(std::size_t from, std::size_t to, const std::string &key) const;
    void Insert(std::size_t index, Line line);
    std::string LineEnd() const;
    static void CheckLine(const Line &line, Kind kind, const std::string &name, const std::string &value);
    static std::string KeyText(const std::string &key, const std::string &value);

    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
    // Folded section name -> its first header's line and its number of
    // headers; rebuilt after lines move.
    struct SectionPlace {
        std::size_t first = 0;
        std::size_t headers = 0;
    };
    mutable std::unordered_map<std::string, SectionPlace> sectionIndex_;
    mutable bool indexed_ = false;
};

} // namespace rtl
