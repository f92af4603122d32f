// The application: the forms it owns, the run of the message loop, and the guard that turns an
// exception in a handler into the error box.
#include "platform/forms/application.h"

#include <cstdint>
#include <exception>

namespace forms {

TApplication* Application = nullptr;

namespace {

std::uint64_t nextSerialNumber() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

TApplication::TApplication(Port& port) : port_(port), serialNumber_(nextSerialNumber()) {
    Application = this;
}

TApplication::~TApplication() {
    // Forms die before the application object they report to.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) {
    TForm& created = *form;
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = &created;
    }
    // The window is made where the labels' sizes and the alignment put every control.
    ForEachControl(created, [](TControl& control) {
        if (auto* label = dynamic_cast<TLabel*>(&control)) {
            label->AdjustSize();
        }
    });
    created.Realign();
    port_.createWindow(created);
    if (created.OnCreate) {
        Guard([&created] { created.OnCreate(&created); });
    }
}

CanvasDevice& TApplication::measuringDevice() {
    if (!measuringDevice_) {
        measuringDevice_ = port_.createBitmapDevice(0, 0);
    }
    return *measuringDevice_;
}

void TApplication::Run() {
    if (mainForm_ != nullptr) {
        ShowMainForm();
        port_.runMessageLoop();
    }
    DestroyForms();
}

void TApplication::ShowMainForm() {
    if (mainForm_ == nullptr) {
        return;
    }
    port_.showWindow(*mainForm_);
    // A window just shown has nothing on its paint boxes yet: each is painted once from the loop.
    ForEachControl(*mainForm_, [](TControl& control) {
        if (auto* paintBox = dynamic_cast<TPaintBox*>(&control)) {
            paintBox->Invalidate();
        }
    });
    if (mainForm_->OnShow) {
        Guard([this] { mainForm_->OnShow(mainForm_); });
    }
}

void TApplication::DestroyForms() {
    // On the way out every form is destroyed, the main form last; OnDestroy runs first.
    while (!forms_.empty()) {
        std::unique_ptr<TForm> form = std::move(forms_.back());
        forms_.pop_back();
        if (form->OnDestroy) {
            TForm* raw = form.get();
            Guard([raw] { raw->OnDestroy(raw); });
        }
        port_.destroyWindow(*form);
        if (form.get() == mainForm_) {
            mainForm_ = nullptr;
        }
    }
}

std::unique_ptr<CanvasDevice> TApplication::takeBitmapDevice(int width, int height) {
    if (freeBitmapDevice_ && freeBitmapDevice_->width() == width &&
        freeBitmapDevice_->height() == height) {
        return std::move(freeBitmapDevice_);
    }
    return port_.createBitmapDevice(width, height);
}

void TApplication::keepBitmapDevice(std::unique_ptr<CanvasDevice> device) noexcept {
    // One is kept, the last freed: the program has one bitmap at a time.
    device->clear();
    freeBitmapDevice_ = std::move(device);
}

void TApplication::ProcessMessages() {
    port_.processMessages();
}

void TApplication::WaitForEvents(std::uint32_t timeoutMs) {
    port_.waitForEvents(timeoutMs);
}

void TApplication::Terminate() {
    port_.quit();
}

void TApplication::Guard(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
}

std::string exceptionBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

void TApplication::ShowException(const std::string& message) {
    // The box itself runs a nested loop whose handlers are guarded again; an error here (out of
    // memory while showing the box) must not escape into the window system.
    try {
        port_.messageBox(exceptionBoxText(message), Title, MessageBoxIcon::Stop);
    } catch (...) {
    }
}

void TApplication::ShowMessage(const std::string& text) {
    port_.messageBox(text, Title, MessageBoxIcon::None);
}

}  // namespace forms
