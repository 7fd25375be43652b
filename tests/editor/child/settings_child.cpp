// An editor process for the settings tests: makes calls of the entry, one
// after another, each closed as soon as it opens. Before each close the
// favourite list is changed, so every close writes something new:
//
//   settings_child - CALLS       moves the first favourite to the end
//   settings_child LABEL CALLS   the list becomes 200 entries of LABEL,
//                                starting at the call's number
//
// CALLS 0 runs until the process is killed. "open" is printed once the first
// window is up (its settings read), "closed N" after each call.
#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/wbpictavo.h"
#include "pictavo/pictavo.h"
#include "platform/rtl/errors.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLabelledEntries = 200;

void ChangeFavourites(TwbPictavo &form, const std::string &label, int call)
{
    rtl::TStringList &items = form.FavouriteList->ListBox1->Items();
    if (label == "-") {
        if (items.Count() > 0) {
            const std::string first = items[0];
            items.Delete(0);
            items.Add(first);
        }
        return;
    }
    items.Clear();
    for (int i = 0; i < kLabelledEntries; ++i)
        items.Add("C:\\" + label + "\\g" + std::to_string((call + i) % kLabelledEntries) + ".bmp");
}

// Waits in the call's modal loop for its window, then closes it.
void CloseWhenOpen(const std::string &label, int call)
{
    QTimer::singleShot(0, [label, call] {
        auto *form = qobject_cast<TwbPictavo *>(QApplication::activeModalWidget());
        if (!form) {
            CloseWhenOpen(label, call);
            return;
        }
        if (call == 0) {
            std::printf("open\n");
            std::fflush(stdout);
        }
        ChangeFavourites(*form, label, call);
        form->GlyphList->btnCancel1->click();
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_child -|LABEL CALLS\n");
        return 2;
    }
    const std::string label = argv[1];
    const int calls = std::atoi(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int failures = 0;
    rtl::Application::SetExceptionHandler([&failures](const std::string &message) {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        ++failures;
    });
    for (int call = 0; calls == 0 || call < calls; ++call) {
        CloseWhenOpen(label, call);
        D_GETPICTAVO(0);
        std::printf("closed %d\n", call);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
