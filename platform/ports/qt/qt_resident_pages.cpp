// Large pixel buffers of the Qt port made resident before their first paint.
//
// A page of fresh memory costs a page fault when it is first written. The board's bitmap (2.2 MB)
// and the window's backing store (2.9 MB), some 1250 pages, are written within the first paint; one
// fault each was the largest single cost of the first paint (most of all on a virtual machine,
// where a fault costs tens of microseconds). Asking the kernel for the pages in one call costs a
// small part of that. It takes no more memory: every one of these pages is written by the first
// paint anyway.
#include "platform/ports/qt/qt_resident_pages.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <QtGlobal>
#include <cstdint>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qtport {

namespace {

#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::uintptr_t pageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Writes in the pages of [begin, begin + bytes) at once; false where the kernel cannot (older
// than Linux 5.14), and then the pages come one fault at a time as before.
bool populate(const void* begin, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(pageSize() - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(begin) + bytes;
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

// Watches the paint events of top-level windows: the repaint of a window's own area opens every
// paint of a new backing store (the window's first paint, and the first after a resize), before
// any pixel of it is written.
class BackingStoreResidency final : public QObject {
  public:
    explicit BackingStoreResidency(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            makeResident(*static_cast<QWidget*>(watched));
        }
        return false;
    }

  private:
    void makeResident(const QWidget& widget) {
        if (!widget.isWindow()) {
            return;
        }
        QBackingStore* store = widget.backingStore();
        QPaintDevice* device = store == nullptr ? nullptr : store->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) {
            return;  // a store that is not plain memory (or none yet): nothing to prepare
        }
        const auto* image = static_cast<const QImage*>(device);
        const uchar* pixels = image->constBits();
        // Only the last store prepared is remembered: with two windows painted in turn (a box
        // over the main window) the pages are asked for again, which costs little once they are
        // in place.
        if (pixels != nullptr && pixels != lastPrepared_) {
            lastPrepared_ = pixels;
            populate(pixels, static_cast<std::size_t>(image->sizeInBytes()));
        }
    }

    const uchar* lastPrepared_ = nullptr;
};
#endif

}  // namespace

void* mapResidentPages(std::size_t bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage) {
        return nullptr;
    }
    // The mapping starts on a 2 MiB boundary and is advised for huge pages, so that the first
    // 2 MiB of an image can come as one huge page: one fault instead of 512. Only a 2 MiB range
    // wholly inside the mapping is given a huge page, so the mapping never holds more memory
    // than its own pages.
    const std::size_t reserved = bytes + kHugePage;
    void* reservation =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reservation == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(reservation);
    const auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (aligned + bytes + pageSize() - 1) & ~(pageSize() - 1);
    if (aligned > start) {
        munmap(reservation, aligned - start);
    }
    if (start + reserved > end) {
        munmap(reinterpret_cast<void*>(end), start + reserved - end);
    }
    void* memory = reinterpret_cast<void*>(aligned);
    madvise(memory, bytes, MADV_HUGEPAGE);  // a hint: without it the pages are simply smaller
    if (!populate(memory, bytes)) {
        // A kernel without MADV_POPULATE_WRITE: the mapping made anew with its pages in place.
        memory = mmap(memory, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) {
            munmap(reinterpret_cast<void*>(aligned), bytes);
            return nullptr;
        }
    }
    return memory;
#else
    (void)bytes;
    return nullptr;
#endif
}

void unmapResidentPages(void* memory, std::size_t bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (memory != nullptr) {
        munmap(memory, bytes);
    }
#else
    (void)memory;
    (void)bytes;
#endif
}

void makeBackingStoresResident(QCoreApplication& application) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    static const QString name = QStringLiteral("zellbild-backing-store-residency");
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* residency = new BackingStoreResidency(&application);  // the application owns it
        residency->setObjectName(name);
        application.installEventFilter(residency);
    }
#else
    (void)application;
#endif
}

}  // namespace qtport
