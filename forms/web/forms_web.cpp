// SPDX-License-Identifier: MIT
#include "forms_web.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font_faces.h"
#include "form_core.h"
#include "native_form.h"
#include "text_fit.h"
#include "twips.h"

// The JavaScript half, wsForms, is forms_web.js; these only hand it their arguments. Kinds and
// faces go as the numbers of their enums, -1 for the form's face.
// clang-format off
EM_JS(void, wsjs_form, (const char* title, const char* songFaces, const char* heiFaces,
                        int width, int height, int narrowWidth, int narrowHeight, int face,
                        double points, int bold), {
    wsForms.form(UTF8ToString(title), UTF8ToString(songFaces), UTF8ToString(heiFaces), width,
                 height, narrowWidth, narrowHeight, face, points, bold);
});
EM_JS(void, wsjs_make, (int id, int kind, int inTable, int left, int width, int face,
                        double points, int bold, int selectable, int shrinkToFit,
                        const char* accessibleName, const char* name), {
    wsForms.make(id, kind, inTable, left, width, face, points, bold, selectable, shrinkToFit,
                 UTF8ToString(accessibleName), UTF8ToString(name));
});
EM_JS(void, wsjs_narrow_place, (int id, int left, int top), {
    wsForms.narrowPlace(id, left, top);
});
EM_JS(void, wsjs_remove, (int id), { wsForms.remove(id); });
EM_JS(int, wsjs_text, (int id, const char* text), {
    return wsForms.text(id, UTF8ToString(text));
});
EM_JS(int, wsjs_fits_at, (int id, double points), { return wsForms.fitsAt(id, points); });
EM_JS(int, wsjs_value_size, (int id), { return lengthBytesUTF8(wsForms.value(id)); });
EM_JS(void, wsjs_value, (int id, char* into, int size), {
    stringToUTF8(wsForms.value(id), into, size);
});
EM_JS(void, wsjs_top, (int id, int top, int height), { wsForms.top(id, top, height); });
EM_JS(void, wsjs_shown, (int id, int shown), { wsForms.shown(id, shown); });
EM_JS(void, wsjs_enabled, (int id, int enabled), { wsForms.enabled(id, enabled); });
EM_JS(void, wsjs_read_only, (int id, int readOnly), { wsForms.readOnly(id, readOnly); });
EM_JS(void, wsjs_numeric, (int id, int numeric), { wsForms.numeric(id, numeric); });
EM_JS(void, wsjs_names, (int id, const char* name, const char* accessibleName), {
    wsForms.names(id, UTF8ToString(name), UTF8ToString(accessibleName));
});
EM_JS(void, wsjs_focus, (int id, int selectAll), { wsForms.focus(id, selectAll); });
EM_JS(int, wsjs_selected_size, (int id), { return lengthBytesUTF8(wsForms.selectedText(id)); });
EM_JS(void, wsjs_selected, (int id, char* into, int size), {
    stringToUTF8(wsForms.selectedText(id), into, size);
});
EM_JS(void, wsjs_clear_selection, (int id), { wsForms.clearSelection(id); });
EM_JS(void, wsjs_copy, (const char* text), { wsForms.copyToClipboard(UTF8ToString(text)); });
EM_JS(void, wsjs_table, (int left, int top, int width, int height, int narrowLeft,
                         int narrowTop, int narrowWidth, int narrowHeight), {
    wsForms.table(left, top, width, height, narrowLeft, narrowTop, narrowWidth, narrowHeight);
});
EM_JS(void, wsjs_content_height, (int height), { wsForms.contentHeight(height); });
EM_JS(double, wsjs_scroll_top, (), { return wsForms.scrollTop(); });
EM_JS(double, wsjs_view_height, (), { return wsForms.viewHeight(); });
EM_JS(void, wsjs_scroll_to, (double top), { wsForms.scrollTo(top); });
EM_JS(void, wsjs_row_count, (int rows), { wsForms.rowCount(rows); });
EM_JS(void, wsjs_move, (int id, int after), { wsForms.move(id, after); });
EM_JS(void, wsjs_message_box, (const char* text, int style, const char* title), {
    wsForms.messageBox(UTF8ToString(text), style, UTF8ToString(title));
});
EM_JS(void, wsjs_show, (), { wsForms.show(); });
EM_JS(void, wsjs_close, (), { wsForms.close(); });
EM_JS(void, wsjs_destroy, (), { wsForms.destroy(); });
// clang-format on

