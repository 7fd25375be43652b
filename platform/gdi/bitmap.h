#pragma once
// The class library's bitmap object: a device-dependent picture that bitmap
// objects share on Assign and copy on the first write.
#include "platform/api.h"
#include "platform/gdi/color.h"
#include "platform/gdi/handles.h"

#include <QImage>
#include <memory>
#include <string>

namespace gdi {

class TCanvas;
struct FileVersion;

class PICTAVO_PLATFORM_API TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    // 0 x 0 while either size is 0; the other size is kept.
    int Width() const;
    int Height() const;
    bool Empty() const;
    // Keeps the old pixels at (0, 0); new pixels are white.
    void SetWidth(int width);
    void SetHeight(int height);

    // Shares source's picture (null or an empty source makes this one empty).
    void Assign(const TBitmap *source);

    // Reading gives the picture's handle (making one if needed), 0 when empty.
    HBITMAP Handle();
    // Takes over a handle; 0, or a number that names no bitmap, leaves this empty.
    // A handle another bitmap object owns is shared with it, as by Assign.
    void SetHandle(HBITMAP handle);
    // Detaches the handle: it is shared with nothing, and this object no longer
    // deletes it. 0 when empty. The bitmap is empty afterwards.
    HBITMAP ReleaseHandle();

    // System paths (C:\glyphs\ok.bmp). Raise rtl::EInOutError or
    // rtl::EInvalidGraphic; a failed load leaves the bitmap as it was.
    void LoadFromFile(const std::string &path);
    // Refuses an empty bitmap (rtl::EInvalidGraphic).
    void SaveToFile(const std::string &path) const;

    // Drawing through the canvas makes the picture private first.
    TCanvas &Canvas();

    // Read-only view of the pixels (Format_RGB32); a null image when empty.
    const QImage &Image() const;
    // Replaces the picture with a copy of image converted to RGB32.
    void SetImage(const QImage &image);

    // Detaches the picture when shared and returns its pixels for writing.
    // Used by the canvas; keep no pointer across an Assign.
    QImage &MutableImage();

private:
    void Resize(int width, int height);
    // Drops the picture and both sizes.
    void MakeEmpty();

    std::shared_ptr<SharedImage> image_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TCanvas> canvas_;
};

// The pixels TBitmap::LoadFromFile last read from the file at `hostPath`,
// while a bitmap still holds them unchanged and the file keeps the version
// they were read from (given in `version`); a null image otherwise. Nothing
// is read: a look at the file's version only.
PICTAVO_PLATFORM_API QImage LoadedPicture(const std::string &hostPath, FileVersion &version);

} // namespace gdi
