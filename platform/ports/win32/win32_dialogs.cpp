// The Win32 port's message box and the common open and save dialogs.
#include "platform/ports/win32/win32_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/ports/win32/win32_utf16.h"

namespace win32port {

void showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon) {
    const UINT type = MB_OK | (icon == forms::MessageBoxIcon::Stop ? MB_ICONSTOP : 0);
    // The owner is disabled while the box is open; its paint messages and timer ticks still
    // arrive through the box's own loop.
    MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(), type);
}

std::wstring commonDialogFilter(const std::string& filter) {
    std::wstring list;
    for (const forms::TFileFilterEntry& entry : forms::parseFileFilter(filter)) {
        std::string masks;
        for (const std::string& mask : entry.Masks) {
            masks += (masks.empty() ? "" : ";") + mask;
        }
        list += toWide(entry.Description);
        list.push_back(L'\0');
        list += toWide(masks);
        list.push_back(L'\0');
    }
    if (!list.empty()) {
        list.push_back(L'\0');
    }
    return list;
}

bool runFileDialog(HWND owner, forms::TFileDialog& dialog) {
    const std::wstring filter = commonDialogFilter(dialog.Filter);
    const std::wstring defaultExt = toWide(dialog.DefaultExt);

    // Room for the longest path Windows knows; the name chosen last time is proposed again.
    std::vector<wchar_t> fileName(32768, L'\0');
    const std::wstring previous = toWide(dialog.FileName);
    std::copy_n(previous.begin(), std::min(previous.size(), fileName.size() - 1), fileName.begin());

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = fileName.data();
    request.nMaxFile = static_cast<DWORD>(fileName.size());
    request.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;

    const bool open = dialog.DialogKind == forms::TFileDialog::Kind::Open;
    const BOOL chosen = open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen) {
        return false;
    }
    dialog.FileName = toUtf8(std::wstring(fileName.data()));
    return true;
}

}  // namespace win32port
