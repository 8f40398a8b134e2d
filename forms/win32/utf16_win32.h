// SPDX-License-Identifier: MIT
// Texts between the UTF-8 the rest of the program speaks and the UTF-16 the Windows API takes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace forms::win32::detail {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace forms::win32::detail
