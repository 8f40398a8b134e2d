// SPDX-License-Identifier: MIT
#include "accessible_names.h"

#include <ole2.h>
#include <oleacc.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace forms::win32 {

ComApartment::ComApartment()
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
    if (initialised_) {
        CoUninitialize();
    }
}

namespace detail {
namespace {

// The system's object for the control, under the control's own name and description;
// everything else is the system's. They are read at each question: a table cell's change as
// the cell is bound to another row, and a screen reader may keep the object across that.
class NamedAccessible final : public IAccessible, public IOleWindow {
  public:
    NamedAccessible(HWND window, IAccessible* standard,
                    std::shared_ptr<const AccessibleName::Texts> texts)
        : window_(window), standard_(standard), texts_(std::move(texts)) {}
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown. Every interface but IOleWindow is the one IAccessible, so that COM's identity
    // rules hold; the system's object stays out of sight behind it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            // How WindowFromAccessibleObject finds the control without walking the parents.
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: the name and the description, while there are.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!own(child, texts_->name)) {
            return standard_->get_accName(child, name);
        }
        return copy(texts_->name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!own(child, texts_->description)) {
            return standard_->get_accDescription(child, description);
        }
        return copy(texts_->description, description);
    }

    // IDispatch and the rest of IAccessible: the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception,
                                 argumentError);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return standard_->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return standard_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
        return standard_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* found) override {
        return standard_->accHitTest(left, top, found);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~NamedAccessible() { standard_->Release(); }

    static bool own(const VARIANT& child, const std::wstring& text) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF && !text.empty();
    }
    static HRESULT copy(const std::wstring& text, BSTR* into) {
        if (into == nullptr) {
            return E_POINTER;
        }
        *into = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *into != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    std::atomic<ULONG> references_{1};
    HWND window_;
    IAccessible* standard_;  // owned: one reference
    std::shared_ptr<const AccessibleName::Texts> texts_;
};

// Sets `text` to `wanted`, making the shared texts at the first that is not empty; whether it
// changed.
bool change(std::shared_ptr<AccessibleName::Texts>& texts,
            std::wstring AccessibleName::Texts::*text, std::wstring_view wanted) {
    if (texts == nullptr) {
        if (wanted.empty()) {
            return false;  // the system's own, as before
        }
        texts = std::make_shared<AccessibleName::Texts>();
    } else if ((*texts).*text == wanted) {
        return false;
    }
    ((*texts).*text).assign(wanted);
    return true;
}

}  // namespace

// A screen reader on the control, a table cell bound to another row, reads it anew.
void AccessibleName::set(HWND control, std::wstring_view name) {
    if (change(texts_, &Texts::name, name)) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    }
}

void AccessibleName::setDescription(HWND control, std::wstring_view description) {
    if (change(texts_, &Texts::description, description)) {
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    }
}

std::optional<LRESULT> AccessibleName::answer(HWND control, WPARAM wParam, LPARAM lParam) const {
    // The object id travels in the low 32 bits, however wide the parameter is.
    if (texts_ == nullptr || (texts_->name.empty() && texts_->description.empty()) ||
        static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) {
        return std::nullopt;
    }
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard)))) {
        return std::nullopt;
    }
    auto* named = new NamedAccessible(control, standard, texts_);
    const LRESULT reference =
        LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(named));
    named->Release();
    // An error (no COM on this thread) leaves the control to the system.
    if (reference <= 0) {
        return std::nullopt;
    }
    return reference;
}

}  // namespace detail
}  // namespace forms::win32
