// The window design: every component with its properties, the rules text, the bank in ListBox1,
// the menu, the dialogs, and the event table with each event reaching its handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "savegame/savegame.h"
#include "tests/ui/window_fixture.h"
#include "ui/event_binding.h"

namespace {

using namespace forms;
using testing_support::WindowFixture;
using testing_support::WindowSession;

// The casts are tried in order and the first match decides, so a type that derives from another
// one in this chain would have to be asked for first. A null pointer fails each cast and also ends
// as "other".
std::string kindOf(const TComponent* component) {
    if (dynamic_cast<const TForm*>(component) != nullptr) {
        return "form";
    }
    if (dynamic_cast<const TPanel*>(component) != nullptr) {
        return "panel";
    }
    if (dynamic_cast<const TLabel*>(component) != nullptr) {
        return "label";
    }
    if (dynamic_cast<const TButton*>(component) != nullptr) {
        return "button";
    }
    if (dynamic_cast<const TMemo*>(component) != nullptr) {
        return "memo";
    }
    if (dynamic_cast<const TListBox*>(component) != nullptr) {
        return "list box";
    }
    if (dynamic_cast<const TPaintBox*>(component) != nullptr) {
        return "paint box";
    }
    return "other";
}

constexpr TColor kPanelGrey = 15790320;  // RGB 240, 240, 240
// This value switches the colour comparison off for a row. It must differ from any colour the
// table really expects, or that colour would silently go unchecked.
constexpr TColor kAnyColor = 0xFFFFFFFFu;

TEST_F(WindowFixture, TheFormHasItsDesignProperties) {
    EXPECT_EQ(form->Name, "frotor");
    EXPECT_EQ(form->Caption(), "Zellbild");
    EXPECT_EQ(form->ClientWidth, 1008);
    EXPECT_EQ(form->ClientHeight, 709);
    EXPECT_EQ(form->BorderStyle, TBorderStyle::bsSingle);
    EXPECT_FALSE(form->BorderIconsMinimize);
    EXPECT_FALSE(form->BorderIconsMaximize);
    EXPECT_EQ(form->Position, TPosition::poScreenCenter);
    EXPECT_FALSE(form->Scaled);
    EXPECT_EQ(form->Color, clBtnFace);
    EXPECT_EQ(form->Font.Name, "Verdana");
    EXPECT_EQ(form->Font.Height, 12);
    EXPECT_FALSE(form->Font.Bold);
    // ColorToRGB turns the font's colour into plain RGB before the comparison, so the test asks
    // for black whether the colour is stored as a named or a plain value.
    EXPECT_EQ(ColorToRGB(form->Font.Color), 0u);
    EXPECT_EQ(form->Menu, form->MM1);
    EXPECT_EQ(form->Parent(), nullptr);
}

// One table drives the same checks for the fourteen visual controls below the form. A control
// added to the design needs a row here and its name in the list of owned components further down.
TEST_F(WindowFixture, EveryComponentHasItsNameKindParentPlaceColourFontCaptionAndTabOrder) {
    struct Row {
        TControl* control;
        const char* name;
        const char* kind;
        const char* parent;
        int left, top, width, height;
        TAlign align;
        TColor color;  // kAnyColor: the design gives none
        bool boldNavyFont;
        const char* caption;
        int tabOrder;  // -1: the design gives none
        bool tabStop;
        bool visible;
    };
    // The sizes fit together: the left panel's 225 and the right panel's 783 add up to the client
    // width of 1008. The paint box fills the right panel, which gives the 783 x 709 that the board
    // tests use as the design size.
    const Row rows[] = {
        {form->f_rotor, "f_rotor", "panel", "frotor", 0, 0, 1008, 709, TAlign::alClient, clWhite,
         false, "Zellbild", -1, false, true},
        {form->P2, "P2", "panel", "f_rotor", 0, 0, 225, 709, TAlign::alLeft, kPanelGrey, false, "",
         -1, false, true},
        {form->P7, "P7", "panel", "f_rotor", 225, 0, 783, 709, TAlign::alClient, clWhite, false, "",
         -1, false, true},
        {form->Pb1, "Pb1", "paint box", "P7", 0, 0, 783, 709, TAlign::alClient, kAnyColor, false,
         "", -1, false, true},
        {form->D8, "D8", "button", "P2", 16, 24, 185, 25, TAlign::alNone, kAnyColor, false,
         "Neues Spiel", 1, true, true},
        {form->L39, "L39", "label", "P2", 18, 64, 4, 14, TAlign::alNone, kPanelGrey, false, "", -1,
         false, true},
        {form->L2, "L2", "label", "P2", 136, 64, 58, 14, TAlign::alNone, kPanelGrey, false,
         "00:00:00", -1, false, true},
        {form->D2, "D2", "button", "P2", 16, 88, 89, 25, TAlign::alNone, kAnyColor, false, "Hilfe",
         2, true, true},
        {form->D3, "D3", "button", "P2", 112, 88, 89, 25, TAlign::alNone, kAnyColor, false,
         "Lösung", 3, true, true},
        {form->L1, "L1", "label", "P2", 16, 128, 45, 14, TAlign::alNone, kPanelGrey, true, "Regeln",
         -1, false, true},
        {form->p7M6, "p7M6", "memo", "P2", 12, 152, 201, 369, TAlign::alNone, kPanelGrey, false, "",
         0, false, true},
        {form->Button1, "Button1", "button", "P2", 16, 528, 185, 25, TAlign::alNone, kAnyColor,
         false, "Zwischenstand speichern", 5, true, true},
        {form->Button2, "Button2", "button", "P2", 16, 560, 185, 25, TAlign::alNone, kAnyColor,
         false, "Zwischenstand laden", 6, true, true},
        {form->ListBox1, "ListBox1", "list box", "P2", 24, 592, 177, 97, TAlign::alNone, kAnyColor,
         false, "", 4, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.control, nullptr);
        EXPECT_EQ(row.control->Name, row.name);
        // Finding the control by its name must lead to the same object as the form's member. The
        // event table refers to components by name, so a wrong name would break the binding and
        // not just this comparison.
        EXPECT_EQ(form->FindComponent(row.name), row.control);
        // Owner and parent are different relations: the form owns all of these controls, while the
        // parent is the panel, or the form itself, in which a control is placed.
        EXPECT_EQ(row.control->Owner(), form);
        EXPECT_EQ(kindOf(row.control), row.kind);
        ASSERT_NE(row.control->Parent(), nullptr);
        EXPECT_EQ(row.control->Parent()->Name, row.parent);
        EXPECT_EQ(row.control->Left, row.left);
        EXPECT_EQ(row.control->Top, row.top);
        // For auto-sized labels the width and height of the row are not compared, because the size
        // depends on the font measure of the port. The other controls must match the row exactly.
        if (auto* label = dynamic_cast<TLabel*>(row.control); label != nullptr && label->AutoSize) {
            // An auto-sized label keeps the design's corner and takes the size of its caption
            // (one space for none) in its font, as the headless port measures it.
            const forms::FontState font = label->EffectiveFont().state();
            // The length is counted in bytes, which equals the number of characters only because
            // the label captions here are plain ASCII. L39 has an empty caption and counts as 1,
            // "Regeln" as 6 and "00:00:00" as 8; an umlaut in a label caption would count twice.
            const int characters =
                std::max<int>(static_cast<int>(std::string(row.caption).size()), 1);
            EXPECT_EQ(row.control->Width,
                      characters * headlessport::RecordingDevice::characterAdvance(font));
            EXPECT_EQ(row.control->Height, headlessport::RecordingDevice::lineHeight(font));
        } else {
            EXPECT_EQ(row.control->Width, row.width);
            EXPECT_EQ(row.control->Height, row.height);
        }
        EXPECT_EQ(row.control->Align, row.align);
        if (row.color != kAnyColor) {
            EXPECT_EQ(row.control->Color, row.color);
        }
        const TFont& font = row.control->EffectiveFont();
        EXPECT_EQ(font.Name, "Verdana");
        EXPECT_EQ(font.Height, 12);
        EXPECT_EQ(font.Bold, row.boldNavyFont);
        // 8388608 is 0x800000. With red in the lowest byte this is blue 128 and nothing else,
        // which is navy; the other controls have black, which is 0.
        EXPECT_EQ(ColorToRGB(font.Color), row.boldNavyFont ? 8388608u : 0u);
        EXPECT_EQ(row.control->Caption(), row.caption);
        // A tab order of -1 in the row skips this check. TabStop below is compared for all rows,
        // so a control without a listed order still has to state whether Tab may stop on it.
        if (row.tabOrder >= 0) {
            EXPECT_EQ(row.control->TabOrder, row.tabOrder);
        }
        EXPECT_EQ(row.control->TabStop, row.tabStop);
        EXPECT_EQ(row.control->Visible, row.visible);
        if (auto* panel = dynamic_cast<TPanel*>(row.control)) {
            EXPECT_EQ(panel->BevelOuter, TBevelCut::bvNone);
        }
        if (auto* label = dynamic_cast<TLabel*>(row.control)) {
            EXPECT_TRUE(label->AutoSize);
            EXPECT_FALSE(label->Transparent);
            // "Regeln" names the rules memo for a screen reader; the other labels name nothing.
            EXPECT_EQ(label->FocusControl, label == form->L1 ? form->p7M6 : nullptr);
        }
    }
}

// The fourteen controls of the table above and six components without a place in the window make
// twenty: the timer, the main menu, its two items and the two dialogs. The form itself is not in
// its own list.
TEST_F(WindowFixture, TheWindowOwnsExactlyTheTwentyComponentsOfTheDesign) {
    std::vector<std::string> names;
    for (const TComponent* component : form->Components()) {
        names.push_back(component->Name);
    }
    std::vector<std::string> expected = {
        "f_rotor", "P2",       "L39",     "D8",      "p7M6",        "P7",         "Pb1",
        "L1",      "L2",       "Timer1",  "D2",      "D3",          "MM1",        "M11",
        "M12",     "ListBox1", "Button1", "Button2", "SaveDialog1", "OpenDialog1"};
    // Both lists are sorted because the order of creation does not matter here. Comparing whole
    // vectors still catches a missing, an extra or a doubled name.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// The search starts from the form here, so it would also find a naming label that has no row in
// the table of controls.
TEST_F(WindowFixture, RegelnIsTheOneLabelThatNamesAControl) {
    EXPECT_EQ(form->NamingLabels(), std::vector<TLabel*>{form->L1});
}

// The buttons have the tab orders 1, 2, 3, 5 and 6. The memo holds 0 but has no tab stop, and the
// list box holds 4 but is invisible, so both gaps must vanish from the list. The captions serve as
// names and are distinct.
TEST_F(WindowFixture, TabMovesThroughTheFiveButtonsPassingTheMemoAndTheListBox) {
    std::vector<std::string> order;
    for (const TWinControl* control : form->TabOrderList()) {
        order.push_back(control->Caption());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Neues Spiel", "Hilfe", "Lösung",
                                               "Zwischenstand speichern", "Zwischenstand laden"}));
}

