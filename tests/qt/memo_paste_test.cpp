// Pasting into the rules memo on the Qt port: a paste of nothing does nothing, real text goes in.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;

// The rules memo's client point (100, 300), in memo coordinates (the memo sits at 12, 152).
const QPoint kInMemo(100 - 12, 300 - 152);

enum class Clipboard { Empty, EmptyText, NoTextFormat, Text };

struct PasteCase {
    const char* name;
    Clipboard clipboard;
    std::function<void(QPlainTextEdit&)> paste;
    bool textExpected;  // whether the clipboard's text ends up in the memo
};

void middleClick(QPlainTextEdit& memo) {
    QTest::mouseClick(memo.viewport(), Qt::MiddleButton, {}, kInMemo);
}
void controlV(QPlainTextEdit& memo) {
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
}
void shiftInsert(QPlainTextEdit& memo) {
    QTest::keyClick(&memo, Qt::Key_Insert, Qt::ShiftModifier);
}

const QString kPasted = QStringLiteral("Eingefügt");

void fill(QClipboard::Mode mode, Clipboard content) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (content) {
        case Clipboard::Empty:
            clipboard->clear(mode);
            break;
        case Clipboard::EmptyText:
            clipboard->setText(QString(), mode);
            break;
        case Clipboard::NoTextFormat: {
            auto* data = new QMimeData;  // the clipboard takes it over
            data->setData(QStringLiteral("application/x-zellbild-test"), QByteArray("\x01", 1));
            clipboard->setMimeData(data, mode);
            break;
        }
        case Clipboard::Text:
            clipboard->setText(kPasted, mode);
            break;
    }
}

class MemoPaste : public QtWindowFixture, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(MemoPaste, InsertsTextAndNothingElse) {
    show();
    fill(QClipboard::Clipboard, GetParam().clipboard);
    if (QGuiApplication::clipboard()->supportsSelection()) {
        fill(QClipboard::Selection, GetParam().clipboard);
    }
    if (GetParam().textExpected && QGuiApplication::clipboard()->text() != kPasted) {
        // A Wayland compositor keeps a clipboard per seat, and weston's headless backend has
        // none: no client can put text there. A paste of nothing is what can be checked.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        GTEST_SKIP() << "the compositor has no seat, so no clipboard to put text on";
    }
    auto* memo = qobject_cast<QPlainTextEdit*>(&widget(*form->p7M6));
    ASSERT_NE(memo, nullptr);
    const QString before = memo->toPlainText();

    memo->setFocus();
    GetParam().paste(*memo);
    port.processMessages();

    if (GetParam().textExpected) {
        EXPECT_EQ(memo->toPlainText().size(), before.size() + kPasted.size());
        EXPECT_TRUE(memo->toPlainText().contains(kPasted));
    } else {
        EXPECT_EQ(memo->toPlainText(), before);
    }
    EXPECT_TRUE(window().isVisible());  // the program goes on
}

INSTANTIATE_TEST_SUITE_P(
    QtWindow, MemoPaste,
    ::testing::Values(PasteCase{"MiddleClickNothingSelected", Clipboard::Empty, middleClick, false},
                      PasteCase{"MiddleClickEmptyText", Clipboard::EmptyText, middleClick, false},
                      PasteCase{"ControlVEmptyClipboard", Clipboard::Empty, controlV, false},
                      PasteCase{"ControlVEmptyText", Clipboard::EmptyText, controlV, false},
                      PasteCase{"ControlVNoTextFormat", Clipboard::NoTextFormat, controlV, false},
                      PasteCase{"ShiftInsertEmptyClipboard", Clipboard::Empty, shiftInsert, false},
                      PasteCase{"ShiftInsertNoTextFormat", Clipboard::NoTextFormat, shiftInsert,
                                false},
                      PasteCase{"ControlVText", Clipboard::Text, controlV, true},
                      PasteCase{"ShiftInsertText", Clipboard::Text, shiftInsert, true}),
    [](const ::testing::TestParamInfo<PasteCase>& param) { return param.param.name; });

}  // namespace
