// Tests of the built-in pictures: their format and how they stand on the board.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/bank.h"

namespace {

// Board row r of picture p is made of character r of the picture's ten lines.
std::array<std::string, 10> boardRows(int picture) {
    std::array<std::string, 10> rows;
    for (std::size_t row = 0; row < 10; ++row) {
        for (std::size_t line = 0; line < 10; ++line) {
            rows[row] += game::kPuzzleBank[static_cast<std::size_t>(picture - 1) * 10 + line][row];
        }
    }
    return rows;
}

TEST(PuzzleBank, Holds670LinesOfTenEmptyOrFilledCells) {
    // 67 pictures of ten lines each.
    ASSERT_EQ(game::kPuzzleBank.size(), 670U);
    for (std::size_t index = 0; index < game::kPuzzleBank.size(); ++index) {
        SCOPED_TRACE(index);
        const std::string_view line = game::kPuzzleBank[index];
        // Checked apart from the characters, since a line that is too short could still consist of
        // valid ones.
        ASSERT_EQ(line.size(), 10U);
        EXPECT_EQ(line.find_first_not_of("_x"), std::string_view::npos);
    }
}

TEST(PuzzleBank, FirstAndLastLinesAreThoseOfPicturesOneAndSixtySeven) {
    EXPECT_EQ(game::kPuzzleBank[0], "__x_______");
    EXPECT_EQ(game::kPuzzleBank[9], "__x_______");
    EXPECT_EQ(game::kPuzzleBank[10], "__x______x");
    // Picture 67 starts at (67 - 1) * 10 = 660 and ends at 669, the last line.
    EXPECT_EQ(game::kPuzzleBank[660], "xxxxxxxxxx");
    EXPECT_EQ(game::kPuzzleBank[669], "_________x");
}

// These shapes change when rows and columns are swapped, so a transposed reading of the bank would
// fail here.
TEST(PuzzleBank, PicturesFiftyToFiftyTwoStandUprightOnTheBoard) {
    const std::array<std::string, 10> letterE = {
        "_xxxxxxxx_", "_xxxxxxxx_", "_xx_______", "_xx_______", "_xxxxxx___",
        "_xxxxxx___", "_xx_______", "_xx_______", "_xxxxxxxx_", "_xxxxxxxx_",
    };
    const std::array<std::string, 10> letterF = {
        "_xxxxxxxx_", "_xxxxxxxx_", "_xx_______", "_xx_______", "_xxxxxx___",
        "_xxxxxx___", "_xx_______", "_xx_______", "_xx_______", "_xx_______",
    };
    const std::array<std::string, 10> digitTwo = {
        "___xxxx___", "__x____x__", "_______x__", "_______x__", "______x___",
        "_____x____", "____x_____", "___x______", "__x_______", "__xxxxxx__",
    };
    EXPECT_EQ(boardRows(50), letterE);
    EXPECT_EQ(boardRows(51), letterF);
    EXPECT_EQ(boardRows(52), digitTwo);
}

}  // namespace
