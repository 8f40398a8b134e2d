// SPDX-License-Identifier: MIT
// What a screen reader is told of a new caption of the form's status (ControlSpec::status),
// which never has the focus, on each Windows from 7 on, with no UI Automation provider of our
// own: a change of its name for every reader; the label marked as a polite live region and a
// change of it for UI Automation's readers (Windows 8 on); and a notification, which readers
// speak wherever they are (Windows 10 1709 on). UI Automation's functions are looked up at run
// time in UIAutomationCore.dll, which the program does not import.
#pragma once

#include <windows.h>

#include <oleacc.h>
#include <uiautomationcore.h>

#include <string_view>

namespace forms::win32::detail {

// The functions of UIAutomationCore.dll the announcement uses, each null where the system has
// none. They are looked up once; a test may replace them to stand for another system.
struct UiaFunctions {
    // Windows 7: the provider UI Automation serves for a window of the system's own.
    HRESULT(WINAPI* hostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
    // Windows 10 1709: the provider, NotificationKind, NotificationProcessing, the text, and an
    // id that a reader groups notifications by.
    HRESULT(WINAPI* raiseNotificationEvent)
    (IRawElementProviderSimple*, int, int, BSTR, BSTR) = nullptr;
};
UiaFunctions& uiaFunctions();

// EVENT_OBJECT_LIVEREGIONCHANGED, which <winuser.h> has only for Windows 8 on; an older
// system passes it on to whoever listens all the same.
inline constexpr DWORD kLiveRegionChanged = 0x8019;

// How the notification is raised: an action completed, spoken once what is being spoken ends,
// only the latest of several waiting.
inline constexpr int kNotificationActionCompleted = 2;        // NotificationKind
inline constexpr int kNotificationCurrentThenMostRecent = 4;  // NotificationProcessing
inline constexpr const wchar_t* kStatusActivity = L"weighted-score.status";

// A label whose new captions are announced, from its making until it goes.
class LiveRegion {
  public:
    explicit LiveRegion(HWND label);
    ~LiveRegion();
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;

    // After the label's caption changed to `caption`.
    void announce(std::wstring_view caption) const;

  private:
    HWND label_;
    // The system's annotations of the label's object (COM on this thread): none under Wine 8.
    IAccPropServices* annotations_ = nullptr;
};

}  // namespace forms::win32::detail
