// Drawing the board: the renderer's picture of frames, grid, clues and cells, and the reveal's
// overlay of the solution, both on a canvas at a board origin.
#pragma once

#include "game/clues.h"
#include "game/state.h"
#include "platform/forms/forms.h"
#include "ui/board_geometry.h"

namespace uzellbild {

constexpr forms::TColor kFilledCellColor = 0x00C0FF;  // RGB 255, 192, 0: orange

// The board as the renderer draws it onto its fresh bitmap: the frames and grid lines, the
// solution's clues and the player's marks and filled cells. Leaves the canvas's brush clear or
// coloured and its pen 1 pixel wide; the bitmap is thrown away afterwards.
void drawBoard(forms::TCanvas& canvas, BoardOrigin origin, const game::ClueSet& solutionClues,
               const game::Grid& playerGrid);

// A filled cell: the player's, and the solution's in the reveal, look the same.
void drawFilledCell(forms::TCanvas& canvas, BoardOrigin origin, int column, int row);

// The board cursor on cell (column, row): a frame in the system's highlight colour, drawn over
// the board.
void drawCursor(forms::TCanvas& canvas, BoardOrigin origin, int column, int row);

// The reveal's overlay over the board on the screen: a yellow circle on each cell filled in
// error, then a filled cell on each cell of the solution, column by column.
void drawRevealOverlay(forms::TCanvas& canvas, BoardOrigin origin, const game::Grid& solutionGrid,
                       const game::Grid& playerGrid);

}  // namespace uzellbild
