// SPDX-License-Identifier: MIT
#include "form_probe.h"

#include <algorithm>
#include <span>

#include "forms_win32.h"
#include "main_window.h"

namespace probe {
namespace {

BOOL CALLBACK collect(HWND window, LPARAM into) {
    if (std::string name = nameOf(window); !name.empty()) {
        reinterpret_cast<std::vector<Found>*>(into)->push_back({window, std::move(name)});
    }
    return TRUE;
}

}  // namespace

std::string nameOf(HWND control) {
    const int id = GetDlgCtrlID(control);
    const std::span<const forms::ControlSpec> layout = Form1::layout();
    if (id < 100 || forms::win32::addedOf(id) >= layout.size()) {
        return {};
    }
    const forms::ControlSpec& spec = layout[forms::win32::addedOf(id)];
    return spec.inTable ? forms::elementName(spec.name, forms::win32::indexOf(id))
                        : std::string(spec.name);
}

std::vector<Found> controls(HWND form) {
    std::vector<Found> found;
    EnumChildWindows(form, &collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND find(HWND form, const std::string& name) {
    const std::vector<Found> found = controls(form);
    const auto named = std::find_if(found.begin(), found.end(),
                                    [&](const Found& control) { return control.name == name; });
    return named == found.end() ? nullptr : named->window;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring utf16(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string text(HWND window) {
    // WM_GETTEXT works across processes, where GetWindowText would not ask the control.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(copied));
    return utf8(wide);
}

RECT placeInForm(HWND form, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace probe
