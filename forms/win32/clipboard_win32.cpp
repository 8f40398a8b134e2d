// SPDX-License-Identifier: MIT
#include "clipboard_win32.h"

#include <cstring>

namespace forms::win32::detail {

void putOnClipboard(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
        auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
        std::memcpy(copy, text.data(), bytes - sizeof(wchar_t));
        copy[text.size()] = L'\0';
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

}  // namespace forms::win32::detail
