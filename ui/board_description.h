// What a screen reader is told about the board: each cell's name with its state, and the clues
// as the headers of the columns and rows.
#pragma once

#include <string>

#include "game/state.h"

namespace uzellbild {

class Tfrotor;

// "Zeile 3, Spalte 7, gefüllt": the cell's row, column and what the board shows on it ("gefüllt",
// "markiert", or "leer" for every other code, as the board draws nothing for them).
std::string cellDescription(int column, int row, game::CellCode code);

// A clue as a header: "Spalte 7: 1 5" and "Zeile 3: 4 2 1", the runs in the order the board
// shows them (columns from the top, rows from the left); the full line "Z" is said as 10.
std::string columnHeader(int column, const std::string& clue);
std::string rowHeader(int row, const std::string& clue);

// Gives the board's grid its texts, read from the window's game whenever a screen reader asks.
void describeBoard(Tfrotor& form);

}  // namespace uzellbild
