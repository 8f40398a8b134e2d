// SPDX-License-Identifier: MIT
// Functions of system DLLs that later Windows add, found at run time: the program imports only
// what every Windows from 7 on has (cmake/check-exe), and looks the rest up where it needs
// them.
#pragma once

#include <windows.h>

namespace forms::win32::detail {

// A DLL of the system's own folder, never one beside the program; null where Windows has none.
inline HMODULE systemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A function of a system DLL that an older Windows may lack; null where it does.
template <typename Function>
Function systemFunction(HMODULE dll, const char* name) {
    if (dll == nullptr) {
        return nullptr;
    }
    // Through the one function type the compiler lets any other be cast to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

}  // namespace forms::win32::detail
