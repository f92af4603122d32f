// The event table of the main window and its binding of events to handlers by name.
#include "ui/event_binding.h"

#include <map>
#include <stdexcept>
#include <string>

#include "ui/uzellbild.h"

namespace uzellbild {

using namespace forms;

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
    static const std::map<std::string_view, MouseMethod> methods = {{"Pb1MD", &Tfrotor::Pb1MD},
                                                                    {"Pb1KP", &Tfrotor::Pb1KP}};
    return methods;
}

template <class Method>
Method findMethod(const std::map<std::string_view, Method>& methods, std::string_view name) {
    const auto found = methods.find(name);
    if (found == methods.end()) {
        throw std::logic_error("the window design names an unknown handler: " + std::string(name));
    }
    return found->second;
}

}  // namespace

void bindEvents(Tfrotor& form) {
    for (const EventBinding& binding : kEventBindings) {
        TComponent* component = binding.component == "frotor"
                                    ? &form
                                    : form.FindComponent(std::string(binding.component));
        if (component == nullptr) {
            throw std::logic_error("the window design names an unknown component: " +
                                   std::string(binding.component));
        }
        if (binding.event == "OnMouseDown" || binding.event == "OnCellPress") {
            // A cell press carries the column and row where a mouse press has its pixel.
            const MouseMethod method = findMethod(mouseMethods(), binding.handler);
            const TMouseEvent handler = [&form, method](TObject* sender, TMouseButton pressed,
                                                        TShiftState shift, int x, int y) {
                (form.*method)(sender, pressed, shift, x, y);
            };
            auto& paintBox = dynamic_cast<TPaintBox&>(*component);
            if (binding.event == "OnMouseDown") {
                paintBox.OnMouseDown = handler;
            } else {
                paintBox.Grid.OnCellPress = handler;
            }
            continue;
        }
        const NotifyMethod method = findMethod(notifyMethods(), binding.handler);
        TNotifyEvent handler = [&form, method](TObject* sender) { (form.*method)(sender); };
        if (binding.event == "OnCreate") {
            form.OnCreate = handler;
        } else if (binding.event == "OnShow") {
            form.OnShow = handler;
        } else if (binding.event == "OnDestroy") {
            form.OnDestroy = handler;
        } else if (binding.event == "OnPaint") {
            dynamic_cast<TPaintBox&>(*component).OnPaint = handler;
        } else if (binding.event == "OnTimer") {
            dynamic_cast<TTimer&>(*component).OnTimer = handler;
        } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            item->OnClick = handler;
        } else {
            dynamic_cast<TButton&>(*component).OnClick = handler;
        }
    }
}

}  // namespace uzellbild
