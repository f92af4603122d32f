// One run of the program's main window on any port: the port, the application object and the
// window created from its design; shared by the window tests and benchmarks of every port.
#pragma once

#include <utility>

#include "platform/forms/forms.h"
#include "ui/uzellbild.h"

namespace testing_support {

// The port comes first, then the application on it, then the window, whose FormCreate has run
// when the session is made; destroying the session destroys the window before the port. What a
// port must have in place before it is made (a scripted random source, program arguments) goes
// in a base class listed before this one.
template <class PortType>
class WindowSessionOn {
  public:
    template <class... PortArguments>
    explicit WindowSessionOn(PortArguments&&... portArguments)
        : port(std::forward<PortArguments>(portArguments)...) {
        application.Title = "Zellbild";
        application.CreateForm(form);
    }
    ~WindowSessionOn() { application.DestroyForms(); }
    WindowSessionOn(const WindowSessionOn&) = delete;
    WindowSessionOn& operator=(const WindowSessionOn&) = delete;

    // Shows the window as the program's start does and lets the first paint through.
    void show() {
        application.ShowMainForm();
        port.processMessages();
    }

    PortType port;
    forms::TApplication application{port};
    uzellbild::Tfrotor* form = nullptr;
};

}  // namespace testing_support
