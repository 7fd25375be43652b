// The glyph list in the shown window, through the real entry:
// - Open/N: the call to the first paint of Grid1 over a folder of N glyphs,
//   less the same call on an empty folder, against a bare readdir of that
//   folder;
// - Paging: Page Down in Grid1 from the top until its last page shows, each
//   press until the grid has painted its new page, against loading each page's
//   files once through the C API (gdi_load_bitmap_file); "page_ms" is ours
//   per press, "pages" the presses, "repaints" the widgets painted per
//   press; "floor_ms" adds to the baseline what each press costs the window
//   beyond the grid's new page, timed as a press of Up within the page;
//   "plain_ms" adds to the baseline what plain Qt widgets take to show what
//   every press must show (PlainGlyphList), and "ratio_plain" is ours over it.
// Each pair runs in turn in every iteration; the counters are medians, and
// "ratio" is ours over the baseline.
#include "bare_readdir.h"
#include "entry_call.h"

#include "pictavo/gdi.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <vector>
#include <cstdio>
#include <map>

namespace {

using bench::CallTimes;
using bench::Clock;
using bench::Samples;
using bench::Seconds;

bench::EntrySandbox *sandbox = nullptr;
bench::FirstPaint *watcher = nullptr;

constexpr int kPagingGlyphs = 10000;

std::string FolderOf(int count)
{
    static std::map<int, std::string> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, bench::GlyphFolder(*sandbox, ("glyphs" + std::to_string(count)).c_str(), count))
                    .first;
    return found->second;
}

std::string DirOf(int count)
{
    return "C:\\glyphs" + std::to_string(count);
}

void BM_Open(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::string folder = FolderOf(count);
    if (!bench::Settle(state))
        return;
    const bench::FirstPaint::Match grid1 = bench::Named("Grid1");
    CallTimes empty, full;
    bench::SetGlyphDir("C:\\empty");
    bench::Call(*watcher, grid1, false, empty); // the process's first call loads what every call shares
    Samples ours, bare;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const int listed = bench::BareReaddir(folder);
        bare += Seconds(start, Clock::now());
        if (listed != count) {
            state.SkipWithError("the glyph folder is incomplete");
            return;
        }
        bench::SetGlyphDir("C:\\empty");
        const bool emptyOk = bench::Call(*watcher, grid1, false, empty);
        bench::SetGlyphDir(DirOf(count).c_str());
        if (!emptyOk || !bench::Call(*watcher, grid1, false, full)) {
            state.SkipWithError("Grid1 was never painted");
            return;
        }
        ours += std::max(full.toPaint - empty.toPaint, 1e-9);
        state.SetIterationTime(std::max(full.toPaint - empty.toPaint, 1e-9));
    }
    bench::Ratio(state, ours, bare);
    bench::ReportErrors(state);
}
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Iterations(10);

struct Paged {
    double seconds = 0, step = 0;
    int pages = 0, rows = 0, widgets = 0, shown = 1; // rows on a page
    QSize window, viewport; // of the shown form and of Grid1's cells
};

// One key pressed in the grid, and the events it queued until the grid was
// painted; false when nothing was painted.
bool Press(QAbstractScrollArea &grid, Qt::Key key, const bench::PaintCount &counter)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&grid, &release);
    const int before = counter.Watched;
    for (int spins = 0; counter.Watched == before && spins < 1000; ++spins)
        QCoreApplication::processEvents();
    return counter.Watched != before;
}

constexpr int kSteps = 8;

