// SPDX-License-Identifier: MIT
#include "win32_detail.h"

#include <cstring>

#include "twips.h"

namespace forms::win32::detail {
namespace {

// A function of a system DLL that an older Windows may lack; null where it does.
template <typename Function>
Function systemFunction(HMODULE dll, const char* name) {
    // A DLL that is not there counts like a function it lacks, so callers test only the pointer.
    if (dll == nullptr) {
        return nullptr;
    }
    // Through the one function type the compiler lets any other be cast to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

}  // namespace

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // The first call only counts, the second converts. Given an explicit length, neither expects
    // or adds a terminator, and the text may hold zeros. A length of 0 would be an error to the
    // API, hence the early return.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
    return text;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    // Counted first and then converted, as in widen(). The last two arguments must be null for
    // UTF-8.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), bytes, nullptr, nullptr);
    return text;
}

RECT toPixels(const TwipsRect& rect, UINT dpi, double originLeft, double originTop) {
    const PixelRect at = twipsToPixels(rect, dpi, originLeft, originTop);
    return RECT{at.left, at.top, at.right, at.bottom};
}

DpiFunctions& dpiFunctions() {
    // Looked up once, at the first call. shcore.dll is never unloaded, since the pointer found in
    // it stays in use.
    static DpiFunctions functions = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        // Only from the system's folder; Windows 7 has no shcore at all.
        const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        DpiFunctions found;
        found.getDpiForWindow =
            systemFunction<decltype(found.getDpiForWindow)>(user32, "GetDpiForWindow");
        found.getDpiForMonitor =
            systemFunction<decltype(found.getDpiForMonitor)>(shcore, "GetDpiForMonitor");
        found.adjustWindowRectExForDpi = systemFunction<decltype(found.adjustWindowRectExForDpi)>(
            user32, "AdjustWindowRectExForDpi");
        return found;
    }();
    return functions;
}

// Tries the window's own DPI, then that of the monitor nearest to it, then the screen's, each when
// the one before is missing or fails. A null window goes straight to the screen, and 96 is the
// last resort, so the result is never 0.
UINT dpiOf(HWND window) {
    const DpiFunctions& functions = dpiFunctions();
    if (window != nullptr && functions.getDpiForWindow != nullptr) {
        if (const UINT dpi = functions.getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    if (window != nullptr && functions.getDpiForMonitor != nullptr) {
        constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the user chose
        UINT across = 0;
        UINT down = 0;
        if (SUCCEEDED(
                functions.getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                                           kEffectiveDpi, &across, &down)) &&
            down != 0) {
            return down;
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

bool adjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    if (const auto adjust = dpiFunctions().adjustWindowRectExForDpi; adjust != nullptr) {
        return adjust(&rect, style, FALSE, exStyle, dpi) != FALSE;
    }
    // Without the newer function `dpi` goes unused and the frame is sized for the system's DPI.
    // Neither call allows for a menu bar.
    return AdjustWindowRectEx(&rect, style, FALSE, exStyle) != FALSE;
}

// Messages that controls send to their parent window. A container between a control and the form
// has to pass them on, as forwardToForm() does.
bool isForwarded(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return true;
        default:
            return false;
    }
}

// The second press of a double click arrives as a DBLCLK message in place of a DOWN, so both kinds
// count.
bool isPress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

bool isFramePress(UINT message) {
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

void reportPress(HWND inForm) {
    SendMessageW(GetAncestor(inForm, GA_ROOT), kPressed, 0, 0);
}

// The form's answer has to go back to the sender: for the WM_CTLCOLOR messages it is the brush for
// the background.
LRESULT forwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetAncestor(container, GA_ROOT), message, wParam, lParam);
}

void putOnClipboard(HWND owner, std::wstring_view text) {
    // Fails while another window has the clipboard open; its contents then stay as they are.
    if (!OpenClipboard(owner)) {
        return;
    }
    EmptyClipboard();
    // Room for the terminator that CF_UNICODETEXT requires: "ab" takes 6 bytes, of which 4 are
    // copied. The view need not end in a zero, so one is written separately.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
        auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
        std::memcpy(copy, text.data(), bytes - sizeof(wchar_t));
        copy[text.size()] = L'\0';
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the memory belongs to the system and must not be freed
        // here; only after a failure is it still ours.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

}  // namespace forms::win32::detail
