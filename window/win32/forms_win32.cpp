// SPDX-License-Identifier: MIT
#include "forms_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "accessible_names.h"
#include "course_table_win32.h"
#include "form_core.h"
#include "win32_detail.h"

namespace forms::win32 {
namespace {

using detail::narrow;
using detail::toPixels;
using detail::widen;

constexpr wchar_t kFormClass[] = L"WeightedScoreForm";
constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kSpareRowsTimer = 1;

bool keyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// ---- Faces and fonts ------------------------------------------------------------------------

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM into) {
    // Faces named with "@" are the same faces set vertically.
    if (font->lfFaceName[0] != L'@') {
        reinterpret_cast<std::vector<std::wstring>*>(into)->emplace_back(font->lfFaceName);
    }
    return 1;
}

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// The installed simplified-Chinese faces, all of them, or only whether `face` is one: the
// system is asked for that face alone, which is much quicker than listing every face.
std::vector<std::wstring> installedChineseFaces() {
    std::vector<std::wstring> faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    return faces;
}

bool isInstalledChineseFace(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring resolveFace(Face face) {
    // By preference: the layout's face by its Chinese and its English name, the faces that
    // come with Windows or Office in its place, then those of free systems.
    static const wchar_t* const song[] = {L"宋体",
                                          L"SimSun",
                                          L"新宋体",
                                          L"NSimSun",
                                          L"仿宋",
                                          L"FangSong",
                                          L"Noto Serif CJK SC",
                                          L"Source Han Serif SC",
                                          L"AR PL UMing CN",
                                          L"AR PL SungtiL GB"};
    static const wchar_t* const hei[] = {L"黑体",
                                         L"SimHei",
                                         L"微软雅黑",
                                         L"Microsoft YaHei",
                                         L"等线",
                                         L"DengXian",
                                         L"Noto Sans CJK SC",
                                         L"Source Han Sans SC",
                                         L"WenQuanYi Zen Hei",
                                         L"WenQuanYi Micro Hei"};
    const auto& wanted = face == Face::Song ? song : hei;
    if (const auto* name =
            std::find_if(std::begin(wanted), std::end(wanted), &isInstalledChineseFace);
        name != std::end(wanted)) {
        return *name;
    }
    // Any installed face whose name says it is of the kind.
    const std::vector<std::wstring> installed = installedChineseFaces();
    static const wchar_t* const songWords[] = {L"宋", L"Song", L"Ming", L"Serif"};
    static const wchar_t* const heiWords[] = {L"黑", L"Hei", L"Gothic", L"Sans"};
    for (const wchar_t* word : face == Face::Song ? songWords : heiWords) {
        const auto found = std::find_if(
            installed.begin(), installed.end(),
            [word](const std::wstring& name) { return name.find(word) != std::wstring::npos; });
        if (found != installed.end()) {
            return *found;
        }
    }
    // None: the font mapper takes the character set and the family from the request.
    return wanted[0];
}

// Fonts by face, quarter points, weight and DPI, made once and kept for the form's life.
class Fonts {
  public:
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts() {
        for (const auto& entry : fonts_) {
            DeleteObject(entry.second);
        }
    }

    HFONT get(const FontSpec& settings, UINT dpi) {
        const Key key{settings.face, static_cast<int>(std::lround(settings.points * 4)),
                      settings.bold, dpi};
        auto found = fonts_.find(key);
        if (found == fonts_.end()) {
            LOGFONTW font{};
            font.lfHeight = -emOf(settings.points, dpi);
            font.lfWeight = settings.bold ? FW_BOLD : FW_NORMAL;
            font.lfCharSet = GB2312_CHARSET;
            font.lfOutPrecision = OUT_TT_PRECIS;
            font.lfQuality = DEFAULT_QUALITY;
            font.lfPitchAndFamily =
                static_cast<BYTE>(settings.face == Face::Song ? FF_ROMAN : FF_SWISS);
            const std::wstring& face = faceName(settings.face);
            wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            found = fonts_.emplace(key, CreateFontIndirectW(&font)).first;
        }
        return found->second;
    }

    // The font's em in pixels: its character height, as the font was asked for.
    static int emOf(double points, UINT dpi) {
        return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
    }

  private:
    using Key = std::tuple<Face, int, bool, UINT>;
    std::map<Key, HFONT> fonts_;
};

// ---- How a label sets its lines ------------------------------------------------------------

// Where each character of a caption stands: its line, its left edge and its width, in the
// label's pixels. Blanks are half an em wide and never carried onto the next line.
struct Glyph {
    int line = 0;
    int x = 0;
    int width = 0;
    bool blank = false;
};

// Closing marks stay with the character before them, opening marks with the one after.
bool closesRun(wchar_t c) {
    return std::wcschr(L"，。、：；！？）】”’》」』,.:;!?)]}%", c) != nullptr && c != 0;
}
bool opensRun(wchar_t c) {
    return std::wcschr(L"（【“‘《「『([{", c) != nullptr && c != 0;
}
bool isBlank(wchar_t c) {
    return c == L' ' || c == 0x3000;
}

std::vector<Glyph> setLines(HDC dc, const std::wstring& text, int width, int em) {
    std::vector<Glyph> glyphs(text.size());
    if (text.empty()) {
        return glyphs;
    }
    std::vector<int> ends(text.size());
    SIZE total{};
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(),
                          &total);
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs[i].blank = isBlank(text[i]);
        glyphs[i].width = glyphs[i].blank ? em / 2 : ends[i] - (i == 0 ? 0 : ends[i - 1]);
    }
    // Units that are not broken inside: a run of ASCII letters, digits and marks, or one
    // other character (with its low surrogate), each with the marks that cling to it.
    std::vector<std::pair<std::size_t, std::size_t>> units;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        if (glyphs[i].blank) {
            while (end < text.size() && glyphs[end].blank) {
                ++end;
            }
        } else {
            auto ascii = [&](std::size_t at) {
                return text[at] < 0x80 && !glyphs[at].blank && !closesRun(text[at]) &&
                       !opensRun(text[at]);
            };
            if (ascii(i)) {
                while (end < text.size() && ascii(end)) {
                    ++end;
                }
            } else if (IS_HIGH_SURROGATE(text[i]) && end < text.size()) {
                ++end;
            }
            while (end < text.size() && closesRun(text[end])) {
                ++end;
            }
        }
        if (!units.empty() && !glyphs[i].blank) {
            const std::size_t previousEnd = units.back().second;
            if (opensRun(text[previousEnd - 1]) && !glyphs[previousEnd - 1].blank) {
                units.back().second = end;
                i = end;
                continue;
            }
        }
        units.emplace_back(i, end);
        i = end;
    }
    int line = 0;
    int x = 0;
    for (const auto& [begin, end] : units) {
        int unitWidth = 0;
        for (std::size_t i = begin; i < end; ++i) {
            unitWidth += glyphs[i].width;
        }
        const bool blank = glyphs[begin].blank;
        if (!blank && x > 0 && x + unitWidth > width) {
            ++line;
            x = 0;
        }
        for (std::size_t i = begin; i < end; ++i) {
            // A unit wider than a whole line is broken where it overflows.
            if (!blank && x > 0 && x + glyphs[i].width > width && unitWidth > width) {
                ++line;
                x = 0;
            }
            glyphs[i].line = line;
            glyphs[i].x = x;
            x += glyphs[i].width;
        }
    }
    return glyphs;
}

