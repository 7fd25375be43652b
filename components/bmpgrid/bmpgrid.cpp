#include "components/bmpgrid/bmpgrid.h"

#include "platform/rtl/checked.h"
#include "platform/rtl/comparetext.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/findfile.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/text.h"
#include "platform/rtl/textsort.h"
#include "vcl/messagebox.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr vcl::TGridOptions kCreateOptions = vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goHorzLine |
                                             vcl::goDrawFocusSelected | vcl::goThumbTracking;
constexpr vcl::TGridOptions kMultiColumnOptions = kCreateOptions | vcl::goVertLine;
constexpr vcl::TGridOptions kRowOptions = vcl::goFixedHorzLine | vcl::goHorzLine | vcl::goDrawFocusSelected |
                                          vcl::goRowSelect | vcl::goThumbTracking;

// Part of the control's width kept free of columns when they are fitted.
constexpr int kFitMargin = 22;

// Decoded pictures kept beyond those on screen: a dozen pages of glyphs to
// scroll back to.
constexpr size_t kPictureBudget = 256 << 10;
// What a kept picture costs besides its pixels.
constexpr size_t kPictureOverhead = 256;

// Pixels numbered by their colour, to see where a stretch puts them.
constexpr int kNumberedLimit = 1 << 24;

// Stands in for a picture that cannot be read: a gray page with a red cross,
// drawn with the canvas's pen and brush left as they were.
void DrawBrokenMark(gdi::TCanvas &canvas, int left, int top)
{
    const gdi::TPen pen = canvas.Pen;
    gdi::TBrush brush;
    brush.Assign(canvas.Brush);
    canvas.Brush.SetColor(gdi::clGray);
    canvas.FrameRect(gdi::Rect(left, top, left + 9, top + 11));
    canvas.Pen = gdi::TPen{gdi::clRed};
    canvas.MoveTo(left + 2, top + 3);
    canvas.LineTo(left + 7, top + 8);
    canvas.MoveTo(left + 6, top + 3);
    canvas.LineTo(left + 1, top + 8);
    canvas.Pen = pen;
    canvas.Brush.Assign(brush);
}

// What the second column shows: the entry after its last "\" or ":".
std::string NameOf(const std::string &entry)
{
    const size_t cut = entry.find_last_of("\\:");
    return cut == std::string::npos ? entry : entry.substr(cut + 1);
}

} // namespace

std::string TBmpGrid::SortKey(const std::string &text)
{
    return rtl::CompareTextKey(text);
}

TBmpGrid::TBmpGrid(QWidget *owner)
    : vcl::DrawGrid(owner)
{
    SetDirectory("C:");
    SetUseInternalList(true);
    SetColCount(2);
    SetRowCount(1);
    SetFixedCols(0);
    SetFixedRows(0);
    SetOptions(kCreateOptions);
    SetColor(gdi::clSilver);
    SetWidth(255);
    ReadFileList();
}

void TBmpGrid::SetDirectory(const std::string &directory)
{
    if (directory == directory_)
        return;
    try {
        // Makes a named drive current first; a bare drive or empty text
        // changes no directory. A text too long to hold is refused whole,
        // since a cut one could name another folder.
        rtl::ChDir(directory);
        directory_ = directory;
    } catch (const rtl::Exception &) {
        // A folder that cannot be entered is not an error: the grid lists the current one.
        directory_ = rtl::GetDir(0);
    }
    ReadFileList();
}

void TBmpGrid::ReadFileList()
{
    if (!fileList_)
        return;
    if (initFileList_) {
        fileList_->Clear();
        const std::string folder = directory_ + "\\";
        std::vector<std::string> names;
        rtl::FindNames(folder + "*.bmp", rtl::faAnyFile, names); // none found leaves the list empty
        AddScanned(folder, names);
    }
    UpdateRowCount();
}

