// SPDX-License-Identifier: MIT
#include "form_probe.h"

#include <algorithm>
#include <optional>
#include <span>

#include "forms_win32.h"
#include "main_window.h"
#include "utf16_win32.h"

namespace probe {
namespace {

// Turns window handles into layout names and reads back what those windows show or expose to
// accessibility clients. Enumeration passes each descendant window through nameOf(), which derives
// a name from the control id alone, and find() searches that list afresh on each call, so nothing
// is cached between calls. The accessibility readers share one path: fetch the window's client
// object, question it about itself, then release it. Scroll and position queries go straight to
// the window.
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
    // The lower bound is tested first, so orderOf() sees no id below 100, including the 0 that
    // GetDlgCtrlID returns on failure. The empty name returned here is what makes collect() skip a
    // window.
    if (id < 100 || forms::win32::orderOf(id) >= layout.size()) {
        return {};
    }
    const forms::ControlSpec& settings = layout[forms::win32::orderOf(id)];
    return settings.inTable ? forms::elementName(settings.name, forms::win32::indexOf(id))
                            : std::string(settings.name);
}

std::vector<Found> controls(HWND form) {
    std::vector<Found> found;
    EnumChildWindows(form, &collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A table cell's name follows its current id, so a handle found earlier may answer to another name
// once the table has scrolled.
HWND find(HWND form, const std::string& name) {
    const std::vector<Found> found = controls(form);
    const auto named = std::find_if(found.begin(), found.end(),
                                    [&](const Found& control) { return control.name == name; });
    return named == found.end() ? nullptr : named->window;
}

std::string text(HWND window) {
    // WM_GETTEXT works across processes, where GetWindowText would not ask the control.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // The length excludes the terminator, which WM_GETTEXT counts in its buffer size. For "85" the
    // length is 2, the buffer 3 and the copied count 2, so the resize drops the spare null. The
    // reported length may also exceed the real text, hence trimming by what was copied.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(copied));
    return narrow(wide);
}

// The caller owns the reference returned and must Release it.
IAccessible* accessibleObject(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

namespace {

// What a question of IAccessible about the object itself answers, or nothing where it fails.
std::optional<std::string> askSelf(IAccessible* object,
                                   HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT,
                                                                                      BSTR*)) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR answer = nullptr;
    const HRESULT read = (object->*question)(self, &answer);
    std::optional<std::string> said;
    // The question, called through its pointer, writes the answer.
    // cppcheck-suppress knownConditionTrueFalse
    if (SUCCEEDED(read) && answer != nullptr) {
        said = narrow(answer);
    }
    // Accepts null, so the failed case needs no branch.
    SysFreeString(answer);
    return said;
}

}  // namespace

std::string accessibleName(IAccessible* object) {
    return askSelf(object, &IAccessible::get_accName).value_or("(no name)");
}

std::string accessibleName(HWND control) {
    IAccessible* object = accessibleObject(control);
    if (object == nullptr) {
        return "(no object)";
    }
    std::string named = accessibleName(object);
    object->Release();
    return named;
}

std::string accessibleDescription(HWND control) {
    IAccessible* object = accessibleObject(control);
    if (object == nullptr) {
        return "(no object)";
    }
    std::string described = askSelf(object, &IAccessible::get_accDescription).value_or("");
    object->Release();
    return described;
}

std::vector<std::string> accessibleChildren(HWND window) {
    std::vector<std::string> names;
    IAccessible* object = accessibleObject(window);
    if (object == nullptr) {
        return names;
    }
    long count = 0;
    object->get_accChildCount(&count);
    // Stays zero-sized if the count call failed and left 0; value-initialised entries start as
    // VT_EMPTY.
    std::vector<VARIANT> children(static_cast<std::size_t>(std::max(count, 0L)));
    long got = 0;
    if (count > 0 && SUCCEEDED(AccessibleChildren(object, 0, count, children.data(), &got))) {
        for (long i = 0; i < got; ++i) {
            VARIANT& child = children[static_cast<std::size_t>(i)];
            IAccessible* childObject = nullptr;
            HWND childWindow = nullptr;
            if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
                SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&childObject)))) {
                WindowFromAccessibleObject(childObject, &childWindow);
                childObject->Release();
            }
            // A child given as a plain id rather than an object leaves the window null and still
            // takes its place in the list, keeping the order intact.
            names.push_back(childWindow != nullptr ? accessibleName(childWindow) : "(no window)");
            // Releases the reference that AccessibleChildren put in the entry.
            VariantClear(&child);
        }
    }
    object->Release();
    return names;
}

RECT placeInForm(HWND form, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so both corners convert in one call; null as the source
    // means screen coordinates.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND tableOf(HWND form) {
    return FindWindowExW(form, nullptr, L"WeightedScoreRowTable", nullptr);
}

HWND canvasOf(HWND form) {
    // FindWindowExW searches direct children only, so the canvas is looked for under the table,
    // not the form.
    return FindWindowExW(tableOf(form), nullptr, L"WeightedScoreRowCanvas", nullptr);
}

int scrolledBy(HWND table) {
    // Zeroed first, so a failed query reads as position 0.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(table, SB_VERT, &info);
    return info.nPos;
}

}  // namespace probe
