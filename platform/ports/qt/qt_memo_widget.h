// The multi-line text box of a memo on Qt, with a paste that ignores empty clipboard data.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace qtport {

// Qt 6.4 crashes (QWidgetTextControl::insertFromMimeData) when a middle click, Ctrl+V or
// Shift+Insert pastes while neither the clipboard nor the X selection holds anything. The memo
// stays editable, so a paste of nothing is caught here and does nothing; real text still goes in.
class MemoWidget final : public QPlainTextEdit {
  public:
    explicit MemoWidget(QWidget* parent) : QPlainTextEdit(parent) {}

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace qtport
