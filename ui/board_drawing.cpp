// The board's drawing: frames, grid lines, clues and cells, and the reveal's overlay.
#include "ui/board_drawing.h"

#include <cstddef>
#include <string>

#include "game/aids.h"

namespace uzellbild {

using forms::TCanvas;

namespace {

constexpr int kClueFontSize = 22;  // points, bold "Verdana"

// Rectangle fills its inside with the current brush, so the order counts: the outer frame first,
// then the inner one, then the lines, which a later frame would paint over.
void drawFramesAndGrid(TCanvas& canvas, BoardOrigin origin) {
    canvas.Pen.Width = 2;
    const forms::TRect outer = outerFrame(origin);
    canvas.Rectangle(outer.Left, outer.Top, outer.Right, outer.Bottom);
    // This width stays set for the grid lines and, in drawBoard, for the outlines of the dots and
    // filled cells drawn later.
    canvas.Pen.Width = 1;
    const forms::TRect inner = innerFrame(origin);
    canvas.Rectangle(inner.Left, inner.Top, inner.Right, inner.Bottom);
    for (int i = 0; i < kGridLines; ++i) {
        canvas.MoveTo(origin.x, origin.y + gridLineOffset(i));
        canvas.LineTo(origin.x + kBoardSize, origin.y + gridLineOffset(i));
    }
    for (int i = 0; i < kGridLines; ++i) {
        canvas.MoveTo(origin.x + gridLineOffset(i), origin.y);
        canvas.LineTo(origin.x + gridLineOffset(i), origin.y + kBoardSize);
    }
}

// Column clues grow upward from the cell area, each character right-aligned on its own; a row
// clue is one text right-aligned before the cell area. The brush is clear: no text background.
void drawClues(TCanvas& canvas, BoardOrigin origin, const game::ClueSet& clues) {
    canvas.Brush.Style = forms::TBrushStyle::bsClear;
    for (int c = 1; c <= game::kGridSize; ++c) {
        const std::string& clue = clues.columns[static_cast<std::size_t>(c - 1)];
        for (std::size_t k = 0; k < clue.size(); ++k) {
            const std::string character(1, clue[k]);
            // For "15" the "1" has one character after it and its top lies 35 + 29 = 64 pixels
            // above the cell area; the "5" has none and lies 35 above. `k` is below the size, so
            // the unsigned subtraction cannot wrap.
            const int charactersAfter = static_cast<int>(clue.size() - 1 - k);
            const ClueAnchor anchor = columnClueCharacter(origin, c, charactersAfter);
            // TextOut takes a left edge, so the width in the current font is subtracted from the
            // right one.
            canvas.TextOut(anchor.right - canvas.TextWidth(character), anchor.top, character);
        }
    }
    for (int r = 1; r <= game::kGridSize; ++r) {
        const std::string& clue = clues.rows[static_cast<std::size_t>(r - 1)];
        const ClueAnchor anchor = rowClue(origin, r);
        canvas.TextOut(anchor.right - canvas.TextWidth(clue), anchor.top, clue);
    }
}

// Giving the clear brush a colour makes it solid again, so the shapes are filled.
void drawCells(TCanvas& canvas, BoardOrigin origin, const game::Grid& playerGrid) {
    for (int c = 1; c <= game::kGridSize; ++c) {
        for (int r = 1; r <= game::kGridSize; ++r) {
            const game::CellCode code = playerGrid(c, r);
            // The two codes exclude each other, so a cell shows either a dot or a square. The
            // shape's outline comes from the pen, here still black and 1 pixel wide.
            if (code == game::kMarked) {
                canvas.Brush.SetColor(forms::clRed);
                const forms::TRect dot = markDot(origin, c, r);
                canvas.Ellipse(dot.Left, dot.Top, dot.Right, dot.Bottom);
            } else if (code == game::kFilled) {
                drawFilledCell(canvas, origin, c, r);
            }
        }
    }
}

}  // namespace

void drawBoard(TCanvas& canvas, BoardOrigin origin, const game::ClueSet& solutionClues,
               const game::Grid& playerGrid) {
    // The font has to be complete before drawClues, which places its texts by measuring them in
    // it.
    canvas.Font.Name = "Verdana";
    canvas.Font.SetSize(kClueFontSize);
    canvas.Font.Bold = true;
    canvas.Pen.Color = forms::clBlack;
    drawFramesAndGrid(canvas, origin);
    drawClues(canvas, origin, solutionClues);
    drawCells(canvas, origin, playerGrid);
}

// Sets the brush but not the pen, so the outline is drawn with whatever pen the caller left on the
// canvas.
void drawFilledCell(TCanvas& canvas, BoardOrigin origin, int column, int row) {
    canvas.Brush.SetColor(kFilledCellColor);
    const forms::TRect square = filledCell(origin, column, row);
    canvas.RoundRect(square.Left, square.Top, square.Right, square.Bottom, kFilledCellCorner,
                     kFilledCellCorner);
}

void drawCursor(TCanvas& canvas, BoardOrigin origin, int column, int row) {
    canvas.Pen.Color = forms::clHighlight;
    canvas.Pen.Width = kCursorPenWidth;
    // A solid brush would paint over the cell's content inside the frame. The pen and the clear
    // brush stay set afterwards, so later drawing on this canvas has to choose its own.
    canvas.Brush.Style = forms::TBrushStyle::bsClear;
    const forms::TRect frame = cursorFrame(origin, column, row);
    canvas.Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
}

void drawRevealOverlay(TCanvas& canvas, BoardOrigin origin, const game::Grid& solutionGrid,
                       const game::Grid& playerGrid) {
    for (int c = 1; c <= game::kGridSize; ++c) {
        for (int r = 1; r <= game::kGridSize; ++r) {
            // The two tests are independent. The circle comes first, so on a cell that passed
            // both, the 45-pixel square would cover the 16-pixel circle.
            if (game::isFilledInError(solutionGrid(c, r), playerGrid(c, r))) {
                canvas.Brush.SetColor(forms::clYellow);
                const forms::TRect circle = revealCircle(origin, c, r);
                canvas.Ellipse(circle.Left, circle.Top, circle.Right, circle.Bottom);
            }
            if (solutionGrid(c, r) == game::kFilled) {
                drawFilledCell(canvas, origin, c, r);
            }
        }
    }
}

}  // namespace uzellbild
