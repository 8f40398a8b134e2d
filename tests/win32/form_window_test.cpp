// SPDX-License-Identifier: MIT
// Form1's window as the system treats it, in real windows under Wine (or Windows): the DPI it
// opens at on systems before Windows 10 1607, the focus while it is minimized and once it is
// restored, and the handles its forms layer hands the system once its windows are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "dpi_win32.h"
#include "form_probe.h"
#include "forms_win32.h"
#include "main_window.h"
#include "named_case.h"
#include "real_input.h"

namespace {

using forms::win32::detail::DpiFunctions;
using forms::win32::detail::dpiFunctions;
using forms::win32::detail::toPixels;

// Index of Form1's layout: the count field.
constexpr std::size_t kCount = 1;

UINT sessionDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

class FormWindow : public testing::Test {
  protected:
    void open() {
        auto made = forms::win32::makeForm(Form1::form());
        madeForm = made.get();
        form = forms::win32::windowOf(*made);
        program = std::make_unique<Form1>(std::move(made));
        program->show();
        ASSERT_TRUE(pump.until([this] { return GetFocus() != nullptr; }));
    }
    void TearDown() override {
        program.reset();
        pump.settle();
    }
    input::Pump pump;
    HWND form = nullptr;
    forms::Form* madeForm = nullptr;  // owned by the program
    std::unique_ptr<Form1> program;
};

// ---- The DPI before Windows 10 1607 ---------------------------------------------------------

// A second monitor scaled to 125 %, as GetDpiForMonitor tells of it.
constexpr UINT kMonitorDpi = 120;
HMONITOR askedFor = nullptr;
HRESULT WINAPI monitorAt120(HMONITOR monitor, int kind, UINT* across, UINT* down) {
    askedFor = monitor;
    if (kind != 0) {  // only the effective DPI, the scale the user chose
        return E_INVALIDARG;
    }
    *across = *down = kMonitorDpi;
    return S_OK;
}

struct SystemCase : ws::NamedCase {
    // What stands for the system's GetDpiForMonitor: none, shcore's own, or a monitor's.
    enum { None, Shcore, Monitor120 } monitor;
};

// Neither GetDpiForWindow nor AdjustWindowRectExForDpi, as on Windows 7 and 8.1; Wine 8 has
// both, and a per-monitor DPI that is the system's.
class OlderSystem : public FormWindow, public testing::WithParamInterface<SystemCase> {
  protected:
    void SetUp() override {
        saved = dpiFunctions();
        DpiFunctions& functions = dpiFunctions();
        functions.getDpiForWindow = nullptr;
        functions.adjustWindowRectExForDpi = nullptr;
        switch (GetParam().monitor) {
            case SystemCase::None:
                functions.getDpiForMonitor = nullptr;
                break;
            case SystemCase::Shcore:
                ASSERT_NE(functions.getDpiForMonitor, nullptr) << "shcore's GetDpiForMonitor";
                break;
            case SystemCase::Monitor120:
                functions.getDpiForMonitor = &monitorAt120;
                break;
        }
        askedFor = nullptr;
    }
    void TearDown() override {
        FormWindow::TearDown();
        dpiFunctions() = saved;
    }
    DpiFunctions saved;
};

// The window is laid out from the start at the DPI of the monitor it opens on: its client
// area, a control's place and its font.
TEST_P(OlderSystem, OpensAtItsMonitorsDpi) {
    open();
    const bool monitor120 = GetParam().monitor == SystemCase::Monitor120;
    const UINT dpi = monitor120 ? kMonitorDpi : sessionDpi();
    if (monitor120) {
        EXPECT_EQ(askedFor, MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST));
    }
    RECT client{};
    GetClientRect(form, &client);
    const RECT wanted = toPixels(Form1::form().client, dpi);
    EXPECT_EQ(client.right, wanted.right - wanted.left);
    EXPECT_EQ(client.bottom, wanted.bottom - wanted.top);

