// SPDX-License-Identifier: MIT
#include "form_window_win32.h"

#include <commctrl.h>

#include "button_win32.h"
#include "dpi_win32.h"
#include "form_core.h"
#include "forms_win32.h"
#include "label_win32.h"
#include "messages_win32.h"
#include "table_cell_win32.h"
#include "text_box_win32.h"
#include "utf16_win32.h"

namespace forms::win32 {
namespace detail {
namespace {

constexpr wchar_t kFormClass[] = L"WeightedScoreForm";
// A sizable frame with a minimize button and no maximize button, at the system's place.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT_PTR kSpareRowsTimer = 1;

}  // namespace

Win32Form::Win32Form(const FormSpec& settings) : settings_(settings) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Win32Form::windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        // The program's icon, where it carries one (resource 1).
        wc.hIcon = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0,
                                                 0, LR_DEFAULTSIZE | LR_SHARED));
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;

    hwnd_ = CreateWindowExW(0, kFormClass, widen(settings.title).c_str(), kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    // Its pixels follow from the DPI of the monitor it was made on.
    dpi_ = dpiOf(hwnd_);
    const SIZE frame = layoutFrame();
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Win32Form::layoutFrame() const {
    RECT frame = toPixels(settings_.client, dpi_);
    adjustForDpi(frame, kFormStyle, 0, dpi_);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

Win32Form::~Win32Form() {
    // The core has destroyed every control by now; the window goes without ending the program.
    tearingDown_ = true;
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(std::exchange(hwnd_, nullptr));
    }
    tableWindow_.reset();
}

HWND Win32Form::toolTips() {
    if (toolTips_ == nullptr) {
        toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    }
    return toolTips_;
}

TableView& Win32Form::makeTableView() {
    if (tableWindow_ == nullptr) {
        tableWindow_ = std::make_unique<TableWindow>(
            hwnd_, settings_.table, dpi_,
            [this](const ControlSpec& column, std::size_t order, const NativeEvents& events) {
                return makeTableCell(*this, *tableWindow_, column, order, events);
            });
    }
    return *tableWindow_;
}

std::unique_ptr<NativeControl> Win32Form::makeControl(const ControlSpec& settings,
                                                      std::size_t order,
                                                      const NativeEvents& events) {
    std::unique_ptr<Native> control;
    const int id = controlId(order);
    switch (settings.kind) {
        case Kind::Label: {
            auto label = std::make_unique<Win32Label>(*this, settings, id, std::wstring());
            if (settings.selectable) {
                label->setSelectable();
            }
            if (settings.shrinkToFit) {
                label->setShrinkToFit(settings.font.value_or(settings_.font));
            }
            label->setWideCaption(widen(settings.text));
            if (settings.status) {
                label->setStatus();
            }
            control = std::move(label);
            break;
        }
        case Kind::TextBox: {
            auto box = std::make_unique<Win32TextBox>(*this, settings, id, widen(settings.text));
            if (settings.accessibleName != nullptr) {
                box->setAccessibleName(widen(settings.accessibleName));
            }
            control = std::move(box);
            break;
        }
        case Kind::Button:
            control = std::make_unique<Win32Button>(*this, settings, id);
            break;
    }
    control->reportTo(&events);
    return control;
}

void Win32Form::showMessageBox(const std::string& text, MessageBoxStyle style,
                               const std::string& title) {
    // The API numbers its styles as the runtime does: 16 is MB_ICONHAND with MB_OK.
    MessageBoxW(hwnd_, widen(text).c_str(), widen(title).c_str(), static_cast<UINT>(style));
    host().messageBoxClosed();
}

bool Win32Form::key(WPARAM virtualKey) {
    const KeyPress press = keyPressOf(virtualKey);
    const bool taken = host().key(press);
    copyCharacterTaken_ = taken && press.name == KeyPress::Name::C;
    return taken;
}

void Win32Form::show() {
    ShowWindow(hwnd_, SW_SHOWDEFAULT);
    UpdateWindow(hwnd_);
    // Making a row's controls takes a few milliseconds under Wine: the rows a count first
    // brings into view have theirs made now, a row a tick while the window waits for the
    // user, instead of all of them during the click.
    if (tableWindow_ != nullptr) {
        SetTimer(hwnd_, kSpareRowsTimer, USER_TIMER_MINIMUM, nullptr);
    }
}

void Win32Form::close() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
}

