#pragma once
// A drawing grid that lists bitmap files and shows each entry as its picture.
// The list is the grid's own (sorted, filled by scanning Directory) or a string
// list that belongs to the owner and is only attached. A cell shows its file
// as it is on disk when the cell is painted (see TPictureCache).
#include "components/bmpgrid/picturecache.h"
#include "platform/gdi/bitmap.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/stringlist.h"
#include "vcl/drawgrid.h"

#include <cstdint>
#include <string>
#include <vector>

class TBmpGrid : public vcl::TDrawGrid {
    Q_OBJECT

public:
    explicit TBmpGrid(QWidget *owner = nullptr);

    const std::string &Directory() const { return directory_; }
    // Enters the directory (falling back silently to the current one) and
    // rescans; the text it already holds changes nothing.
    void SetDirectory(const std::string &directory);

    // Rebuilds the list: a scan of Directory when InitFileList is on, then the
    // row count.
    void ReadFileList();
    void AddFile(const std::string &path);
    // A key whose plain comparison orders texts as rtl::CompareText does,
    // the order of the grid's own list.
    static std::string SortKey(const std::string &text);
    void UpdateRowCount();

    // Attaches a list the owner keeps; refused with a message box while the
    // internal list is in use.
    void SetExtFileList(rtl::TStringList *list);
    rtl::TStringList *FileList() const { return fileList_; }

    bool UseInternalList() const { return fileList_ == &internalList_; }
    void SetUseInternalList(bool use);
    bool InitFileList() const { return initFileList_; }
    void SetInitFileList(bool init);
    bool FitToWidth() const { return fitToWidth_; }
    void SetFitToWidth(bool fit);

    // Reads the selected entry: sets FileIndex and reloads Bitmap from the
    // file, which is left empty when that file cannot be loaded.
    std::string FileName();
    // Null without entries; otherwise the grid's own bitmap after reading
    // FileName. The caller copies what it keeps.
    gdi::TBitmap *Bitmap();
    // What the last FileName read, unread again: empty when it loaded nothing.
    const gdi::TBitmap &LoadedBitmap() const { return bitmap_; }
    int FileIndex() const { return fileIndex_; }
    // Stores the index only: the selection and the display stay as they are.
    void SetFileIndex(int16_t index) { fileIndex_ = index; }

    // A cell whose file cannot be drawn shows a broken-file mark and reports
    // nothing, so a bad file cannot raise an error on every repaint. The
    // failures are counted here instead.
    int DrawFailureCount() const { return drawFailureCount_; }
    const std::string &LastDrawFailure() const { return lastDrawFailure_; }
    // Bytes of decoded pictures the grid keeps between paints.
    size_t CachedPictureBytes() const { return pictures_.Bytes(); }

    // For screen readers: the listed files, each by its name, one a row in
    // the two-column layout, else one a cell.
    int32_t EntryCount() const override;
    std::string EntryName(int32_t entry) const override;
    int32_t EntryAt(int32_t col, int32_t row) const override;
    vcl::TGridCoord CellOfEntry(int32_t entry) const override;

protected:
    void DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, vcl::TGridDrawState state) override;

private:
    void AddScanned(const std::string &folder, std::vector<std::string> &names);
    void SwitchLayout();
    int FittedColWidth() const;
    void DrawPicture(gdi::TCanvas &canvas, const std::string &path, const gdi::TRect &rect);

    int lastColCount_ = 0;
    rtl::TStringList *fileList_ = nullptr;
    // In CompareText order without duplicates; the grid keeps it so.
    rtl::TStringList internalList_;
    bool fitToWidth_ = false;
    bool initFileList_ = false;
    std::string directory_;
    std::string fileName_;
    gdi::TBitmap bitmap_;
    int16_t fileIndex_ = 0;
    int drawFailureCount_ = 0;
    std::string lastDrawFailure_;
    TPictureCache pictures_;
    // Host paths of the folders of the entries drawn in one painting.
    uint64_t hostFoldersPainting_ = 0;
    rtl::FolderHostPaths hostFolders_;
};
