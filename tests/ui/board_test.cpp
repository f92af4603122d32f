// The board renderer through the window: geometry at the design size from the recorded canvas
// calls, the origin for other paint box sizes, and the pixels of a rasterised board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/board_geometry.h"

namespace {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TRect;
using headlessport::DrawCall;
using testing_support::gridFromRows;
using testing_support::pictureOne;
using testing_support::WindowFixture;
using testing_support::WindowSession;

// TColor keeps red in the lowest byte, then green, then blue: 49407 is 0x00C0FF, which gives red
// 0xFF, green 0xC0 and blue 0. For the same reason plain 255 is red.
constexpr forms::TColor kOrange = 49407;  // RGB 255, 192, 0
constexpr forms::TColor kRed = 255;
constexpr forms::TColor kWhite = 0xFFFFFF;
constexpr forms::TColor kBlack = 0;

// Column 3 is 1111011010 from the top ("421"); row 1 is "###.#....." ("31").
game::Grid clueSolution() {
    // The rows are given from the top, and the first character is column 1. Besides column 3 only
    // row 1 has filled cells, so columns 1, 2 and 5 get the clue "1" and the others "0".
    return gridFromRows({
        "###.#.....",
        "..#.......",
        "..#.......",
        "..#.......",
        "..........",
        "..#.......",
        "..#.......",
        "..........",
        "..#.......",
        "..........",
    });
}

// The matching calls are copied in the order in which they were drawn, so an index into the result
// is still a position in the drawing sequence.
std::vector<DrawCall> callsOf(const std::vector<DrawCall>& calls, DrawCall::Op op) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.op == op) {
            found.push_back(call);
        }
    }
    return found;
}

// The drawing order is part of what is tested: two frames, ten lines across, ten lines down, then
// the clues. That makes 2 + 10 + 10 = 22 calls before the first text, and the indices below rely
// on it.
TEST_F(WindowFixture, FramesAndGridLinesAtTheDesignSize) {
    scriptBankPicture(1);
    show();
    const auto& calls = screenCalls();
    // The fixed indices up to 21 are read without a check of their own, so the test has to stop
    // here if fewer calls were recorded.
    ASSERT_GE(calls.size(), 22u);

    EXPECT_EQ(calls[0].op, DrawCall::Op::Rectangle);
    EXPECT_EQ(calls[0].rect, (TRect{66, 19, 718, 671}));
    EXPECT_EQ(calls[0].pen, (PenState{kBlack, 2}));
    EXPECT_EQ(calls[0].brush, (BrushState{kWhite, TBrushStyle::bsSolid}));
    EXPECT_EQ(calls[1].op, DrawCall::Op::Rectangle);
    EXPECT_EQ(calls[1].rect, (TRect{216, 169, 717, 670}));
    EXPECT_EQ(calls[1].pen, (PenState{kBlack, 1}));
    EXPECT_EQ(calls[1].brush, (BrushState{kWhite, TBrushStyle::bsSolid}));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const DrawCall& across = calls[2 + static_cast<std::size_t>(i)];
        EXPECT_EQ(across.op, DrawCall::Op::Line);
        // The lines across start at the board's left edge and so also divide the row clues. They
        // run from y = 169 for i = 0 to 169 + 450 = 619 for i = 9; the lower edge of the field
        // comes from the inner frame alone.
        EXPECT_EQ(across.rect, (TRect{66, 169 + 50 * i, 716, 169 + 50 * i}));
        EXPECT_EQ(across.pen, (PenState{kBlack, 1}));
        const DrawCall& down = calls[12 + static_cast<std::size_t>(i)];
        EXPECT_EQ(down.op, DrawCall::Op::Line);
        EXPECT_EQ(down.rect, (TRect{216 + 50 * i, 19, 216 + 50 * i, 669}));
        EXPECT_EQ(down.pen, (PenState{kBlack, 1}));
    }
    // Then the clues, all in the clue font without a background, and nothing else.
    for (std::size_t i = 22; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].op, DrawCall::Op::Text);
        EXPECT_EQ(calls[i].font, (forms::FontState{"Verdana", 29, true, kBlack}));
        EXPECT_EQ(calls[i].brush.style, TBrushStyle::bsClear);
    }
}