namespace forms::web {
namespace {

// Each edge is rounded on its own, so that controls that meet in twips meet in pixels.
int px(double twips) {
    return twipsToPixels(twips, kPixelsPerInch);
}

// The faces that stand for a layout face, by preference, as a CSS font-family.
std::string cssFamilies(Face face) {
    std::string css;
    for (const std::string_view name : preferredFaces(face)) {
        css += css.empty() ? "\"" : ", \"";
        css += name;
        css += '"';
    }
    return css;
}

int faceOf(const std::optional<FontSpec>& font) {
    return font ? static_cast<int>(font->face) : -1;
}

// What the JavaScript half reports of a control, numbered as it numbers them.
enum class Report { Changed = 0, Focused = 1, Clicked = 2, Selected = 3 };

class WebForm;
WebForm* page = nullptr;  // the page's one form, which the JavaScript half reports to

class WebControl final : public NativeControl {
  public:
    WebControl(std::vector<WebControl*>& registry, const ControlSpec& settings, bool inTable,
               float tableTop, const NativeEvents& events)
        : registry_(registry),
          id_(static_cast<int>(registry.size())),
          kind_(settings.kind),
          rect_(settings.rect),
          tableTop_(tableTop),
          events_(events) {
        if (settings.shrinkToFit) {
            largest_ = settings.font.value_or(FontSpec{}).points;
        }
        registry_.push_back(this);
        const FontSpec font = settings.font.value_or(FontSpec{});
        wsjs_make(id_, static_cast<int>(kind_), inTable ? 1 : 0, px(rect_.left),
                  px(rect_.left + rect_.width) - px(rect_.left), faceOf(settings.font), font.points,
                  font.bold ? 1 : 0, settings.selectable ? 1 : 0, settings.shrinkToFit ? 1 : 0,
                  settings.accessibleName != nullptr ? settings.accessibleName : "",
                  inTable ? "" : settings.name);
        setTop(rect_.top);
        setReadOnly(settings.readOnly);
        setNumeric(settings.numeric);
        setText(settings.text);
        if (inTable) {
            setShown(false);  // until the table binds it to a row
        } else {
            setShown(!settings.hidden);
            setEnabled(!settings.disabled);
        }
    }
    ~WebControl() override {
        registry_[static_cast<std::size_t>(id_)] = nullptr;
        wsjs_remove(id_);
    }
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;

    int id() const { return id_; }
    const NativeEvents& events() const { return events_; }

    void setText(const std::string& text) override {
        if (wsjs_text(id_, text.c_str()) != 0) {
            fit();
        }
    }
    void setTop(float top) override {
        rect_.top = top;
        wsjs_top(id_, px(top) - px(tableTop_), px(top + rect_.height) - px(top));
    }
    void setShown(bool shown) override {
        shown_ = shown;
        wsjs_shown(id_, shown ? 1 : 0);
        fit();
    }
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (kind_ == Kind::Button) {
            wsjs_enabled(id_, enabled ? 1 : 0);
        }
    }
    void setReadOnly(bool readOnly) override {
        if (kind_ == Kind::TextBox) {
            wsjs_read_only(id_, readOnly ? 1 : 0);
        }
    }
    void setNumeric(bool numeric) override {
        if (kind_ == Kind::TextBox) {
            wsjs_numeric(id_, numeric ? 1 : 0);
        }
    }
    void setNames(std::optional<std::size_t>, const std::string& objectName,
                  const std::string& accessibleName) override {
        wsjs_names(id_, objectName.c_str(), accessibleName.c_str());
    }
    void setFocus(FocusBy how) override { wsjs_focus(id_, how == FocusBy::Program ? 0 : 1); }
    bool canTakeFocus() const override { return kind_ != Kind::Label && shown_ && enabled_; }
    std::string selectedText() const override {
        return read(wsjs_selected_size(id_), wsjs_selected);
    }
    void clearSelection() override { wsjs_clear_selection(id_); }