    const forms::ControlSpec& count = Form1::layout()[kCount];
    HWND field = probe::find(form, "Text1");
    const RECT place = probe::placeInForm(form, field);
    const RECT at = toPixels(count.rect, dpi);
    EXPECT_EQ(place.left, at.left);
    EXPECT_EQ(place.top, at.top);
    EXPECT_EQ(place.bottom, at.bottom);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)), sizeof font, &font);
    const double points = count.font.value_or(Form1::form().font).points;
    EXPECT_EQ(font.lfHeight, -std::lround(points * dpi / 72.0));
}

INSTANTIATE_TEST_SUITE_P(Win32, OlderSystem,
                         testing::Values(SystemCase{{"Windows7"}, SystemCase::None},
                                         SystemCase{{"Windows81"}, SystemCase::Shcore},
                                         SystemCase{{"Windows81OnAMonitorAt120Dpi"},
                                                    SystemCase::Monitor120}),
                         ws::RowName{});

// ---- The windows the forms layer hands the system -------------------------------------------

// The windows handed to the system's IsWindow, DestroyWindow and SetFocus while recorded:
// through the program's own import table, which every call of the forms layer goes through.
std::vector<HWND> handedOver;

// The entry of the program's import table through which it calls `function` of user32.
void** importEntry(const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "user32.dll") != 0) {
            continue;
        }
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++entries) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0) {
                return reinterpret_cast<void**>(&entries->u1.Function);
            }
        }
    }
    return nullptr;
}

template <auto& system>
auto WINAPI recorded(HWND window) -> decltype(system(window)) {
    handedOver.push_back(window);
    return system(window);
}

// For its life, the program's calls of the function that `system` stands for, one that takes
// a window, go through recorded() to it.
template <auto& system>
class Recording {
  public:
    explicit Recording(const char* function) : entry_(importEntry(function)) {
        if (entry_ != nullptr) {
            system = reinterpret_cast<std::remove_reference_t<decltype(system)>>(
                write(reinterpret_cast<void*>(&recorded<system>)));
        }
    }
    ~Recording() {
        if (entry_ != nullptr) {
            write(reinterpret_cast<void*>(system));
        }
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    bool found() const { return entry_ != nullptr; }

  private:
    void* write(void* to) {
        DWORD was = 0;
        VirtualProtect(entry_, sizeof to, PAGE_READWRITE, &was);
        void* const before = std::exchange(*entry_, to);
        VirtualProtect(entry_, sizeof to, was, &was);
        return before;
    }
    void** entry_;
};

decltype(&IsWindow) systemIsWindow = nullptr;
decltype(&DestroyWindow) systemDestroyWindow = nullptr;
decltype(&SetFocus) systemSetFocus = nullptr;

// ---- The frame's own drawing ---------------------------------------------------------------

// The close button of the frame draws its cross, from the system's symbol font (Marlett). Where
// that font is missing the system draws the letter standing for the symbol instead, an "r",
// which is no mirror image of itself.
TEST_F(FormWindow, TheFramesCloseButtonDrawsItsCross) {
    open();
    RECT frame{};
    GetWindowRect(form, &frame);
    RECT client{};
    GetClientRect(form, &client);
    POINT clientTop{0, 0};
    ClientToScreen(form, &clientTop);
    const int border = clientTop.x - frame.left;  // the sizing frame's width on either side
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int button = GetSystemMetrics(SM_CXSIZE);
    // The rightmost button of the caption, inside the frame, without its raised edges.
    constexpr int kEdge = 3;
    const int left = frame.right - frame.left - border - button + kEdge;
    const int top = clientTop.y - frame.top - caption + kEdge;
    const int width = button - 2 * kEdge;
    const int height = caption - 2 * kEdge;
    ASSERT_GT(width, 4);
    ASSERT_GT(height, 4);

    HDC dc = GetWindowDC(form);
    std::vector<int> lightness(static_cast<std::size_t>(width * height));
    std::map<int, int> seen;  // how often each lightness is
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = GetPixel(dc, left + x, top + y);
            const int light = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
            lightness[static_cast<std::size_t>(y * width + x)] = light;
            ++seen[light];
        }
    }
    // The glyph: what is clearly darker than the button's face, its most common shade.
    const int face = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
    auto inked = [&](int x, int y) {
        return lightness[static_cast<std::size_t>(y * width + x)] * 4 < face * 3;
    };
    // Lines of ink across the whole region are the button's shaded edges, not the glyph.
    auto column = [&](int x) {
        for (int y = 0; y < height; ++y) {
            if (!inked(x, y)) {
                return false;
            }
        }
        return true;
    };
    auto row = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (!inked(x, y)) {
                return false;
            }
        }
        return true;
    };
    int right = width;
    while (right > 0 && column(right - 1)) {
        --right;
    }
    int bottom = height;
    while (bottom > 0 && row(bottom - 1)) {
        --bottom;
    }
    std::vector<bool> ink(lightness.size());
    int minX = width, maxX = -1;
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < right; ++x) {
            const bool dark = inked(x, y);
            ink[static_cast<std::size_t>(y * width + x)] = dark;
            if (dark) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    ReleaseDC(form, dc);
    ASSERT_LE(minX, maxX) << "the close button shows nothing";
    int drawn = 0;
    int unmatched = 0;
    for (int y = 0; y < bottom; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            if (ink[static_cast<std::size_t>(y * width + x)]) {
                ++drawn;
                unmatched += ink[static_cast<std::size_t>(y * width + (minX + maxX - x))] ? 0 : 1;
            }
        }
    }
    EXPECT_GE(drawn, 6);
    EXPECT_LE(unmatched * 10, drawn)
        << unmatched << " of " << drawn << " pixels have no mirror image: a letter, not the cross";
}

