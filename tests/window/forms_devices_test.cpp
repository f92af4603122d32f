// What the components draw on, on the headless port: a paint box before its window exists and
// after it is gone.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using headlessport::DrawCall;
using headlessport::RecordingDevice;

// The headless port, rasterising.
class RasterPort : public headlessport::HeadlessPort {
  public:
    RasterPort() { rasterise = true; }
};

// A form whose paint box is drawn on in the form's constructor, before the window exists, and
// whose paint draws an ellipse.
class EarlyDrawingForm : public forms::TForm {
  public:
    explicit EarlyDrawingForm(forms::TComponent* owner) : TForm(owner) {
        ClientWidth = 40;
        ClientHeight = 30;
        box = new forms::TPaintBox(this);
        box->SetParent(this);
        box->Align = forms::TAlign::alClient;
        box->OnPaint = [this](forms::TObject*) { box->Canvas().Ellipse(2, 2, 20, 20); };
        box->Canvas().Brush.SetColor(forms::clRed);
        box->Canvas().Rectangle(0, 0, 40, 30);
        textWidthBeforeWindow = box->Canvas().TextWidth("Züge 12");
    }
    forms::TPaintBox* box = nullptr;
    int textWidthBeforeWindow = 0;
};

TEST(PaintBoxDevice, NothingDrawnBeforeTheWindowExistsIsKept) {
    RasterPort port;
    forms::TApplication application(port);
    EarlyDrawingForm* form = nullptr;
    application.CreateForm(form);
    RecordingDevice& face = port.screen(*form->box);
    EXPECT_EQ(face.totalCalls(), 0u);
    EXPECT_EQ(face.pixel(10, 10), forms::clWhite);

    // Text was measured in the port's fonts all the same.
    const int advance = RecordingDevice::characterAdvance(form->box->Canvas().Font.state());
    EXPECT_EQ(form->textWidthBeforeWindow, 7 * advance);
    EXPECT_EQ(form->box->Canvas().TextWidth("Züge 12"), 7 * advance);

    // Shown, the face holds what the first paint drew and nothing from before.
    application.ShowMainForm();
    port.processMessages();
    ASSERT_EQ(face.calls().size(), 1u);
    EXPECT_EQ(face.calls()[0].op, DrawCall::Op::Ellipse);
    EXPECT_EQ(face.pixel(39, 29), forms::clWhite);
    application.DestroyForms();
}

TEST(PaintBoxDevice, DrawingLandsOnTheFaceOnlyWhileTheWindowExists) {
    RasterPort port;
    forms::TApplication application(port);
    EarlyDrawingForm* form = nullptr;
    application.CreateForm(form);
    forms::TCanvas& canvas = form->box->Canvas();
    canvas.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(port.screen(*form->box).totalCalls(), 1u);
    EXPECT_EQ(port.screen(*form->box).pixel(2, 2), forms::clRed);

    port.destroyWindow(*form);
    canvas.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(port.screen(*form->box).totalCalls(), 0u);
    EXPECT_EQ(canvas.TextWidth("ab"), 2 * RecordingDevice::characterAdvance(canvas.Font.state()));
    application.DestroyForms();
}

}  // namespace