    std::string value() const { return read(wsjs_value_size(id_), wsjs_value); }

  private:
    // A caption that may shrink is drawn at the largest size at which it fits its label, found
    // as every toolkit finds it; the browser measures.
    void fit() {
        if (largest_ && shown_) {
            const double points = largestFittingSize(
                *largest_, [this](double size) { return wsjs_fits_at(id_, size) != 0; });
            wsjs_fits_at(id_, points);
        }
    }

    // A text of the JavaScript half, its size in UTF-8 asked first.
    std::string read(int size, void (*into)(int, char*, int)) const {
        std::string text(static_cast<std::size_t>(size), '\0');
        into(id_, text.data(), size + 1);
        return text;
    }

    std::vector<WebControl*>& registry_;
    int id_;
    Kind kind_;
    TwipsRect rect_;
    float tableTop_;  // where the table starts for its cells, which stand in its box; 0 else
    const NativeEvents& events_;
    bool shown_ = true;
    bool enabled_ = true;
    std::optional<double> largest_;  // the size a caption that may shrink is drawn at, at most
};

class WebForm final : public NativeForm, private TableView {
  public:
    WebForm(const FormSpec& settings, std::function<void()> closed)
        : settings_(settings), closed_(std::move(closed)) {
        page = this;
        const TwipsRect narrow = settings.narrow != nullptr ? settings.narrow->client : TwipsRect{};
        wsjs_form(settings.title, cssFamilies(Face::Song).c_str(), cssFamilies(Face::Hei).c_str(),
                  px(settings.client.width), px(settings.client.height), px(narrow.width),
                  px(narrow.height), static_cast<int>(settings.font.face), settings.font.points,
                  settings.font.bold ? 1 : 0);
    }
    ~WebForm() override {
        wsjs_destroy();
        page = nullptr;
    }
    WebForm(const WebForm&) = delete;
    WebForm& operator=(const WebForm&) = delete;

