// The memo's text box: a paste goes through only when it carries text.
#include "platform/ports/qt/qt_memo_widget.h"

#include <QMimeData>

namespace qtport {

namespace {

bool holdsText(const QMimeData* source) {
    return source != nullptr && source->hasText() && !source->text().isEmpty();
}

}  // namespace

bool MemoWidget::canInsertFromMimeData(const QMimeData* source) const {
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoWidget::insertFromMimeData(const QMimeData* source) {
    if (holdsText(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

}  // namespace qtport