// Plain text on the clipboard, owned by `owner`.
void putOnClipboard(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
        auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
        std::memcpy(copy, text.data(), bytes - sizeof(wchar_t));
        copy[text.size()] = L'\0';
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Where an edit control's selection starts and ends.
std::pair<DWORD, DWORD> selectionOf(HWND box) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
}

class Win32Form;

// ---- Controls -------------------------------------------------------------------------------

// One native control: its window, its place in twips and its font. The form reaches it from
// the window through GWLP_USERDATA; its own messages pass through filter() first. Outside the
// course table it is what the core writes to; in it, a Win32Cell stands between.
class Native : public NativeControl {
  public:
    Native(Win32Form& form, const ControlSpec& settings, const wchar_t* windowClass, DWORD style,
           DWORD exStyle, int id, const std::wstring& text);
    ~Native() override;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    void reportTo(const NativeEvents* events) { events_ = events; }
    HWND hwnd() const { return hwnd_; }
    const TwipsRect& place() const { return twips_; }
    const std::optional<FontSpec>& fontSpec() const { return font_; }
    void placeAt(const TwipsRect& rect);
    void moveTop(float top);
    void show(bool shown) { ShowWindow(hwnd_, shown ? SW_SHOWNA : SW_HIDE); }
    // The form's DPI changed: new pixels and a font made for them.
    virtual void dpiChanged();