TEST_F(WindowFixture, TheRulesMemoHoldsTheTwentyFiveLinesAsTheyStand) {
    const std::vector<std::string> rules = {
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
    // The lines are compared byte for byte, with the blanks at their ends and the one empty line.
    // Joining or trimming the text would fail, even where the memo would look the same.
    EXPECT_EQ(form->p7M6->Lines.Strings, rules);
    EXPECT_EQ(form->p7M6->BorderStyle, TBorderStyle::bsNone);
    EXPECT_TRUE(form->p7M6->WordWrap);
    EXPECT_EQ(form->p7M6->ScrollBars, TScrollStyle::ssNone);
    EXPECT_FALSE(form->p7M6->ReadOnly);
}

TEST_F(WindowFixture, ListBox1HoldsTheBankOf670PictureLinesUnsorted) {
    const auto& lines = form->ListBox1->Items.Strings;
    ASSERT_EQ(lines.size(), 670u);
    for (const std::string& line : lines) {
        // Each line is one row of ten cells, and "x" and "_" are the only characters allowed. The
        // line is printed on failure, since its index is not part of the message.
        ASSERT_EQ(line.size(), 10u) << line;
        ASSERT_EQ(line.find_first_not_of("_x"), std::string::npos) << line;
    }
    // The position of a line is its meaning. Sorting the list box would tear the ten lines of a
    // picture apart and mix them with those of others.
    EXPECT_FALSE(form->ListBox1->Sorted);
    EXPECT_EQ(form->ListBox1->ItemHeight, 14);
    // Anchors: the first line of picture 1, the first and last lines of picture 67.
    EXPECT_EQ(lines[0], "__x_______");
    EXPECT_EQ(lines[660], "xxxxxxxxxx");
    EXPECT_EQ(lines[669], "_________x");
    EXPECT_EQ(lines[491], "xxxxxxxxxx");  // picture 50, line 2: the stem of the E
}

TEST_F(WindowFixture, TimerMenuAndDialogsHaveTheirDesignSettings) {
    EXPECT_EQ(form->Timer1->Name, "Timer1");
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 800u);

    ASSERT_EQ(form->MM1->Items.size(), 2u);
    EXPECT_EQ(form->MM1->Items[0], form->M11);
    EXPECT_EQ(form->MM1->Items[1], form->M12);
    EXPECT_EQ(form->M11->Caption, "Beenden");
    // The shortcuts are virtual key codes: 27 is Escape and 13 is Enter. The second item is
    // invisible and yet has a shortcut and a click handler of its own, so hiding it does not make
    // it superfluous.
    EXPECT_EQ(form->M11->ShortCut, 27);
    EXPECT_TRUE(form->M11->Visible);
    EXPECT_EQ(form->M12->Caption, "M");
    EXPECT_EQ(form->M12->ShortCut, 13);
    EXPECT_FALSE(form->M12->Visible);

    // The casts give both pointers the common base type, which the braced list needs to have one
    // element type. The checks in the loop are those that hold for saving and loading alike; the
    // kinds are compared afterwards.
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(form->SaveDialog1),
                                static_cast<TFileDialog*>(form->OpenDialog1)}) {
        SCOPED_TRACE(dialog->Name);
        EXPECT_EQ(dialog->DefaultExt, "zbd");
        EXPECT_EQ(dialog->Filter, "Zellbild (*.zbd)|*.zbd");
        EXPECT_EQ(dialog->FileName, "");
    }
    EXPECT_EQ(form->SaveDialog1->DialogKind, TFileDialog::Kind::Save);
    EXPECT_EQ(form->OpenDialog1->DialogKind, TFileDialog::Kind::Open);
    // A port that copies the chosen file (the page) copies what the saved-game reader reads.
    EXPECT_EQ(form->OpenDialog1->ReadLimit, savegame::kReadLimit);
}

