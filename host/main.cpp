// pictavo [GLYPH.bmp] [-o OUT.bmp]: plays the development environment's
// property editor. It loads the editor library, hands it GLYPH as a bitmap
// handle (or none), and saves the glyph the editor returns to OUT, else over
// GLYPH once the user agrees. Exit status: 0 a new glyph was saved (or
// --help, --version), 1 none was chosen or the file was kept, 2 an error (the
// editor refused to open, with no display, say).
#include "host/replacequestion.h"
#include "pictavo/gdi.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSaved = 0;
constexpr int kAnswered = 0; // --help, --version
constexpr int kNoGlyph = 1;
constexpr int kError = 2;

const char kUsage[] = "usage: pictavo [GLYPH.bmp] [-o OUT.bmp]";

const char kHelp[] =
    "Opens the PICTAVO glyph editor on GLYPH.bmp (or on no glyph). OK saves the\n"
    "new glyph to OUT.bmp; without -o it replaces GLYPH.bmp only after asking,\n"
    "and only when the new glyph differs (keeping the file is the default\n"
    "answer). Cancel saves nothing.\n"
    "\n"
    "  -o OUT.bmp   where to save the new glyph, without asking (it may be\n"
    "               GLYPH.bmp itself)\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 a new glyph was saved, 1 no new glyph (cancelled, or\n"
    "GLYPH.bmp kept), 2 an error, also when the editor cannot open (no\n"
    "display). The editor's settings are in $PICTAVO_WINDIR/DELPHI.INI, else in\n"
    "$XDG_CONFIG_HOME/pictavo (default ~/.config/pictavo).\n";

using EntryFunction = uint16_t (*)(uint16_t);

int Fail(const std::string &message)
{
    std::fprintf(stderr, "pictavo: %s\n", message.c_str());
    return kError;
}

struct Arguments {
    std::string glyph;
    std::string out;
    bool help = false;
    bool version = false;
};

// Empty when the command line is sound, else what is wrong with it.
std::string ParseArguments(int argc, char **argv, Arguments &args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            args.help = true;
        } else if (arg == "--version") {
            args.version = true;
        } else if (arg == "-o") {
            if (i + 1 >= argc)
                return "-o needs a file name";
            if (!args.out.empty())
                return "-o given twice";
            args.out = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (!args.glyph.empty()) {
            return "only one glyph file may be given";
        } else {
            args.glyph = arg;
        }
    }
    if (args.help || args.version)
        return std::string();
    if (args.glyph.empty() && args.out.empty())
        return "nowhere to save a new glyph";
    return std::string();
}

std::string ExecutableDir()
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::string();
    const std::string path(buffer.data(), size_t(n));
    return path.substr(0, path.rfind('/'));
}