    virtual void command(WORD) {}
    virtual void draw(const DRAWITEMSTRUCT&) {}
    virtual bool isTextBox() const { return false; }

    // What the core writes, where the kind of control has nothing of its own to do.
    void setTop(float top) override { moveTop(top); }
    void setShown(bool shown) override { show(shown); }
    void setEnabled(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void setReadOnly(bool) override {}
    void setNames(const std::string&, const std::string&) override {}
    void setFocus(FocusBy how) override;
    bool canTakeFocus() const override;
    std::string selectedText() const override { return {}; }
    void clearSelection() override {}

    static Native* of(HWND window);

  protected:
    // A message for the control; `handled` set where the control's own procedure must not
    // see it.
    virtual LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void applyFont();

    Win32Form& form_;
    HWND hwnd_ = nullptr;
    const NativeEvents* events_ = nullptr;

  private:
    static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    TwipsRect twips_;
    bool inTable_ = false;
    std::optional<FontSpec> font_;
};

class Win32TextBox final : public Native {
  public:
    Win32TextBox(Win32Form& form, const ControlSpec& settings, int id, const std::wstring& text);
    bool readOnly() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }
    std::wstring wideText() const;
    void setAccessibleName(std::wstring_view name) { accessibleName_.set(hwnd_, name); }

    void setText(const std::string& text) override;
    void setReadOnly(bool readOnly) override;
    void setFocus(FocusBy how) override;
    std::string selectedText() const override;
    void clearSelection() override { SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(-1), 0); }

    void command(WORD code) override;
    bool isTextBox() const override { return true; }

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    LRESULT watchSelection(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool writing_ = false;  // the window's own write, not to be reported
    detail::AccessibleName accessibleName_;
};

class Win32Label final : public Native {
  public:
    Win32Label(Win32Form& form, const ControlSpec& settings, int id, const std::wstring& text);
    void setSelectable() { selectable_ = true; }
    void setShrinkToFit(const FontSpec& largest) { largest_ = largest; }
    std::wstring wideText() const { return caption_; }

    void setText(const std::string& caption) override { setWideCaption(widen(caption)); }

    void setWideCaption(std::wstring caption);
    void draw(const DRAWITEMSTRUCT& item) override;
    void dpiChanged() override;
    std::string selectedText() const override { return narrow(selectedWideText()); }
    void clearSelection() override;

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    void fitFont();
    void setLinesNow();
    std::size_t characterAt(POINT point) const;
    std::wstring selectedWideText() const;
    void contextMenu(POINT screen);

    std::wstring caption_;
    std::vector<Glyph> glyphs_;
    HFONT shownFont_ = nullptr;
    double points_ = 9;
    bool selectable_ = false;
    std::optional<FontSpec> largest_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
};

class Win32Button final : public Native {
  public:
    Win32Button(Win32Form& form, const ControlSpec& settings, int id);

    void setText(const std::string& text) override { SetWindowTextW(hwnd_, widen(text).c_str()); }

    void command(WORD code) override;

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

class Win32Cell;

// ---- The form -------------------------------------------------------------------------------

class Win32Form final : public NativeForm {
  public:
    explicit Win32Form(const FormSpec& settings);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings, std::size_t order,
                                               const NativeEvents& events) override;
    TableView& makeTableView() override;
    void beginRowChanges() override { tableWindow_->beginChanges(); }
    void endRowChanges() override { tableWindow_->endChanges(); }
    void showMessageBox(const std::string& text, MessageBoxStyle style,
                        const std::string& title) override;
    void show() override;
    void close() override;

    HWND hwnd() const { return hwnd_; }
    UINT dpi() const { return dpi_; }
    HFONT font(const std::optional<FontSpec>& settings) {
        return fonts_.get(settings.value_or(settings_.font), dpi_);
    }
    const FontSpec& defaultFont() const { return settings_.font; }
    HWND parentFor(const ControlSpec& settings) const {
        return settings.inTable ? tableWindow_->window() : hwnd_;
    }
    const detail::TableWindow* table() const { return tableWindow_.get(); }

    void copyToClipboard(const std::string& text) override { putOnClipboard(hwnd_, widen(text)); }

