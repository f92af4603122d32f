// The Qt port's modal boxes and file dialogs.
#pragma once

#include <string>

#include "platform/forms/forms.h"

class QWidget;

namespace qtport {

// The message box with one OK button, centred on the screen; returns once it is closed.
void showMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon);

// Runs the open or save dialog modally; on OK the chosen path is in dialog.FileName.
bool runFileDialog(QWidget* parent, forms::TFileDialog& dialog);

}  // namespace qtport
