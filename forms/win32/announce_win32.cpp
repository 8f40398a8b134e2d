// SPDX-License-Identifier: MIT
#include "announce_win32.h"

#include "system_functions_win32.h"

namespace forms::win32::detail {
namespace {

// UI Automation's LiveSetting property, which MSAA's annotations carry for a window's object;
// Polite is 1.
constexpr GUID kLiveSetting = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

}  // namespace

UiaFunctions& uiaFunctions() {
    static UiaFunctions functions = [] {
        const HMODULE uia = systemLibrary(L"UIAutomationCore.dll");
        UiaFunctions found;
        found.hostProviderFromHwnd =
            systemFunction<decltype(found.hostProviderFromHwnd)>(uia, "UiaHostProviderFromHwnd");
        found.raiseNotificationEvent = systemFunction<decltype(found.raiseNotificationEvent)>(
            uia, "UiaRaiseNotificationEvent");
        return found;
    }();
    return functions;
}

LiveRegion::LiveRegion(HWND label) : label_(label) {
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&annotations_)))) {
        annotations_ = nullptr;
        return;
    }
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    annotations_->SetHwndProp(label_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSetting,
                              polite);
}

LiveRegion::~LiveRegion() {
    if (annotations_ != nullptr) {
        annotations_->ClearHwndProps(label_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     &kLiveSetting, 1);
        annotations_->Release();
    }
}

void LiveRegion::announce(std::wstring_view caption) const {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, label_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(kLiveRegionChanged, label_, OBJID_CLIENT, CHILDID_SELF);
    const UiaFunctions& uia = uiaFunctions();
    if (uia.hostProviderFromHwnd == nullptr || uia.raiseNotificationEvent == nullptr) {
        return;
    }
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(label_, &provider)) || provider == nullptr) {
        return;
    }
    BSTR text = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
    BSTR activity = SysAllocString(kStatusActivity);
    uia.raiseNotificationEvent(provider, kNotificationActionCompleted,
                               kNotificationCurrentThenMostRecent, text, activity);
    SysFreeString(activity);
    SysFreeString(text);
    provider->Release();
}

}  // namespace forms::win32::detail