TEST_F(WindowFixture,
       ColumnCluesStandRightAlignedCharacterByCharacterAndRowCluesEndBeforeTheCells) {
    scriptRandomPicture(clueSolution());
    show();
    const auto texts = callsOf(screenCalls(), DrawCall::Op::Text);
    // The width of a character is taken from the font that was recorded, so the expected left
    // edges follow the port's own measure. With no text recorded at all, at(0) throws instead of
    // reading past the end.
    const int advance = headlessport::RecordingDevice::characterAdvance(texts.at(0).font);

    std::vector<DrawCall> columnThree;
    for (const DrawCall& text : texts) {
        // The right edge identifies the column: it grows by 50 per column, and the row clues end
        // at 206, so 351 belongs to column 3 alone.
        if (text.rect.Right == 351) {
            columnThree.push_back(text);
        }
    }
    ASSERT_EQ(columnThree.size(), 3u);
    const int tops[] = {76, 105, 134};
    const char* characters[] = {"4", "2", "1"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(columnThree[k].text, characters[k]);
        EXPECT_EQ(columnThree[k].rect.Top, tops[k]);
        EXPECT_EQ(columnThree[k].rect.Left, 351 - advance);
    }

    std::vector<DrawCall> rowOne;
    for (const DrawCall& text : texts) {
        // The top edge 177 singles out row 1. Column clue characters have their tops at 18, 47,
        // 76, 105 or 134, so none of them is caught here.
        if (text.rect.Top == 177) {
            rowOne.push_back(text);
        }
    }
    ASSERT_EQ(rowOne.size(), 1u);
    EXPECT_EQ(rowOne[0].text, "31");
    EXPECT_EQ(rowOne[0].rect.Right, 206);
    // A row clue is one text call for the whole string, unlike a column clue. "31" therefore
    // reaches two character widths to the left of 206.
    EXPECT_EQ(rowOne[0].rect.Left, 206 - 2 * advance);

    // Every column clue of an empty column is "0", every character on its own.
    EXPECT_EQ(shownColumnClues(),
              (std::vector<std::string>{"1", "1", "421", "0", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(shownRowClues(),
              (std::vector<std::string>{"31", "1", "1", "1", "0", "1", "1", "0", "1", "0"}));
}

TEST_F(WindowFixture, CellsShowTheFilledSquareAndTheMarkAndNothingForOtherCodes) {
    scriptBankPicture(1);
    show();
    form->playerGrid(1, 1) = game::kFilled;
    form->playerGrid(10, 10) = game::kMarked;
    form->playerGrid(3, 1) = 7;  // only a loaded game can bring such a code
    form->playerGrid(4, 1) = 255;
    // Writing to the player grid draws nothing by itself. The paint is queued here and carried out
    // by processMessages, and only then do the recorded calls show the new codes.
    port.postPaint(*form->Pb1);
    port.processMessages();

    const auto squares = callsOf(screenCalls(), DrawCall::Op::RoundRect);
    // Exactly one square here and one ellipse below, for four cells with a code, show that 7 and
    // 255 drew neither shape.
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].rect, (TRect{219, 172, 264, 217}));
    EXPECT_EQ(squares[0].cornerWidth, 5);
    EXPECT_EQ(squares[0].cornerHeight, 5);
    EXPECT_EQ(squares[0].brush, (BrushState{kOrange, TBrushStyle::bsSolid}));
    EXPECT_EQ(squares[0].pen, (PenState{kBlack, 1}));

    const auto marks = callsOf(screenCalls(), DrawCall::Op::Ellipse);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect, (TRect{686, 639, 696, 649}));
    EXPECT_EQ(marks[0].brush, (BrushState{kRed, TBrushStyle::bsSolid}));
    EXPECT_EQ(marks[0].pen, (PenState{kBlack, 1}));

    EXPECT_EQ(screenCalls().back().op, DrawCall::Op::Ellipse);  // the cells come last
}

