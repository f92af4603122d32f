// The Win32 port's message box and the common open and save dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "platform/forms/forms.h"

namespace win32port {

// The modal message box with one OK button, owned by owner (nullptr: none).
void showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon);

// Runs the open or save dialog modally; on OK the chosen path is in dialog.FileName.
bool runFileDialog(HWND owner, forms::TFileDialog& dialog);

// A filter as the common dialogs take it: each description and its masks (joined by ";") as
// NUL-ended strings, one more NUL after the last; empty for a filter without entries.
std::wstring commonDialogFilter(const std::string& filter);

}  // namespace win32port
