// A main window on the headless port, with scripted random draws and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"
#include "tests/support/grid_text.h"
#include "tests/support/scripted_random.h"
#include "tests/support/window_session.h"
#include "ui/board_geometry.h"
#include "ui/uzellbild.h"

namespace testing_support {

// The board at the paint box's design size of 783 x 709: origin (66, 19), so the cell area
// starts at (216, 169). Written out here rather than taken from the window's own geometry, so the
// tests check that geometry instead of repeating it.
constexpr int kDesignCellLeft = 216;
constexpr int kDesignCellTop = 169;

// The board origin at the design size, by the window's own formula.
constexpr uzellbild::BoardOrigin designOrigin() {
    return uzellbild::boardOrigin(783, 709);
}

// Bank picture 1 as the board shows it; its first bank line "__x_______" is column 1 from the top.
inline game::Grid pictureOne() {
    return gridFromRows({
        "..........",
        ".###..###.",
        "##.#..#.##",
        ".###..###.",
        "..#....#..",
        "..######..",
        "..##..##..",
        "..######..",
        "...#..#...",
        "...##.##..",
    });
}

// Its clue strings, columns 1 to 10 and rows 1 to 10.
inline const std::vector<std::string> kPictureOneColumnClues = {"1",  "3",  "15",  "35", "111",
                                                                "11", "35", "151", "3",  "1"};
inline const std::vector<std::string> kPictureOneRowClues = {"0", "33", "2112", "33", "11",
                                                             "6", "22", "6",    "11", "22"};

// The headless port with two extra observation points: a hook after every switch of a timer, and
// one before every shape drawn straight onto a paint box (outside the renderer's bitmap).
class ProbePort : public headlessport::HeadlessPort {
  public:
    std::function<void(forms::TTimer&)> afterTimerChanged;
    std::function<void(const forms::TRect&, const forms::BrushState&)> beforeScreenShape;
    // Bitmaps and paint boxes that draw and record nothing (set before the first paint): for long
    // runs that check the game rather than the picture, where recording would cost most of the
    // time under the sanitizers.
    bool silentDrawing = false;

    std::unique_ptr<forms::CanvasDevice> createBitmapDevice(int width, int height) override {
        if (silentDrawing) {
            return std::make_unique<SilentDevice>(width, height);
        }
        return HeadlessPort::createBitmapDevice(width, height);
    }

    void timerChanged(forms::TTimer& timer) override {
        HeadlessPort::timerChanged(timer);
        if (afterTimerChanged) {
            afterTimerChanged(timer);
        }
    }

    forms::CanvasDevice* controlDevice(forms::TPaintBox& paintBox) override {
        if (HeadlessPort::controlDevice(paintBox) == nullptr) {
            return nullptr;  // no window: the paint box draws on a device of its own
        }
        if (silentDrawing) {
            silentFace_ = SilentDevice(paintBox.Width, paintBox.Height);
            return &silentFace_;
        }
        auto& device = devices_[&paintBox];
        if (!device) {
            device = std::make_unique<ObservedDevice>(*this, paintBox);
        }
        return device.get();
    }

  private:
    class SilentDevice : public forms::CanvasDevice {
      public:
        SilentDevice(int width, int height) : width_(width), height_(height) {}
        int width() const override { return width_; }
        int height() const override { return height_; }
        void rectangle(const forms::TRect&, const forms::PenState&,
                       const forms::BrushState&) override {}
        void roundRect(const forms::TRect&, int, int, const forms::PenState&,
                       const forms::BrushState&) override {}
        void ellipse(const forms::TRect&, const forms::PenState&,
                     const forms::BrushState&) override {}
        void line(forms::TPoint, forms::TPoint, const forms::PenState&) override {}
        void textOut(int, int, const std::string&, const forms::FontState&,
                     const forms::BrushState&) override {}
        int textWidth(const std::string& utf8Text, const forms::FontState& font) override {
            return static_cast<int>(utf8Text.size()) *
                   headlessport::RecordingDevice::characterAdvance(font);
        }
        int textHeight(const forms::FontState& font) override {
            return headlessport::RecordingDevice::lineHeight(font);
        }
        void draw(int, int, forms::CanvasDevice&) override {}
        void clear() override {}

      private:
        int width_;
        int height_;
    };

