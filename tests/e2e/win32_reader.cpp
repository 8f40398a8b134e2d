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
// Run as `win32_reader names`, it also asks each text box for the name and the description a
// screen reader hears (through COM, calls into the program), and the course table's canvas for
// its children, in the order a screen reader meets them:
//
//   accessible NAME ACCESSIBLE-NAME DESCRIPTION
//   child ACCESSIBLE-NAME
//
// Run as `win32_reader events SECONDS`, it listens as a screen reader does, by a WinEvent hook
// out of the program's process, for the events of the controls' own objects (a change of
// name, of description, of a live region) and prints each as it comes, after a first line once
// it listens:
//
//   listening
//   event EVENT NAME             (EVENT in hex: 800c a name, 8019 a live region)
//
// With no window of the program it prints nothing and exits with 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "accessible_names.h"
#include "announce_win32.h"
#include "form_probe.h"

namespace {

using forms::win32::detail::kLiveRegionChanged;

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

void CALLBACK printEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                         DWORD) {
    if (object != OBJID_CLIENT || child != CHILDID_SELF) {
        return;
    }
    if (const std::string name = probe::nameOf(window); !name.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(event));
        print(std::string("event\t") + hex + "\t" + name);
        std::fflush(stdout);
    }
}

// The events of the program's controls for `seconds`, through the hook's messages.
int listen(HWND form, DWORD seconds) {
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, kLiveRegionChanged, nullptr,
                                               &printEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        return 1;
    }
    print("listening");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + seconds * 1000;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    UnhookWinEvent(hook);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool names = argc > 1 && std::strcmp(argv[1], "names") == 0;
    const bool events = argc > 2 && std::strcmp(argv[1], "events") == 0;
    std::optional<forms::win32::ComApartment> apartment;
    if (names) {
        apartment.emplace();
    }
    HWND form = FindWindowW(L"WeightedScoreForm", nullptr);
    if (form == nullptr) {
        return 1;
    }
    if (events) {
        return listen(form, static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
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
            print("accessible\t" + control.name + "\t" + probe::accessibleName(control.window) +
                  "\t" + probe::accessibleDescription(control.window));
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
