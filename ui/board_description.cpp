// What a screen reader is told about the board: cell names and the clues as headers.
#include "ui/board_description.h"

#include <cstddef>

#include "game/clues.h"
#include "platform/rtl/sysutils.h"
#include "ui/board_geometry.h"
#include "ui/uzellbild.h"

namespace uzellbild {

namespace {

// The runs of a clue one by one, separated by blanks, as they would be read out.
std::string spokenClue(const std::string& clue) {
    // The one clue that is not made of digits to be read one by one: "Z" stands for a full line
    // and is spoken as "10".
    if (clue == "Z") {
        return rtl::IntToStr(game::kGridSize);
    }
    std::string spoken;
    for (const char run : clue) {
        // Each character is a run of its own, so a blank goes before every run but the first:
        // "421" becomes "4 2 1". An empty clue gives an empty text.
        if (!spoken.empty()) {
            spoken += ' ';
        }
        spoken += run;
    }
    return spoken;
}

}  // namespace

std::string cellDescription(int column, int row, game::CellCode code) {
    const char* state = code == game::kFilled   ? "gefüllt"
                        : code == game::kMarked ? "markiert"
                                                : "leer";
    return "Zeile " + rtl::IntToStr(row) + ", Spalte " + rtl::IntToStr(column) + ", " + state;
}

std::string columnHeader(int column, const std::string& clue) {
    return "Spalte " + rtl::IntToStr(column) + ": " + spokenClue(clue);
}

std::string rowHeader(int row, const std::string& clue) {
    return "Zeile " + rtl::IntToStr(row) + ": " + spokenClue(clue);
}

// Pb1 must exist already. The callbacks hold `form` by reference and look at its grids only when
// called, so they follow a new game without being set again, but must not be called once the form
// is gone.
void describeBoard(Tfrotor& form) {
    forms::TCellGrid& grid = form.Pb1->Grid;
    grid.OnCellName = [&form](int column, int row) {
        return cellDescription(column, row, form.playerGrid(column, row));
    };
    grid.OnColumnHeader = [&form](int column) {
        return columnHeader(column, game::lineClue(game::columnCells(form.solutionGrid, column)));
    };
    grid.OnRowHeader = [&form](int row) {
        return rowHeader(row, game::lineClue(game::rowCells(form.solutionGrid, row)));
    };
    grid.OnCellBounds = [&form](int column, int row) {
        // Worked out anew on each call, so the bounds follow the paint box's size. At 783 by 709
        // the origin is (66, 19) and cell (1, 1) spans 216 to 266 across and 169 to 219 down.
        const BoardOrigin origin = boardOrigin(form.Pb1->Width, form.Pb1->Height);
        const int left = columnLeft(origin, column);
        const int top = rowTop(origin, row);
        return forms::TRect{left, top, left + kCellPitch, top + kCellPitch};
    };
}

}  // namespace uzellbild
