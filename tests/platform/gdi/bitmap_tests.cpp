// TBitmap: sizes, sharing with copy on write, handles, files.
#include "platform/rtl/errors.h"
#include "tests/support/ascii_picture.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi {
namespace {

using support::Blank;
using support::Paint;
using support::Ascii;
using support::Rows;

// A side set while the other is still 0 is remembered, though both sizes read 0 until there are
// pixels. Height 2 and then width 3 give 3 x 2 white pixels; width 0 empties the bitmap and makes
// the height read 0, yet width 1 then gives 1 x 2.
TEST(Bitmap, IsEmptyUntilBothSizesAreSet)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Handle(), 0);
    bitmap.SetHeight(2);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetWidth(3); // the height was kept
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_PICTURE(Ascii(bitmap), Rows({"...", "..."}));
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetWidth(1);
    EXPECT_PICTURE(Ascii(bitmap), Rows({".", "."}));
}

// Pixels cut off by a smaller size are gone for good: height 1 drops the row "by.", so height 3
// afterwards adds two white rows instead of bringing b and y back.
TEST(Bitmap, ResizingKeepsOldPixelsAtTheOriginAndAddsWhite)
{
    TBitmap bitmap;
    Paint(bitmap, "rg\nby");
    bitmap.SetWidth(3);
    EXPECT_PICTURE(Ascii(bitmap), Rows({"rg.", "by."}));
    bitmap.SetHeight(1);
    EXPECT_PICTURE(Ascii(bitmap), "rg.");
    bitmap.SetHeight(3);
    bitmap.SetWidth(1);
    EXPECT_PICTURE(Ascii(bitmap), Rows({"r", ".", "."}));
}

// A side that is too large is not refused while the other is 0, as there is no picture to make
// yet; the exception comes from the call that completes the size, and the bitmap is empty after
// it. A negative width raises nothing and leaves the bitmap empty.
TEST(Bitmap, RefusesAbsurdSizes)
{
    TBitmap bitmap;
    bitmap.SetWidth(40000);
    EXPECT_THROW(bitmap.SetHeight(2), rtl::EInvalidGraphic);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetWidth(-5);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetWidth(20000); // each side fits, the pixels would not fit a file
    EXPECT_THROW(bitmap.SetHeight(20000), rtl::EInvalidGraphic);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, AssignSharesUntilOneSideDraws)
{
    TBitmap first, second;
    Paint(first, "rg\nby");
    second.Assign(&first);
    // constBits gives the address of the pixels without making the QImage detach, so equal
    // addresses prove that Assign copied nothing.
    EXPECT_EQ(first.Image().constBits(), second.Image().constBits());
    EXPECT_EQ(first.Handle(), second.Handle()); // one picture, one handle

    // This write has to separate the two pictures first, or first would turn black at the origin
    // as well. A handle stands for one picture, so the handles differ from here on too.
    second.Canvas().SetPixel(0, 0, clBlack);
    EXPECT_PICTURE(Ascii(first), Rows({"rg", "by"}));
    EXPECT_PICTURE(Ascii(second), Rows({"#g", "by"}));
    EXPECT_NE(first.Handle(), second.Handle());

    TBitmap third;
    third.Assign(&first);
    third.SetWidth(1); // a size change detaches too
    EXPECT_PICTURE(Ascii(first), Rows({"rg", "by"}));
    EXPECT_PICTURE(Ascii(third), Rows({"r", "b"}));

    third.Assign(nullptr);
    EXPECT_TRUE(third.Empty());
}

TEST(Bitmap, TheLastHolderDeletesTheHandle)
{
    // The counts are compared with the number of handles live at the start, so entries left by
    // other code in the process do not matter.
    const int before = Handles::LiveCount();
    {
        TBitmap first;
        Paint(first, "r");
        // Asks for the handle before the picture is shared, so that there is one table entry to
        // follow through both scopes.
        first.Handle();
        {
            TBitmap second;
            second.Assign(&first);
            EXPECT_EQ(Handles::LiveCount(), before + 1);
        }
        // The end of second must not delete the entry, because first still holds the picture; the
        // entry goes when first ends as well.
        EXPECT_EQ(Handles::LiveCount(), before + 1);
    }
    EXPECT_EQ(Handles::LiveCount(), before);
}

