// SPDX-License-Identifier: MIT
// The floor the Windows program's start-up is measured against: the same window with the same
// 18 controls, made directly with the Windows API at fixed pixels (96 DPI) and fonts, with
// none of the forms layer, the sheet or the window's logic. It opens and runs the program's own
// message loop until closed.
#include <windows.h>

#include <commctrl.h>

#include "message_loop_win32.h"

namespace {

// One row of the table below, which the loop in wWinMain turns into one child window. The
// rectangle holds edges, so the loop subtracts to get a size: {14, 7, 99, 29} becomes 85 by 22
// pixels at (14, 7).
struct Control {
    const wchar_t* windowClass;
    const wchar_t* text;
    RECT rect;  // left, top, right, bottom in client pixels
    int fontHeight;
    bool bold;
    const wchar_t* face;
    // Added to WS_CHILD | WS_VISIBLE at creation. The low bits mean different things to each
    // window class, so a style constant must go with its own class.
    DWORD style;
};

constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
constexpr DWORD kLabel = SS_NOPREFIX;

// Order matters: siblings created earlier come first in Tab order, and ids are handed out in the
// same sequence.
const Control kControls[] = {
    {L"Static", L"课程数：", {14, 7, 99, 29}, 19, true, L"宋体", kLabel},
    {L"Edit", L"", {105, 7, 197, 36}, 12, false, L"宋体", kEdit},
    {L"Button", L"确定", {217, 7, 302, 36}, 12, false, L"宋体", kButton},
    {L"Button", L"准备计算", {350, 70, 414, 92}, 12, false, L"宋体", kButton | WS_DISABLED},
    {L"Button", L"退出", {609, 0, 673, 29}, 12, false, L"宋体", kButton},
    {L"Edit", L"", {70, 70, 155, 92}, 12, false, L"宋体", kEdit},
    {L"Static", L"课程名：", {14, 74, 71, 89}, 12, false, L"宋体", kLabel},
    {L"Edit", L"", {196, 70, 246, 92}, 12, false, L"宋体", kEdit},
    {L"Static", L"学分", {203, 49, 232, 64}, 12, false, L"宋体", kLabel},
    {L"Edit", L"", {266, 70, 295, 92}, 12, false, L"宋体", kEdit | ES_READONLY},
    {L"Static", L"绩点", {266, 49, 295, 64}, 12, false, L"宋体", kLabel},
    {L"Button", L"课程学分修改", {441, 70, 526, 92}, 12, false, L"宋体", kButton | WS_DISABLED},
    {L"Static", L"输入成绩", {84, 49, 141, 64}, 12, false, L"宋体", kLabel},
    {L"Button",
     L"=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%",
     {350, 175, 540, 225},
     12,
     false,
     L"宋体",
     kButton | WS_DISABLED},
    {L"Static", L"", {441, 245, 645, 295}, 56, true, L"宋体", kLabel},
    {L"Button", L"CE", {350, 252, 435, 298}, 48, true, L"黑体", kButton | WS_DISABLED},
    {L"Static",
     L"本工具由 weighted-score 项目组制作",
     {357, 462, 652, 498},
     14,
     false,
     L"宋体",
     kLabel},
    {L"Static",
     L"操作说明：1填入课程数点击“确定”       2都填入课程名和学分后单击“准备计算”  "
     L"3对应课程填入成绩点击“=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%”"
     L"                                   4完成一次计算后单击“CE”再次填入成绩计算。",
     {357, 308, 666, 449},
     16,
     false,
     L"宋体",
     kLabel},
};

// Closing the window reaches DefWindowProcW as WM_CLOSE, which destroys it; the WM_DESTROY that
// follows posts the WM_QUIT that ends the message loop. Without this case the process would
// outlive its window.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush only as its index plus one, which keeps index 0
    // distinct from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"WeightedScoreStaticForm";
    RegisterClassExW(&wc);
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    // Starts as the client area and grows to include borders and caption. Left and top turn
    // negative, so the window's size is taken as differences. The style must match the one passed
    // to CreateWindowExW.
    RECT frame{0, 0, 677, 505};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND form = CreateWindowExW(0, wc.lpszClassName, L"加权成绩计算器 (static)", style,
                                CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    int id = 100;
    for (const Control& c : kControls) {
        // Only "Edit" starts with E, so only text boxes get the sunken edge. For a child window
        // the menu argument carries its id, here 100 to 117.
        HWND control =
            CreateWindowExW(c.windowClass[0] == L'E' ? WS_EX_CLIENTEDGE : 0, c.windowClass, c.text,
                            WS_CHILD | WS_VISIBLE | c.style, c.rect.left, c.rect.top,
                            c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, form,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        // A negative height asks for character height rather than cell height. The control doesn't
        // take ownership of the font, which must stay valid while the control uses it.
        HFONT font = CreateFontW(-c.fontHeight, 0, 0, 0, c.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                 FALSE, GB2312_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, FF_DONTCARE, c.face);
        // FALSE skips an immediate redraw, as the form is still hidden here.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(form, show);
    UpdateWindow(form);
    return forms::win32::runMessageLoop();
}