TEST(WindowEvents, TheEventTableNamesEveryHandler) {
    struct Binding {
        std::string component, event, handler;
        // The defaulted comparison is what lets the two vectors be compared as a whole, row by row
        // and in order. Moving a row in the table fails the test just as changing one does.
        bool operator==(const Binding&) const = default;
    };
    std::vector<Binding> table;
    for (const auto& binding : uzellbild::kEventBindings) {
        // The three names are copied into strings so that the rows can be compared with the
        // literals below as values.
        table.push_back({std::string(binding.component), std::string(binding.event),
                         std::string(binding.handler)});
    }
    const std::vector<Binding> expected = {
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
        {"Pb1", "OnCellPress", "Pb1KP"},
        {"Timer1", "OnTimer", "T1Timer"},
    };
    EXPECT_EQ(table, expected);
}

// Each event, raised on its component, runs its handler: the handler's own effect shows, and
// only the handlers that repaint draw the board.
TEST(WindowEvents, EachEventReachesItsHandler) {
    // Times are fractions of a day, so one second is 1 / 86400. The tolerance of a thousandth of a
    // second used below absorbs the rounding of such fractions.
    constexpr double kSecond = 1.0 / 86400.0;
    // A row raises one event by calling its slot directly and then checks an effect that only the
    // right handler has. The flag repaints says whether the board must have been drawn again,
    // which tells apart handlers with similar effects.
    struct Row {
        const char* binding;
        std::function<void(WindowSession&)> raise;
        std::function<void(WindowSession&)> check;
        bool repaints;
    };
    const Row rows[] = {
        {"frotor.OnCreate -> FormCreate",
         [](WindowSession& s) {
             // The score is set to a value that a fresh form does not have, so the 0 in the check
             // can only come from the handler. The second seeding counted there is the handler's
             // too, the first belongs to the set-up of the session.
             s.form->score = 42;
             s.form->OnCreate(s.form);
         },
         [](WindowSession& s) {
             EXPECT_EQ(s.form->score, 0);
             EXPECT_EQ(s.random.seedings(), 2);
         },
         false},
        {"frotor.OnShow -> FormShow",
         [](WindowSession& s) {
             // The bank is dropped first, so finding it filled afterwards proves that the handler
             // built it anew. Picture 50 is scripted because cell (2, 1) is filled in it and empty
             // in picture 1, which the session started with.
             s.form->puzzleBank.reset();
             s.scriptBankPicture(50);
             s.form->OnShow(s.form);
         },
         [](WindowSession& s) {
             ASSERT_NE(s.form->puzzleBank, nullptr);
             EXPECT_EQ(s.form->puzzleBank->Count(), 670);
             EXPECT_EQ(s.form->solutionGrid(2, 1), game::kFilled);
         },
         false},
        {"frotor.OnDestroy -> FormDestroy", [](WindowSession& s) { s.form->OnDestroy(s.form); },
         [](WindowSession& s) { EXPECT_EQ(s.form->puzzleBank, nullptr); }, false},
        {"M11.OnClick -> S3C", [](WindowSession& s) { s.form->M11->OnClick(s.form->M11); },
         [](WindowSession& s) { EXPECT_TRUE(s.port.quitRequested()); }, false},
        {"D8.OnClick -> D8C",
         [](WindowSession& s) {
             s.scriptBankPicture(50);
             s.form->D8->OnClick(s.form->D8);
         },
         [](WindowSession& s) {
             // The set-up has made one move, so 0 moves together with the filled cell (2, 1) of
             // picture 50 shows that a new game began.
             EXPECT_EQ(s.form->moves, 0);
             EXPECT_EQ(s.form->solutionGrid(2, 1), game::kFilled);
         },
         true},
        {"M12.OnClick -> D8C",
         [](WindowSession& s) {
             s.scriptBankPicture(50);
             s.form->M12->OnClick(s.form->M12);
         },
         [](WindowSession& s) {
             EXPECT_EQ(s.form->moves, 0);
             EXPECT_EQ(s.form->solutionGrid(2, 1), game::kFilled);
         },
         true},
        {"D2.OnClick -> D2C",
         [](WindowSession& s) {
             // The scripted numbers count from 0, so 9 and 9 stand for column 10 and row 10. That
             // is the cell pressed during the set-up.
             s.random.integers({9, 9});  // the first try hits (10, 10), filled in error
             s.form->D2->OnClick(s.form->D2);
         },
         [&](WindowSession& s) {
             EXPECT_EQ(s.form->playerGrid(10, 10), game::kEmpty);
             // The clock stands still here, so the 5 seconds between start and now come from a
             // start time moved back as the penalty.
             EXPECT_NEAR(s.port.clock().now() - s.form->startTime, 5 * kSecond, 1e-3 * kSecond);
         },
         true},
        {"D3.OnClick -> D3C", [](WindowSession& s) { s.form->D3->OnClick(s.form->D3); },
         [&](WindowSession& s) {
             // The 12.001 seconds are the penalty of 10 seconds and the wait of 2.001 seconds
             // during which the solution is shown.
             EXPECT_NEAR(s.port.clock().now() - s.form->startTime, 12.001 * kSecond,
                         1e-3 * kSecond);
         },
         true},
        {"Button1.OnClick -> Button1Click",
         [](WindowSession& s) { s.form->Button1->OnClick(s.form->Button1); },
         [](WindowSession& s) { EXPECT_EQ(s.form->moves, 1); }, false},
        {"Button2.OnClick -> Button2Click",
         [](WindowSession& s) { s.form->Button2->OnClick(s.form->Button2); },
         [](WindowSession& s) { EXPECT_EQ(s.form->moves, 1); }, false},
        {"Pb1.OnPaint -> p7ze",
         [](WindowSession& s) {
             // The label is emptied first, because it already reads "Züge 1" after the set-up and
             // would otherwise pass without any paint.
             s.form->L39->SetCaption("");
             s.form->Pb1->OnPaint(s.form->Pb1);
         },
         [](WindowSession& s) { EXPECT_EQ(s.form->L39->Caption(), "Züge 1"); }, true},
        {"Pb1.OnMouseDown -> Pb1MD",
         [](WindowSession& s) {
             // The last two arguments are pixels in the paint box: (216, 169) is the first pixel
             // of cell (1, 1). The cell press in the next row passes column and row directly
             // instead.
             s.form->Pb1->OnMouseDown(s.form->Pb1, TMouseButton::mbRight, 0, 216, 169);
         },
         [](WindowSession& s) {
             EXPECT_EQ(s.form->playerGrid(1, 1), game::kMarked);
             EXPECT_EQ(s.form->moves, 2);
         },
         true},
        {"Pb1.Grid.OnCellPress -> Pb1KP",
         [](WindowSession& s) {
             s.form->Pb1->Grid.OnCellPress(s.form->Pb1, TMouseButton::mbRight, 0, 4, 9);
         },
         [](WindowSession& s) {
             EXPECT_EQ(s.form->playerGrid(4, 9), game::kMarked);
             EXPECT_EQ(s.form->moves, 2);
         },
         true},
        {"Timer1.OnTimer -> T1Timer",
         [](WindowSession& s) {
             s.port.clock().advance(7000);
             s.form->Timer1->OnTimer(s.form->Timer1);
         },
         [](WindowSession& s) { EXPECT_EQ(s.form->L2->Caption(), "00:00:07"); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.binding);
        // A new session per row keeps the effects apart, as some rows drop the bank or ask the
        // application to quit.
        WindowSession session;
        session.scriptBankPicture(1);
        session.show();
        session.pressCell(10, 10);  // one move, so a new game shows by resetting it
        std::vector<TFileDialog*> dialogs;
        // The answer without a file name ends both dialogs with nothing chosen, so no file is
        // touched and the move count stays at 1. The list records which dialog was opened and how
        // often.
        session.port.onFileDialog = [&](TFileDialog& dialog) -> std::optional<std::string> {
            dialogs.push_back(&dialog);
            return std::nullopt;
        };
        // The count is taken after the set-up, whose own painting must not be mistaken for the
        // effect of the event.
        const auto callsBefore = session.port.screen(*session.form->Pb1).totalCalls();

        row.raise(session);
        // A handler may only queue its repaint. The queue is emptied before the check, so that the
        // drawing is included in the count below.
        session.port.processMessages();

        row.check(session);
        // The random numbers scripted for the row must all have been used. A handler that never
        // drew its picture or its cell would leave some over.
        EXPECT_TRUE(session.random.exhausted());
        const bool repainted = session.port.screen(*session.form->Pb1).totalCalls() > callsBefore;
        EXPECT_EQ(repainted, row.repaints);
        const std::string name = row.binding;
        if (name.starts_with("Button1")) {
            EXPECT_EQ(dialogs, std::vector<TFileDialog*>{session.form->SaveDialog1});
        } else if (name.starts_with("Button2")) {
            EXPECT_EQ(dialogs, std::vector<TFileDialog*>{session.form->OpenDialog1});
        } else {
            EXPECT_TRUE(dialogs.empty());
        }
    }
}

// Every event slot of the window that a row of the event table can fill.
std::vector<TNotifyEvent*> notifySlots(uzellbild::Tfrotor& form) {
    // These are pointers to the slots inside the form's components, so writing through them
    // changes the form itself. They are valid only as long as that form exists.
    return {&form.OnCreate,         &form.OnShow,       &form.OnDestroy,
            &form.M11->OnClick,     &form.M12->OnClick, &form.D8->OnClick,
            &form.D2->OnClick,      &form.D3->OnClick,  &form.Button1->OnClick,
            &form.Button2->OnClick, &form.Pb1->OnPaint, &form.Timer1->OnTimer};
}

// A new window comes with its handlers already bound. Emptying the slots first makes a later count
// show only what the call under test has bound.
void emptyEverySlot(uzellbild::Tfrotor& form) {
    for (TNotifyEvent* slot : notifySlots(form)) {
        *slot = nullptr;
    }
    form.Pb1->OnMouseDown = nullptr;
}

int filledSlots(uzellbild::Tfrotor& form) {
    const std::vector<TNotifyEvent*> slots = notifySlots(form);
    // A slot counts as filled when its function object holds a target. The mouse-down slot is
    // added by hand because its handler takes other arguments and its type does not fit into the
    // list of notify slots.
    return static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                          [](const TNotifyEvent* slot) { return bool(*slot); })) +
           (form.Pb1->OnMouseDown ? 1 : 0);
}

