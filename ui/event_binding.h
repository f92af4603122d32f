// The main window's event table: which published method handles which event of which component.
#pragma once

#include <string_view>
#include <vector>

namespace uzellbild {

class Tfrotor;

// One event of a component bound to a published method of the window, by their names.
struct EventBinding {
    std::string_view component;  // "frotor" for the window itself
    std::string_view event;
    std::string_view handler;
};

// The window's event table.
extern const std::vector<EventBinding> kEventBindings;

// Binds every event of the window's table to its method on `form`.
void bindEvents(Tfrotor& form);

// Binds every event of `table` to its method on `form`. A name the window does not know (a
// component, a handler, or an event that the named component does not have) is a fault of the
// table and raises std::logic_error before that row binds anything.
void bindEvents(Tfrotor& form, const std::vector<EventBinding>& table);

}  // namespace uzellbild
