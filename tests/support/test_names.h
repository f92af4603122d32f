// The name of a table case as a test name, which GoogleTest takes of letters, digits and "_".
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

// Letters and digits as they are, anything else as "_".
inline std::string testNameOf(std::string name) {
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

}  // namespace testing_support
