// What the Qt port sets up for the application before the first window: the window icon from
// its raw pixels, and the application's style less the menu bar's overflow icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include "platform/ports/qt/qt_port.h"

namespace {

TEST(QtStartup, WindowIconHasThePixelsOfTheProgramIcon) {
    int argc = 0;
    qtport::QtPort port(argc, nullptr);
    // Compared premultiplied, as a pixmap holds them, so that half-transparent edge pixels
    // compare exactly.
    const QImage expected = QImage(QStringLiteral(ZELLBILD_RESOURCES_DIR "/zellbild.png"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(expected.size(), QSize(64, 64));
    const QImage shown = QApplication::windowIcon()
                             .pixmap(QSize(64, 64))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shown.size(), expected.size());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
        }
    }
}

TEST(QtStartup, StyleKeepsEveryIconButTheMenuBarsOverflowButton) {
    int argc = 0;
    qtport::QtPort port(argc, nullptr);
    QStyle* style = QApplication::style();
    EXPECT_TRUE(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
    EXPECT_TRUE(style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).isNull());
    // The error box's icon, and others, still come from the application's style.
    EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxCritical).isNull());
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DialogOkButton).isNull());
    // A second port keeps the one style.
    qtport::QtPort second(argc, nullptr);
    EXPECT_EQ(QApplication::style(), style);
}

}  // namespace
