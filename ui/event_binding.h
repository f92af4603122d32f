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

// Binds every event of the table to its method on `form`; a name the window does not know is a
// fault of the table and raises std::logic_error.
void bindEvents(Tfrotor& form);

}  // namespace uzellbild
