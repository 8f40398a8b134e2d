// SPDX-License-Identifier: MIT
// Reads the Windows program's window from outside it, for the user's session under Wine,
// which offers no accessibility tree to Linux: each control's name, place on the screen,
// state and text (WM_GETTEXT), the focused control (GetGUIThreadInfo), and any message box
// the program shows. One line a window, fields separated by tabs:
//
//   control NAME LEFT TOP RIGHT BOTTOM VISIBLE ENABLED TEXT
//   focus NAME
//   box TITLE TEXT
//   window TITLE LEFT TOP RIGHT BOTTOM       (its client area on the screen)
//
// Run as `win32_reader names`, it also asks each text box for the name a screen reader hears
// (through COM, one call into the program for each), and the course table's canvas for its
// children, in the order a screen reader meets them:
//
//   accessible NAME ACCESSIBLE-NAME
//   child ACCESSIBLE-NAME
//
// With no window of the program it prints nothing and exits with 1.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "accessible_names.h"
#include "form_probe.h"

namespace {

void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string number(long value) {
    return std::to_string(value);
}

BOOL CALLBACK boxText(HWND child, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) {
        if (std::string text = probe::text(child); !text.empty()) {
            *reinterpret_cast<std::string*>(into) = text;
        }
    }
    return TRUE;
}

struct Search {
    DWORD thread = 0;
};

BOOL CALLBACK printBox(HWND window, LPARAM into) {
    const auto& search = *reinterpret_cast<const Search*>(into);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (GetWindowThreadProcessId(window, nullptr) == search.thread &&
        lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
        std::string text;
        EnumChildWindows(window, &boxText, reinterpret_cast<LPARAM>(&text));
        print("box\t" + probe::text(window) + "\t" + text);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool names = argc > 1 && std::strcmp(argv[1], "names") == 0;
    std::optional<forms::win32::ComApartment> apartment;
    if (names) {
        apartment.emplace();
    }
    HWND form = FindWindowW(L"WeightedScoreForm", nullptr);
    if (form == nullptr) {
        return 1;
    }
    RECT frame{};
    GetWindowRect(form, &frame);
    RECT client{};
    GetClientRect(form, &client);
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    print("window\t" + probe::text(form) + "\t" + number(client.left) + "\t" + number(client.top) +
          "\t" + number(client.right) + "\t" + number(client.bottom));
    for (const probe::Found& control : probe::controls(form)) {
        RECT rect{};
        GetWindowRect(control.window, &rect);
        print("control\t" + control.name + "\t" + number(rect.left) + "\t" + number(rect.top) +
              "\t" + number(rect.right) + "\t" + number(rect.bottom) + "\t" +
              (IsWindowVisible(control.window) ? "1" : "0") + "\t" +
              (IsWindowEnabled(control.window) ? "1" : "0") + "\t" + probe::text(control.window));
        wchar_t windowClass[16] = {};
        GetClassNameW(control.window, windowClass, 16);
        if (names && lstrcmpiW(windowClass, L"Edit") == 0) {
            print("accessible\t" + control.name + "\t" + probe::accessibleName(control.window));
        }
    }
    if (names) {
        for (const std::string& child : probe::accessibleChildren(probe::canvasOf(form))) {
            print("child\t" + child);
        }
    }
    Search search{GetWindowThreadProcessId(form, nullptr)};
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (GetGUIThreadInfo(search.thread, &gui) && gui.hwndFocus != nullptr) {
        print("focus\t" + probe::nameOf(gui.hwndFocus));
    }
    EnumWindows(&printBox, reinterpret_cast<LPARAM>(&search));
    return 0;
}
