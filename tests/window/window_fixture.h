// A main window on the headless port, with scripted random draws and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"
#include "tests/core/scripted_random.h"
#include "ui/uzellbild.h"

namespace testing_support {

class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture() {
        application.Title = "Zellbild";
        application.CreateForm(form);
    }
    ~WindowFixture() override { application.DestroyForms(); }

    // Shows the window as the program's start does and lets the first paint through.
    void show() {
        application.ShowMainForm();
        port.processMessages();
    }

    // A press at a cell's centre, dispatched at once.
    void pressCell(int column, int row, forms::TMouseButton button = forms::TMouseButton::mbLeft) {
        port.postPress(*form->Pb1, button, 66 + 125 + 50 * column, 19 + 125 + 50 * row);
        port.processMessages();
    }

    // A bank picture for the next new game: r below 0.4, then picture number - 1.
    void scriptBankPicture(int picture) { random.real(0.0).integer(picture - 1); }

    ScriptedRandom random;
    headless::HeadlessPort port;
    forms::TApplication application{port};
    uzellbild::Tfrotor* form = nullptr;
};

}  // namespace testing_support
