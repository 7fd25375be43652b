#pragma once
// The class library's label on QLabel. A "&" in the caption marks the
// mnemonic of the control the label focuses; without one it is not shown.
#include "vcl/control.h"

#include <QLabel>
#include <string>

namespace vcl {

class TLabel : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    // Auto size (the default) fits the label to its caption on every change.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    void SetAlignment(TAlignment alignment);
    void SetFocusControl(QWidget *control);
    void SetFontPixelSize(int pixelSize);
    void SetFontColor(gdi::TColor color);

protected:
    // A new font refits an auto-sized label.
    void changeEvent(QEvent *event) override;

private:
    void ShowCaption();

    std::string caption_;
    bool autoSize_ = true;
};

} // namespace vcl
