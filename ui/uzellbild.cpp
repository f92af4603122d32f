// The main window Tfrotor: its construction and every handler of the game.
#include "ui/uzellbild.h"

#include <cstdint>

#include "game/aids.h"
#include "game/clues.h"
#include "game/newgame.h"
#include "game/press.h"
#include "game/score.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"
#include "ui/board_description.h"
#include "ui/board_drawing.h"
#include "ui/board_geometry.h"
#include "ui/event_binding.h"
#include "ui/frotor_design.h"

namespace uzellbild {

using namespace forms;

Tfrotor* frotor = nullptr;

namespace {

constexpr std::uint32_t kRevealMilliseconds = 2000;

game::PressButton pressButton(TMouseButton button) {
    switch (button) {
        case TMouseButton::mbLeft:
            return game::PressButton::Left;
        case TMouseButton::mbRight:
            return game::PressButton::Right;
        case TMouseButton::mbMiddle:
            break;
    }
    return game::PressButton::Middle;
}

}  // namespace

Tfrotor::Tfrotor(TComponent* owner) : TForm(owner) {
    createDesign(*this);
    bindEvents(*this);
    describeBoard(*this);
}

Tfrotor::~Tfrotor() = default;

// ---- Life of the window

void Tfrotor::FormCreate(TObject*) {
    score = 0;
    rtl::Randomize();
}

void Tfrotor::FormShow(TObject*) {
    puzzleBank = std::make_unique<TStringList>();
    puzzleBank->Assign(ListBox1->Items);
    p7B3C();
}

void Tfrotor::FormDestroy(TObject*) {
    puzzleBank.reset();
}

void Tfrotor::S3C(TObject*) {
    Close();
}

void Tfrotor::D8C(TObject* Sender) {
    p7B3C();
    p7ze(Sender);
}

void Tfrotor::p7B3C() {
    if (puzzleBank && game::startNewPuzzle(*this, puzzleBank->Strings, rtl::Now())) {
        Timer1->SetEnabled(true);
    }
}

// ---- The board

void Tfrotor::p7ze(TObject*) {
    const game::ClueSet solutionClues = game::buildClues(solutionGrid);
    {
        const BoardOrigin origin = boardOrigin(Pb1->Width, Pb1->Height);
        TBitmap bitmap;
        bitmap.SetSize(Pb1->Width, Pb1->Height);
        drawBoard(bitmap.Canvas(), origin, solutionClues, playerGrid);
        if (Pb1->Grid.CursorVisible()) {
            drawCursor(bitmap.Canvas(), origin, Pb1->Grid.Cursor().Column, Pb1->Grid.Cursor().Row);
        }
        Pb1->Canvas().Draw(0, 0, bitmap);
    }
    L39->SetCaption("Züge " + rtl::IntToStr(moves));
    // A screen reader hears of the board as it is now, before a solved message can open.
    Pb1->Grid.Painted();

    // The solved test. Switching the clock off first keeps a render nested in the steps below
    // from announcing the same game again.
    if (!game::cluesAgree(solutionClues, game::buildPlayerClues(playerGrid)) ||
        !Timer1->Enabled()) {
        return;
    }
    Timer1->SetEnabled(false);
    Application->ProcessMessages();
    const rtl::TDateTime elapsed = rtl::Now() - startTime;
    score = game::computeScore(moves, elapsed);
    Application->ShowMessage("Zellbild gelöst! " + rtl::IntToStr(score) + " Punkte");
}

void Tfrotor::Pb1MD(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    int column = 0;
    int row = 0;
    if (cellAt(boardOrigin(Pb1->Width, Pb1->Height), X, Y, column, row)) {
        Pb1->Grid.CellPressed({column, row});
        game::pressCell(*this, column, row, pressButton(Button));
    }
    p7ze(Sender);
}

void Tfrotor::Pb1KP(TObject* Sender, TMouseButton Button, TShiftState Shift, int Column, int Row) {
    // The cursor's press is the mouse's press at the cell's centre: one press of Pb1MD, counted
    // and scored alike.
    const forms::TPoint centre = cellCentre(boardOrigin(Pb1->Width, Pb1->Height), Column, Row);
    Pb1MD(Sender, Button, Shift, centre.X, centre.Y);
}

void Tfrotor::T1Timer(TObject*) {
    L2->SetCaption(rtl::TimeToStr(rtl::Now() - startTime));
}

// ---- The aids

void Tfrotor::D2C(TObject* Sender) {
    game::applyHelp(*this);
    p7ze(Sender);
}

void Tfrotor::D3C(TObject* Sender) {
    startTime -= game::kRevealPenalty;

    drawRevealOverlay(Pb1->Canvas(), boardOrigin(Pb1->Width, Pb1->Height), solutionGrid,
                      playerGrid);

    // A reveal pressed during the waits of as many reveals as may nest shows its overlay and
    // lengthens the innermost wait instead of starting its own (see RevealWaits).
    if (!revealWaits.canNest()) {
        revealWaits.lengthenInnermost(kRevealMilliseconds);
        return;
    }
    revealWaits.wait(*Application, kRevealMilliseconds);
    p7ze(Sender);
}

// ---- Saved games

void Tfrotor::Button1Click(TObject*) {
    if (!SaveDialog1->Execute()) {
        return;
    }
    savegame::writeSavedGame(SaveDialog1->FileName, moves, rtl::Now() - startTime, solutionGrid,
                             playerGrid);
}

void Tfrotor::Button2Click(TObject*) {
    if (OpenDialog1->Execute()) {
        loadSavedGame(OpenDialog1->FileName);
    }
}

void Tfrotor::loadSavedGame(const std::string& fileName) {
    // The whole file is read and checked before anything of the running game changes.
    const savegame::SavedGame loaded = savegame::readSavedGame(fileName);
    Timer1->SetEnabled(true);
    moves = loaded.moves;
    solutionGrid = loaded.solutionGrid;
    playerGrid = loaded.playerGrid;
    startTime = rtl::Now() - loaded.elapsed;
    p7ze(Button2);
}

}  // namespace uzellbild