// ---- After the windows are gone -------------------------------------------------------------

BOOL CALLBACK collect(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

// Closed by the user, the window and its controls are destroyed while the form lives on until
// the program ends; the system may give their handles to other windows by then, so the form
// hands none of them over again.
TEST_F(FormWindow, AFormWhoseWindowsAreGoneHandsNoneOfThemToTheSystem) {
    open();
    std::vector<HWND> gone{form};
    EnumChildWindows(form, &collect, reinterpret_cast<LPARAM>(&gone));
    ASSERT_GT(gone.size(), 18u);  // the controls, the table and its rows'
    PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(pump.until([this] { return pump.quit; }));
    ASSERT_FALSE(IsWindow(form));
    EXPECT_EQ(forms::win32::windowOf(*madeForm), nullptr);

    handedOver.clear();
    {
        const Recording<systemIsWindow> isWindow("IsWindow");
        const Recording<systemDestroyWindow> destroyWindow("DestroyWindow");
        ASSERT_TRUE(isWindow.found() && destroyWindow.found());
        program.reset();
    }
    for (HWND window : handedOver) {
        EXPECT_EQ(std::count(gone.begin(), gone.end(), window), 0)
            << window << " was destroyed before";
    }
}

// ---- Minimized and restored -----------------------------------------------------------------

// Activated while minimized (from the taskbar, by Alt+Tab), the window puts the focus in none
// of its controls, as the system's dialogs do: keys would go to a field the user cannot see.
// Restored, the field that had the focus takes it back.
TEST_F(FormWindow, MinimizedTakesNoFocusAndRestoredGivesItBack) {
    open();
    HWND field = probe::find(form, "Text2_0");
    SetFocus(field);
    pump.settle();
    ASSERT_EQ(GetFocus(), field);
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> other(
        CreateWindowExW(0, L"Static", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                        nullptr, nullptr, nullptr, nullptr),
        &DestroyWindow);
    SetForegroundWindow(other.get());
    ASSERT_TRUE(pump.until([&] { return GetActiveWindow() == other.get(); }));
    ShowWindow(form, SW_MINIMIZE);
    pump.settle();
    ASSERT_TRUE(IsIconic(form));

    handedOver.clear();
    {
        const Recording<systemSetFocus> setFocus("SetFocus");
        ASSERT_TRUE(setFocus.found());
        SetActiveWindow(form);
        pump.settle();
    }
    ASSERT_EQ(GetActiveWindow(), form);
    EXPECT_FALSE(IsChild(form, GetFocus())) << probe::nameOf(GetFocus());
    for (HWND asked : handedOver) {
        EXPECT_FALSE(IsChild(form, asked)) << probe::nameOf(asked) << " asked for the focus";
    }

    ShowWindow(form, SW_RESTORE);
    EXPECT_TRUE(pump.until([&] { return GetFocus() == field; })) << probe::nameOf(GetFocus());
}

}  // namespace
