// The main window Tfrotor: the window design, the event table and every handler of the game.
#include "ui/uzellbild.h"

#include <cstdint>
#include <map>
#include <stdexcept>

#include "game/aids.h"
#include "game/bank.h"
#include "game/clues.h"
#include "game/newgame.h"
#include "game/press.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"
#include "ui/board_drawing.h"
#include "ui/board_geometry.h"

namespace uzellbild {

using namespace forms;

Tfrotor* frotor = nullptr;

const std::vector<EventBinding> kEventBindings = {
    {"frotor", "OnCreate", "FormCreate"},
    {"frotor", "OnShow", "FormShow"},
    {"frotor", "OnDestroy", "FormDestroy"},
    {"M11", "OnClick", "S3C"},
    {"D8", "OnClick", "D8C"},
    {"M12", "OnClick", "D8C"},
    {"D2", "OnClick", "D2C"},
    {"D3", "OnClick", "D3C"},
    {"Button1", "OnClick", "Button1Click"},
    {"Button2", "OnClick", "Button2Click"},
    {"Pb1", "OnPaint", "p7ze"},
    {"Pb1", "OnMouseDown", "Pb1MD"},
    {"Timer1", "OnTimer", "T1Timer"},
};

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
constexpr const char* kSavedGameFilter = "Zellbild (*.zbd)|*.zbd";
constexpr std::uint32_t kRevealMilliseconds = 2000;

using NotifyMethod = void (Tfrotor::*)(TObject*);
using MouseMethod = void (Tfrotor::*)(TObject*, TMouseButton, TShiftState, int, int);

// The published methods by name, as the event table refers to them.
const std::map<std::string_view, NotifyMethod>& notifyMethods() {
    static const std::map<std::string_view, NotifyMethod> methods = {
        {"S3C", &Tfrotor::S3C},
        {"FormCreate", &Tfrotor::FormCreate},
        {"D8C", &Tfrotor::D8C},
        {"p7ze", &Tfrotor::p7ze},
        {"T1Timer", &Tfrotor::T1Timer},
        {"D2C", &Tfrotor::D2C},
        {"D3C", &Tfrotor::D3C},
        {"FormDestroy", &Tfrotor::FormDestroy},
        {"FormShow", &Tfrotor::FormShow},
        {"Button1Click", &Tfrotor::Button1Click},
        {"Button2Click", &Tfrotor::Button2Click},
    };
    return methods;
}

const std::map<std::string_view, MouseMethod>& mouseMethods() {
    static const std::map<std::string_view, MouseMethod> methods = {{"Pb1MD", &Tfrotor::Pb1MD}};
    return methods;
}

template <class Method>
Method findMethod(const std::map<std::string_view, Method>& methods, std::string_view name) {
    const auto found = methods.find(name);
    if (found == methods.end()) {
        throw std::logic_error("the window design names an unknown handler: " + std::string(name));
    }
    return found->second;
}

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
    auto* created = place(new TButton(parent->Owner()), parent, name, left, top, width, 25);
    created->SetCaption(caption);
    created->TabOrder = tabOrder;
    return created;
}