    // What the controls ask of the form.
    bool tabKey(bool backwards) const { return host().key(backwards ? Key::Backtab : Key::Tab); }
    bool pageKey(bool down) const { return host().key(down ? Key::PageDown : Key::PageUp); }
    // Ctrl+C comes as a key and then as its character, which is what the text box copies on:
    // the character goes where the key went.
    bool copyKey(bool characterFollows) {
        const bool taken = host().key(Key::Copy);
        copyCharacterTaken_ = characterFollows && taken;
        return taken;
    }
    bool copyCharacter() { return std::exchange(copyCharacterTaken_, false); }
    void pressed() const { host().pressed(); }
    bool wheel(POINT screen, int delta);
    void gotFocus(const Native& control) { keptFocus_ = control.hwnd(); }
    void focus(HWND control);
    void registerNative(Native* control) { natives_.push_back(control); }
    void forgetNative(Native* control) {
        natives_.erase(std::find(natives_.rbegin(), natives_.rend(), control).base() - 1);
    }

  private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void dpiChanged(UINT dpi, const RECT& suggested);

    FormSpec settings_;
    Fonts fonts_;  // outlives every control that uses them
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    std::unique_ptr<detail::TableWindow> tableWindow_;
    std::vector<Native*> natives_;  // every control made, for a change of DPI
    // The control that had the focus when the form was last active, which gets it back.
    HWND keptFocus_ = nullptr;
    bool copyCharacterTaken_ = false;
    bool tearingDown_ = false;
};

// ---- Native ---------------------------------------------------------------------------------

Native::Native(Win32Form& form, const ControlSpec& settings, const wchar_t* windowClass,
               DWORD style, DWORD exStyle, int id, const std::wstring& text)
    : form_(form), twips_(settings.rect), inTable_(settings.inTable), font_(settings.font) {
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (!settings.hidden) {
        style |= WS_VISIBLE;
    }
    if (settings.disabled) {
        style |= WS_DISABLED;
    }
    const RECT at = inTable_ ? form.table()->toClient(twips_) : toPixels(twips_, form.dpi());
    hwnd_ = CreateWindowExW(exStyle, windowClass, text.c_str(), style, at.left, at.top,
                            at.right - at.left, at.bottom - at.top, form.parentFor(settings),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowSubclass(hwnd_, &Native::subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    applyFont();
    form_.registerNative(this);
}

Native::~Native() {
    form_.forgetNative(this);
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        RemoveWindowSubclass(hwnd_, &Native::subclassProc, kSubclassId);
        DestroyWindow(hwnd_);
    }
}

Native* Native::of(HWND window) {
    return window == nullptr ? nullptr
                             : reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Native::applyFont() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.font(font_)), FALSE);
}

void Native::placeAt(const TwipsRect& rect) {
    twips_ = rect;
    const RECT at = inTable_ ? form_.table()->toClient(twips_) : toPixels(twips_, form_.dpi());
    SetWindowPos(hwnd_, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Native::moveTop(float top) {
    TwipsRect rect = twips_;
    rect.top = top;
    placeAt(rect);
}

void Native::dpiChanged() {
    placeAt(twips_);
    applyFont();
}

LRESULT CALLBACK Native::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &Native::subclassProc, kSubclassId);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // From now on the system may give the handle to another window.
        reinterpret_cast<Native*>(data)->hwnd_ = nullptr;
        return result;
    }
    bool handled = false;
    const LRESULT result =
        reinterpret_cast<Native*>(data)->filter(message, wParam, lParam, handled);
    return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

LRESULT Native::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (detail::isPress(message) || detail::isFramePress(message)) {
        form_.pressed();
    }
    switch (message) {
        case WM_KEYDOWN: {
            const bool control = keyDown(VK_CONTROL);
            const bool alt = keyDown(VK_MENU);
            const bool shift = keyDown(VK_SHIFT);
            if (wParam == VK_TAB && !control && !alt) {
                handled = form_.tabKey(shift);
            } else if ((wParam == VK_PRIOR || wParam == VK_NEXT) && !control && !alt && !shift) {
                handled = form_.pageKey(wParam == VK_NEXT);
            } else if ((wParam == 'C' || wParam == VK_INSERT) && control && !alt && !shift) {
                handled = form_.copyKey(wParam == 'C');
            }
            break;
        }
        case WM_CHAR:
            // What the keys above have already done.
            handled = wParam == L'\t' || (wParam == 0x03 && form_.copyCharacter());
            break;
        case WM_MOUSEWHEEL: {
            // The wheel goes to the focused control; it scrolls what is under the pointer.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            handled = form_.wheel(at, GET_WHEEL_DELTA_WPARAM(wParam));
            break;
        }
        case WM_SETFOCUS:
            form_.gotFocus(*this);
            if (events_ != nullptr && events_->focused) {
                events_->focused();
            }
            break;
        default:
            break;
    }
    return 0;
}