TEST(Bitmap, SetHandleTakesOverAndDeletesItLater)
{
    const int before = Handles::LiveCount();
    QImage pixels(2, 1, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    // The entry is made by hand and belongs to no bitmap until SetHandle, which makes the bitmap
    // responsible for deleting it.
    const HBITMAP handle = Handles::Create(std::make_shared<Picture>(Picture{pixels}));
    {
        TBitmap bitmap;
        bitmap.SetHandle(handle);
        EXPECT_EQ(bitmap.Handle(), handle);
        EXPECT_PICTURE(Ascii(bitmap), "rr");
        // Deleting the old handle before taking the new one would destroy the very picture being
        // set, so this case needs its own check.
        bitmap.SetHandle(handle); // its own handle again: kept
        EXPECT_EQ(Handles::LiveCount(), before + 1);
    }
    EXPECT_EQ(Handles::LiveCount(), before);
    // Delete answers false for a handle that is no longer in the table, which shows that the
    // bitmap's end removed it.
    EXPECT_FALSE(Handles::Delete(handle));
}

// A handle can have one owner that deletes it. When a second bitmap is given the same number it
// joins the owner's picture, as after Assign, and the count stays at one; a second delete of the
// number would pull the picture from under the owner.
TEST(Bitmap, SetHandleOfAHandleAnotherBitmapOwnsSharesItsPicture)
{
    const int before = Handles::LiveCount();
    {
        TBitmap owner, taker;
        Paint(owner, "rg");
        const HBITMAP handle = owner.Handle();
        taker.SetHandle(handle);
        EXPECT_EQ(taker.Handle(), handle);
        EXPECT_EQ(Handles::LiveCount(), before + 1);

        taker.Canvas().SetPixel(0, 0, clBlack); // copy on write as after Assign
        EXPECT_PICTURE(Ascii(owner), "rg");
        EXPECT_EQ(owner.Handle(), handle);
        EXPECT_NE(taker.Handle(), handle);

        TBitmap leaver;
        leaver.SetHandle(handle);
        // The caller must delete what ReleaseHandle returns, so handing out the number that owner
        // still uses would let the caller destroy owner's picture. The leaver gives out a new
        // entry instead.
        const HBITMAP released = leaver.ReleaseHandle(); // never the owner's number
        EXPECT_NE(released, handle);
        EXPECT_TRUE(Handles::Delete(released));
    }
    EXPECT_EQ(Handles::LiveCount(), before);
}

// A QImage copy shares its pixels with the picture, so the write makes Qt detach them. The new
// pixels must still land in the picture behind the handle: unlike a second TBitmap, a held QImage
// does not cost the bitmap its handle.
TEST(Bitmap, DrawingWhileAQtCopyIsHeldKeepsTheCopyAndTheHandle)
{
    TBitmap bitmap;
    Paint(bitmap, "..");
    const HBITMAP handle = bitmap.Handle();
    const QImage held = bitmap.Image();
    bitmap.Canvas().SetPixel(0, 0, clRed);
    EXPECT_EQ(FromQRgb(held.pixel(0, 0)), clWhite);
    EXPECT_EQ(Handles::Lookup(handle)->pixels.pixel(0, 0), ToQRgb(clRed));
    EXPECT_EQ(bitmap.Handle(), handle);
}

TEST(Bitmap, SetHandleOfNothingLeavesItEmpty)
{
    TBitmap bitmap;
    Paint(bitmap, "r");
    bitmap.SetHandle(0);
    EXPECT_TRUE(bitmap.Empty());
    // Paints again so that the next SetHandle has a picture to drop; otherwise the bitmap would be
    // empty from the call before.
    Paint(bitmap, "r");
    bitmap.SetHandle(65000); // names no bitmap
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, ReleaseHandleOfASharedPictureGivesAPrivateCopy)
{
    const int before = Handles::LiveCount();
    TBitmap holder, leaver;
    Paint(holder, "rg");
    const HBITMAP shared = holder.Handle();
    leaver.Assign(&holder);
    const HBITMAP released = leaver.ReleaseHandle();
    EXPECT_NE(released, 0);
    EXPECT_NE(released, shared);
    EXPECT_TRUE(leaver.Empty());

    holder.Canvas().SetPixel(0, 0, clBlack); // the holder draws on: the released copy keeps its pixels
    EXPECT_EQ(Handles::Lookup(released)->pixels.pixel(0, 0), ToQRgb(clRed));
    EXPECT_EQ(holder.Handle(), shared);
    // Two entries are live: the holder's own and the released copy, which now belongs to this test
    // and is deleted below.
    EXPECT_EQ(Handles::LiveCount(), before + 2);
    EXPECT_TRUE(Handles::Delete(released));
}

// With no other holder there is nothing to protect, so the bitmap's own number goes to the caller
// without a copy. The bitmap is empty at once, and its end leaves the entry alive.
TEST(Bitmap, ReleaseHandleOfAPrivatePictureHandsItOver)
{
    const int before = Handles::LiveCount();
    HBITMAP released = 0;
    {
        TBitmap bitmap;
        Paint(bitmap, "y");
        const HBITMAP own = bitmap.Handle();
        released = bitmap.ReleaseHandle();
        EXPECT_EQ(released, own);
        EXPECT_EQ(bitmap.ReleaseHandle(), 0); // empty now
    }
    EXPECT_EQ(Handles::LiveCount(), before + 1); // no longer the bitmap's to delete
    EXPECT_EQ(Handles::Lookup(released)->pixels.pixel(0, 0), ToQRgb(clYellow));
    EXPECT_TRUE(Handles::Delete(released));
}

// Handle is not called before the table fills up, so ReleaseHandle has to ask for a new entry and
// cannot get one. It answers 0 and must keep the picture, which would otherwise be lost to both
// sides.
TEST(Bitmap, ReleaseHandleKeepsThePictureWhenTheTableIsFull)
{
    TBitmap bitmap;
    Paint(bitmap, "g");
    const PicturePtr filler = std::make_shared<Picture>(Picture{bitmap.Image()});
    std::vector<HBITMAP> all;
    // Create answers 0 when no entry is left, which ends the loop. The entries all point at one
    // filler picture, so filling the table costs no pixels.
    for (HBITMAP h; (h = Handles::Create(filler)) != 0;)
        all.push_back(h);
    EXPECT_EQ(bitmap.ReleaseHandle(), 0);
    EXPECT_PICTURE(Ascii(bitmap), "g");
    // Empties the table again, since it is shared by the whole process and later tests need
    // entries.
    for (HBITMAP handle : all)
        Handles::Delete(handle);
}

TEST(Bitmap, DrawingThroughAHandleOwnerIsSeenThroughTheHandle)
{
    TBitmap bitmap;
    Paint(bitmap, "..");
    const HBITMAP handle = bitmap.Handle();
    bitmap.Canvas().SetPixel(1, 0, clRed);
    EXPECT_EQ(Handles::Lookup(handle)->pixels.pixel(1, 0), ToQRgb(clRed));
}

// The sandbox maps drive C to a host folder, so "C:\\keep.bmp" and DriveC() + "/keep.bmp" name the
// same file.
class BitmapFile : public support::Sandbox {
protected:
    BitmapFile() : Sandbox("C") {}
};

TEST_F(BitmapFile, SavesAndLoadsThroughSystemPaths)
{
    TBitmap saved, loaded;
    Paint(saved, "rgb\n#sy");
    saved.SaveToFile("C:\\ok.bmp");
    loaded.LoadFromFile("C:\\ok.bmp");
    EXPECT_PICTURE(Ascii(loaded), Rows({"rgb", "#sy"}));
}

// The refusal has to come before the target is opened for writing, as opening it would already
// have cut the old file to nothing.
TEST_F(BitmapFile, RefusesToSaveAnEmptyBitmap)
{
    const std::string hostPath = DriveC() + "/keep.bmp";
    std::ofstream(hostPath) << "the user's file";
    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile("C:\\keep.bmp"), rtl::EInvalidGraphic);
    std::ifstream kept(hostPath);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the user's file");
}

