// Large pixel buffers of the Qt port (the board's images, a window's backing store) made resident
// before they are first drawn on, so that the first paint does not pay one page fault per 4 KiB.
#pragma once

#include <cstddef>

class QCoreApplication;

namespace qtport {

// A private, zero-filled, writable mapping of `bytes` whose pages are already in place, or nullptr
// when the system gives none. Give it back with unmapResidentPages.
void* mapResidentPages(std::size_t bytes);
void unmapResidentPages(void* memory, std::size_t bytes);

// Makes the backing store of every top-level window resident when the window is painted for the
// first time (and again when its backing store is replaced). Installs itself once per application.
void makeBackingStoresResident(QCoreApplication& application);

}  // namespace qtport
