#pragma once
// The pictures on the editor's toolbar and dialog buttons.
#include <QImage>

// The picture of a button by its control's objectName ("btnOk",
// "btnToolEimer", ...): two 16 x 16 images side by side, the normal and the
// disabled look, in Format_RGB32; its bottom-left pixel is the transparent
// colour. A null image for a control that has no picture. The pixels are
// made at build time; callers get shared copies of one image per picture.
QImage ButtonPicture(const char *controlName);

// How many images every button picture holds.
constexpr int kButtonPictureImages = 2;

// The icon of the editor window and its dialogs: 64 x 64, ARGB32, clear
// around the picture. The same file serves as the program's desktop icon.
QImage WindowIconPicture();