void Native::setFocus(FocusBy) {
    form_.focus(hwnd_);
}

bool Native::canTakeFocus() const {
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
    return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// ---- Text boxes -----------------------------------------------------------------------------

Win32TextBox::Win32TextBox(Win32Form& form, const ControlSpec& settings, int id,
                           const std::wstring& text)
    : Native(form, settings, WC_EDITW,
             WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (settings.readOnly ? ES_READONLY : 0),
             WS_EX_CLIENTEDGE, id, text) {
    SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
}

std::wstring Win32TextBox::wideText() const {
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, shown.data(), static_cast<int>(shown.size()))));
    return shown;
}

void Win32TextBox::setText(const std::string& text) {
    writing_ = true;
    SetWindowTextW(hwnd_, widen(text).c_str());
    writing_ = false;
}

void Win32TextBox::setReadOnly(bool readOnly) {
    SendMessageW(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);  // its background follows
}

void Win32TextBox::setFocus(FocusBy how) {
    if (how != FocusBy::Program) {
        SendMessageW(hwnd_, EM_SETSEL, 0, -1);  // as the dialog manager does
    }
    Native::setFocus(how);
}

std::string Win32TextBox::selectedText() const {
    const auto [from, to] = selectionOf(hwnd_);
    const std::wstring shown = wideText();
    return from < to && to <= shown.size()
               ? narrow(std::wstring_view(shown).substr(from, to - from))
               : std::string();
}

// The edit control tells no one of a change of its selection: the keys and the mouse that
// may make one are watched instead.
LRESULT Win32TextBox::watchSelection(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT result = Native::filter(message, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    const auto before = selectionOf(hwnd_);
    const LRESULT own = DefSubclassProc(hwnd_, message, wParam, lParam);
    handled = true;
    if (hwnd_ == nullptr) {
        return own;
    }
    if (const auto after = selectionOf(hwnd_);
        after.first != after.second && after != before && events_ != nullptr && events_->selected) {
        events_->selected();
    }
    return own;
}

void Win32TextBox::command(WORD code) {
    if (code == EN_CHANGE && !writing_ && events_ != nullptr && events_->changed) {
        events_->changed(narrow(wideText()));
    }
}

LRESULT Win32TextBox::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_CHAR:
            // Enter and Esc press nothing, and a single-line edit outside a dialog would beep.
            if (wParam == L'\r' || wParam == L'\n' || wParam == VK_ESCAPE) {
                handled = true;
                return 0;
            }
            return watchSelection(message, wParam, lParam, handled);
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return watchSelection(message, wParam, lParam, handled);
        case WM_NCHITTEST: {
            // Wine finds nothing at all on the sunken edge and drops the wheel turned over it:
            // the edge is the box's border, as Windows has it.
            const LRESULT hit = DefSubclassProc(hwnd_, message, wParam, lParam);
            handled = true;
            return hit == HTNOWHERE ? HTBORDER : hit;
        }
        case WM_SETTEXT:
            // Assistive technology writes where a user could type, never into a read-only box.
            if (!writing_ && readOnly()) {
                handled = true;
                return FALSE;
            }
            break;
        case WM_GETOBJECT:
            if (const auto object = accessibleName_.answer(hwnd_, wParam, lParam)) {
                handled = true;
                return *object;
            }
            break;
        default:
            break;
    }
    return Native::filter(message, wParam, lParam, handled);
}

// ---- Labels ---------------------------------------------------------------------------------

Win32Label::Win32Label(Win32Form& form, const ControlSpec& settings, int id,
                       const std::wstring& text)
    : Native(form, settings, WC_STATICW, SS_OWNERDRAW | SS_NOPREFIX, 0, id, text),
      caption_(text),
      points_(settings.font.value_or(form.defaultFont()).points) {
    shownFont_ = form_.font(fontSpec());
    setLinesNow();
}