// The origin is (W - 650) div 2, (H - 650) div 3, truncated toward zero; the frame and the
// mapping of presses follow it.
TEST(BoardOrigin, FollowsThePaintBoxSize) {
    struct Case {
        int width, height, x0, y0;
    };
    // The negative differences tell truncation from rounding down: a height of 600 gives -50 / 3 =
    // -16, not -17. The pair 651 x 653 shows the two divisors, as 1 / 2 is 0 and 3 / 3 is 1.
    const Case cases[] = {
        {783, 709, 66, 19},  {649, 640, 0, -3},      {650, 650, 0, 0},
        {640, 600, -5, -16}, {1000, 1000, 175, 116}, {651, 653, 0, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.width << " x " << entry.height);
        WindowSession session;
        // The size is set before the window is shown, so the very first paint already uses the
        // origin under test.
        session.form->Pb1->Width = entry.width;
        session.form->Pb1->Height = entry.height;
        session.scriptBankPicture(1);
        session.show();
        const auto& calls = session.screenCalls();
        ASSERT_FALSE(calls.empty());
        const uzellbild::BoardOrigin origin{entry.x0, entry.y0};
        EXPECT_EQ(calls[0].rect, uzellbild::outerFrame(origin));

        const int left = uzellbild::columnLeft(origin, 1);
        const int top = uzellbild::rowTop(origin, 1);
        // These two presses lie one pixel outside the cell field, left of it and above it. They
        // must neither change a cell nor count as a move.
        session.pressAt(left - 1, top);
        session.pressAt(left, top - 1);
        EXPECT_EQ(session.form->moves, 0);
        session.pressAt(left, top);
        // The field is 10 * 50 = 500 pixels wide and high, so an offset of 499 is its last pixel
        // and still belongs to cell (10, 10).
        session.pressAt(left + 499, top + 499);
        EXPECT_EQ(session.form->moves, 2);
        EXPECT_EQ(session.form->playerGrid(1, 1), game::kFilled);
        EXPECT_EQ(session.form->playerGrid(10, 10), game::kFilled);
    }
}

TEST_F(WindowFixture, RasterisedBoardHasItsPixels) {
    // Rasterising is switched on before the window first paints. The assertion on the screen below
    // ends the test if no pixels exist to be compared.
    port.rasterise = true;
    scriptBankPicture(1);
    show();
    form->playerGrid(1, 1) = game::kFilled;
    form->playerGrid(10, 10) = game::kMarked;
    form->playerGrid(3, 1) = 7;
    port.postPaint(*form->Pb1);
    port.processMessages();
    auto& screen = port.screen(*form->Pb1);
    ASSERT_TRUE(screen.rasterised());

    struct Pixel {
        const char* what;
        int x, y;
        forms::TColor color;
    };
    // A rectangle's right and bottom coordinates lie just outside it, so the inner frame ending at
    // 717 and 670 has its last black pixels at x = 716 and y = 669. Inside cell (1, 1) the grid
    // line is at 216, the gap at 217 and 218, and the outline of the square at 219.
    const Pixel pixels[] = {
        {"left margin", 10, 10, kWhite},
        {"bottom right corner of the paint box", 782, 708, kWhite},
        {"right margin", 740, 300, kWhite},
        {"below the board", 300, 690, kWhite},
        {"corner of the clue bands", 140, 100, kWhite},
        {"outer frame, left edge", 66, 100, kBlack},
        {"outer frame, right edge", 717, 100, kBlack},
        {"outer frame, top edge", 300, 19, kBlack},
        {"outer frame, bottom edge", 100, 670, kBlack},
        {"inner frame, left edge", 216, 400, kBlack},
        {"inner frame, right edge", 716, 400, kBlack},
        {"inner frame, bottom edge", 400, 669, kBlack},
        {"grid line across the row clues", 100, 219, kBlack},
        {"grid line down the column clues", 266, 100, kBlack},
        {"filled cell (1, 1), inside", 241, 194, kOrange},
        {"filled cell (1, 1), outline", 219, 194, kBlack},
        {"filled cell (1, 1), gap to the grid line", 218, 194, kWhite},
        {"mark of (10, 10), centre", 691, 644, kRed},
        {"mark of (10, 10), outline", 686, 644, kBlack},
        {"mark of (10, 10), outside the dot", 680, 644, kWhite},
        {"empty cell (2, 1)", 291, 194, kWhite},
        {"cell (3, 1) with code 7", 341, 194, kWhite},
    };
    for (const Pixel& pixel : pixels) {
        SCOPED_TRACE(pixel.what);
        EXPECT_EQ(screen.pixel(pixel.x, pixel.y), pixel.color);
    }
}

TEST_F(WindowFixture, MoveLabelFollowsEveryRender) {
    scriptBankPicture(1);
    show();
    for (int press = 1; press <= 17; ++press) {
        // The presses go to seventeen different cells: press 1 hits (2, 1), press 9 hits (10, 1),
        // press 10 hits (1, 2) and press 17 hits (8, 2). The middle button counts as a move like
        // the others.
        pressCell(1 + press % 10, 1 + press / 10, forms::TMouseButton::mbMiddle);
    }
    EXPECT_EQ(form->L39->Caption(), "Züge 17");
    EXPECT_EQ(form->solutionGrid, pictureOne());
}

}  // namespace
