// What a screen reader is told about the board: each cell's name with its state, and the clues
// as the headers of the columns and rows.
#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "ui/board_description.h"

namespace {

TEST(BoardDescription, CellNamesAndHeaders) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {uzellbild::cellDescription(7, 3, game::kFilled), "Zeile 3, Spalte 7, gefüllt"},
        {uzellbild::cellDescription(1, 10, game::kMarked), "Zeile 10, Spalte 1, markiert"},
        {uzellbild::cellDescription(10, 1, game::kEmpty), "Zeile 1, Spalte 10, leer"},
        {uzellbild::cellDescription(2, 2, 9), "Zeile 2, Spalte 2, leer"},
        {uzellbild::rowHeader(3, "421"), "Zeile 3: 4 2 1"},
        {uzellbild::columnHeader(7, "15"), "Spalte 7: 1 5"},
        {uzellbild::columnHeader(4, "Z"), "Spalte 4: 10"},
        {uzellbild::rowHeader(1, "0"), "Zeile 1: 0"},
        {uzellbild::rowHeader(9, "11111"), "Zeile 9: 1 1 1 1 1"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(entry.text, entry.expected);
    }
}

}  // namespace