// Bad contents and a missing file raise different exceptions, and both must come before the bitmap
// gives up its old pixels.
TEST_F(BitmapFile, AFailedLoadLeavesTheBitmapAsItWas)
{
    std::ofstream(DriveC() + "/bad.bmp") << "BM not really";
    TBitmap bitmap;
    Paint(bitmap, "rg");
    EXPECT_THROW(bitmap.LoadFromFile("C:\\bad.bmp"), rtl::EInvalidGraphic);
    EXPECT_THROW(bitmap.LoadFromFile("C:\\missing.bmp"), rtl::EInOutError);
    EXPECT_PICTURE(Ascii(bitmap), "rg");
}

// A second load of the same file shares the first one's pixels, but never
// hides a write to the first picture or a change to the file.
TEST_F(BitmapFile, LoadingAFileAgainSharesItsPixelsUntilEitherChanges)
{
    TBitmap saved;
    Paint(saved, "rg");
    saved.SaveToFile("C:\\a.bmp");
    TBitmap first, second;
    first.LoadFromFile("C:\\a.bmp");
    second.LoadFromFile("C:\\a.bmp");
    EXPECT_EQ(first.Image().constBits(), second.Image().constBits());
    // Unlike Assign, a second load gives a picture of its own with its own handle; just the pixel
    // memory is shared.
    EXPECT_NE(first.Handle(), second.Handle());

    // A write to first must not reach the pixels kept for later loads, or third would show blue.
    first.Canvas().SetPixel(0, 0, clBlue);
    TBitmap third;
    third.LoadFromFile("C:\\a.bmp");
    EXPECT_PICTURE(Ascii(third), "rg");
    EXPECT_PICTURE(Ascii(second), "rg");

    // The new picture has the same dimensions as the old one, so a changed size in pixels cannot
    // be what reveals the new contents.
    Paint(saved, "gr");
    saved.SaveToFile("C:\\a.bmp");
    TBitmap fourth;
    fourth.LoadFromFile("C:\\a.bmp");
    EXPECT_PICTURE(Ascii(fourth), "gr");

    // Root may open a file whatever its mode, so this check makes sense for other users alone.
    // Shared pixels must not stand in for a file that can no longer be opened.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod((DriveC() + "/a.bmp").c_str(), 0), 0);
        EXPECT_THROW(TBitmap().LoadFromFile("C:\\a.bmp"), rtl::EInOutError);
    }
    ASSERT_EQ(unlink((DriveC() + "/a.bmp").c_str()), 0);
    EXPECT_THROW(TBitmap().LoadFromFile("C:\\a.bmp"), rtl::EInOutError);
    EXPECT_PICTURE(Ascii(fourth), "gr");
}

} // namespace
} // namespace gdi