void Win32Label::setWideCaption(std::wstring caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    anchor_ = caret_ = 0;
    SetWindowTextW(hwnd_, caption_.c_str());
    fitFont();
    setLinesNow();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The largest size, to a quarter point, at which the whole caption fits the label's width.
void Win32Label::fitFont() {
    if (!largest_) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    FontSpec wanted = *largest_;
    auto fits = [&](double points) {
        wanted.points = points;
        const HGDIOBJ old = SelectObject(dc, form_.font(wanted));
        const int em = Fonts::emOf(points, form_.dpi());
        const std::vector<Glyph> glyphs = setLines(dc, caption_, client.right, em);
        SelectObject(dc, old);
        return glyphs.empty() || glyphs.back().line == 0;
    };
    double points = largest_->points;
    if (!fits(points)) {
        double low = 1;  // fits, or is the least there is
        double high = largest_->points;
        while (high - low > 0.25) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        points = low;
    }
    ReleaseDC(hwnd_, dc);
    wanted.points = points;
    points_ = points;
    shownFont_ = form_.font(wanted);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(shownFont_), FALSE);
}

void Win32Label::setLinesNow() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, shownFont_);
    glyphs_ = setLines(dc, caption_, client.right, Fonts::emOf(points_, form_.dpi()));
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
}

void Win32Label::dpiChanged() {
    Native::dpiChanged();
    shownFont_ = form_.font(fontSpec());
    points_ = fontSpec().value_or(form_.defaultFont()).points;
    fitFont();
    setLinesNow();
}