// A row that cannot be bound as written (an event its component does not have, an unknown
// handler or component) fails at binding time and names what is wrong, instead of binding its
// handler to another event.
TEST(WindowEvents, ARowThatCannotBeBoundFailsAndBindsNothing) {
    {
        // A valid row is bound first as a counter-check: it must fill exactly one slot. Without
        // it, the zeros expected below would also be met by a bindEvents that never binds or a
        // count that never sees anything.
        WindowSession session;
        emptyEverySlot(*session.form);
        uzellbild::bindEvents(*session.form, {{"D8", "OnClick", "D8C"}});
        EXPECT_TRUE(session.form->D8->OnClick);
        EXPECT_EQ(filledSlots(*session.form), 1);
    }
    struct Row {
        uzellbild::EventBinding binding;
        const char* named;  // the name the error must give
    };
    // The name expected in the error depends on what does not fit: the event if the component
    // lacks it, the handler if it is unknown or takes the wrong arguments, and the component if
    // there is none of that name.
    const Row rows[] = {
        {{"D8", "OnClik", "D8C"}, "OnClik"},             // a misspelt event
        {{"D8", "OnCreate", "FormCreate"}, "OnCreate"},  // the form's event named on a button
        {{"D8", "OnPaint", "p7ze"}, "OnPaint"},
        {{"D8", "OnMouseDown", "Pb1MD"}, "OnMouseDown"},
        {{"M11", "OnTimer", "S3C"}, "OnTimer"},
        {{"Timer1", "OnClick", "T1Timer"}, "OnClick"},
        {{"Pb1", "OnClick", "p7ze"}, "OnClick"},
        {{"frotor", "OnClick", "D8C"}, "OnClick"},
        {{"frotor", "OnPaint", "p7ze"}, "OnPaint"},
        {{"D8", "OnClick", "D8Click"}, "D8Click"},  // an unknown handler
        {{"Pb1", "OnMouseDown", "D8C"}, "D8C"},     // a handler without the press arguments
        {{"Pb1", "OnPaint", "Pb1MD"}, "Pb1MD"},     // a press handler for a notify event
        {{"D9", "OnClick", "D8C"}, "D9"},           // an unknown component
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.binding.component) + "." + std::string(row.binding.event) +
                     " -> " + std::string(row.binding.handler));
        WindowSession session;
        emptyEverySlot(*session.form);
        try {
            uzellbild::bindEvents(*session.form, {row.binding});
            // Reaching this line means that the row was accepted. The failure is recorded without
            // leaving the test, so the count below and the remaining rows are still checked.
            ADD_FAILURE() << "bound without an error";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(row.named), std::string::npos) << error.what();
        }
        // The error alone is not enough: no listed slot may be filled afterwards, so a handler put
        // into another slot before the exception would be found here.
        EXPECT_EQ(filledSlots(*session.form), 0);
    }
}

}  // namespace
