// SPDX-License-Identifier: MIT
#include "dpi_win32.h"

#include "system_functions_win32.h"
#include "twips.h"

namespace forms::win32::detail {

RECT toPixels(const TwipsRect& rect, UINT dpi, double originLeft, double originTop) {
    const PixelRect at = twipsToPixels(rect, dpi, originLeft, originTop);
    return RECT{at.left, at.top, at.right, at.bottom};
}

DpiFunctions& dpiFunctions() {
    static DpiFunctions functions = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        // Only from the system's folder; Windows 7 has no shcore at all.
        const HMODULE shcore = systemLibrary(L"shcore.dll");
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
    return AdjustWindowRectEx(&rect, style, FALSE, exStyle) != FALSE;
}

}  // namespace forms::win32::detail