bool Win32Form::wheel(POINT screen, int delta) {
    return tableWindow_ != nullptr && tableWindow_->wheel(screen, delta);
}

void Win32Form::focus(HWND control) {
    keptFocus_ = control;
    if (GetActiveWindow() == hwnd_) {
        SetFocus(control);
    }
}

void Win32Form::dpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    if (tableWindow_ != nullptr) {
        tableWindow_->setDpi(dpi_);
    }
    for (Native* control : natives_) {
        control->dpiChanged();
    }
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (tableWindow_ != nullptr && tableWindow_->table() != nullptr) {
        tableWindow_->table()->scrolled();
    }
    // The controls took their fonts and places without drawing: a control that only moves
    // or grows would keep what it showed at the old DPI where it still stands.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK Win32Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Win32Form*>(create->lpCreateParams)->hwnd_ = window;
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        if (message == WM_DESTROY) {
            return 0;  // torn down by its owner, which ends nothing
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

LRESULT Win32Form::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (isPress(message)) {
        pressed();  // on the form's background, or a label that lets the mouse through
    }
    switch (message) {
        case WM_COMMAND:
            // By the control's window alone, not by the id (see controlId()). A command with no
            // window, from a menu or an accelerator, is no control's: the form has neither.
            if (Native* control = Native::of(reinterpret_cast<HWND>(lParam)); control != nullptr) {
                control->command(HIWORD(wParam));
            }
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (Native* control = Native::of(item->hwndItem); control != nullptr) {
                control->draw(*item);
            }
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            // A read-only text box looks like any other; only typing is refused.
            if (const Native* control = Native::of(reinterpret_cast<HWND>(lParam));
                control != nullptr && control->isTextBox()) {
                auto* dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (HWND focused = GetFocus(); focused != nullptr && IsChild(hwnd_, focused)) {
                    keptFocus_ = focused;
                }
                return 0;
            }
            [[fallthrough]];
        case WM_SETFOCUS:
            // Keys would go to a field the user cannot see: activated while minimized, the
            // form leaves the focus to its restoring, which sends it WM_SETFOCUS again.
            if (IsIconic(hwnd_)) {
                return 0;
            }
            // The form itself keeps the focus before the core has given the first, and while
            // the control that had it cannot take it back: the core passes it on from there.
            if (keptFocus_ != nullptr && IsWindow(keptFocus_) && IsWindowEnabled(keptFocus_) &&
                IsWindowVisible(keptFocus_)) {
                SetFocus(keptFocus_);
            }
            return 0;
        case WM_KEYDOWN:
            if (key(wParam)) {
                return 0;
            }
            break;
        case kPressed:
            pressed();
            return 0;
        case WM_MOUSEWHEEL: {
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            wheel(at, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        }
        case WM_TIMER:
            if (wParam == kSpareRowsTimer &&
                (tableWindow_ == nullptr || tableWindow_->table() == nullptr ||
                 !tableWindow_->table()->makeSpareRow())) {
                KillTimer(hwnd_, kSpareRowsTimer);
            }
            return 0;
        case WM_DPICHANGED:
            dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETMINMAXINFO: {
            // The frame may grow, and what grows stays empty; it never shrinks below the
            // layout, which would leave commands, the result and the last rows out of reach.
            const SIZE least = layoutFrame();
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{least.cx, least.cy};
            return 0;
        }
        case WM_DESTROY:
            // The form closed by the user or by the window; with its only form gone, the
            // program ends.
            if (!tearingDown_) {
                PostQuitMessage(0);
            }
            return 0;
        case WM_NCDESTROY: {
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            hwnd_ = nullptr;  // the system may give the handle to another window from now on
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace detail

std::unique_ptr<Form> makeForm(const FormSpec& settings) {
    return forms::makeForm(settings, std::make_unique<detail::Win32Form>(settings));
}

HWND windowOf(Form& form) {
    return static_cast<detail::Win32Form&>(nativeOf(form)).hwnd();
}

RowTable* tableOf(Form& form) {
    return forms::tableOf(form);
}

}  // namespace forms::win32
