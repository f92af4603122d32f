// Where the form sends the keyboard focus (the next stop of Tab and Shift+Tab, the control that
// has the focus when the window is shown) and which label names which control.
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using forms::TControl;
using forms::TWinControl;

template <class Control>
Control* child(forms::TForm& form, TWinControl* parent, const char* name, int tabOrder) {
    auto* control = new Control(&form);
    control->Name = name;
    control->SetParent(parent);
    control->TabOrder = tabOrder;
    return control;
}

// A panel holding buttons A, B and C between a memo that is no tab stop and a hidden list box,
// made out of tab order; button Z after the panel on the form; and a paint box, which is no stop.
// The stops in tab order: A, B, C, Z.
class FocusForm : public forms::TForm {
  public:
    FocusForm() : TForm(nullptr) {
        Z = child<forms::TButton>(*this, this, "Z", 1);
        Panel = child<forms::TPanel>(*this, this, "Panel", 0);
        C = child<forms::TButton>(*this, Panel, "C", 5);
        Memo = child<forms::TMemo>(*this, Panel, "Memo", 1);
        Memo->TabStop = false;
        A = child<forms::TButton>(*this, Panel, "A", 0);
        Hidden = child<forms::TListBox>(*this, Panel, "Hidden", 3);
        Hidden->Visible = false;
        B = child<forms::TButton>(*this, Panel, "B", 2);
        Board = new forms::TPaintBox(this);
        Board->SetParent(this);
    }

    forms::TPanel* Panel;
    forms::TButton* A;
    forms::TMemo* Memo;
    forms::TButton* B;
    forms::TListBox* Hidden;
    forms::TButton* C;
    forms::TButton* Z;
    forms::TPaintBox* Board;
};

TEST(TabOrder, ListsTheVisibleStopsByTabOrderEachParentBeforeItsChildren) {
    FocusForm form;
    EXPECT_EQ(form.TabOrderList(), (std::vector<TWinControl*>{form.A, form.B, form.C, form.Z}));
}

TEST(NextTabStop, FollowsTheTabOrderRoundTheEndsAndGoesOnFromAControlThatIsNoStop) {
    FocusForm form;
    struct Case {
        const char* what;
        const TControl* from;
        bool backwards;
        const TWinControl* expected;
    };
    const Case cases[] = {
        {"forward from a stop", form.A, false, form.B},
        {"forward out of the panel", form.C, false, form.Z},
        {"forward from the last wraps", form.Z, false, form.A},
        {"backwards from a stop", form.B, true, form.A},
        {"backwards into the panel", form.Z, true, form.C},
        {"backwards from the first wraps", form.A, true, form.Z},
        {"forward from the memo, between A and B", form.Memo, false, form.B},
        {"backwards from the memo", form.Memo, true, form.A},
        {"forward from the hidden list box, between B and C", form.Hidden, false, form.C},
        {"backwards from the hidden list box", form.Hidden, true, form.B},
        {"forward from the panel, before its children", form.Panel, false, form.A},
        {"backwards from the panel wraps", form.Panel, true, form.Z},
        {"forward from the board, outside the tab order", form.Board, false, form.A},
        {"backwards from the board", form.Board, true, form.Z},
        {"forward from no focus", nullptr, false, form.A},
        {"backwards from no focus", nullptr, true, form.Z},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(form.NextTabStop(entry.from, entry.backwards), entry.expected);
    }
}

TEST(NextTabStop, AWindowWithoutStopsGivesNoneAndASingleStopKeepsTheFocus) {
    forms::TForm empty(nullptr);
    auto* memo = child<forms::TMemo>(empty, &empty, "Memo", 0);
    memo->TabStop = false;
    EXPECT_EQ(empty.NextTabStop(memo, false), nullptr);
    EXPECT_EQ(empty.NextTabStop(nullptr, true), nullptr);

    auto* only = child<forms::TButton>(empty, &empty, "Only", 1);
    EXPECT_EQ(empty.NextTabStop(only, false), only);
    EXPECT_EQ(empty.NextTabStop(only, true), only);
}

TEST(FocusOnShow, KeepsTheFocusOfTheWindowOtherwiseTakesTheFirstStop) {
    FocusForm form;
    FocusForm other;
    EXPECT_EQ(form.FocusOnShow(nullptr), form.A);
    EXPECT_EQ(form.FocusOnShow(form.Memo), form.Memo);
    EXPECT_EQ(form.FocusOnShow(form.Board), form.Board);
    EXPECT_EQ(form.FocusOnShow(other.B), form.A) << "a control of another window";
    forms::TForm empty(nullptr);
    EXPECT_EQ(empty.FocusOnShow(nullptr), nullptr);
}

// The headless port realises both: the window shown takes its first stop, and Tab from the memo
// goes on from the memo's place.
TEST(FocusOnShow, TheHeadlessPortFollowsTheForm) {
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    FocusForm form;
    port.createWindow(form);
    port.showWindow(form);
    EXPECT_EQ(port.focusedControl(), form.A);
    port.focusControl(form.Memo);
    port.postKey(forms::scShift | forms::vkTab);
    application.ProcessMessages();
    EXPECT_EQ(port.focusedControl(), form.A);
    port.focusControl(form.Memo);
    port.postKey(forms::vkTab);
    application.ProcessMessages();
    EXPECT_EQ(port.focusedControl(), form.B);
    port.destroyWindow(form);
}

TEST(NamingLabels, AreTheLabelsWithAFocusControlInTheWindowsOrder) {
    FocusForm form;
    auto* heading = child<forms::TLabel>(form, form.Panel, "Heading", -1);
    auto* plain = child<forms::TLabel>(form, &form, "Plain", -1);
    auto* footer = child<forms::TLabel>(form, &form, "Footer", -1);
    EXPECT_TRUE(form.NamingLabels().empty());
    footer->FocusControl = form.Z;
    heading->FocusControl = form.Memo;
    // The panel's children come before the form's later controls.
    EXPECT_EQ(form.NamingLabels(), (std::vector<forms::TLabel*>{heading, footer}));
    EXPECT_EQ(plain->FocusControl, nullptr);
}

}  // namespace
