#pragma once
// Runs the editor through its entry in a Windows directory and drive map of
// the test's own: C: is an empty temporary folder (the default glyph
// directory "C:\"). A script answers the window once it is modal.
#include "editor/editorcall.h"
#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/painteditorpage.h"
#include "editor/wbpictavo.h"
#include "pictavo/gdi.h"
#include "pictavo/pictavo.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/inifile.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class EditorFixture : public support::Sandbox {
protected:
    EditorFixture() : support::Sandbox("C") {}

    void SetUp() override
    {
        rtl::ChDir("C:\\");
        errors_ = std::make_unique<support::ErrorRecorder>();
    }

    void TearDown() override { errors_.reset(); }

    // A setting of DELPHI.INI before the call reads it.
    void Store(const std::string &section, const std::string &key, const std::string &value)
    {
        rtl::TIniFile("DELPHI.INI").WriteString(section, key, value);
    }
    std::string Stored(const std::string &section, const std::string &key) const
    {
        return rtl::TIniFile("DELPHI.INI").ReadString(section, key, "<missing>");
    }

    // A glyph w x h whose pixel (x, y) has colour 0xRRGGBB seed + x + 16 * y,
    // so every picture of a test differs and its pixels can be checked.
    static QImage GlyphImage(int width, int height, uint32_t seed)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, 0xff000000u | ((seed + x + 16u * y) & 0xffffffu));
        return image;
    }
    // Writes a glyph file below C: ("glyphs/a.bmp").
    void WriteGlyph(const std::string &relative, int width, int height, uint32_t seed = 0x102030)
    {
        const QString path = QString::fromStdString(Host("c/" + relative));
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(GlyphImage(width, height, seed).save(path, "BMP"));
    }
    void WriteFile(const std::string &relative, const std::string &bytes)
    {
        QFile file(QString::fromStdString(Host("c/" + relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static uint16_t HandleOf(const QImage &image)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels.push_back(image.pixel(x, y) & 0xffffffu);
        return gdi_create_bitmap(image.width(), image.height(), pixels.data());
    }
    // The pixels of a handle, or a null image for no such bitmap.
    static QImage ImageOfHandle(uint16_t handle)
    {
        int width = 0;
        int height = 0;
        if (!gdi_get_bitmap_size(handle, &width, &height))
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, 0xff000000u | gdi_get_pixel(handle, x, y));
        return image;
    }
    static bool Alive(uint16_t handle) { return gdi_bitmap_exists(handle) == 1; }
    // Clicks the window's button of that name.
    static void Click(TwbPictavo &form, const char *name)
    {
        QAbstractButton *button = form.findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Calls the entry; script runs once the window is modal and ends the run
    // (a failed assertion in it that leaves no result cancels the window, so
    // nothing hangs).
    uint16_t RunEditor(uint16_t bitmap, const std::function<void(TwbPictavo &form)> &script)
    {
        bool ran = false;
        support::OnNextModal([&](QWidget *modal) {
            auto *form = qobject_cast<TwbPictavo *>(modal);
            ran = true;
            if (!form) {
                ADD_FAILURE() << "the modal window is not the editor";
                return;
            }
            script(*form);
            // A result the script set stands, so one failed case of a loop
            // does not turn the OK of the next ones into Cancel.
            if (::testing::Test::HasFailure() && form->InModalRun() && form->ModalResult() == vcl::mrNone)
                form->SetModalResult(vcl::mrCancel);
        });
        const uint16_t result = D_GETPICTAVO(bitmap);
        EXPECT_TRUE(ran) << "the editor window did not open";
        return result;
    }

    template <class T>
    static T *Control(TwbPictavo &form, const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    const std::vector<std::string> &Errors() const { return errors_->messages; }

private:
    std::unique_ptr<support::ErrorRecorder> errors_;
};
