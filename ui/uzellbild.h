// The main window Tfrotor: its design, the game's fields and the handlers of its events.
#pragma once

#include <memory>
#include <string>

#include "game/state.h"
#include "platform/forms/forms.h"
#include "ui/reveal_waits.h"

namespace uzellbild {

// The main window. The game's fields (moves, score, startTime, playerGrid, solutionGrid) are its
// own; the clock runs while Timer1 is enabled.
class Tfrotor : public forms::TForm, public game::GameState {
  public:
    explicit Tfrotor(forms::TComponent* owner);
    ~Tfrotor() override;

    // The components of the design.
    forms::TPanel* f_rotor;     // the panel under everything
    forms::TPanel* P2;          // the side panel
    forms::TLabel* L39;         // the move label
    forms::TButton* D8;         // "Neues Spiel"
    forms::TMemo* p7M6;         // the rules text
    forms::TPanel* P7;          // the board area
    forms::TPaintBox* Pb1;      // the board
    forms::TLabel* L1;          // "Regeln"
    forms::TLabel* L2;          // the clock label
    forms::TTimer* Timer1;      // the clock; on while a game runs unsolved
    forms::TButton* D2;         // "Hilfe"
    forms::TButton* D3;         // "Lösung"
    forms::TMainMenu* MM1;      // the menu bar
    forms::TMenuItem* M11;      // "Beenden", Esc
    forms::TMenuItem* M12;      // invisible, Enter: new game
    forms::TListBox* ListBox1;  // invisible, holds the puzzle bank
    forms::TButton* Button1;    // "Zwischenstand speichern"
    forms::TButton* Button2;    // "Zwischenstand laden"
    forms::TSaveDialog* SaveDialog1;
    forms::TOpenDialog* OpenDialog1;

    // The lines of the built-in pictures, copied from ListBox1 when the window is shown.
    std::unique_ptr<forms::TStringList> puzzleBank;

    // The reveal's waits that are running, one inside the other.
    RevealWaits revealWaits;

    // The published methods, bound to events by name through kEventBindings (event_binding.h).
    void S3C(forms::TObject* Sender);         // quit
    void FormCreate(forms::TObject* Sender);  // score 0, seed the random generator
    void D8C(forms::TObject* Sender);         // new game and repaint
    void p7ze(forms::TObject* Sender);        // render the board, then the solved test
    void p7B3C();                             // start a new puzzle
    void Pb1MD(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift, int X,
               int Y);  // a press on the board
    void Pb1KP(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift,
               int Column, int Row);            // a key of the board cursor pressed its cell
    void T1Timer(forms::TObject* Sender);       // clock tick: show the elapsed time
    void D2C(forms::TObject* Sender);           // help: correct one wrong cell, 5 s
    void D3C(forms::TObject* Sender);           // reveal the solution for 2 s, 10 s
    void FormDestroy(forms::TObject* Sender);   // free the bank
    void FormShow(forms::TObject* Sender);      // build the bank, first game
    void Button1Click(forms::TObject* Sender);  // save the game
    void Button2Click(forms::TObject* Sender);  // load a game: the open dialog, then loadSavedGame

    // Loads the saved game in `fileName` and repaints, as "Zwischenstand laden" does after its
    // dialog. A file that cannot be read raises the same exceptions, and the running game stays
    // as it was; outside an event handler, run it inside Application->Guard for the error box.
    void loadSavedGame(const std::string& fileName);
};

// The one main window of the program.
extern Tfrotor* frotor;

}  // namespace uzellbild