    std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings, std::size_t,
                                               const NativeEvents& events) override {
        auto control = std::make_unique<WebControl>(controls_, settings, false, 0.0f, events);
        if (settings_.narrow != nullptr) {
            const auto& places = settings_.narrow->places;
            const auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) {
                return std::string_view(p.name) == settings.name;
            });
            if (place != places.end()) {
                wsjs_narrow_place(control->id(), px(place->left), px(place->top));
            }
        }
        return control;
    }
    TableView& makeTableView() override {
        const TwipsRect& area = settings_.table;
        const TwipsRect narrow = settings_.narrow != nullptr ? settings_.narrow->table : area;
        const PixelRect at = twipsToPixels(area, kPixelsPerInch);
        const PixelRect narrowAt = twipsToPixels(narrow, kPixelsPerInch);
        wsjs_table(at.left, at.top, at.width(), at.height(), narrowAt.left, narrowAt.top,
                   narrowAt.width(), narrowAt.height());
        return *this;
    }
    void showMessageBox(const std::string& text, MessageBoxStyle style,
                        const std::string& title) override {
        wsjs_message_box(text.c_str(), static_cast<int>(style), title.c_str());
    }
    void copyToClipboard(const std::string& text) override { wsjs_copy(text.c_str()); }
    void show() override { wsjs_show(); }
    void close() override { wsjs_close(); }

    // What the JavaScript half reports.
    void report(int id, int what) {
        WebControl* control = id >= 0 && static_cast<std::size_t>(id) < controls_.size()
                                  ? controls_[static_cast<std::size_t>(id)]
                                  : nullptr;
        if (control == nullptr) {
            return;
        }
        const NativeEvents& events = control->events();
        switch (static_cast<Report>(what)) {
            case Report::Changed:
                if (events.changed) {
                    events.changed(control->value());
                }
                break;
            case Report::Focused:
                if (events.focused) {
                    events.focused();
                }
                break;
            case Report::Clicked:
                if (events.clicked) {
                    events.clicked();
                }
                break;
            case Report::Selected:
                if (events.selected) {
                    events.selected();
                }
                break;
        }
    }
    bool key(const KeyPress& press) { return host().key(press); }
    void pressed() { host().pressed(); }
    void scrolled() {
        if (table() != nullptr) {
            table()->scrolled();
        }
    }
    void messageBoxClosed() { host().messageBoxClosed(); }
    void ended() {
        if (closed_) {
            std::exchange(closed_, nullptr)();
        }
    }

  private:
    std::unique_ptr<NativeControl> makeCell(const ControlSpec& column, std::size_t,
                                            const NativeEvents& events) override {
        return std::make_unique<WebControl>(controls_, column, true, settings_.table.top, events);
    }
    void setContentHeight(float twips) override { wsjs_content_height(px(twips)); }
    float scrollTop() const override {
        return static_cast<float>(wsjs_scroll_top() * kTwipsPerPixel);
    }
    float viewHeight() const override {
        return static_cast<float>(wsjs_view_height() * kTwipsPerPixel);
    }
    void scrollTo(float twips) override { wsjs_scroll_to(twips / kTwipsPerPixel); }
    void setRowCount(std::size_t rows) override { wsjs_row_count(static_cast<int>(rows)); }
    void moveCells(std::span<const CellMove> moves) override {
        for (const CellMove& move : moves) {
            wsjs_move(static_cast<WebControl*>(move.cell)->id(),
                      move.after != nullptr ? static_cast<WebControl*>(move.after)->id() : -1);
        }
    }

    FormSpec settings_;
    std::function<void()> closed_;
    // Every control made, by the id the JavaScript half knows it by; a destroyed one leaves
    // its place empty, so that a report that comes late finds nothing.
    std::vector<WebControl*> controls_;
};

}  // namespace

std::unique_ptr<Form> makeForm(const FormSpec& settings, std::function<void()> closed) {
    return forms::makeForm(settings, std::make_unique<WebForm>(settings, std::move(closed)));
}

}  // namespace forms::web

// Called by the JavaScript half, each from an event of its own.
extern "C" {
EMSCRIPTEN_KEEPALIVE void ws_web_report(int id, int what) {
    if (forms::web::page != nullptr) {
        forms::web::page->report(id, what);
    }
}
// A key by the number of its KeyPress::Name, and the modifiers held.
EMSCRIPTEN_KEEPALIVE int ws_web_key(int name, int shift, int control, int alt, int meta) {
    const forms::KeyPress press{.name = static_cast<forms::KeyPress::Name>(name),
                                .shift = shift != 0,
                                .control = control != 0,
                                .alt = alt != 0,
                                .meta = meta != 0};
    return forms::web::page != nullptr && forms::web::page->key(press) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ws_web_pressed() {
    if (forms::web::page != nullptr) {
        forms::web::page->pressed();
    }
}
EMSCRIPTEN_KEEPALIVE void ws_web_scrolled() {
    if (forms::web::page != nullptr) {
        forms::web::page->scrolled();
    }
}
EMSCRIPTEN_KEEPALIVE void ws_web_box_closed() {
    if (forms::web::page != nullptr) {
        forms::web::page->messageBoxClosed();
    }
}
EMSCRIPTEN_KEEPALIVE void ws_web_closed() {
    if (forms::web::page != nullptr) {
        forms::web::page->ended();
    }
}
}
