#include "components/bmpgrid/bmpgrid.h"

#include "platform/rtl/checked.h"
#include "platform/rtl/comparetext.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/findfile.h"
#include "platform/rtl/text.h"
#include "platform/rtl/textsort.h"
#include "vcl/messagebox.h"

#include <algorithm>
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
    : vcl::TDrawGrid(owner)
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
            // One allocation an entry: folder + name would copy the folder, then grow.
            std::string entry;
            entry.reserve(folder.size() + names[order[i]].size());
            entry.append(folder).append(names[order[i]]);
            internalList_.Add(std::move(entry));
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
    vcl::TDrawGrid::DrawCell(col, row, rect, state);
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
        // The drives or a folder's spelling may change between paintings.
        if (PaintingCount() != hostFoldersPainting_) {
            hostFolders_.Forget();
            hostFoldersPainting_ = PaintingCount();
        }
        // Only what lies on the surface can be seen: the picture is drawn at
        // its natural size from (Left + 2, Top + 1), so its columns and rows
        // past the surface's edges are never used.
        const int left = rect.Left + 2;
        const int top = rect.Top + 1;
        const size_t onScreen = size_t(VisibleColCount() + 2) * size_t(VisibleRowCount() + 2);
        const TPictureCache::Picture &picture =
            pictures_.PictureOf(path, hostFolders_, std::max(1, Surface().Width() - left),
                                std::max(1, Surface().Height() - top), onScreen);
        // One pixel wider than the picture, as the grid has always drawn it.
        const gdi::TRect dest = gdi::Rect(left, top, rect.Left + 3 + picture.width, top + picture.height);
        canvas.BrushCopy(dest, picture.pixels, gdi::Rect(0, 0, picture.width, picture.height),
                         picture.transparent);
    } catch (const rtl::Exception &error) {
        ++drawFailureCount_;
        lastDrawFailure_ = error.Message();
        DrawBrokenMark(canvas, rect.Left + 2, rect.Top + 1);
    }
}