// The scan's entries as adding them one by one would leave the list, with
// the rows recounted after the first (which brings the selection back to the
// top) and after the last, instead of after each.
void TBmpGrid::AddScanned(const std::string &folder, std::vector<std::string> &names)
{
    if (names.empty())
        return;
    if (fileList_ == &internalList_) {
        // Every entry shares the folder, so the names alone give the order;
        // of names equal but for case the first in byte order stays, as a
        // sorted add of the search's matches would keep it.
        const std::vector<std::size_t> order = rtl::SortedUniqueTexts(names);
        for (size_t i = 0; i < order.size(); ++i) {
            internalList_.Add(folder + names[order[i]]);
            if (i == 0)
                UpdateRowCount();
        }
        Invalidate();
        return;
    }
    // An outside list takes the matches as the search reports them.
    std::sort(names.begin(), names.end());
    try {
        for (size_t i = 0; i < names.size(); ++i) {
            fileList_->Add(folder + names[i]);
            if (i == 0)
                UpdateRowCount();
        }
    } catch (...) {
        Invalidate();
        UpdateRowCount();
        throw;
    }
    Invalidate();
}

void TBmpGrid::AddFile(const std::string &path)
{
    if (!fileList_)
        return;
    if (fileList_ == &internalList_) {
        // Kept in order here rather than by the list, whose sorted add folds
        // both texts again at every comparison.
        const std::string key = SortKey(path);
        const auto at = std::lower_bound(internalList_.begin(), internalList_.end(), key,
                                         [](const std::string &entry, const std::string &wanted) {
                                             return SortKey(entry) < wanted;
                                         });
        if (at == internalList_.end() || SortKey(*at) != key)
            internalList_.Insert(int(at - internalList_.begin()), path);
    } else {
        fileList_->Add(path);
    }
    Invalidate();
    UpdateRowCount();
}

void TBmpGrid::UpdateRowCount()
{
    if (!fileList_)
        return;
    const int count = fileList_->Count();
    SetRowCount(ColCount() <= 2 ? count : count / ColCount() + 1);
}

void TBmpGrid::SetUseInternalList(bool use)
{
    if (use == UseInternalList())
        return;
    if (use) {
        fileList_ = &internalList_;
        ReadFileList();
    } else {
        internalList_.Clear();
        fileList_ = nullptr;
    }
}

void TBmpGrid::SetExtFileList(rtl::TStringList *list)
{
    if (UseInternalList()) {
        vcl::MessageDlg("Can not assign ExtFileList", vcl::mtError, vcl::mbOK);
        return;
    }
    if (list == fileList_)
        return;
    fileList_ = list;
    ReadFileList();
}

void TBmpGrid::SetInitFileList(bool init)
{
    if (init == initFileList_)
        return;
    initFileList_ = init;
    ReadFileList();
}

int TBmpGrid::FittedColWidth() const
{
    // A negative or zero width would leave no cell to click; one pixel is kept.
    return std::max(1, (Width() - kFitMargin) / ColCount());
}

void TBmpGrid::SetFitToWidth(bool fit)
{
    fitToWidth_ = fit;
    if (fit)
        SetDefaultColWidth(FittedColWidth());
}

std::string TBmpGrid::FileName()
{
    const vcl::TGridRect selection = Selection();
    // The index is a 16-bit variable: a cell past 32767 is a range error.
    fileIndex_ = rtl::Int16(ColCount() <= 2 ? selection.Top
                                            : static_cast<long long>(selection.Top) * ColCount() + selection.Left);
    const bool listed = fileList_ && fileIndex_ >= 0 && fileIndex_ < fileList_->Count();
    fileName_ = listed ? fileList_->Strings(fileIndex_) : std::string();
    // An entry that cannot be loaded leaves no picture, never the previous
    // entry's one.
    bitmap_.Assign(nullptr);
    if (!fileName_.empty()) {
        try {
            bitmap_.LoadFromFile(fileName_);
        } catch (const rtl::Exception &) {
            // Silent by design: the reader sees the name and no picture.
        }
    }
    return fileName_;
}

gdi::TBitmap *TBmpGrid::Bitmap()
{
    if (!fileList_ || fileList_->Count() == 0)
        return nullptr;
    FileName();
    return &bitmap_;
}

