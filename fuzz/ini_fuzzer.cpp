// Arbitrary bytes never crash the INI reader; the bytes come back unchanged;
// every key and value survives being written into a new file and read again;
// and rewriting one value leaves every other one as it was.
#include "platform/rtl/inidocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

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
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const rtl::IniDocument parsed(bytes);
    Check(parsed.Bytes() == bytes, "bytes not kept");
    const Entries entries = EntriesOf(parsed);

    rtl::IniDocument written;
    for (const auto &[name, value] : entries)
        written.SetValue(name.first, name.second, value);
    Check(EntriesOf(rtl::IniDocument(written.Bytes())) == entries, "write then read changed an entry");

    if (entries.empty())
        return 0;
    rtl::IniDocument edited(bytes);
    const auto &[section, key] = entries.begin()->first;
    edited.SetValue(section, key, "edited");
    Entries expected = entries;
    expected.begin()->second = "edited";
    Check(EntriesOf(rtl::IniDocument(edited.Bytes())) == expected, "an edit changed another entry");
    return 0;
}