TLabel* label(TWinControl* parent, const char* name, int left, int top, int width,
              const char* caption) {
    auto* created = place(new TLabel(parent->Owner()), parent, name, left, top, width, 14);
    created->SetCaption(caption);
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

Tfrotor::Tfrotor(TComponent* owner) : TForm(owner) {
    createComponents();
    bindEvents();
}

Tfrotor::~Tfrotor() = default;

void Tfrotor::createComponents() {
    Name = "frotor";
    SetCaption("Zellbild");
    ClientWidth = 1008;
    ClientHeight = 709;
    Width = ClientWidth;
    Height = ClientHeight;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIconsMinimize = false;
    BorderIconsMaximize = false;
    Position = TPosition::poScreenCenter;
    Scaled = false;
    Color = clBtnFace;
    ParentFont = false;
    Font.Name = "Verdana";
    Font.Height = 12;
    Font.Color = clBlack;

    // The components, in the order the window declares them; each names its parent.
    f_rotor = new TPanel(this);
    f_rotor->Name = "f_rotor";
    f_rotor->SetParent(this);
    f_rotor->SetBounds(0, 0, 1008, 709);
    f_rotor->Align = TAlign::alClient;
    f_rotor->BevelOuter = TBevelCut::bvNone;
    f_rotor->Color = clWhite;
    f_rotor->SetCaption("Zellbild");  // covered by the two panels on it

    P2 = panel(f_rotor, "P2", 0, 0, 225, 709, TAlign::alLeft, kPanelColor);
    L39 = label(P2, "L39", 18, 64, 4, "");
    D8 = button(P2, "D8", 16, 24, 185, "Neues Spiel", 1);

    p7M6 = place(new TMemo(this), P2, "p7M6", 12, 152, 201, 369);
    p7M6->Lines.Strings = kRulesText;
    p7M6->BorderStyle = TBorderStyle::bsNone;
    p7M6->Color = kPanelColor;
    p7M6->WordWrap = true;
    p7M6->ScrollBars = TScrollStyle::ssNone;
    p7M6->ReadOnly = false;
    p7M6->TabOrder = 0;
    p7M6->TabStop = false;

    P7 = panel(f_rotor, "P7", 225, 0, 783, 709, TAlign::alClient, clWhite);
    Pb1 = place(new TPaintBox(this), P7, "Pb1", 0, 0, 783, 709);
    Pb1->Align = TAlign::alClient;

    L1 = label(P2, "L1", 16, 128, 45, "Regeln");
    L1->ParentFont = false;
    L1->Font.Name = "Verdana";
    L1->Font.Height = 12;
    L1->Font.Bold = true;
    L1->Font.Color = clNavy;
    L2 = label(P2, "L2", 136, 64, 58, "00:00:00");

    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    Timer1->SetEnabled(false);
    Timer1->SetInterval(800);

    D2 = button(P2, "D2", 16, 88, 89, "Hilfe", 2);
    D3 = button(P2, "D3", 112, 88, 89, "Lösung", 3);

    MM1 = new TMainMenu(this);
    MM1->Name = "MM1";
    M11 = new TMenuItem(this);
    M11->Name = "M11";
    M11->Caption = "Beenden";
    M11->ShortCut = vkEscape;
    M12 = new TMenuItem(this);
    M12->Name = "M12";
    M12->Caption = std::string("M");  // GCC 12 at -O2 warns falsely (-Wrestrict) on = "M"
    M12->ShortCut = vkReturn;
    M12->Visible = false;  // its shortcut acts all the same
    MM1->Items = {M11, M12};
    Menu = MM1;

    ListBox1 = place(new TListBox(this), P2, "ListBox1", 24, 592, 177, 97);
    ListBox1->Visible = false;
    ListBox1->ItemHeight = 14;
    ListBox1->Sorted = false;
    ListBox1->TabOrder = 4;
    ListBox1->Items.Strings.assign(game::kPuzzleBank.begin(), game::kPuzzleBank.end());

    Button1 = button(P2, "Button1", 16, 528, 185, "Zwischenstand speichern", 5);
    Button2 = button(P2, "Button2", 16, 560, 185, "Zwischenstand laden", 6);

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Name = "SaveDialog1";
    SaveDialog1->DefaultExt = "zbd";
    SaveDialog1->Filter = kSavedGameFilter;
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Name = "OpenDialog1";
    OpenDialog1->DefaultExt = "zbd";
    OpenDialog1->Filter = kSavedGameFilter;
}

void Tfrotor::bindEvents() {
    for (const EventBinding& binding : kEventBindings) {
        TComponent* component =
            binding.component == "frotor" ? this : FindComponent(std::string(binding.component));
        if (component == nullptr) {
            throw std::logic_error("the window design names an unknown component: " +
                                   std::string(binding.component));
        }
        if (binding.event == "OnMouseDown") {
            const MouseMethod method = findMethod(mouseMethods(), binding.handler);
            dynamic_cast<TPaintBox&>(*component).OnMouseDown =
                [this, method](TObject* sender, TMouseButton pressed, TShiftState shift, int x,
                               int y) { (this->*method)(sender, pressed, shift, x, y); };
            continue;
        }
        const NotifyMethod method = findMethod(notifyMethods(), binding.handler);
        TNotifyEvent handler = [this, method](TObject* sender) { (this->*method)(sender); };
        if (binding.event == "OnCreate") {
            OnCreate = handler;
        } else if (binding.event == "OnShow") {
            OnShow = handler;
        } else if (binding.event == "OnDestroy") {
            OnDestroy = handler;
        } else if (binding.event == "OnPaint") {
            dynamic_cast<TPaintBox&>(*component).OnPaint = handler;
        } else if (binding.event == "OnTimer") {
            dynamic_cast<TTimer&>(*component).OnTimer = handler;
        } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            item->OnClick = handler;
        } else {
            dynamic_cast<TButton&>(*component).OnClick = handler;
        }
    }
}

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
        TBitmap bitmap;
        bitmap.SetSize(Pb1->Width, Pb1->Height);
        drawBoard(bitmap.Canvas(), boardOrigin(Pb1->Width, Pb1->Height), solutionClues, playerGrid);
        Pb1->Canvas().Draw(0, 0, bitmap);
    }
    L39->SetCaption("Züge " + rtl::IntToStr(moves));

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
        game::pressCell(*this, column, row, pressButton(Button));
    }
    p7ze(Sender);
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

    // The wait keeps the window responsive; between the checks it sleeps until the next event
    // or the deadline instead of spinning. The difference is taken in 32-bit arithmetic, so a
    // wrap of the tick counter does no harm.
    const std::uint32_t first = rtl::GetTickCount();
    for (;;) {
        Application->ProcessMessages();
        const std::uint32_t passed = rtl::GetTickCount() - first;
        if (passed > kRevealMilliseconds) {
            break;
        }
        Application->WaitForEvents(kRevealMilliseconds + 1 - passed);
    }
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
