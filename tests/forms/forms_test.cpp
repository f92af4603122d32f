// The component layer's own rules on the headless port: alignment, pending paints, shortcuts,
// file filters, the place of a screen-centred window and the guarded callbacks the ports call.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using forms::TAlign;
using forms::TRect;

// Turns Left, Top, Width and Height into the edge form the expected values are written in. Right
// and Bottom lie one past the control: Left 225 with Width 783 gives Right 1008. The coordinates
// are relative to the parent, so a child at its parent's corner starts at 0, 0.
TRect boundsOf(const forms::TControl& control) {
    return TRect{control.Left, control.Top, control.Left + control.Width,
                 control.Top + control.Height};
}

// The headless port, noting the bounds of every control at the moment its window is made and
// every control it was told to move.
class LayoutPort : public headlessport::HeadlessPort {
  public:
    void createWindow(forms::TForm& form) override {
        // Noted before the base class acts, so the record shows what the form layer had settled by
        // itself. Noted afterwards, it could not tell an alignment done in time from one done
        // while the window was being made.
        noteBounds(form);
        HeadlessPort::createWindow(form);
    }
    void boundsChanged(forms::TControl& control) override {
        // A control moved twice is entered twice. The label test compares the whole list and so
        // relies on one entry for each notification.
        moved.push_back(&control);
        HeadlessPort::boundsChanged(control);
    }

    std::vector<std::pair<std::string, TRect>> boundsAtCreation;
    // Plain pointers into the form's controls, good only while the form lives. Tests clear the
    // list just before the step they watch, which drops the moves made during creation.
    std::vector<const forms::TControl*> moved;

  private:
    // Walks depth first, with each control directly followed by its own children; the form itself
    // is not entered. The alignment test pairs these entries with the table by index, so a case
    // must list its controls in this same order: whole, side, board, Pb.
    void noteBounds(const forms::TWinControl& parent) {
        for (const forms::TControl* control : parent.Controls()) {
            boundsAtCreation.emplace_back(control->Name, boundsOf(*control));
            if (const auto* child = dynamic_cast<const forms::TWinControl*>(control)) {
                noteBounds(*child);
            }
        }
    }
};

struct ChildDesign {
    const char* name;
    TAlign align;
    TRect designBounds;  // (left, top, right, bottom) as the design gives them
    bool visible;
    // The parent's row must come before this one, since the constructor looks it up by name among
    // the controls already made.
    const char* parent;  // nullptr: on the form
    // Relative to the parent, not to the form: Pb is expected at 0 to 783 although its parent, the
    // board, starts at 225 (1008 - 225 = 783).
    TRect expected;
};

struct AlignmentCase {
    const char* what;
    int clientWidth;
    int clientHeight;
    std::vector<ChildDesign> children;
};