// Page Down in the shown Grid1 until its last page shows, each press until
// its paint is over; then, as the floor of what any press costs the window
// beyond the grid's new page, kSteps presses of Up within that page (each
// a new selection taken into the previews, the test buttons and the
// painter, and two rows of the grid painted anew).
bool PageThrough(Paged &out)
{
    CallTimes times;
    bool paged = false;
    const bool called = bench::Call(*watcher, bench::Named("Grid1"), false, times, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *grid = modal ? modal->findChild<QAbstractScrollArea *>(QStringLiteral("Grid1")) : nullptr;
        if (!grid)
            return;
        QScrollBar &bar = *grid->verticalScrollBar();
        out.window = modal->size();
        out.viewport = grid->viewport()->size();
        out.shown = std::max(1, bar.pageStep());
        bench::PaintCount counter(grid->viewport());
        Clock::time_point start = Clock::now();
        int pages = 0;
        while (bar.value() < bar.maximum() && pages < 100000 && Press(*grid, Qt::Key_PageDown, counter))
            ++pages;
        out.seconds = Seconds(start, Clock::now());
        out.widgets = counter.Count;
        out.pages = pages;
        out.rows = bar.maximum() + bar.pageStep();
        const int bottom = bar.value();
        start = Clock::now();
        for (int i = 0; i < kSteps; ++i)
            if (!Press(*grid, Qt::Key_Up, counter) || bar.value() != bottom)
                return;
        out.step = Seconds(start, Clock::now()) / kSteps;
        paged = bar.value() == bar.maximum();
    });
    return called && paged && out.pages > 0;
}

// The files of the folder loaded once each, page by page, as a user paging
// through them sees them.
double LoadEachFile(const std::string &folder, int count)
{
    const Clock::time_point start = Clock::now();
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/glyph%05d.bmp", i);
        const uint16_t bitmap = gdi_load_bitmap_file((folder + name).c_str());
        if (!bitmap)
            return 0;
        gdi_delete_object(bitmap);
    }
    return Seconds(start, Clock::now());
}

// What a Page Down must show, in plain Qt widgets at the real window's size:
// a page of pictures with their names, the chosen one selected, its
// picture on two push buttons (one disabled) and magnified in a preview, its
// size and name in two labels. The pictures come decoded: their loading is
// the baseline.
class PlainGlyphList : public QWidget {
public:
    PlainGlyphList(const std::vector<QImage> &pictures, const Paged &paged)
        : pictures_(pictures), grid_(pictures, this), bar_(Qt::Vertical, this), preview_(this), format_(this), status_(this)
    {
        resize(paged.window);
        rowsShown_ = paged.shown;
        grid_.rowHeight = std::max(1, paged.viewport.height() / paged.shown);
        grid_.setGeometry(0, 0, paged.viewport.width(), paged.viewport.height());
        bar_.setGeometry(paged.viewport.width(), 0, 16, paged.viewport.height());
        bar_.setRange(0, int(pictures.size()) - rowsShown_);
        bar_.setPageStep(rowsShown_);
        const int column = paged.viewport.width() + 20;
        preview_.setGeometry(column, 52, 133, 70);
        for (int i = 0; i < 2; ++i) {
            buttons_[i] = new QPushButton(QStringLiteral("Test"), this);
            buttons_[i]->setGeometry(column + 70 * i, 152, 66, 37);
        }
        buttons_[1]->setEnabled(false);
        format_.setGeometry(column, 30, 133, 16);
        status_.setGeometry(0, paged.window.height() - 20, paged.window.width(), 20);
    }

    int RowsShown() const { return rowsShown_; }
    QWidget &Grid() { return grid_; }