void TBmpGrid::SwitchLayout()
{
    if (lastColCount_ == ColCount())
        return;
    UpdateRowCount();
    SetOptions(ColCount() > 2 ? kMultiColumnOptions : kRowOptions);
    lastColCount_ = ColCount();
}

void TBmpGrid::DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, vcl::TGridDrawState state)
{
    SwitchLayout();
    // At paint time the fit only shrinks the columns. Each new width repaints
    // the grid, so a width already at its one-pixel floor is not set again.
    if (fitToWidth_ && Width() - kFitMargin < int64_t(DefaultColWidth()) * ColCount() &&
        FittedColWidth() != DefaultColWidth())
        SetDefaultColWidth(FittedColWidth());
    vcl::DrawGrid::DrawCell(col, row, rect, state);
    if (!fileList_ || fileList_->Count() == 0)
        return;
    const int count = fileList_->Count();
    gdi::TCanvas &canvas = Canvas();
    if (ColCount() == 2) {
        if (row >= count)
            return;
        if (col == 0)
            DrawPicture(canvas, fileList_->Strings(row), rect);
        else
            TextRect(rect, rect.Left + 2, rect.Top + 1, NameOf(fileList_->Strings(row)));
        return;
    }
    const int64_t index = int64_t(row) * ColCount() + col;
    if (index < count)
        DrawPicture(canvas, fileList_->Strings(int(index)), rect);
}

int32_t TBmpGrid::EntryCount() const
{
    return fileList_ ? fileList_->Count() : 0;
}

std::string TBmpGrid::EntryName(int32_t entry) const
{
    return entry >= 0 && entry < EntryCount() ? NameOf(fileList_->Strings(entry)) : std::string();
}

int32_t TBmpGrid::EntryAt(int32_t col, int32_t row) const
{
    const int64_t entry = ColCount() == 2 ? row : int64_t(row) * ColCount() + col;
    return col >= 0 && row >= 0 && entry < EntryCount() ? int32_t(entry) : -1;
}

vcl::TGridCoord TBmpGrid::CellOfEntry(int32_t entry) const
{
    if (ColCount() == 2)
        return vcl::TGridCoord{0, entry};
    const int32_t columns = std::max<int32_t>(1, ColCount());
    return vcl::TGridCoord{entry % columns, entry / columns};
}

void TBmpGrid::DrawPicture(gdi::TCanvas &canvas, const std::string &path, const gdi::TRect &rect)
{
    try {
        // Only what lies on the surface can be seen: the picture is drawn at
        // its natural size from (Left + 2, Top + 1), so its columns and rows
        // past the surface's edges are never used.
        const int left = rect.Left + 2;
        const int top = rect.Top + 1;
        const Picture &picture =
            PictureOf(path, std::max(1, Surface().Width() - left), std::max(1, Surface().Height() - top));
        // One pixel wider than the picture, as the grid has always drawn it.
        const gdi::TRect dest = gdi::Rect(left, top, rect.Left + 3 + picture.width, top + picture.height);
        CopyPicture(canvas, dest, picture);
    } catch (const rtl::Exception &error) {
        ++drawFailureCount_;
        lastDrawFailure_ = error.Message();
        DrawBrokenMark(canvas, rect.Left + 2, rect.Top + 1);
    }
}

// The host path of an entry that names its drive and root folder is that of
// its folder and its name, as long as the file is there as spelt; the
// folder's is looked up once a painting, since the drives or the folder's
// spelling may change between paintings. Every other entry, and one the
// shortcut misses, is looked up whole (WholeHostPath).
std::string TBmpGrid::HostPathOf(const std::string &path)
{
    const bool rooted = path.size() >= 3 && path.size() <= rtl::kMaxTextLength &&
                        std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                        (path[2] == '\\' || path[2] == '/');
    if (!rooted)
        return rtl::ToHostPath(path);
    size_t cut = path.size(); // just after the last separator
    while (path[cut - 1] != '\\' && path[cut - 1] != '/')
        --cut;
    const std::string_view name = std::string_view(path).substr(cut);
    if (name.empty() || name == "." || name == "..")
        return rtl::ToHostPath(path);
    if (PaintingCount() != hostFoldersPainting_) {
        hostFolders_.clear();
        hostFoldersPainting_ = PaintingCount();
    }
    const std::string_view folder = std::string_view(path).substr(0, cut);
    auto found = hostFolders_.find(folder);
    if (found == hostFolders_.end()) {
        std::string host;
        try {
            host = rtl::ToHostPath(std::string(folder));
        } catch (const rtl::Exception &) {
            return rtl::ToHostPath(path); // raises as the whole path does
        }
        found = hostFolders_.emplace(std::string(folder), std::move(host)).first;
    }
    return rtl::HostPathIn(found->second, name);
}