// A form built from one case of the table, with deliberately wrong bounds for aligned controls.
class CaseForm : public forms::TForm {
  public:
    // Reads the case through pending, which must be set before the form is constructed; it is
    // dereferenced without a check.
    explicit CaseForm(forms::TComponent* owner) : TForm(owner) {
        ClientWidth = pending->clientWidth;
        ClientHeight = pending->clientHeight;
        for (const ChildDesign& design : pending->children) {
            forms::TControl* control = nullptr;
            // A prefix test: rfind with position 0 can match only at the start. Names beginning
            // with "Pb" become paint boxes, all others panels, which can hold further controls.
            if (std::string(design.name).rfind("Pb", 0) == 0) {
                control = new forms::TPaintBox(this);
            } else {
                control = new forms::TPanel(this);
            }
            control->Name = design.name;
            // The form owns every control whatever its parent is, so FindComponent on the form
            // also reaches nested ones. The name has to be set by then, as it is the key for the
            // rows that follow.
            auto* parent = design.parent == nullptr
                               ? static_cast<forms::TWinControl*>(this)
                               : dynamic_cast<forms::TWinControl*>(FindComponent(design.parent));
            control->SetParent(parent);
            const TRect& b = design.designBounds;
            // The bounds still matter for aligned controls: a left-aligned one keeps its design
            // width and takes its turn by its design Left. The side panel given as 40 to 265 ends
            // up at 0 to 225, still 225 wide.
            control->SetBounds(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
            control->Align = design.align;
            control->Visible = design.visible;
        }
    }
    // Carries the case into the constructor, because CreateForm is handed only the form pointer
    // and has no way to pass further arguments. It is shared by all forms of this class, so each
    // test sets it just before CreateForm and clears it just after.
    static inline const AlignmentCase* pending = nullptr;
};

// Built on the first call and kept until the program ends, so pending may point into it. The first
// case must stay the window's layout, because the resize test takes front() and looks up side,
// board and Pb. In the last case the wide panel ends at 150 in a parent of 100, and the rest gets
// width 0 at 150 instead of a negative one.
const std::vector<AlignmentCase>& alignmentCases() {
    static const std::vector<AlignmentCase> cases = {
        {"the window's layout: a side panel on the left, the board area fills the rest",
         1008,
         709,
         {
             {"whole", TAlign::alClient, {5, 5, 10, 10}, true, nullptr, {0, 0, 1008, 709}},
             {"side", TAlign::alLeft, {40, 40, 265, 50}, true, "whole", {0, 0, 225, 709}},
             {"board", TAlign::alClient, {0, 0, 1, 1}, true, "whole", {225, 0, 1008, 709}},
             {"Pb", TAlign::alClient, {3, 3, 4, 4}, true, "board", {0, 0, 783, 709}},
         }},
        {"a control without alignment keeps the bounds of its design",
         300,
         200,
         {
             {"free", TAlign::alNone, {10, 20, 60, 90}, true, nullptr, {10, 20, 60, 90}},
             {"rest", TAlign::alClient, {0, 0, 1, 1}, true, nullptr, {0, 0, 300, 200}},
         }},
        {"left-aligned controls line up by their Left, not by their order",
         300,
         200,
         {
             {"second", TAlign::alLeft, {50, 0, 80, 10}, true, nullptr, {40, 0, 70, 200}},
             {"first", TAlign::alLeft, {0, 0, 40, 10}, true, nullptr, {0, 0, 40, 200}},
             {"rest", TAlign::alClient, {0, 0, 1, 1}, true, nullptr, {70, 0, 300, 200}},
         }},
        {"an invisible control takes no room",
         300,
         200,
         {
             {"hidden", TAlign::alLeft, {0, 0, 100, 10}, false, nullptr, {0, 0, 100, 10}},
             {"rest", TAlign::alClient, {0, 0, 1, 1}, true, nullptr, {0, 0, 300, 200}},
         }},
        {"a left-aligned control wider than its parent leaves the rest empty",
         100,
         50,
         {
             {"wide", TAlign::alLeft, {0, 0, 150, 10}, true, nullptr, {0, 0, 150, 50}},
             {"rest", TAlign::alClient, {0, 0, 1, 1}, true, nullptr, {150, 0, 150, 50}},
         }},
    };
    return cases;
}

class Alignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(Alignment, IsComputedBeforeTheWindowIsMade) {
    LayoutPort port;
    forms::TApplication application(port);
    CaseForm::pending = &GetParam();
    CaseForm* form = nullptr;
    application.CreateForm(form);
    // The form has copied what it needs by now and does not read the case again.
    CaseForm::pending = nullptr;
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(port.boundsAtCreation.size(), GetParam().children.size());
    for (std::size_t index = 0; index < GetParam().children.size(); ++index) {
        const ChildDesign& design = GetParam().children[index];
        SCOPED_TRACE(design.name);
        const auto* control = dynamic_cast<forms::TControl*>(form->FindComponent(design.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(boundsOf(*control), design.expected);
        // The port made the window where the alignment put the control.
        EXPECT_EQ(port.boundsAtCreation[index],
                  std::make_pair(std::string(design.name), design.expected));
    }
    application.DestroyForms();
}

// The names come from the index because googletest accepts only letters, digits and underscores
// there, which the prose descriptions do not meet.
INSTANTIATE_TEST_SUITE_P(Forms, Alignment, ::testing::ValuesIn(alignmentCases()),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// A plain TEST may share the fixture's name here: the parametrised tests are registered under
// Forms/Alignment, this one under Alignment.
TEST(Alignment, FollowsANewSizeOfAParentAndTellsThePort) {
    LayoutPort port;
    forms::TApplication application(port);
    CaseForm::pending = &alignmentCases().front();
    CaseForm* form = nullptr;
    application.CreateForm(form);
    CaseForm::pending = nullptr;
    auto* side = dynamic_cast<forms::TControl*>(form->FindComponent("side"));
    auto* board = dynamic_cast<forms::TControl*>(form->FindComponent("board"));
    auto* box = dynamic_cast<forms::TControl*>(form->FindComponent("Pb"));
    ASSERT_TRUE(side != nullptr && board != nullptr && box != nullptr);

    // Without this, moves noted while the form was created could satisfy the search below.
    port.moved.clear();
    form->SetClientSize(800, 600);
    // The side panel keeps its width of 225 and only follows the height. The board gets 800 - 225
    // = 575, and the change goes on down to the paint box inside it.
    EXPECT_EQ(boundsOf(*side), (TRect{0, 0, 225, 600}));
    EXPECT_EQ(boundsOf(*board), (TRect{225, 0, 800, 600}));
    EXPECT_EQ(boundsOf(*box), (TRect{0, 0, 575, 600}));
    // Only membership is checked, so the order of the notifications and any repeats are left open.
    for (const forms::TControl* control : {side, board, box}) {
        EXPECT_NE(std::find(port.moved.begin(), port.moved.end(), control), port.moved.end())
            << control->Name;
    }

    // A wider side panel, sized from outside the alignment, pushes the board area right.
    side->SetBounds(0, 0, 300, 600);
    EXPECT_EQ(boundsOf(*side), (TRect{0, 0, 300, 600}));
    EXPECT_EQ(boundsOf(*board), (TRect{300, 0, 800, 600}));
    EXPECT_EQ(boundsOf(*box), (TRect{0, 0, 500, 600}));

    // A client-aligned control cannot be moved out of line.
    board->SetBounds(5, 5, 10, 10);
    EXPECT_EQ(boundsOf(*board), (TRect{300, 0, 800, 600}));
    application.DestroyForms();
}

// A form with one paint box that counts its paints.
class PaintForm : public forms::TForm {
  public:
    explicit PaintForm(forms::TComponent* owner) : TForm(owner) {
        ClientWidth = 40;
        ClientHeight = 30;
        box = new forms::TPaintBox(this);
        box->SetParent(this);
        box->Align = TAlign::alClient;
        box->OnPaint = [this](forms::TObject*) {
            ++paints;
            // Limited to the first paint: a handler that invalidated on every paint would keep
            // asking for another one.
            if (paints == 1 && invalidateInFirstPaint) {
                box->Invalidate();
            }
        };
    }
    forms::TPaintBox* box = nullptr;
    int paints = 0;
    bool invalidateInFirstPaint = false;
};

TEST(PendingPaint, ManyInvalidationsGiveOnePaintFromTheLoop) {
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    PaintForm* form = nullptr;
    application.CreateForm(form);
    for (int request = 0; request < 5; ++request) {
        form->box->Invalidate();
    }
    EXPECT_TRUE(form->box->PaintPending());
    EXPECT_EQ(form->paints, 0);  // nothing runs inside Invalidate
    // The first request queues the event and the four others find it pending. The count covers the
    // whole queue, so creating the form must not leave an event of its own beside it.
    EXPECT_EQ(port.pendingEvents(), 1u);
    port.processMessages();
    EXPECT_EQ(form->paints, 1);
    EXPECT_FALSE(form->box->PaintPending());
    application.DestroyForms();
}

TEST(PendingPaint, AnInvalidationDuringThePaintAsksForOneMore) {
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    PaintForm* form = nullptr;
    application.CreateForm(form);
    form->invalidateInFirstPaint = true;
    form->box->Invalidate();
    port.processMessages();
    // The second request arrives while the first paint is still running, and one processMessages
    // call serves both. If the pending mark were cleared only after OnPaint returned, the request
    // would be swallowed and the count would stay at 1.
    EXPECT_EQ(form->paints, 2);
    EXPECT_FALSE(form->box->PaintPending());
    application.DestroyForms();
}

TEST(PendingPaint, APaintBoxWithoutAWindowHasNothingPending) {
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    forms::TPaintBox loose(nullptr);  // never on a form, so never realised
    loose.Invalidate();
    // An application and a port are in place here, so it is the missing window alone that keeps
    // the request from being queued.
    EXPECT_FALSE(loose.PaintPending());
    EXPECT_EQ(port.pendingEvents(), 0u);
}

// The key sits in the low byte, with Shift as 0x2000, Ctrl as 0x4000 and Alt as 0x8000 added above
// it. Shift with Return is 0x2000 + 0x0D = 0x200D; 'A' (0x41) with all three is 0xE041.
TEST(ShortCut, EncodesTheKeyWithShiftCtrlAndAlt) {
    struct Case {
        std::uint16_t key;
        forms::TShiftState shift;
        forms::TShortCut expected;
    };
    const Case cases[] = {
        {forms::vkReturn, 0, 13},
        {forms::vkEscape, 0, 27},
        {forms::vkReturn, forms::ssShift, 0x200D},
        {'S', forms::ssCtrl, 0x4053},
        {forms::vkF1, forms::ssAlt, 0x8070},
        {'A', forms::ssShift | forms::ssCtrl | forms::ssAlt, 0xE041},
        // Mouse buttons and the double-click flag belong to no shortcut.
        {forms::vkReturn, forms::ssLeft | forms::ssRight | forms::ssMiddle | forms::ssDouble, 13},
        {0x100, 0, 0},  // no virtual key beyond one byte
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.key << " shift " << entry.shift);
        EXPECT_EQ(forms::ShortCut(entry.key, entry.shift), entry.expected);
        // Zero stands for no shortcut, so the key 0x100 that produced it cannot be read back.
        if (entry.expected != 0) {
            // Read back, a shortcut gives its key and the Shift, Ctrl and Alt it was made with.
            EXPECT_EQ(forms::ShortCutKey(entry.expected), entry.key);
            EXPECT_EQ(forms::ShortCutShiftState(entry.expected),
                      entry.shift & (forms::ssShift | forms::ssCtrl | forms::ssAlt));
        }
    }
}

// Fields between bars are read in pairs of description and masks, and the masks are split at
// semicolons, trimmed, and dropped when blank: " *.zbd ; ;*.txt " gives two. A pair without masks
// is left out, as is a last description with no partner, so the result may be empty.
TEST(FileFilter, ReadsDescriptionsAndTheirMasks) {
    using Entries = std::vector<forms::TFileFilterEntry>;
    const std::vector<std::pair<std::string, Entries>> cases = {
        {"Zellbild (*.zbd)|*.zbd", {{"Zellbild (*.zbd)", {"*.zbd"}}}},
        {"Spiele|*.zbd;*.txt|Alle|*.*", {{"Spiele", {"*.zbd", "*.txt"}}, {"Alle", {"*.*"}}}},
        {"Spiele| *.zbd ; ;*.txt ", {{"Spiele", {"*.zbd", "*.txt"}}}},
        {"Leer||Alle|*.*", {{"Alle", {"*.*"}}}},
        {"Alle|*.*|Rest", {{"Alle", {"*.*"}}}},
        {"Nur eine Beschreibung", {}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(forms::parseFileFilter(filter), expected);
    }
}

// The callbacks a port makes into the components cannot let an exception out: each guards its
// handler, so no port needs a guard of its own.
static_assert(noexcept(std::declval<forms::TButton&>().Click()));
// Nothing is called here: noexcept only inspects the expression, and declval supplies an object
// without constructing one. Dropping noexcept from one of these methods therefore breaks the
// build, not a test run.
static_assert(noexcept(std::declval<forms::TMenuItem&>().Click()));
static_assert(noexcept(std::declval<forms::TTimer&>().Timer()));
static_assert(noexcept(std::declval<forms::TPaintBox&>().DispatchPendingPaint()));
static_assert(noexcept(std::declval<forms::TPaintBox&>().Paint()));
static_assert(noexcept(std::declval<forms::TPaintBox&>().MouseDown(forms::TMouseButton::mbLeft, 0,
                                                                   0, 0)));
static_assert(noexcept(std::declval<forms::TForm&>().IsShortCut(0)));
static_assert(noexcept(std::declval<forms::TForm&>().Close()));

TEST(Guard, AnExceptionInAHandlerBecomesTheErrorBoxAndTheLoopGoesOn) {
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    application.Title = "Zellbild";
    forms::TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&clicks](forms::TObject*) {
        ++clicks;
        throw std::runtime_error("Kaputt");
    };
    // Clicked twice to show that the first exception neither escapes nor disables the handler. The
    // button has no form, so the guard reports through the application alone.
    button.Click();
    button.Click();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(port.messageBoxes().size(), 2u);
    // The box adds the full stop that the exception's own text lacks.
    EXPECT_EQ(port.messageBoxes()[0].text, "Kaputt.");
    EXPECT_EQ(port.messageBoxes()[0].icon, forms::MessageBoxIcon::Stop);
}

}  // namespace

namespace {

// A form with labels as a window's design gives them: a caption before the font is changed.
class LabelForm : public forms::TForm {
  public:
    explicit LabelForm(forms::TComponent* owner) : TForm(owner) {
        ClientWidth = 300;
        ClientHeight = 100;
        Font.Height = 12;
        heading = label("heading", 16, 8, 45, "Regeln");
        // Takes the label off the form's font before its own is changed. The caption is already
        // set by then, so the bold font has to trigger a second measurement.
        heading->ParentFont = false;
        heading->Font.Height = 12;
        heading->Font.Bold = true;
        empty = label("empty", 18, 40, 4, "");
        fixed = label("fixed", 60, 40, 30, "Feste Breite", false);
    }
    forms::TLabel* heading = nullptr;
    forms::TLabel* empty = nullptr;
    forms::TLabel* fixed = nullptr;

