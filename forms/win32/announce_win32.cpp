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
// The annotations' class and interface (oleacc), spelled here: the import library's GUIDs
// bring those of every interface beside them into the program.
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

}  // namespace

UiaFunctions& uiaFunctions() {
    // The lookup runs once, at the first call, and the language keeps two threads from both
    // running it. The reference is to that one modifiable table, so a pointer replaced through it
    // is what later calls of announce use.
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
    // Needs COM already started on this thread. When the object can't be made, the label just goes
    // without the live setting; announce doesn't use the annotations and still raises its events.
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                reinterpret_cast<void**>(&annotations_)))) {
        annotations_ = nullptr;
        return;
    }
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    // Window, object id and child id together name the annotated object; announce raises its
    // events on the same three, and the destructor clears by them.
    annotations_->SetHwndProp(label_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSetting,
                              polite);
}

LiveRegion::~LiveRegion() {
    if (annotations_ != nullptr) {
        // The annotation is kept by window handle, not by this object, so it is taken off before
        // the interface is released. COM must still be running on the thread here.
        annotations_->ClearHwndProps(label_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     &kLiveSetting, 1);
        annotations_->Release();
    }
}

void LiveRegion::announce(std::wstring_view caption) const {
    // Events carry no text: a listener asks the label for its name, so the caption must already be
    // set.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, label_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(kLiveRegionChanged, label_, OBJID_CLIENT, CHILDID_SELF);
    const UiaFunctions& uia = uiaFunctions();
    // The notification needs both functions; with either one null, the two events above are the
    // whole announcement.
    if (uia.hostProviderFromHwnd == nullptr || uia.raiseNotificationEvent == nullptr) {
        return;
    }
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(label_, &provider)) || provider == nullptr) {
        return;
    }
    // Copied by length, since a string_view need not end in a null.
    BSTR text = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
    BSTR activity = SysAllocString(kStatusActivity);
    uia.raiseNotificationEvent(provider, kNotificationActionCompleted,
                               kNotificationCurrentThenMostRecent, text, activity);
    // The caller still owns both strings after the call, and SysFreeString accepts null if an
    // allocation failed.
    SysFreeString(activity);
    SysFreeString(text);
    provider->Release();
}

}  // namespace forms::win32::detail