// The file's version at host, or else at the path's own host path.
bool TBmpGrid::FileVersionOf(const std::string &path, const std::string &host, gdi::FileVersion &version)
{
    if (gdi::BmpFileVersion(host, version))
        return true;
    const std::string whole = rtl::ToHostPath(path);
    return whole != host && gdi::BmpFileVersion(whole, version);
}

// What canvas.BrushCopy(dest, picture, (0, 0, width, height), transparent)
// draws, with the canvas's own choice of pixels for the stretch, learned once
// per size: the canvas works out that choice anew for every copy.
void TBmpGrid::CopyPicture(gdi::TCanvas &canvas, const gdi::TRect &dest, const Picture &picture)
{
    const QImage &pixels = picture.pixels;
    if (canvas.OnChange || pixels.isNull() || canvas.Target().Image().isNull() || picture.width >= kNumberedLimit ||
        picture.height >= kNumberedLimit) {
        gdi::TBitmap bitmap;
        bitmap.SetImage(pixels);
        canvas.BrushCopy(dest, bitmap, gdi::Rect(0, 0, picture.width, picture.height), picture.transparent);
        return;
    }
    const std::vector<int> &columns = StretchOf(picture.width, dest.Width());
    const std::vector<int> &rows = StretchOf(picture.height, dest.Height());
    QImage &image = canvas.Target().MutableImage();
    const QRgb key = gdi::ToQRgb(picture.transparent);
    const bool showBrush = canvas.Brush.Style() == gdi::bsSolid;
    const QRgb brush = gdi::ToQRgb(canvas.Brush.Color());
    const int left = std::max(dest.Left, 0), right = std::min(dest.Right, image.width());
    const int top = std::max(dest.Top, 0), bottom = std::min(dest.Bottom, image.height());
    const int width = pixels.width(), height = pixels.height();
    const uchar *const source = pixels.constBits();
    const qsizetype sourceStride = pixels.bytesPerLine();
    uchar *const target = image.bits();
    const qsizetype targetStride = image.bytesPerLine();
    // The columns come in runs of neighbours (a picture drawn one pixel
    // wider repeats one column), and a run copies as one plain loop.
    struct Run {
        int x, end, column;
    };
    std::vector<Run> runs;
    for (int x = left; x < right; ++x) {
        const int column = columns[size_t(x - dest.Left)];
        if (column < 0 || column >= width)
            continue;
        if (!runs.empty() && runs.back().end == x && runs.back().column + (x - runs.back().x) == column)
            ++runs.back().end;
        else
            runs.push_back({x, x + 1, column});
    }
    for (int y = top; y < bottom; ++y) {
        const int from = rows[size_t(y - dest.Top)];
        if (from < 0 || from >= height)
            continue;
        const QRgb *in = reinterpret_cast<const QRgb *>(source + sourceStride * from);
        QRgb *out = reinterpret_cast<QRgb *>(target + targetStride * y);
        for (const Run &run : runs) {
            const QRgb *runIn = in + run.column - run.x;
            for (int x = run.x; x < run.end; ++x) {
                const QRgb pixel = runIn[x];
                out[x] = pixel != key ? pixel : showBrush ? brush : out[x];
            }
        }
    }
}

