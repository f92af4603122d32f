// What the components draw on, on the headless port: a paint box before its window exists and
// after it is gone, and the bitmaps, whose devices the application hands out again.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using headlessport::DrawCall;
using headlessport::RecordingDevice;

// The headless port, rasterising, counting the bitmap devices it makes.
class CountingPort : public headlessport::HeadlessPort {
  public:
    CountingPort() { rasterise = true; }
    std::unique_ptr<forms::CanvasDevice> createBitmapDevice(int width, int height) override {
        ++bitmapDevicesMade;
        return HeadlessPort::createBitmapDevice(width, height);
    }
    int bitmapDevicesMade = 0;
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
    CountingPort port;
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
    CountingPort port;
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

// Whether a bitmap's device is white throughout with nothing recorded, as a new one is.
bool freshlyWhite(forms::TBitmap& bitmap) {
    auto& device = dynamic_cast<RecordingDevice&>(bitmap.device());
    if (!device.calls().empty() || device.totalCalls() != 0) {
        return false;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (device.pixel(x, y) != forms::clWhite) {
                return false;
            }
        }
    }
    return true;
}

struct Size {
    int width;
    int height;
};

struct ReuseCase {
    const char* what;
    std::vector<Size> bitmapsInTurn;  // each drawn on all over, then freed
    int devicesMade;
};

class BitmapDevices : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(BitmapDevices, AFreedDeviceServesTheNextBitmapOfItsSizeWhite) {
    CountingPort port;
    forms::TApplication application(port);
    for (const Size& size : GetParam().bitmapsInTurn) {
        forms::TBitmap bitmap;
        bitmap.SetSize(size.width, size.height);
        EXPECT_TRUE(freshlyWhite(bitmap)) << size.width << " x " << size.height;
        bitmap.Canvas().Brush.SetColor(forms::clNavy);
        bitmap.Canvas().Rectangle(0, 0, size.width, size.height);
        bitmap.Canvas().TextOut(1, 1, "3");
    }
    EXPECT_EQ(port.bitmapDevicesMade, GetParam().devicesMade);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BitmapDevices,
    ::testing::Values(
        ReuseCase{"the renderer's bitmaps, one a paint", {{20, 10}, {20, 10}, {20, 10}}, 1},
        ReuseCase{"a new size makes a new device", {{20, 10}, {30, 10}, {30, 10}}, 2},
        ReuseCase{"only the last freed is kept", {{20, 10}, {30, 10}, {20, 10}}, 3},
        ReuseCase{"the same width is not the same size", {{20, 10}, {20, 11}}, 2}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(BitmapDevices, BitmapsAliveTogetherHaveDevicesOfTheirOwn) {
    CountingPort port;
    forms::TApplication application(port);
    forms::TBitmap first;
    forms::TBitmap second;
    first.SetSize(20, 10);
    second.SetSize(20, 10);
    first.Canvas().Rectangle(0, 0, 20, 10);
    EXPECT_TRUE(freshlyWhite(second));
    EXPECT_NE(&first.device(), &second.device());
    EXPECT_EQ(port.bitmapDevicesMade, 2);
}

TEST(BitmapDevices, ABitmapSizedAgainIsWhiteAgain) {
    CountingPort port;
    forms::TApplication application(port);
    forms::TBitmap bitmap;
    bitmap.SetSize(20, 10);
    bitmap.Canvas().Rectangle(0, 0, 20, 10);
    bitmap.SetSize(20, 10);
    EXPECT_TRUE(freshlyWhite(bitmap));
    EXPECT_EQ(port.bitmapDevicesMade, 1);
}

TEST(BitmapDevices, ADeviceOfAPortThatIsGoneIsNeitherUsedNorKept) {
    forms::TBitmap bitmap;
    bitmap.SetSize(20, 10);
    {
        CountingPort first;
        forms::TApplication application(first);
        bitmap.Canvas().Rectangle(0, 0, 20, 10);
    }
    CountingPort second;
    std::optional<forms::TApplication> application(std::in_place, second);
    bitmap.Canvas().Rectangle(0, 0, 5, 5);  // drawn on a device of the port now in place
    EXPECT_EQ(second.bitmapDevicesMade, 1);
    EXPECT_EQ(dynamic_cast<RecordingDevice&>(bitmap.device()).totalCalls(), 1u);
    application.reset();
    // Freed with no application, the device goes with the bitmap.
}

}  // namespace
