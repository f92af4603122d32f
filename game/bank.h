// The built-in pictures: 670 lines of 10 characters, "_" an empty cell and "x" a filled one.
#pragma once

#include <array>
#include <string_view>

namespace game {

// Picture p (from 1) is lines 10 (p - 1) to 10 (p - 1) + 9; its line i is column i of the board,
// and character j of that line is row j of that column.
extern const std::array<std::string_view, 670> kPuzzleBank;

}  // namespace game
