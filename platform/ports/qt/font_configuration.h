// The user's font configuration loaded on a thread of its own while the application starts.
#pragma once

#include <thread>

namespace qtport {

// Starts loading the font configuration on a thread of its own; the destructor waits for it.
// Made before the QApplication, destroyed once the application is made.
class FontConfigurationPreload {
  public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

  private:
    std::thread loader_;
};

}  // namespace qtport