// Which of `from` pixels each of `to` pixels shows when the canvas stretches
// them over it: a row of numbered pixels stretched and read back.
const std::vector<int> &TBmpGrid::StretchOf(int from, int to)
{
    const auto key = std::make_pair(from, to);
    const auto found = stretches_.find(key);
    if (found != stretches_.end())
        return found->second;
    // A folder of many sizes keeps only the latest few.
    if (stretches_.size() >= 16)
        stretches_.clear();
    std::vector<int> &stretch = stretches_[key];
    stretch.assign(size_t(std::max(0, to)), -1);
    if (from <= 0 || to <= 0 || from >= kNumberedLimit)
        return stretch;
    QImage numbered(from, 1, QImage::Format_RGB32);
    QRgb *line = reinterpret_cast<QRgb *>(numbered.scanLine(0));
    for (int i = 0; i < from; ++i)
        line[i] = 0xff000000u | QRgb(i);
    gdi::TBitmap source, target;
    source.SetImage(numbered);
    target.SetWidth(to);
    target.SetHeight(1);
    target.Canvas().StretchDraw(gdi::Rect(0, 0, to, 1), source);
    const QRgb *shown = reinterpret_cast<const QRgb *>(target.Image().constScanLine(0));
    for (int j = 0; j < to; ++j)
        stretch[size_t(j)] = int(shown[j] & 0xffffffu);
    return stretch;
}

const TBmpGrid::Picture &TBmpGrid::PictureOf(const std::string &path, int maxWidth, int maxHeight)
{
    const std::string host = HostPathOf(path);
    const auto found = pictureIndex_.find(path);
    if (found != pictureIndex_.end()) {
        Picture &kept = *found->second;
        gdi::FileVersion now;
        const bool same = FileVersionOf(path, host, now) && now == kept.version;
        const bool enough = kept.pixels.width() >= std::min(kept.width, maxWidth) &&
                            kept.pixels.height() >= std::min(kept.height, maxHeight);
        if (same && enough) {
            pictures_.splice(pictures_.begin(), pictures_, found->second);
            return kept;
        }
        pictureBytes_ -= kept.bytes;
        const auto node = found->second;
        pictureIndex_.erase(found); // its key lies in the node
        pictures_.erase(node);
    }
    // Read as loading the file reads it, so that a failure reports the same.
    gdi::FileVersion version;
    std::vector<uint8_t> bytes;
    try {
        bytes = gdi::ReadBmpFile(host, version);
    } catch (const rtl::Exception &) {
        const std::string whole = rtl::ToHostPath(path);
        if (whole == host)
            throw;
        bytes = gdi::ReadBmpFile(whole, version);
    }
    const gdi::BmpPart part = gdi::DecodeBmpPart(bytes, path, maxWidth, maxHeight);
    const size_t cost = size_t(part.pixels.sizeInBytes()) + kPictureOverhead;
    // The longest unused picture that has to go lends its place to the new one.
    std::list<Picture> dropped;
    MakeRoomFor(cost, dropped);
    if (dropped.empty())
        dropped.emplace_front();
    pictures_.splice(pictures_.begin(), dropped, dropped.begin());
    Picture &picture = pictures_.front();
    picture.path = path;
    picture.version = version;
    picture.width = part.width;
    picture.height = part.height;
    picture.transparent = gdi::FromQRgb(part.bottomLeft);
    picture.pixels = part.pixels.convertToFormat(QImage::Format_RGB32);
    picture.bytes = cost;
    pictureBytes_ += cost;
    pictureIndex_.emplace(picture.path, pictures_.begin());
    return picture;
}

// Drops the longest unused pictures, into dropped, as far as a new one of
// cost would take the kept ones beyond the budget, but none that a
// screenful of cells, the new one among them, may need for its next repaint.
void TBmpGrid::MakeRoomFor(size_t cost, std::list<Picture> &dropped)
{
    if (pictureBytes_ + cost <= kPictureBudget)
        return;
    const size_t onScreen = size_t(VisibleColCount() + 2) * size_t(VisibleRowCount() + 2);
    while (pictureBytes_ + cost > kPictureBudget && pictures_.size() + 1 > onScreen) {
        const auto oldest = std::prev(pictures_.end());
        pictureBytes_ -= oldest->bytes;
        pictureIndex_.erase(oldest->path);
        dropped.splice(dropped.begin(), pictures_, oldest);
    }
}
