// The design of the main window: its components and their properties, and the rules text.
#pragma once

#include <string>
#include <vector>

namespace uzellbild {

class Tfrotor;

// The rules text of the side panel, line by line.
extern const std::vector<std::string> kRulesText;

// Sets the window's own design properties and creates its components, in the order the window
// declares them, each on its parent, into the window's component fields.
void createDesign(Tfrotor& form);

}  // namespace uzellbild
