// The board's named rectangles and anchors at the design size, where the pixels are known, and
// at another origin, where every one of them moves with it.
#include <gtest/gtest.h>

#include "ui/board_geometry.h"

namespace {

using forms::TPoint;
using forms::TRect;
using uzellbild::BoardOrigin;

// The paint box's design size of 783 x 709 puts the board origin at (66, 19).
constexpr BoardOrigin kDesign{66, 19};

// The expected rectangles follow from the origin (66, 19), a cell field that begins 150 pixels to
// its right and below, and a pitch of 50. The filled square keeps 3 pixels from the cell's corner
// and is 45 wide: column 10 starts at 216 + 9 * 50 = 666, so its square runs from 669 to 714.
TEST(BoardGeometry, RectanglesAtTheDesignSize) {
    struct Case {
        const char* what;
        TRect bounds;
        TRect expected;
    };
    // The mark and the reveal circle share the cell's centre, which is (241, 194) for cell (1, 1).
    // The mark reaches 5 pixels to each side (236 to 246), the circle 8 (233 to 249).
    const Case cases[] = {
        {"outer frame", uzellbild::outerFrame(kDesign), {66, 19, 718, 671}},
        {"inner frame", uzellbild::innerFrame(kDesign), {216, 169, 717, 670}},
        {"filled cell (1, 1)", uzellbild::filledCell(kDesign, 1, 1), {219, 172, 264, 217}},
        {"filled cell (10, 10)", uzellbild::filledCell(kDesign, 10, 10), {669, 622, 714, 667}},
        {"filled cell (2, 1)", uzellbild::filledCell(kDesign, 2, 1), {269, 172, 314, 217}},
        {"filled cell (1, 2)", uzellbild::filledCell(kDesign, 1, 2), {219, 222, 264, 267}},
        {"mark of (10, 10)", uzellbild::markDot(kDesign, 10, 10), {686, 639, 696, 649}},
        {"mark of (1, 1)", uzellbild::markDot(kDesign, 1, 1), {236, 189, 246, 199}},
        {"reveal circle (1, 1)", uzellbild::revealCircle(kDesign, 1, 1), {233, 186, 249, 202}},
        {"reveal circle (2, 1)", uzellbild::revealCircle(kDesign, 2, 1), {283, 186, 299, 202}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(entry.bounds, entry.expected);
    }
}

TEST(BoardGeometry, LinesCentresAndClueAnchorsAtTheDesignSize) {
    EXPECT_EQ(kDesign.y + uzellbild::gridLineOffset(0), 169);
    EXPECT_EQ(kDesign.x + uzellbild::gridLineOffset(9), 666);
    EXPECT_EQ(uzellbild::columnLeft(kDesign, 1), 216);
    EXPECT_EQ(uzellbild::rowTop(kDesign, 10), 619);
    EXPECT_EQ(uzellbild::cellCentre(kDesign, 1, 1), (TPoint{241, 194}));
    EXPECT_EQ(uzellbild::cellCentre(kDesign, 10, 10), (TPoint{691, 644}));

    // A clue of three characters in column 3: right-aligned to 351, tops 76, 105 and 134.
    const int tops[] = {76, 105, 134};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The last argument counts characters from the bottom of the clue, so 2 - k turns reading
        // order into that index. Index 0 has its top at 134 and each step up subtracts 29.
        const uzellbild::ClueAnchor anchor = uzellbild::columnClueCharacter(kDesign, 3, 2 - k);
        EXPECT_EQ(anchor.right, 351);
        EXPECT_EQ(anchor.top, tops[k]);
    }
    // The first of five characters has its top at y0 - 1.
    EXPECT_EQ(uzellbild::columnClueCharacter(kDesign, 1, 4).top, 18);
    // A row clue ends 10 pixels before the cells (216 - 10), and its top lies 8 below the top of
    // the row (169 + 8).
    EXPECT_EQ(uzellbild::rowClue(kDesign, 1).right, 206);
    EXPECT_EQ(uzellbild::rowClue(kDesign, 1).top, 177);
}

TEST(BoardGeometry, EverythingMovesWithTheOrigin) {
    // The size is chosen so that both differences are negative: -1 / 2 truncates to 0 and -10 / 3
    // to -3. Rounding down would give -1 and -4.
    const BoardOrigin moved{kDesign.x - 66, kDesign.y - 22};  // (0, -3): a 649 x 640 paint box
    EXPECT_EQ(uzellbild::boardOrigin(649, 640).x, moved.x);
    EXPECT_EQ(uzellbild::boardOrigin(649, 640).y, moved.y);
    // Both edges move by the same amount, so a rectangle that changed its size with the origin
    // would fail too.
    const auto shifted = [&](TRect r) {
        return TRect{r.Left - 66, r.Top - 22, r.Right - 66, r.Bottom - 22};
    };
    EXPECT_EQ(uzellbild::outerFrame(moved), shifted(uzellbild::outerFrame(kDesign)));
    EXPECT_EQ(uzellbild::innerFrame(moved), shifted(uzellbild::innerFrame(kDesign)));
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            SCOPED_TRACE(testing::Message() << column << ", " << row);
            EXPECT_EQ(uzellbild::filledCell(moved, column, row),
                      shifted(uzellbild::filledCell(kDesign, column, row)));
            EXPECT_EQ(uzellbild::markDot(moved, column, row),
                      shifted(uzellbild::markDot(kDesign, column, row)));
            EXPECT_EQ(uzellbild::revealCircle(moved, column, row),
                      shifted(uzellbild::revealCircle(kDesign, column, row)));
            // The centre of a cell maps back to that cell.
            const TPoint centre = uzellbild::cellCentre(moved, column, row);
            // Zero is no valid column or row, so a cellAt that reports success without writing its
            // results is noticed.
            int foundColumn = 0;
            int foundRow = 0;
            ASSERT_TRUE(uzellbild::cellAt(moved, centre.X, centre.Y, foundColumn, foundRow));
            EXPECT_EQ(foundColumn, column);
            EXPECT_EQ(foundRow, row);
        }
    }
    // The clue anchors are checked along one axis each: the row clue moves up by 22, the column
    // clue left by 66.
    EXPECT_EQ(uzellbild::rowClue(moved, 4).top, uzellbild::rowClue(kDesign, 4).top - 22);
    EXPECT_EQ(uzellbild::columnClueCharacter(moved, 4, 1).right,
              uzellbild::columnClueCharacter(kDesign, 4, 1).right - 66);
}

}  // namespace
