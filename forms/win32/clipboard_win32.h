// SPDX-License-Identifier: MIT
// The clipboard, as the form's copy keys and the result's menu fill it.
#pragma once

#include <windows.h>

#include <string_view>

namespace forms::win32::detail {

// Plain text on the clipboard, owned by `owner`.
void putOnClipboard(HWND owner, std::wstring_view text);

}  // namespace forms::win32::detail