// The library of the build tree the executable was built in, of the
// installed tree it was installed into, then wherever the dynamic loader
// finds it (the executable's own RUNPATH included). The versioned name first:
// an installed tree need not hold the development link libpictavo.so.
void *OpenEditorLibrary(std::string &error)
{
    std::vector<std::string> candidates;
    const std::string origin = ExecutableDir();
    if (!origin.empty()) {
        candidates.push_back(origin + "/../editor/libpictavo.so.1");
        candidates.push_back(origin + "/../editor/libpictavo.so");
        candidates.push_back(origin + "/../lib/libpictavo.so.1");
        candidates.push_back(origin + "/libpictavo.so.1");
    }
    candidates.push_back("libpictavo.so.1");
    for (const std::string &candidate : candidates) {
        const bool bare = candidate.find('/') == std::string::npos;
        if (!bare && access(candidate.c_str(), F_OK) != 0)
            continue;
        if (void *library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
        const char *why = dlerror();
        // A file that exists but will not load says more than the final miss.
        if (error.empty() || !bare)
            error = why ? why : candidate + ": cannot be loaded";
    }
    return nullptr;
}

// The editor may run for a long time; find out before it opens whether its
// result could be written at all, so no edit is lost to a typo in -o.
// Empty when the target can be written, else why not.
std::string TargetProblem(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return path + " is a folder";
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the folder of " + path;
    return std::string();
}

// Whether the editor refused the call and showed nothing (no display, the
// window could not be made). A refused call leaves the handle passed to it
// alive; with no handle passed, a call that ran has made the process's
// QApplication, which the library keeps, and a refused one has not.
bool Refused(uint16_t incoming)
{
    if (incoming)
        return gdi_bitmap_exists(incoming) == 1;
    return QCoreApplication::instance() == nullptr;
}

int SaveGlyph(uint16_t glyph, const std::string &target)
{
    if (gdi_save_bitmap_file(glyph, target.c_str()) != 1)
        return Fail("cannot save the new glyph to " + target);
    std::printf("pictavo: new glyph saved to %s\n", target.c_str());
    return kSaved;
}

// The route of "Open with" in a file manager: OK right after opening takes
// the glyph list's selection, so the file the user opened is replaced only
// when the new glyph differs and the user says so.
int ReplaceGlyphFile(const std::string &path, const host::Glyph &original, uint16_t glyph)
{
    const host::Glyph next = host::ReadGlyph(glyph);
    if (next.pixels.empty())
        return Fail("the editor returned a glyph that cannot be read; " + path + " is left as it is");
    if (next == original) {
        std::printf("pictavo: the new glyph is the picture in %s; the file is left as it is\n", path.c_str());
        return kNoGlyph;
    }
    const host::ReplaceDecision decision = host::AskBeforeReplacing(
        path, original, next,
        [glyph](const std::string &elsewhere) { return gdi_save_bitmap_file(glyph, elsewhere.c_str()) == 1; });
    switch (decision.answer) {
    case host::ReplaceAnswer::Replace:
        return SaveGlyph(glyph, path);
    case host::ReplaceAnswer::SaveAs:
        std::printf("pictavo: new glyph saved to %s\n", decision.savedTo.c_str());
        return kSaved;
    case host::ReplaceAnswer::NoOneToAsk:
        std::printf("pictavo: %s is left as it is: nobody could be asked whether to replace it"
                    " (-o %s replaces it without asking)\n",
                    path.c_str(), path.c_str());
        return kNoGlyph;
    case host::ReplaceAnswer::Keep:
        break;
    }
    std::printf("pictavo: %s is left as it is; the new glyph was not saved\n", path.c_str());
    return kNoGlyph;
}

} // namespace

int main(int argc, char **argv)
{
    Arguments args;
    const std::string misuse = ParseArguments(argc, argv, args);
    if (!misuse.empty())
        return Fail(misuse + "; " + kUsage + " (--help for more)");
    if (args.help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return kAnswered;
    }
    if (args.version) {
        std::printf("pictavo %s\n", PICTAVO_VERSION_STR);
        return kAnswered;
    }
    const std::string target = args.out.empty() ? args.glyph : args.out;
    const std::string problem = TargetProblem(target);
    if (!problem.empty())
        return Fail(problem);

    std::string error;
    void *library = OpenEditorLibrary(error);
    if (!library)
        return Fail("cannot load the editor library libpictavo.so.1: " + error);
    const auto entry = reinterpret_cast<EntryFunction>(dlsym(library, "D_GETPICTAVO"));
    if (!entry)
        return Fail("the editor library has no entry D_GETPICTAVO");

    uint16_t incoming = 0;
    host::Glyph original;
    if (!args.glyph.empty()) {
        incoming = gdi_load_bitmap_file(args.glyph.c_str());
        if (!incoming)
            return Fail("cannot read the glyph " + args.glyph + " (missing, unreadable or not a bitmap)");
        original = host::ReadGlyph(incoming); // the call uses the handle up
    }

    const uint16_t result = entry(incoming);
    if (!result && Refused(incoming)) {
        // The library said why on stderr; its handle is ours again.
        if (incoming)
            gdi_delete_object(incoming);
        return kError;
    }
    if (!result) {
        std::printf("pictavo: no new glyph\n");
        return kNoGlyph;
    }
    const int status = args.out.empty() ? ReplaceGlyphFile(args.glyph, original, result) : SaveGlyph(result, target);
    gdi_delete_object(result);
    return status;
}
