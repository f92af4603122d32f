// The design of the main window: every component of Tfrotor with its design properties.
#include "ui/frotor_design.h"

#include <string>

#include "game/bank.h"
#include "savegame/savegame.h"
#include "ui/uzellbild.h"

namespace uzellbild {

using namespace forms;

// Each entry becomes one line of the memo p7M6. The lines are broken by hand to suit its width of
// 201 pixels, so a longer one may be wrapped again.
const std::vector<std::string> kRulesText = {
    "Ziel es ist, die Zellen eines 10 ",
    "x 10 Gitters einzufärben, ",
    "wobei Zahlen vor jeder Zeile ",
    "und über jeder Spalte ",
    "angeben, wie viele ",
    "zusammenhängende Zellen ",
    "einzufarben sind.",
    "Die Zahlenfolge \"4 2 1\" vor ",
    "einer Zeile bedeutet, dass in ",
    "dieser Zeile mit mindestens ",
    "einem Kästchen Abstand ein ",
    "Block von 4 ",
    "zusammenhängenden Zellen, ",
    "ein Block von 2 ",
    "zusammenhängenden Zellen ",
    "sowie eine einzelne Zelle in ",
    "dieser Reihenfolge ",
    "einzufärben sind. \"Z\" ",
    "bedeutet 10.",
    "",
    "Linker Mausklick färbt das ",
    "Feld, rechter Klick setzt eine ",
    "Markierung (roter Punkt). Ein",
    "Klick auf ein gefülltes Feld",
    "löscht dieses.",
};

namespace {

constexpr TColor kPanelColor = 0xF0F0F0;  // RGB 240, 240, 240: light grey
// The part before the bar is what the dialog shows, the part after it is the pattern that picks
// the files.
constexpr const char* kSavedGameFilter = "Zellbild (*.zbd)|*.zbd";

// Returns the control in its own type, so that it can go straight into a typed field of the form.
// The name matters beyond the design: bindEvents finds components by it.
template <class Control>
Control* place(Control* control, TWinControl* parent, const char* name, int left, int top,
               int width, int height) {
    control->Name = name;
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

TButton* button(TWinControl* parent, const char* name, int left, int top, int width,
                const char* caption, int tabOrder) {
    // The new control gets the parent's owner, not the parent, as its owner. With a panel owned by
    // the form as parent, the form owns the button too and FindComponent can find it there.
    auto* created = place(new TButton(parent->Owner()), parent, name, left, top, width, 25);
    created->SetCaption(caption);
    created->TabOrder = tabOrder;
    return created;
}

TLabel* label(TWinControl* parent, const char* name, int left, int top, int width,
              const char* caption) {
    auto* created = place(new TLabel(parent->Owner()), parent, name, left, top, width, 14);
    created->SetCaption(caption);
    // Read at this moment, so the parent must have its colour before its labels are made.
    created->Color = parent->Color;  // not transparent: the panel's colour behind the text
    return created;
}

TPanel* panel(TWinControl* parent, const char* name, int left, int top, int width, int height,
              TAlign align, TColor color) {
    auto* created = place(new TPanel(parent->Owner()), parent, name, left, top, width, height);
    created->Align = align;
    created->BevelOuter = TBevelCut::bvNone;
    created->Color = color;
    return created;
}

}  // namespace

// Has to run before bindEvents, which looks the components up by name, and before describeBoard,
// which uses Pb1. Within it a parent must be created before its children, as the helpers use it at
// once.
void createDesign(Tfrotor& form) {
    form.Name = "frotor";
    form.SetCaption("Zellbild");
    form.ClientWidth = 1008;
    form.ClientHeight = 709;
    form.Width = form.ClientWidth;
    form.Height = form.ClientHeight;
    // A single border cannot be dragged, and with the maximise button off as well the window keeps
    // the size the pixel positions below are made for.
    form.BorderStyle = TBorderStyle::bsSingle;
    form.BorderIconsMinimize = false;
    form.BorderIconsMaximize = false;
    form.Position = TPosition::poScreenCenter;
    // Keeps the form from being resized for the screen's resolution; the positions here and in the
    // board geometry are plain pixels.
    form.Scaled = false;
    form.Color = clBtnFace;
    form.ParentFont = false;
    form.Font.Name = "Verdana";
    form.Font.Height = 12;
    form.Font.Color = clBlack;

    // The components, in the order the window declares them; each names its parent.
    form.f_rotor = new TPanel(&form);
    // Built by hand because panel() takes the owner from the parent: with the form as parent, that
    // would be the form's own owner instead of the form.
    form.f_rotor->Name = "f_rotor";
    form.f_rotor->SetParent(&form);
    form.f_rotor->SetBounds(0, 0, 1008, 709);
    form.f_rotor->Align = TAlign::alClient;
    form.f_rotor->BevelOuter = TBevelCut::bvNone;
    form.f_rotor->Color = clWhite;
    form.f_rotor->SetCaption("Zellbild");  // covered by the two panels on it

    form.P2 = panel(form.f_rotor, "P2", 0, 0, 225, 709, TAlign::alLeft, kPanelColor);
    form.L39 = label(form.P2, "L39", 18, 64, 4, "");
    form.D8 = button(form.P2, "D8", 16, 24, 185, "Neues Spiel", 1);

    form.p7M6 = place(new TMemo(&form), form.P2, "p7M6", 12, 152, 201, 369);
    form.p7M6->Lines.Strings = kRulesText;
    form.p7M6->BorderStyle = TBorderStyle::bsNone;
    form.p7M6->Color = kPanelColor;
    form.p7M6->WordWrap = true;
    form.p7M6->ScrollBars = TScrollStyle::ssNone;
    form.p7M6->ReadOnly = false;
    form.p7M6->TabOrder = 0;
    // Tab passes the rules by in spite of their tab order 0, so the first stop is D8 with 1.
    form.p7M6->TabStop = false;

    // Takes what P2 leaves free: 1008 - 225 = 783 pixels.
    form.P7 = panel(form.f_rotor, "P7", 225, 0, 783, 709, TAlign::alClient, clWhite);
    form.Pb1 = place(new TPaintBox(&form), form.P7, "Pb1", 0, 0, 783, 709);
    // The paint box fills P7, so the board's origin comes to ((783 - 650) / 2, (709 - 650) / 3) =
    // (66, 19), the numbers the window tests press at.
    form.Pb1->Align = TAlign::alClient;
    // The board's cells, for the keyboard cursor and the screen reader's table.
    form.Pb1->Grid.Columns = game::kGridSize;
    form.Pb1->Grid.Rows = game::kGridSize;
    form.Pb1->Grid.Name = "Spielfeld";

    form.L1 = label(form.P2, "L1", 16, 128, 45, "Regeln");
    // Without this the label would follow its parent's font instead of the bold navy one set next.
    form.L1->ParentFont = false;
    form.L1->Font.Name = "Verdana";
    form.L1->Font.Height = 12;
    form.L1->Font.Bold = true;
    form.L1->Font.Color = clNavy;
    form.L1->FocusControl = form.p7M6;  // the heading names the rules text
    form.L2 = label(form.P2, "L2", 136, 64, 58, "00:00:00");

    form.Timer1 = new TTimer(&form);
    form.Timer1->Name = "Timer1";
    // Off in the design, so no tick comes before the game switches the timer on.
    form.Timer1->SetEnabled(false);
    // In milliseconds: five ticks make four seconds, so a tick must not be counted as a second of
    // play.
    form.Timer1->SetInterval(800);

    form.D2 = button(form.P2, "D2", 16, 88, 89, "Hilfe", 2);
    // Ends at 112 + 89 = 201, the same right edge as the 185-pixel buttons that start at 16.
    form.D3 = button(form.P2, "D3", 112, 88, 89, "Lösung", 3);

    form.MM1 = new TMainMenu(&form);
    form.MM1->Name = "MM1";
    form.M11 = new TMenuItem(&form);
    form.M11->Name = "M11";
    form.M11->Caption = "Beenden";
    // Esc acts as a click on this item, which the event table binds to S3C.
    form.M11->ShortCut = vkEscape;
    form.M12 = new TMenuItem(&form);
    form.M12->Name = "M12";
    form.M12->Caption = std::string("M");  // GCC 12 at -O2 warns falsely (-Wrestrict) on = "M"
    // Enter reaches D8C, the same handler as the button D8, so both start a new game alike.
    form.M12->ShortCut = vkReturn;
    form.M12->Visible = false;  // its shortcut acts all the same
    // The hidden item has to be in the menu too, as shortcuts are looked up through the form's
    // menu.
    form.MM1->Items = {form.M11, form.M12};
    form.Menu = form.MM1;

    form.ListBox1 = place(new TListBox(&form), form.P2, "ListBox1", 24, 592, 177, 97);
    form.ListBox1->Visible = false;
    form.ListBox1->ItemHeight = 14;
    // Sorting would break the link between a puzzle's number and its place in the list: picture n
    // of the bank sits at index n - 1.
    form.ListBox1->Sorted = false;
    form.ListBox1->TabOrder = 4;
    form.ListBox1->Items.Strings.assign(game::kPuzzleBank.begin(), game::kPuzzleBank.end());

    form.Button1 = button(form.P2, "Button1", 16, 528, 185, "Zwischenstand speichern", 5);
    // Tab order 4 belongs to the hidden list box, so Tab goes from D3 with 3 to Button1 with 5 and
    // then here.
    form.Button2 = button(form.P2, "Button2", 16, 560, 185, "Zwischenstand laden", 6);

    form.SaveDialog1 = new TSaveDialog(&form);
    form.SaveDialog1->Name = "SaveDialog1";
    // Added when the user types a name without an extension: "spiel" is saved as "spiel.zbd".
    form.SaveDialog1->DefaultExt = "zbd";
    form.SaveDialog1->Filter = kSavedGameFilter;
    form.OpenDialog1 = new TOpenDialog(&form);
    form.OpenDialog1->Name = "OpenDialog1";
    form.OpenDialog1->DefaultExt = "zbd";
    form.OpenDialog1->Filter = kSavedGameFilter;
    form.OpenDialog1->ReadLimit = savegame::kReadLimit;
}

}  // namespace uzellbild