  private:
    forms::TLabel* label(const char* name, int left, int top, int width, const char* caption,
                         bool autoSize = true) {
        auto* created = new forms::TLabel(this);
        // Set ahead of the bounds and the caption, so that a label of fixed width is not resized
        // when its caption arrives.
        created->AutoSize = autoSize;
        created->Name = name;
        created->SetParent(this);
        created->SetBounds(left, top, width, 14);
        created->SetCaption(caption);
        return created;
    }
};

}  // namespace

TEST(LabelAutoSize, FormsMeasuresTheCaptionInItsFontAndTheWindowIsMadeAtThatSize) {
    LayoutPort port;
    forms::TApplication application(port);
    LabelForm* form = nullptr;
    application.CreateForm(form);
    // The headless port's measure: a fixed advance per character and 7/6 of the font height.
    forms::FontState bold = form->heading->Font.state();
    const int advance = headlessport::RecordingDevice::characterAdvance(bold);
    const int line = headlessport::RecordingDevice::lineHeight(bold);
    // 12 * 7 / 6 = 14, which is also the height in the design, so only the width can show that the
    // label was measured.
    ASSERT_EQ(line, 14);
    ASSERT_NE(advance * 6, 45);  // the design's width is not what the measure gives
    // Measured once the bold font was set, from the fixed top-left corner.
    EXPECT_EQ(boundsOf(*form->heading), (TRect{16, 8, 16 + 6 * advance, 8 + line}));
    // An empty caption measures as one space.
    EXPECT_EQ(boundsOf(*form->empty), (TRect{18, 40, 18 + advance, 40 + line}));
    // Twelve characters of caption leave the box alone: 60 + 30 = 90 and 40 + 14 = 54, just as
    // designed.
    EXPECT_EQ(boundsOf(*form->fixed), (TRect{60, 40, 90, 54}));
    ASSERT_FALSE(port.boundsAtCreation.empty());
    // The heading is the first control made on the form, hence the first entry; its size at that
    // moment is already the measured one.
    EXPECT_EQ(port.boundsAtCreation.front(),
              std::make_pair(std::string("heading"), boundsOf(*form->heading)));

    // A new caption resizes the label and tells the port through its bounds.
    port.moved.clear();
    form->heading->SetCaption("Regeln und Tipps");
    EXPECT_EQ(form->heading->Width, 16 * advance);
    // Exactly one notification for one new caption. A second entry for the same label would fail
    // this too.
    EXPECT_EQ(port.moved, std::vector<const forms::TControl*>{form->heading});
    port.moved.clear();
    form->fixed->SetCaption("Anders");
    EXPECT_EQ(form->fixed->Width, 30);
    EXPECT_TRUE(port.moved.empty());
    application.DestroyForms();
}

// Measuring text needs the fonts of an application's port. With none in place, both the new
// caption and the explicit AdjustSize leave the box at 5 + 40 = 45 and 6 + 14 = 20.
TEST(LabelAutoSize, WithoutAnApplicationTheLabelKeepsItsBounds) {
    forms::TLabel label(nullptr);
    label.SetBounds(5, 6, 40, 14);
    label.SetCaption("Ein langer Text");
    label.AdjustSize();
    EXPECT_EQ(boundsOf(label), (TRect{5, 6, 45, 20}));
}
