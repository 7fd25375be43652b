#include "platform/gdi/bitmap.h"

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace gdi {

// What bitmap objects share: the picture and, once someone asked for it, the
// handle that names it. The last holder deletes the handle.
struct SharedImage {
    PicturePtr picture;
    HBITMAP handle = 0;

    explicit SharedImage(QImage pixels, HBITMAP handle = 0)
        : picture(std::make_shared<Picture>(Picture{std::move(pixels)})), handle(handle) {}
    SharedImage(PicturePtr picture, HBITMAP handle) : picture(std::move(picture)), handle(handle) {}
    ~SharedImage()
    {
        if (handle)
            Handles::Delete(handle);
    }
    SharedImage(const SharedImage &) = delete;
    SharedImage &operator=(const SharedImage &) = delete;
};

namespace {

void CheckSize(int width, int height)
{
    if (!WithinBitmapLimits(width, height))
        throw rtl::EInvalidGraphic("Bitmap too large: " + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels");
}

QImage WhiteImage(int width, int height)
{
    CheckSize(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw rtl::EInvalidGraphic("Out of memory for a bitmap of " + std::to_string(width) +
                                   " x " + std::to_string(height) + " pixels");
    image.fill(Qt::white);
    return image;
}

} // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_ ? width_ : 0; }
int TBitmap::Height() const { return image_ ? height_ : 0; }
bool TBitmap::Empty() const { return !image_; }

void TBitmap::MakeEmpty()
{
    image_.reset();
    width_ = height_ = 0;
}

// Starting from 0 x 0, SetWidth(32) only stores the width, since the height is still 0;
// SetHeight(16) then makes a white 32 x 16 picture.
void TBitmap::SetWidth(int width) { Resize(width, height_); }
void TBitmap::SetHeight(int height) { Resize(width_, height); }

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    if (width == 0 || height == 0) {
        image_.reset();
    } else {
        // This throws before any member has changed, so a refused size leaves the old picture and
        // sizes in place.
        QImage pixels = WhiteImage(width, height);
        if (image_) {
            const QImage &old = Image();
            const int rows = std::min(height, old.height());
            // RGB32 takes 4 bytes a pixel: going from 10 pixels wide to 6 copies 24 bytes of each
            // kept row, and going from 6 to 10 copies the same 24 and leaves the rest white.
            const size_t rowBytes = size_t(std::min(width, old.width())) * 4;
            for (int y = 0; y < rows; ++y)
                std::memcpy(pixels.scanLine(y), old.constScanLine(y), rowBytes);
        }
        // A private picture keeps its handle; a shared one stays with the others.
        if (image_ && image_.use_count() == 1)
            image_->picture->pixels = std::move(pixels);
        else
            image_ = std::make_shared<SharedImage>(std::move(pixels));
    }
    width_ = width;
    height_ = height;
}

void TBitmap::Assign(const TBitmap *source)
{
    if (source == this)
        return;
    if (!source) {
        MakeEmpty();
        return;
    }
    image_ = source->image_;
    width_ = source->width_;
    height_ = source->height_;
}

HBITMAP TBitmap::Handle()
{
    if (!image_)
        return 0;
    if (!image_->handle) {
        image_->handle = Handles::Create(image_->picture);
        // Lets SetHandle find this record from the handle's picture and join it instead of making
        // a second owner.
        image_->picture->owner = image_;
    }
    return image_->handle;
}

void TBitmap::SetHandle(HBITMAP handle)
{
    PicturePtr picture = Handles::Lookup(handle);
    if (!picture || picture->pixels.isNull()) {
        MakeEmpty();
        return;
    }
    // Two records owning one handle would both draw on one picture unseen and
    // both delete the handle.
    std::shared_ptr<SharedImage> owner = picture->owner.lock();
    // The owner is gone once its last bitmap has let go, as after ReleaseHandle; the handle then
    // gets a new record.
    if (!owner || owner->handle != handle) {
        owner = std::make_shared<SharedImage>(picture, handle);
        picture->owner = owner;
    }
    image_ = std::move(owner);
    width_ = picture->pixels.width();
    height_ = picture->pixels.height();
}

HBITMAP TBitmap::ReleaseHandle()
{
    if (!image_)
        return 0;
    HBITMAP handle = 0;
    if (image_.use_count() > 1) {
        // The others keep the shared picture and its handle; this one leaves
        // with a copy of its own.
        handle = Handles::Create(std::make_shared<Picture>(Picture{Image().copy()}));
    } else {
        handle = Handle();
        // Without this, MakeEmpty below would destroy the record and delete the handle about to be
        // returned.
        image_->handle = 0;
    }
    if (!handle) // the table is full: keep the picture
        return 0;
    MakeEmpty();
    return handle;
}

namespace {

// The picture last loaded from a file, while a bitmap still holds it as it
// was read. Loading the same version of that file again (the glyph list
// loads the file it is about to take) shares those pixels instead of reading
// and decoding the file a second time; any write to the picture, or any
// change to the file, and the file is read again.
struct LastLoad {
    std::string hostPath;
    FileVersion version;
    std::weak_ptr<Picture> picture;
    qint64 contentKey = 0;
};

std::mutex lastLoadMutex;
LastLoad lastLoad;

void RememberLoad(const std::string &hostPath, const FileVersion &version, const PicturePtr &picture)
{
    const std::lock_guard<std::mutex> lock(lastLoadMutex);
    lastLoad = LastLoad{hostPath, version, picture, picture->pixels.cacheKey()};
}

} // namespace

QImage LoadedPicture(const std::string &hostPath, FileVersion &version)
{
    const std::lock_guard<std::mutex> lock(lastLoadMutex);
    const PicturePtr picture = lastLoad.picture.lock();
    FileVersion now;
    // Unreadable now: a read would fail, so sharing must not hide that.
    if (!picture || lastLoad.hostPath != hostPath || picture->pixels.cacheKey() != lastLoad.contentKey ||
        !BmpFileVersion(hostPath, now) || !(now == lastLoad.version) || ::access(hostPath.c_str(), R_OK) != 0)
        return QImage();
    version = now;
    return picture->pixels;
}

void TBitmap::LoadFromFile(const std::string &path)
{
    const std::string hostPath = rtl::ToHostPath(path);
    FileVersion version;
    if (const QImage same = LoadedPicture(hostPath, version); !same.isNull()) {
        SetImage(same);
        return;
    }
    SetImage(ReadBmp(hostPath, path, version));
    RememberLoad(hostPath, version, image_->picture);
}

void TBitmap::SaveToFile(const std::string &path) const
{
    if (Empty())
        throw rtl::EInvalidGraphic("Cannot save an empty bitmap to " + path);
    WriteBmpFile(rtl::ToHostPath(path), Image());
}

TCanvas &TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

const QImage &TBitmap::Image() const
{
    static const QImage none;
    return image_ ? image_->picture->pixels : none;
}

void TBitmap::SetImage(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        MakeEmpty();
        return;
    }
    CheckSize(image.width(), image.height());
    image_ = std::make_shared<SharedImage>(image.convertToFormat(QImage::Format_RGB32));
    width_ = image.width();
    height_ = image.height();
}

QImage &TBitmap::MutableImage()
{
    static QImage none;
    if (!image_) {
        // Clears whatever an earlier caller may have stored in the shared placeholder.
        none = QImage();
        return none;
    }
    // The handle stays with the old record, so this bitmap has none until Handle is called again.
    // QImage copies the pixels themselves only at the first write.
    if (image_.use_count() > 1)
        image_ = std::make_shared<SharedImage>(image_->picture->pixels);
    return image_->picture->pixels;
}

} // namespace gdi