// One em a line, the first baseline 7/8 of an em below the top, as the layout's faces have
// it; the substitute faces would set the lines far apart with their own metrics.
void Win32Label::draw(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = SelectObject(dc, shownFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    const int em = Fonts::emOf(points_, form_.dpi());
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        const bool selected = i >= from && i < to;
        if (selected) {
            const RECT mark{glyph.x, glyph.line * em, glyph.x + glyph.width, (glyph.line + 1) * em};
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        if (glyph.blank) {
            continue;
        }
        // A run of the characters on the line, drawn at the places set for them.
        std::size_t end = i + 1;
        while (end < glyphs_.size() && !glyphs_[end].blank && glyphs_[end].line == glyph.line &&
               (end >= from && end < to) == selected) {
            ++end;
        }
        std::vector<INT> advances;
        for (std::size_t k = i; k < end; ++k) {
            advances.push_back(glyphs_[k].width);
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        if (selected) {
            for (std::size_t k = i + 1; k < end; ++k) {
                const RECT mark{glyphs_[k].x, glyph.line * em, glyphs_[k].x + glyphs_[k].width,
                                (glyph.line + 1) * em};
                FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
        }
        ExtTextOutW(dc, glyph.x, glyph.line * em + em * 7 / 8, ETO_CLIPPED, &item.rcItem,
                    caption_.c_str() + i, static_cast<UINT>(end - i), advances.data());
        i = end - 1;
    }
    SelectObject(dc, old);
}

std::size_t Win32Label::characterAt(POINT point) const {
    const int em = Fonts::emOf(points_, form_.dpi());
    // Below the last line is on the last line, as in a text box.
    const int lastLine = glyphs_.empty() ? 0 : glyphs_.back().line;
    const int line = std::min(std::max(0, static_cast<int>(point.y)) / em, lastLine);
    std::size_t at = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        if (glyph.line < line || (glyph.line == line && point.x >= glyph.x + glyph.width / 2)) {
            at = i + 1;
        }
    }
    return at;
}

std::wstring Win32Label::selectedWideText() const {
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    return caption_.substr(from, to - from);
}

void Win32Label::clearSelection() {
    if (anchor_ != caret_) {
        anchor_ = caret_;
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

// Without the focus, this menu is the way to copy a selection.
void Win32Label::contextMenu(POINT screen) {
    enum : UINT { Copy = 1, SelectAll = 2 };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (anchor_ != caret_ ? 0 : MF_GRAYED), Copy, L"复制(&C)");
    AppendMenuW(menu, MF_STRING | (caption_.empty() ? MF_GRAYED : 0), SelectAll, L"全选(&A)");
    if (screen.x == -1 && screen.y == -1) {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        screen = {rect.left, rect.top};
    }
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                         screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    if (chosen == Copy) {
        if (const std::wstring selected = selectedWideText(); !selected.empty()) {
            putOnClipboard(hwnd_, selected);
        }
    } else if (chosen == SelectAll) {
        anchor_ = 0;
        caret_ = caption_.size();
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

LRESULT Win32Label::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (!selectable_) {
        return Native::filter(message, wParam, lParam, handled);
    }
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
        case WM_NCHITTEST:
            handled = true;  // a static control lets the mouse through to its parent
            return HTCLIENT;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            handled = true;
            return TRUE;
        case WM_LBUTTONDOWN:
            anchor_ = caret_ = characterAt(at);
            SetCapture(hwnd_);
            InvalidateRect(hwnd_, nullptr, TRUE);
            handled = true;
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd_) {
                caret_ = characterAt(at);
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            handled = true;
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd_) {
                caret_ = characterAt(at);
                ReleaseCapture();
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            handled = true;
            return 0;
        case WM_LBUTTONDBLCLK:
            anchor_ = 0;
            caret_ = caption_.size();
            InvalidateRect(hwnd_, nullptr, TRUE);
            handled = true;
            return 0;
        case WM_CONTEXTMENU:
            contextMenu(at);
            handled = true;
            return 0;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return 0;  // its selection stays for its menu: no press elsewhere
        default:
            return Native::filter(message, wParam, lParam, handled);
    }
}

// ---- Buttons --------------------------------------------------------------------------------

Win32Button::Win32Button(Win32Form& form, const ControlSpec& settings, int id)
    : Native(form, settings, WC_BUTTONW,
             WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0, id,
             widen(settings.text)) {}

void Win32Button::command(WORD code) {
    if (code == BN_CLICKED && events_ != nullptr && events_->clicked) {
        events_->clicked();
    }
}

LRESULT Win32Button::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_KEYDOWN:
            // Enter, like Space, clicks a focused button; outside a dialog nothing else would.
            if (wParam == VK_RETURN && !keyDown(VK_CONTROL) && !keyDown(VK_MENU) &&
                !keyDown(VK_SHIFT)) {
                if ((lParam & (1 << 30)) == 0) {  // not the key repeating
                    SendMessageW(GetParent(hwnd_), WM_COMMAND,
                                 MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(hwnd_));
                }
                handled = true;
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == L'\n' || wParam == VK_ESCAPE) {
                handled = true;
                return 0;
            }
            break;
        default:
            break;
    }
    return Native::filter(message, wParam, lParam, handled);
}

// ---- The course table's native controls ---------------------------------------------------

// A text box or a label made like the form's own, which the course table binds to one row
// after another. Its id is the element's (controlId() with the row's index) while it is bound,
// and 0 while it is spare.
class Win32Cell final : public detail::TableCell {
  public:
    Win32Cell(Win32Form& form, detail::TableWindow& table, const ControlSpec& column,
              std::size_t order, const NativeEvents& events)
        : TableCell(table), top_(column.rect.top), order_(order) {
        ControlSpec settings = column;
        settings.hidden = true;
        if (settings.kind == Kind::TextBox) {
            box_ = std::make_unique<Win32TextBox>(form, settings, 0, widen(settings.text));
            native_ = box_.get();
        } else {
            label_ = std::make_unique<Win32Label>(form, settings, 0, widen(settings.text));
            native_ = label_.get();
        }
        native_->reportTo(&events);
    }

    HWND hwnd() const override { return native_->hwnd(); }

    void setText(const std::string& text) override { native_->setText(text); }
    // While the table defers, the last word is noted and applied by reposition().
    void setTop(float top) override {
        top_ = top;
        if (!table_.deferring()) {
            reposition();
        }
    }
    void setShown(bool shown) override {
        shown_ = shown;
        if (!table_.deferring()) {
            reposition();
        }
    }
    void setEnabled(bool) override {}
    void setReadOnly(bool readOnly) override {
        if (box_ != nullptr && readOnly != box_->readOnly()) {
            box_->setReadOnly(readOnly);
        }
    }
    // Win32 controls have no object names: the id of the element stands for it, as for every
    // other control, taken from the row the table has just bound the control to (none while
    // it is spare). A text box's accessible name follows the row too.
    void setNames(const std::string&, const std::string& accessibleName) override {
        const CourseTable* table = table_.table();
        const auto bound = table != nullptr ? table->bindingOf(*this) : std::nullopt;
        SetWindowLongPtrW(hwnd(), GWLP_ID, bound ? controlId(order_, bound->row) : 0);
        if (box_ != nullptr) {
            box_->setAccessibleName(widen(accessibleName));
        }
    }
    void setFocus(FocusBy how) override {
        reposition();  // what was deferred, before the focus lands
        native_->setFocus(how);
    }
    bool canTakeFocus() const override { return box_ != nullptr && shown_; }
    std::string selectedText() const override { return native_->selectedText(); }
    void clearSelection() override { native_->clearSelection(); }
    // Each move, show or hide costs a round trip to the window server (under Wine a notable
    // one, with a repaint): only what changed since the window was last placed is done, and a
    // hidden control is placed when it shows.
    void reposition() override {
        if (!shown_) {
            if (visible_) {
                native_->show(false);
                visible_ = false;
            }
            placed_.reset();  // a change of DPI may have moved it meanwhile
            return;
        }
        TwipsRect place = native_->place();
        place.top = top_;
        if (const RECT at = table_.toClient(place);
            !placed_ || at.left != placed_->left || at.top != placed_->top) {
            native_->placeAt(place);
            placed_ = at;
        }
        if (!visible_) {
            native_->show(true);
            visible_ = true;
        }
    }

  private:
    bool shown_ = false;    // as the table wants it
    bool visible_ = false;  // as its window is
    float top_ = 0;
    std::optional<RECT> placed_;  // in the canvas, when it was last placed
    std::size_t order_;
    std::unique_ptr<Win32TextBox> box_;
    std::unique_ptr<Win32Label> label_;
    Native* native_ = nullptr;
};

// ---- Win32Form ------------------------------------------------------------------------------

Win32Form::Win32Form(const FormSpec& settings) : settings_(settings) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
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

    // A sizable frame with a minimize button and no maximize button, at the system's place.
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    hwnd_ = CreateWindowExW(0, kFormClass, widen(settings.title).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    // Its pixels follow from the DPI of the monitor it was made on.
    dpi_ = detail::dpiOf(hwnd_);
    RECT frame = toPixels(settings_.client, dpi_);
    detail::adjustForDpi(frame, style, 0, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

TableView& Win32Form::makeTableView() {
    if (tableWindow_ == nullptr) {
        tableWindow_ = std::make_unique<detail::TableWindow>(
            hwnd_, settings_.table, dpi_,
            [this](const ControlSpec& column, std::size_t order, const NativeEvents& events) {
                return std::make_unique<Win32Cell>(*this, *tableWindow_, column, order, events);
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
    HWND before = GetFocus();
    if (before == nullptr || !IsChild(hwnd_, before)) {
        before = keptFocus_;
    }
    // The API numbers its styles as the runtime does: 16 is MB_ICONHAND with MB_OK.
    MessageBoxW(hwnd_, widen(text).c_str(), widen(title).c_str(), static_cast<UINT>(style));
    // The window gets the focus back on its activation; the control that had it takes it.
    if (before != nullptr && IsWindow(before)) {
        keptFocus_ = before;
        if (IsWindowEnabled(before)) {
            SetFocus(before);
        }
    }
    host().messageBoxClosed();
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
    if (GetActiveWindow() == hwnd_ && keptFocus_ != nullptr && GetFocus() != keptFocus_) {
        SetFocus(keptFocus_);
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
    if (detail::isPress(message)) {
        pressed();  // on the form's background, or a label that lets the mouse through
    }
    switch (message) {
        case WM_COMMAND:
            // By the control's window alone: an id of 1 or 2 with no window is the dialog
            // manager's Enter or Esc, which presses nothing here.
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
            // The form itself keeps the focus only while the control that had it cannot take it
            // back: the core passes it on from there. Before any control had it, the first
            // does.
            if (keptFocus_ == nullptr) {
                if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE); first != nullptr) {
                    SetFocus(first);
                }
            } else if (IsWindow(keptFocus_) && IsWindowEnabled(keptFocus_) &&
                       IsWindowVisible(keptFocus_)) {
                SetFocus(keptFocus_);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_TAB && tabKey(keyDown(VK_SHIFT))) {
                return 0;
            }
            break;
        case detail::kPressed:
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

}  // namespace

std::unique_ptr<Form> makeForm(const FormSpec& settings) {
    return forms::makeForm(settings, std::make_unique<Win32Form>(settings));
}

HWND windowOf(Form& form) {
    return static_cast<Win32Form&>(nativeOf(form)).hwnd();
}

CourseTable* tableOf(Form& form) {
    return forms::tableOf(form);
}

const std::wstring& faceName(Face face) {
    static const std::wstring song = resolveFace(Face::Song);
    static const std::wstring hei = resolveFace(Face::Hei);
    return face == Face::Song ? song : hei;
}

int runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace forms::win32