    // Forwards every call to the recorded face of the paint box, announcing shapes first. It
    // asks for the face on each call, since the port replaces it when the window is destroyed.
    class ObservedDevice : public forms::CanvasDevice {
      public:
        ObservedDevice(ProbePort& port, forms::TPaintBox& box) : port_(port), box_(box) {}
        int width() const override { return port_.screen(box_).width(); }
        int height() const override { return port_.screen(box_).height(); }
        void rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                       const forms::BrushState& brush) override {
            announce(bounds, brush);
            port_.screen(box_).rectangle(bounds, pen, brush);
        }
        void roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                       const forms::PenState& pen, const forms::BrushState& brush) override {
            announce(bounds, brush);
            port_.screen(box_).roundRect(bounds, cornerWidth, cornerHeight, pen, brush);
        }
        void ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                     const forms::BrushState& brush) override {
            announce(bounds, brush);
            port_.screen(box_).ellipse(bounds, pen, brush);
        }
        void line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen) override {
            port_.screen(box_).line(from, to, pen);
        }
        void textOut(int x, int y, const std::string& utf8Text, const forms::FontState& font,
                     const forms::BrushState& brush) override {
            port_.screen(box_).textOut(x, y, utf8Text, font, brush);
        }
        int textWidth(const std::string& utf8Text, const forms::FontState& font) override {
            return port_.screen(box_).textWidth(utf8Text, font);
        }
        int textHeight(const forms::FontState& font) override {
            return port_.screen(box_).textHeight(font);
        }
        void draw(int x, int y, forms::CanvasDevice& bitmap) override {
            port_.screen(box_).draw(x, y, bitmap);
        }
        void clear() override { port_.screen(box_).clear(); }

      private:
        void announce(const forms::TRect& bounds, const forms::BrushState& brush) {
            if (port_.beforeScreenShape) {
                port_.beforeScreenShape(bounds, brush);
            }
        }
        ProbePort& port_;
        forms::TPaintBox& box_;
    };

    std::map<forms::TPaintBox*, std::unique_ptr<ObservedDevice>> devices_;
    SilentDevice silentFace_{0, 0};
};

// One program run on the headless port: the scripted random source, the port, the application
// object and the main window created from its design (FormCreate has run).
class WindowSession : public WithScriptedRandom, public WindowSessionOn<ProbePort> {
  public:
    // A press at a cell's centre, dispatched at once.
    void pressCell(int column, int row, forms::TMouseButton button = forms::TMouseButton::mbLeft) {
        const forms::TPoint centre = uzellbild::cellCentre(designOrigin(), column, row);
        port.postPress(*form->Pb1, button, centre.X, centre.Y);
        port.processMessages();
    }

    // A press at a pixel of the paint box, dispatched at once.
    void pressAt(int x, int y, forms::TMouseButton button = forms::TMouseButton::mbLeft,
                 forms::TShiftState shift = 0) {
        port.postPress(*form->Pb1, button, x, y, shift);
        port.processMessages();
    }

    void click(forms::TButton& button) {
        port.postClick(button);
        port.processMessages();
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : port.messageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // The drawing calls that the paint box shows now.
    const std::vector<headlessport::DrawCall>& screenCalls() {
        return port.screen(*form->Pb1).calls();
    }

    // The clue strings the paint box shows at the design size, read back from the text calls:
    // a column clue character by the column its right edge belongs to, top to bottom; a row clue
    // by the row its top belongs to.
    std::vector<std::string> shownColumnClues() {
        std::vector<std::pair<int, std::string>> byTop[game::kGridSize];
        for (const auto& call : screenCalls()) {
            if (call.op == headlessport::DrawCall::Op::Text && call.rect.Top < kDesignCellTop) {
                const int column = columnOfClueCharacter(call.rect.Right);
                if (column != 0) {
                    byTop[column - 1].emplace_back(call.rect.Top, call.text);
                }
            }
        }
        std::vector<std::string> clues;
        for (auto& characters : byTop) {
            std::sort(characters.begin(), characters.end());
            std::string clue;
            for (const auto& character : characters) {
                clue += character.second;
            }
            clues.push_back(clue);
        }
        return clues;
    }

    std::vector<std::string> shownRowClues() {
        std::vector<std::string> clues(game::kGridSize);
        for (const auto& call : screenCalls()) {
            if (call.op == headlessport::DrawCall::Op::Text && call.rect.Top >= kDesignCellTop) {
                const int row = rowOfClue(call.rect.Top);
                if (row != 0) {
                    clues[static_cast<std::size_t>(row - 1)] += call.text;
                }
            }
        }
        return clues;
    }

    // The column (1 to 10) whose clue characters end at `right`, or 0.
    static int columnOfClueCharacter(int right) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            if (uzellbild::columnClueCharacter(designOrigin(), column, 0).right == right) {
                return column;
            }
        }
        return 0;
    }

    // The row (1 to 10) whose clue has its top at `top`, or 0.
    static int rowOfClue(int top) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            if (uzellbild::rowClue(designOrigin(), row).top == top) {
                return row;
            }
        }
        return 0;
    }
};

class WindowFixture : public ::testing::Test, public WindowSession {};

}  // namespace testing_support
