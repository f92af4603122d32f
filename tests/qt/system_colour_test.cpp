// System colours on the Qt port come from the application palette: a changed palette changes
// the colour they resolve to and the pixels drawn in it; the design's own colours stay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "platform/forms/forms.h"
#include "platform/ports/qt/qt_port.h"

namespace {

using forms::ColorToRGB;
using forms::TColor;

// 0x00BBGGRR of a Qt colour.
TColor colourValue(const QColor& colour) {
    // Each channel is widened to TColor before it is shifted, and red ends up in the lowest byte:
    // QColor(200, 100, 50) gives 200 | 100 << 8 | 50 << 16 = 0x003264C8.
    return static_cast<TColor>(colour.red()) | static_cast<TColor>(colour.green()) << 8 |
           static_cast<TColor>(colour.blue()) << 16;
}

// One theme. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct PaletteCase {
    const char* name;
    QColor buttonFace;
    QColor windowText;
};

// Members are built in declaration order before the constructor's body runs: original_ keeps the
// palette from before the port, and port_ and application_ already stand when the case's palette
// is set.
class SystemColour : public ::testing::TestWithParam<PaletteCase> {
  protected:
    SystemColour() {
        QPalette palette = original_;
        palette.setColor(QPalette::Button, GetParam().buttonFace);
        palette.setColor(QPalette::WindowText, GetParam().windowText);
        QApplication::setPalette(palette);
    }
    // The body runs before the members are destroyed, so the palette is put back while the port
    // still exists and the next case starts from the original one.
    ~SystemColour() override { QApplication::setPalette(original_); }

    const QPalette original_ = QApplication::palette();
    int argc_ = 0;
    qtport::QtPort port_{argc_, nullptr};
    forms::TApplication application_{port_};
};

TEST_P(SystemColour, FollowsTheApplicationPalette) {
    const TColor buttonFace = colourValue(GetParam().buttonFace);
    const TColor windowText = colourValue(GetParam().windowText);
    EXPECT_EQ(ColorToRGB(forms::clBtnFace), buttonFace);
    EXPECT_EQ(ColorToRGB(forms::clWindowText), windowText);

    // The design's explicit colours are not the theme's.
    for (const TColor fixed : {TColor{15790320}, forms::clWhite, forms::clNavy, TColor{49407},
                               forms::clRed, forms::clYellow, forms::clBlack}) {
        // TColor{15790320} is 0xF0F0F0, the same value as ClassicGrey's button face, so only the
        // other three palettes can show that it does not follow the theme.
        EXPECT_EQ(ColorToRGB(fixed), fixed);
    }

    // Drawn: a button-face area, and text in the default font colour on a white ground.
    forms::TBitmap bitmap;
    bitmap.SetSize(60, 30);
    forms::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = forms::clBtnFace;
    canvas.Brush.SetColor(forms::clBtnFace);
    canvas.Rectangle(0, 0, 20, 30);
    canvas.Brush.SetColor(forms::clWhite);
    canvas.Pen.Color = forms::clWhite;
    canvas.Rectangle(20, 0, 60, 30);
    canvas.Font.Name = "Verdana";
    canvas.Font.Height = 22;
    canvas.Font.Bold = true;
    canvas.Brush.Style = forms::TBrushStyle::bsClear;
    canvas.TextOut(24, 2, "Z");

    auto* image = dynamic_cast<qtport::ImageDevice*>(&bitmap.device());
    ASSERT_NE(image, nullptr);
    qtport::ImageDevice& device = *image;
    EXPECT_EQ(device.pixel(10, 15), buttonFace);
    int textPixels = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 20; x < 60; ++x) {
            // Only exact matches count, so blended edge pixels of the glyph do not. No case has
            // white text, so the white ground adds nothing to the sum.
            textPixels += device.pixel(x, y) == windowText ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 10) << "no pixel of the text in the window-text colour";
}

// Tinted has three different channels in both colours, so a mix-up of red, green and blue shows
// there, which equal channels would hide.
INSTANTIATE_TEST_SUITE_P(
    Qt, SystemColour,
    ::testing::Values(PaletteCase{"ClassicGrey", QColor(240, 240, 240), QColor(0, 0, 0)},
                      PaletteCase{"HighContrastBlack", QColor(0, 0, 0), QColor(255, 255, 0)},
                      PaletteCase{"HighContrastWhite", QColor(255, 255, 255), QColor(0, 0, 128)},
                      PaletteCase{"Tinted", QColor(10, 20, 30), QColor(200, 100, 50)}),
    [](const ::testing::TestParamInfo<PaletteCase>& param) { return param.param.name; });

}  // namespace
