// The components without an application, before the first is made and after it is gone: they
// keep their properties, run no handler, and throw for what only a window system can give.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

// One component of each kind on a form, every event counting the handlers run.
struct Components {
    Components() {
        form->ClientWidth = 100;
        form->ClientHeight = 50;
        form->Menu = menu;
        // Menu, shortcut and handler are joined so that IsShortCut(vkReturn) has a handler it
        // could reach; without one, a count of zero would prove nothing.
        menu->Items.push_back(item);
        item->ShortCut = forms::ShortCut(forms::vkReturn, 0);
        for (forms::TControl* control :
             {static_cast<forms::TControl*>(panel), static_cast<forms::TControl*>(label),
              static_cast<forms::TControl*>(button), static_cast<forms::TControl*>(box)}) {
            control->SetParent(form.get());
        }
        // Aligned left, the panel keeps its own width of 30 and takes its height from the form's
        // client area, which the realign row checks.
        panel->Align = forms::TAlign::alLeft;
        panel->Width = 30;
        // The handlers capture this, so a Components must stay at one address for its whole life;
        // the test holds it through a unique_ptr and moves only the pointer.
        const auto count = [this](forms::TObject*) { ++handlersRun; };
        button->OnClick = count;
        item->OnClick = count;
        timer->OnTimer = count;
        box->OnPaint = count;
        box->OnMouseDown = [this](forms::TObject*, forms::TMouseButton, forms::TShiftState, int,
                                  int) { ++handlersRun; };
    }

    // Members are initialised in the order they are declared, so the form has to come first: each
    // component below takes form.get() as its constructor argument.
    std::unique_ptr<forms::TForm> form = std::make_unique<forms::TForm>(nullptr);
    forms::TMainMenu* menu = new forms::TMainMenu(form.get());
    forms::TMenuItem* item = new forms::TMenuItem(form.get());
    forms::TTimer* timer = new forms::TTimer(form.get());
    forms::TPanel* panel = new forms::TPanel(form.get());
    forms::TLabel* label = new forms::TLabel(form.get());
    forms::TButton* button = new forms::TButton(form.get());
    forms::TPaintBox* box = new forms::TPaintBox(form.get());
    forms::TOpenDialog* dialog = new forms::TOpenDialog(form.get());
    forms::TBitmap bitmap;
    // Set to 0 before the constructor body runs, so a handler that ran during the set-up would be
    // counted too.
    int handlersRun = 0;
};

// Kept and NoHandlerRuns both demand that the act throws nothing, and Kept rows add a check of
// state; Throws demands a std::logic_error. The handler count must be 0 for all three.
enum class Outcome { Kept, NoHandlerRuns, Throws };

struct RuleCase {
    const char* what;
    std::function<void(Components&)> act;
    Outcome outcome;
    // For Kept: whether the component holds what it was given.
    std::function<bool(Components&)> kept;
};

