// The event table of the main window and its binding of events to handlers by name.
#include "ui/event_binding.h"

#include <map>
#include <stdexcept>
#include <string>

#include "ui/uzellbild.h"

namespace uzellbild {

using namespace forms;

// The names must match the `Name` values given in createDesign and the keys of the method maps
// below; a mismatch shows only when bindEvents runs. Being a global built at start-up, the table
// must not be used from another source file's static initialisation, which may run earlier.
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
    {"Pb1", "OnCellPress", "Pb1KP"},
    {"Timer1", "OnTimer", "T1Timer"},
};

namespace {

using NotifyMethod = void (Tfrotor::*)(TObject*);
using MouseMethod = void (Tfrotor::*)(TObject*, TMouseButton, TShiftState, int, int);

// The published methods by name, as the event table refers to them.
const std::map<std::string_view, NotifyMethod>& notifyMethods() {
    // Built on the first call and then kept. A new notify handler needs an entry here as well as a
    // row in the event table, or findMethod throws.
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
    // Kept apart from the notify methods because these take a button, a shift state and two
    // numbers besides the sender, and one map can hold only one kind of method pointer.
    static const std::map<std::string_view, MouseMethod> methods = {{"Pb1MD", &Tfrotor::Pb1MD},
                                                                    {"Pb1KP", &Tfrotor::Pb1KP}};
    return methods;
}

template <class Method>
Method findMethod(const std::map<std::string_view, Method>& methods, std::string_view name) {
    // The keys are views, so the lookup compares the characters and needs no temporary string.
    const auto found = methods.find(name);
    if (found == methods.end()) {
        throw std::logic_error("the window design names an unknown handler: " + std::string(name));
    }
    return found->second;
}

// Never returning is what lets notifyEvent end in a call to this function without a return value.
[[noreturn]] void raiseUnknownEvent(const EventBinding& binding) {
    throw std::logic_error("the window design names an event that " +
                           std::string(binding.component) +
                           " does not have: " + std::string(binding.event));
}

// The slot of a notify event: the form's own events on the form only, each other event on the
// kind of component that has it.
TNotifyEvent& notifyEvent(Tfrotor& form, TComponent& component, const EventBinding& binding) {
    const std::string_view event = binding.event;
    // The form is recognised by its address before any cast is tried. Once a branch is taken the
    // others are skipped, so a known component with a wrong event, such as "OnClick" on a TTimer,
    // drops to the throw at the end.
    if (&component == &form) {
        if (event == "OnCreate") {
            return form.OnCreate;
        }
        if (event == "OnShow") {
            return form.OnShow;
        }
        if (event == "OnDestroy") {
            return form.OnDestroy;
        }
    } else if (auto* paintBox = dynamic_cast<TPaintBox*>(&component)) {
        if (event == "OnPaint") {
            return paintBox->OnPaint;
        }
    } else if (auto* timer = dynamic_cast<TTimer*>(&component)) {
        if (event == "OnTimer") {
            return timer->OnTimer;
        }
    } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        if (event == "OnClick") {
            return item->OnClick;
        }
    } else if (auto* button = dynamic_cast<TButton*>(&component)) {
        if (event == "OnClick") {
            return button->OnClick;
        }
    }
    raiseUnknownEvent(binding);
}

}  // namespace

void bindEvents(Tfrotor& form) {
    bindEvents(form, kEventBindings);
}

void bindEvents(Tfrotor& form, const std::vector<EventBinding>& table) {
    // Rows take effect one after the other. When one throws, those before it stay bound; when two
    // name the same event of the same component, the later one replaces the earlier.
    for (const EventBinding& binding : table) {
        TComponent* component = binding.component == "frotor"
                                    ? &form
                                    : form.FindComponent(std::string(binding.component));
        if (component == nullptr) {
            throw std::logic_error("the window design names an unknown component: " +
                                   std::string(binding.component));
        }
        // These two events carry mouse arguments and need the other kind of handler, so they are
        // dealt with here and never reach notifyEvent, which would reject them.
        if (binding.event == "OnMouseDown" || binding.event == "OnCellPress") {
            auto* paintBox = dynamic_cast<TPaintBox*>(component);
            if (paintBox == nullptr) {
                raiseUnknownEvent(binding);
            }
            // A cell press carries the column and row where a mouse press has its pixel.
            const MouseMethod method = findMethod(mouseMethods(), binding.handler);
            // The method pointer is copied, but the form is captured by reference: it has to
            // outlive every handler stored in its components.
            const TMouseEvent handler = [&form, method](TObject* sender, TMouseButton pressed,
                                                        TShiftState shift, int x, int y) {
                (form.*method)(sender, pressed, shift, x, y);
            };
            if (binding.event == "OnMouseDown") {
                paintBox->OnMouseDown = handler;
            } else {
                // The cell press belongs to the paint box's grid, not to the paint box itself,
                // though the table names Pb1 for both.
                paintBox->Grid.OnCellPress = handler;
            }
            continue;
        }
        // Both lookups come before the assignment, so an unknown event or handler leaves the slot
        // as it was.
        TNotifyEvent& slot = notifyEvent(form, *component, binding);
        const NotifyMethod method = findMethod(notifyMethods(), binding.handler);
        slot = [&form, method](TObject* sender) { (form.*method)(sender); };
    }
}

}  // namespace uzellbild