    void Select(int row)
    {
        bar_.setValue(std::min(row, bar_.maximum()));
        grid_.top = bar_.value();
        grid_.selected = row;
        grid_.update();
        const QImage &picture = pictures_[size_t(row)];
        const QIcon icon(QPixmap::fromImage(picture));
        for (QPushButton *button : buttons_) {
            button->setIcon(icon);
            button->setIconSize(picture.size());
        }
        preview_.setPixmap(QPixmap::fromImage(picture.scaled(picture.size() * 3)));
        format_.setText(QStringLiteral("%1 x %2").arg(picture.height()).arg(picture.width()));
        status_.setText(QStringLiteral("C:\\glyphs\\glyph%1.bmp").arg(row, 5, 10, QLatin1Char('0')));
    }

private:
    class Cells : public QWidget {
    public:
        Cells(const std::vector<QImage> &pictures, QWidget *parent) : QWidget(parent), pictures_(pictures)
        {
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
        int top = 0, selected = 0, rowHeight = 1;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            for (int i = 0; i * rowHeight < height(); ++i) {
                const int row = top + i;
                const QRect cell(0, i * rowHeight, width(), rowHeight);
                painter.fillRect(cell, row == selected ? QColor(0x000080) : QColor(0xc0c0c0));
                if (size_t(row) >= pictures_.size())
                    continue;
                painter.drawImage(QPoint(4, cell.top() + 4), pictures_[size_t(row)]);
                painter.setPen(row == selected ? Qt::white : Qt::black);
                painter.drawText(cell.adjusted(48, 0, 0, 0), Qt::AlignVCenter,
                                 QStringLiteral("glyph%1.bmp").arg(row, 5, 10, QLatin1Char('0')));
            }
        }

    private:
        const std::vector<QImage> &pictures_;
    };

    const std::vector<QImage> &pictures_;
    Cells grid_;
    QScrollBar bar_;
    QLabel preview_, format_, status_;
    QPushButton *buttons_[2] = {};
    int rowsShown_ = 1;
};

// The plain window paged as Grid1 is, each press until its cells painted.
double PagePlainly(const std::vector<QImage> &pictures, const Paged &paged)
{
    PlainGlyphList window(pictures, paged);
    window.show();
    bench::PaintCount counter(&window.Grid());
    window.Select(0);
    for (int spins = 0; counter.Watched == 0 && spins < 1000; ++spins)
        QCoreApplication::processEvents();
    const int step = window.RowsShown();
    const Clock::time_point start = Clock::now();
    for (int page = 1; page <= paged.pages; ++page) {
        const int before = counter.Watched;
        window.Select(std::min(page * step, int(pictures.size()) - 1));
        for (int spins = 0; counter.Watched == before && spins < 1000; ++spins)
            QCoreApplication::processEvents();
    }
    return Seconds(start, Clock::now());
}

void BM_Paging(benchmark::State &state)
{
    const std::string folder = FolderOf(kPagingGlyphs);
    if (!bench::Settle(state))
        return;
    bench::SetGlyphDir(DirOf(kPagingGlyphs).c_str());
    std::vector<QImage> pictures;
    for (int i = 0; i < kPagingGlyphs; ++i)
        pictures.emplace_back(QString::fromStdString(folder) + QString::asprintf("/glyph%05d.bmp", i));
    Samples ours, bare, perPage, floor, plain;
    Paged paged;
    for (auto _ : state) {
        const double load = LoadEachFile(folder, kPagingGlyphs);
        if (load <= 0 || !PageThrough(paged)) {
            state.SkipWithError(load <= 0 ? "a glyph does not load" : "Grid1 was never paged");
            return;
        }
        bare += load;
        ours += paged.seconds;
        floor += load + paged.pages * paged.step;
        plain += load + PagePlainly(pictures, paged);
        perPage += paged.seconds / paged.pages;
        state.SetIterationTime(paged.seconds);
    }
    bench::Ratio(state, ours, bare);
    state.counters["page_ms"] = perPage.Ms();
    state.counters["floor_ms"] = floor.Ms();
    state.counters["ratio_floor"] = ours.Median() / floor.Median();
    state.counters["plain_ms"] = plain.Ms();
    state.counters["ratio_plain"] = ours.Median() / plain.Median();
    state.counters["pages"] = paged.pages;
    state.counters["rows"] = paged.rows;
    state.counters["repaints"] = double(paged.widgets) / paged.pages;
    bench::ReportErrors(state);
}
BENCHMARK(BM_Paging)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunEntryBenchmarks(argc, argv, sandbox, watcher);
}