// The position in this list is the test parameter and part of the test's name, so a row inserted
// in the middle renumbers those after it.
const std::vector<RuleCase>& ruleCases() {
    static const std::vector<RuleCase> cases = {
        {"a caption", [](Components& c) { c.label->SetCaption("Züge 3"); }, Outcome::Kept,
         [](Components& c) { return c.label->Caption() == "Züge 3"; }},
        {"new bounds", [](Components& c) { c.label->SetBounds(5, 6, 70, 8); }, Outcome::Kept,
         [](Components& c) {
             return c.label->Left == 5 && c.label->Top == 6 && c.label->Width == 70 &&
                    c.label->Height == 8;
         }},
        {"a new client size realigns the children",
         [](Components& c) { c.form->SetClientSize(200, 80); }, Outcome::Kept,
         [](Components& c) {
             // The height follows the new client height of 80, while 30 is still the width set in
             // the constructor.
             return c.panel->Left == 0 && c.panel->Width == 30 && c.panel->Height == 80;
         }},
        {"a timer switched off and its interval",
         [](Components& c) {
             c.timer->SetEnabled(false);
             c.timer->SetInterval(250);
         },
         Outcome::Kept,
         [](Components& c) { return !c.timer->Enabled() && c.timer->Interval() == 250; }},
        {"an invalidation leaves nothing pending", [](Components& c) { c.box->Invalidate(); },
         Outcome::Kept, [](Components& c) { return !c.box->PaintPending(); }},
        {"a bitmap's size", [](Components& c) { c.bitmap.SetSize(20, 10); }, Outcome::Kept,
         [](Components& c) { return c.bitmap.Width() == 20 && c.bitmap.Height() == 10; }},
        {"a system colour", [](Components&) {}, Outcome::Kept,
         [](Components&) { return forms::ColorToRGB(forms::clBtnFace) == 0xF0F0F0; }},
        {"a button's click", [](Components& c) { c.button->Click(); }, Outcome::NoHandlerRuns,
         nullptr},
        {"a menu item's click", [](Components& c) { c.item->Click(); }, Outcome::NoHandlerRuns,
         nullptr},
        {"a shortcut", [](Components& c) { c.form->IsShortCut(forms::vkReturn); },
         Outcome::NoHandlerRuns, nullptr},
        {"a timer's tick", [](Components& c) { c.timer->Timer(); }, Outcome::NoHandlerRuns,
         nullptr},
        {"a paint", [](Components& c) { c.box->Paint(); }, Outcome::NoHandlerRuns, nullptr},
        {"a press on a paint box",
         [](Components& c) { c.box->MouseDown(forms::TMouseButton::mbLeft, 0, 3, 4); },
         Outcome::NoHandlerRuns, nullptr},
        {"closing the form", [](Components& c) { c.form->Close(); }, Outcome::NoHandlerRuns,
         nullptr},
        {"drawing on a paint box", [](Components& c) { c.box->Canvas().Rectangle(0, 0, 5, 5); },
         Outcome::Throws, nullptr},
        {"measuring text on a paint box", [](Components& c) { c.box->Canvas().TextWidth("3"); },
         Outcome::Throws, nullptr},
        {"drawing on a bitmap",
         [](Components& c) {
             // The bitmap gets a size first so that there is something to draw on. The row for a
             // bitmap's size shows that SetSize alone throws nothing, so the exception expected
             // here is the canvas's.
             c.bitmap.SetSize(20, 10);
             c.bitmap.Canvas().Rectangle(0, 0, 5, 5);
         },
         Outcome::Throws, nullptr},
        {"copying a bitmap onto a paint box",
         [](Components& c) { c.box->Canvas().Draw(0, 0, c.bitmap); }, Outcome::Throws, nullptr},
        {"a file dialog", [](Components& c) { c.dialog->Execute(); }, Outcome::Throws, nullptr},
    };
    return cases;
}

enum class Situation { NoneYet, Gone };

struct Param {
    Situation situation;
    std::size_t index;
};

class WithoutApplication : public ::testing::TestWithParam<Param> {};

TEST_P(WithoutApplication, FollowsTheOneRule) {
    const RuleCase& rule = ruleCases()[GetParam().index];
    SCOPED_TRACE(rule.what);
    // Declared outside the branch so that in the Gone case the components outlive the application
    // they were made under.
    std::unique_ptr<Components> components;
    if (GetParam().situation == Situation::Gone) {
        // Made, and drawn on, while an application ran.
        headlessport::HeadlessPort port;
        // Declared after the port it refers to, so it is destroyed first; both end at the closing
        // brace, before the rule is tried.
        forms::TApplication application(port);
        components = std::make_unique<Components>();
        components->bitmap.SetSize(20, 10);
        // Drawing here succeeds with the same calls that must throw later, so the Gone case covers
        // canvases that have already been used, not just fresh ones.
        components->bitmap.Canvas().Rectangle(0, 0, 5, 5);
        components->box->Canvas().Rectangle(0, 0, 5, 5);
    } else {
        components = std::make_unique<Components>();
    }
    // The precondition of both situations. For Gone it also proves that the application's end
    // reset the global pointer; if not, the test stops before acting.
    ASSERT_EQ(forms::Application, nullptr);

    if (rule.outcome == Outcome::Throws) {
        EXPECT_THROW(rule.act(*components), std::logic_error);
    } else {
        EXPECT_NO_THROW(rule.act(*components));
    }
    // Rows without a state check hold nullptr, which makes an empty std::function; calling it
    // would throw std::bad_function_call, hence the test first.
    if (rule.kept) {
        EXPECT_TRUE(rule.kept(*components));
    }
    EXPECT_EQ(components->handlersRun, 0);
}

// Pairs each situation with each row: 19 rows give 38 parameters, with all NoneYet cases before
// the Gone ones.
std::vector<Param> allParams() {
    std::vector<Param> params;
    for (Situation situation : {Situation::NoneYet, Situation::Gone}) {
        for (std::size_t index = 0; index < ruleCases().size(); ++index) {
            params.push_back(Param{situation, index});
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WithoutApplication, ::testing::ValuesIn(allParams()), [](const auto& param) {
        // GoogleTest needs unique names of letters, digits and underscores, so the row's index is
        // used instead of its text: gone_case7 is the button's click with the application gone.
        return std::string(param.param.situation == Situation::NoneYet ? "noneYet" : "gone") +
               "_case" + std::to_string(param.param.index);
    });

}  // namespace
