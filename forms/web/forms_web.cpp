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

#include "bridge_web.h"
#include "font_faces.h"
#include "form_core.h"
#include "native_form.h"
#include "text_fit.h"
#include "twips.h"

// The JavaScript half's functions, grouped by its file (form_window_web.js, controls_web.js,
// ...); these only hand them their arguments, a structure of bridge_web.h read whole by its
// reader. A text it hands back comes as its size in UTF-8, then by wsjs_take_text.
// clang-format off
EM_JS(void, wsjs_form, (const forms::web::bridge::FormArgs* form), {
    formMake(readFormArgs(form));
});
// UTF8ToString makes a JavaScript string of its own, so the C++ text need only last until the call
// returns. Callers can therefore pass the c_str() of a temporary or a local string.
EM_JS(void, wsjs_copy, (const char* text), { formCopy(UTF8ToString(text)); });
EM_JS(void, wsjs_show, (), { formShow(); });
EM_JS(void, wsjs_close, (), { formClose(); });
EM_JS(void, wsjs_destroy, (), { formDestroy(); });

EM_JS(void, wsjs_remove, (int id), { controlRemove(id); });
EM_JS(void, wsjs_top, (int id, int top, int height), { controlTop(id, top, height); });
// The reader turns the structure at this address into an object before anything else sees it, so
// the caller may build the structure on its stack.
EM_JS(void, wsjs_finger_layout, (const forms::web::bridge::LayoutArgs* layout), {
    formFingerLayout(readLayoutArgs(layout));
});
EM_JS(void, wsjs_finger_place, (const forms::web::bridge::PlaceArgs* place), {
    controlFingerPlace(readPlaceArgs(place));
});
EM_JS(void, wsjs_finger_top, (int id, int top, int height), { controlFingerTop(id, top, height); });
EM_JS(void, wsjs_shown, (int id, int shown), { controlShown(id, shown); });
EM_JS(void, wsjs_names, (int id, int row, const char* name, const char* accessibleName), {
    controlNames(id, row, UTF8ToString(name), UTF8ToString(accessibleName));
});
EM_JS(void, wsjs_description, (int id, const char* text), {
    controlDescription(id, UTF8ToString(text));
});
EM_JS(void, wsjs_focus, (int id, int selectAll), { controlFocus(id, selectAll); });
EM_JS(void, wsjs_caption, (int id, const char* text), { controlCaption(id, UTF8ToString(text)); });
EM_JS(void, wsjs_tool_tip, (int id, const char* text), { controlToolTip(id, UTF8ToString(text)); });
// `size` counts the bytes of the buffer, not of the text: taken() passes one more than the text's
// length, for the terminating zero.
EM_JS(void, wsjs_take_text, (char* into, int size), { takeText(into, size); });

EM_JS(void, wsjs_label, (const forms::web::bridge::ControlArgs* label), {
    labelMake(readControlArgs(label));
});
// Used in two ways by WebControl::fit(): as the test while it searches for a size, and once more
// at the size found, where the answer is ignored and the call is made for its effect on the label.
EM_JS(int, wsjs_label_fits_at, (int id, double points), { return labelFitsAt(id, points); });
EM_JS(int, wsjs_label_selection, (int id), { return handText(labelSelection(id)); });
EM_JS(void, wsjs_label_clear_selection, (int id), { labelClearSelection(id); });

EM_JS(void, wsjs_text_box, (const forms::web::bridge::ControlArgs* textBox), {
    textBoxMake(readControlArgs(textBox));
});
EM_JS(void, wsjs_text_box_text, (int id, const char* text), {
    textBoxText(id, UTF8ToString(text));
});
EM_JS(int, wsjs_text_box_value, (int id), { return handText(textBoxValue(id)); });
EM_JS(void, wsjs_text_box_read_only, (int id, int readOnly), { textBoxReadOnly(id, readOnly); });
EM_JS(void, wsjs_text_box_numeric, (int id, int numeric), { textBoxNumeric(id, numeric); });
EM_JS(int, wsjs_text_box_selection, (int id), { return handText(textBoxSelection(id)); });
EM_JS(void, wsjs_text_box_clear_selection, (int id), { textBoxClearSelection(id); });

EM_JS(void, wsjs_button, (const forms::web::bridge::ControlArgs* button), {
    buttonMake(readControlArgs(button));
});
EM_JS(void, wsjs_button_enabled, (int id, int enabled), { buttonEnabled(id, enabled); });

EM_JS(void, wsjs_table, (const forms::web::bridge::TableArgs* table), {
    tableMake(readTableArgs(table));
});
EM_JS(void, wsjs_content_height, (int height), { tableContentHeight(height); });
// Scroll places and view heights cross as doubles, since a browser may scroll by parts of a pixel;
// the height of the content is set in whole pixels.
EM_JS(double, wsjs_scroll_top, (), { return tableScrollTop(); });
EM_JS(double, wsjs_view_height, (), { return tableViewHeight(); });
EM_JS(void, wsjs_scroll_to, (double top), { tableScrollTo(top); });
EM_JS(void, wsjs_row_count, (int rows), { tableRowCount(rows); });
EM_JS(double, wsjs_grown_height, (const char* text), {
    return tableGrownHeight(UTF8ToString(text));
});

EM_JS(void, wsjs_message_box, (const char* text, int style, const char* title), {
    messageBoxShow(UTF8ToString(text), style, UTF8ToString(title));
});
// clang-format on

namespace forms::web {
namespace {

// Each edge is rounded on its own, so that controls that meet in twips meet in pixels.
int px(double twips) {
    // Used for single edges. A width or height is got as the difference of two rounded edges, not
    // by rounding the length itself.
    return twipsToPixels(twips, kPixelsPerInch);
}

// The faces that stand for a layout face, by preference, as a CSS font-family.
std::string cssFamilies(Face face) {
    std::string css;
    // Each name is quoted, as a family name with spaces or unusual characters may need, and every
    // one after the first is preceded by a comma: two faces A and B give "A", "B". No faces give
    // an empty text.
    for (const std::string_view name : preferredFaces(face)) {
        css += css.empty() ? "\"" : ", \"";
        css += name;
        css += '"';
    }
    return css;
}

// The face crosses as the enum's number, which the JavaScript half knows as FACE_SONG and
// FACE_HEI. A control without a font of its own doesn't come here: it sends a default
// bridge::Font, whose face is kFormFace.
bridge::Font fontOf(const FontSpec& font) {
    return {.face = static_cast<int>(font.face), .points = font.points, .bold = font.bold};
}

// The first place of that name, or null where there is none, which callers take to mean that the
// arrangement says nothing of the control. The pointer is into the span's own storage and lasts no
// longer than it.
const Place* placeNamed(std::span<const Place> places, std::string_view name) {
    const auto place =
        std::find_if(places.begin(), places.end(), [&](const Place& p) { return name == p.name; });
    return place != places.end() ? &*place : nullptr;
}

// Where a control stands in the layout for fingers of that number (-1: a cell, in every one).
void placeForFingers(int id, int layout, const Place& place) {
    const bridge::PlaceArgs args{.id = id,
                                 .layout = layout,
                                 .rect = twipsToPixels(place.rect, kPixelsPerInch),
                                 .points = place.points};
    // The structure is read during the call, so the local may go as soon as it returns.
    wsjs_finger_place(&args);
}

class WebForm;
// Set at the start of WebForm's constructor and cleared at the end of its destructor. The exported
// functions at the end test it first, so an event that arrives with no form does nothing.
WebForm* page = nullptr;  // the page's one form, which the JavaScript half reports to

// One label, text box or button. Its element belongs to the JavaScript half and is reached by id,
// the control's index in the registry it shares with its form; setters pass changes on by that id,
// and reports find their way back by it. What later calls need again, such as the place and
// whether it is shown or enabled, is kept here too.
class WebControl final : public NativeControl {
  public:
    // The registry and the events are held by reference, so both must outlive the control.
    // `tableTop` is in twips from the top of the form, and is 0 for a control outside the table.
    WebControl(std::vector<WebControl*>& registry, const ControlSpec& settings, bool inTable,
               float tableTop, const NativeEvents& events)
        : registry_(registry),
          id_(static_cast<int>(registry.size())),
          kind_(settings.kind),
          rect_(settings.rect),
          tableTop_(tableTop),
          events_(events) {
        // Has to be set before the calls to setText and setShown below, since both end in fit(),
        // which does nothing while there is no largest size.
        if (settings.shrinkToFit) {
            largest_ = settings.font.value_or(FontSpec{}).points;
        }
        // The id was taken from the registry's size just before, so the control lands at exactly
        // that index. Slots are emptied and not erased, so an id is not given out twice.
        registry_.push_back(this);
        // The width is the right edge in pixels less the left. At 96 pixels an inch, a left of 100
        // twips and a width of 100 give edges of 7 and 13, so a width of 6; rounding the width
        // alone would give 7, and overlap a neighbour that starts at 200 twips.
        const bridge::ControlArgs control{
            .id = id_,
            .inTable = inTable,
            .header = inTable && settings.header != nullptr ? settings.header : "",
            .left = px(rect_.left),
            .width = px(rect_.left + rect_.width) - px(rect_.left),
            .font = settings.font ? fontOf(*settings.font) : bridge::Font{},
            .selectable = settings.selectable,
            .shrinkToFit = settings.shrinkToFit,
            .status = settings.status,
            .elide = settings.elide};
        switch (kind_) {
            case Kind::Label:
                wsjs_label(&control);
                break;
            case Kind::TextBox:
                wsjs_text_box(&control);
                break;
            case Kind::Button:
                wsjs_button(&control);
                break;
        }
        // A row of -1 stands for none. A cell starts without a name, since the column's name alone
        // would not tell its rows apart; setNames gives it one with its row.
        wsjs_names(id_, -1, inTable ? "" : settings.name,
                   settings.accessibleName != nullptr ? settings.accessibleName : "");
        // The element must exist by now, as these calls reach it by id. They are made for every
        // kind, and the setters themselves pass over what doesn't apply to it. The class is final,
        // so virtual calls from the constructor reach the methods meant.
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
        // The slot is emptied before the element is removed, so that an event the removal itself
        // sets off finds no control in WebForm::report.
        registry_[static_cast<std::size_t>(id_)] = nullptr;
        wsjs_remove(id_);
    }
    // A copy would share the id, and whichever went first would remove the element of both.
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;

    int id() const { return id_; }
    const NativeEvents& events() const { return events_; }

    // A new caption may need another size, so a label is fitted afresh; the text of a text box
    // keeps its size.
    void setText(const std::string& text) override {
        if (kind_ == Kind::TextBox) {
            wsjs_text_box_text(id_, text.c_str());
        } else {
            wsjs_caption(id_, text.c_str());
            fit();
        }
    }
    // The table's top is rounded on its own and then taken off, so a cell stands where it would in
    // the form. At 96 pixels an inch, a table at 1000 twips and a cell at 1250 give 83 - 67 = 16,
    // where rounding the 250 between them would give 17.
    void setTop(float top) override {
        rect_.top = top;
        wsjs_top(id_, px(top) - px(tableTop_), px(top + rect_.height) - px(top));
    }
    // Unlike setTop, this leaves rect_ alone: the place in the form's own arrangement is kept
    // apart from the one for fingers.
    void setFingerPlace(float top, float height) override {
        wsjs_finger_top(id_, px(top) - px(tableTop_), px(top + height) - px(top));
    }
    // fit() comes last because it measures only a control that is shown. A caption changed while
    // hidden is thus fitted here, once it appears.
    void setShown(bool shown) override {
        shown_ = shown;
        wsjs_shown(id_, shown ? 1 : 0);
        fit();
    }
    // Recorded for every kind, because canTakeFocus reads it, though only a button has its element
    // told.
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (kind_ == Kind::Button) {
            wsjs_button_enabled(id_, enabled ? 1 : 0);
        }
    }
    void setReadOnly(bool readOnly) override {
        if (kind_ == Kind::TextBox) {
            wsjs_text_box_read_only(id_, readOnly ? 1 : 0);
        }
    }
    void setNumeric(bool numeric) override {
        if (kind_ == Kind::TextBox) {
            wsjs_text_box_numeric(id_, numeric ? 1 : 0);
        }
    }
    void setNames(std::optional<std::size_t> row, const std::string& objectName,
                  const std::string& accessibleName) override {
        wsjs_names(id_, row ? static_cast<int>(*row) : -1, objectName.c_str(),
                   accessibleName.c_str());
    }
    void setDescription(const std::string& description) override {
        wsjs_description(id_, description.c_str());
    }
    void setToolTip(const std::string& text) override { wsjs_tool_tip(id_, text.c_str()); }
    void setFocus(FocusBy how) override {
        // The text is selected whole when the user moves into a text box, but left as it is when
        // the program sets the focus.
        wsjs_focus(id_, kind_ == Kind::TextBox && how != FocusBy::Program ? 1 : 0);
    }
    // Answered from the state kept here, without asking the browser. A cell not yet bound to a row
    // is hidden, and so is passed over.
    bool canTakeFocus() const override { return kind_ != Kind::Label && shown_ && enabled_; }
    std::string selectedText() const override {
        switch (kind_) {
            case Kind::TextBox:
                // The call hands back a size and taken() fetches the text at once, so no other
                // text can be handed over in between.
                return taken(wsjs_text_box_selection(id_));
            case Kind::Label:
                return taken(wsjs_label_selection(id_));
            case Kind::Button:
                break;
        }
        return {};
    }
    void clearSelection() override {
        if (kind_ == Kind::TextBox) {
            wsjs_text_box_clear_selection(id_);
        } else if (kind_ == Kind::Label) {
            wsjs_label_clear_selection(id_);
        }
    }

    // No copy of the text is kept on this side; it is asked for each time.
    std::string value() const { return taken(wsjs_text_box_value(id_)); }

  private:
    // A caption that may shrink is drawn at the largest size at which it fits its label, found
    // as every toolkit finds it; the browser measures.
    void fit() {
        if (largest_ && shown_) {
            // Say the largest is 10 points and the caption fits up to 8.3. After 10 fails, the
            // search tries 5.5 and 7.75, which fit, 8.75, which doesn't, 8.25, which does, and
            // 8.5, which doesn't, and gives 8.25.
            const double points = largestFittingSize(
                *largest_, [this](double size) { return wsjs_label_fits_at(id_, size) != 0; });
            // The size tried last need not be the one found (8.5 against 8.25 in that case), so
            // the label is put at the size found. At the least size it may still not fit.
            wsjs_label_fits_at(id_, points);
        }
    }

    // The text the JavaScript half has just handed back, of `size` bytes in UTF-8.
    static std::string taken(int size) {
        std::string text(static_cast<std::size_t>(size), '\0');
        // The extra byte is for the terminating zero, which falls on the string's own terminator,
        // so the string keeps its length of `size`. An empty text works the same way, with a
        // buffer of one byte.
        wsjs_take_text(text.data(), size + 1);
        return text;
    }

    std::vector<WebControl*>& registry_;
    int id_;
    Kind kind_;
    TwipsRect rect_;
    float tableTop_;  // where the table starts for its cells, which stand in its box; 0 else
    const NativeEvents& events_;
    // True from the start, so that the constructor's setText already fits the caption.
    bool shown_ = true;
    bool enabled_ = true;
    std::optional<double> largest_;  // the size a caption that may shrink is drawn at, at most
};

// The browser's form, which is also the view of its row table. Controls and cells alike enter
// controls_ as they are made, and what the JavaScript half reports comes in through report, key
// and arranged, which pass it to the control's events, the host or the table.
class WebForm final : public NativeForm, private TableView {
  public:
    WebForm(const FormSpec& settings, std::function<void()> closed)
        : settings_(settings), closed_(std::move(closed)) {
        page = this;
        // Named locals, because FormArgs holds only pointers to their characters, which must last
        // until wsjs_form returns.
        const std::string song = cssFamilies(Face::Song);
        const std::string hei = cssFamilies(Face::Hei);
        const bridge::FormArgs form{
            .title = settings.title,
            .songFaces = song.c_str(),
            .heiFaces = hei.c_str(),
            .size = {.width = px(settings.client.width), .height = px(settings.client.height)},
            .font = fontOf(settings.font)};
        wsjs_form(&form);
        // The index sent here is the number by which makeControl later says which layout a place
        // belongs to, so both must go through the same list in the same order.
        for (std::size_t i = 0; i < fingerLayouts().size(); ++i) {
            const FingerLayout& layout = fingerLayouts()[i];
            const bridge::LayoutArgs args{
                .index = static_cast<int>(i),
                .fromWidth = px(layout.fromWidth),
                .size = {.width = px(layout.client.width), .height = px(layout.client.height)},
                .table = twipsToPixels(layout.table, kPixelsPerInch)};
            wsjs_finger_layout(&args);
        }
    }
    ~WebForm() override {
        // The page is taken down while `page` is still set, and only then is the form put out of
        // reach of events.
        wsjs_destroy();
        page = nullptr;
    }
    WebForm(const WebForm&) = delete;
    WebForm& operator=(const WebForm&) = delete;

    std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings, std::size_t,
                                               const NativeEvents& events) override {
        auto control = std::make_unique<WebControl>(controls_, settings, false, 0.0f, events);
        // A control may have a place in several layouts or in none; a layout that doesn't name it
        // is passed over, and nothing is sent for it.
        for (std::size_t i = 0; i < fingerLayouts().size(); ++i) {
            if (const Place* place = placeNamed(fingerLayouts()[i].places, settings.name)) {
                placeForFingers(control->id(), static_cast<int>(i), *place);
            }
        }
        return control;
    }
    TableView& makeTableView() override {
        // The width and type of the growing cell stay 0, which means that no row grows, unless the
        // narrow arrangement names such a cell and has a place for it.
        bridge::TableArgs table{.wide = twipsToPixels(settings_.table, kPixelsPerInch)};
        if (const Place* grows = settings_.narrow != nullptr && settings_.narrow->grows != nullptr
                                     ? placeNamed(settings_.narrow->cells, settings_.narrow->grows)
                                     : nullptr) {
            table.growsWidth = px(grows->rect.left + grows->rect.width) - px(grows->rect.left);
            // A size the arrangement leaves out is the form's: the column, with a font that may
            // be its own, is added only later.
            table.growsPoints = grows->points > 0 ? grows->points : settings_.font.points;
        }
        wsjs_table(&table);
        // The view is this object itself, so the reference is good for as long as the form is.
        return *this;
    }
    void showMessageBox(const std::string& text, MessageBoxStyle style,
                        const std::string& title) override {
        // There is no answer to wait for: that the box was closed comes back later as
        // FormReport::MessageBoxClosed.
        wsjs_message_box(text.c_str(), static_cast<int>(style), title.c_str());
    }
    void copyToClipboard(const std::string& text) override { wsjs_copy(text.c_str()); }
    void show() override { wsjs_show(); }
    // This only asks for the closing. `closed_` runs when the JavaScript half reports
    // FormReport::Ended.
    void close() override { wsjs_close(); }

    // What the JavaScript half reports: of a control, a key, of the form.
    void report(int id, int what) {
        // An id out of range, or one whose control has been destroyed, gives null, and the report
        // is dropped.
        WebControl* control = id >= 0 && static_cast<std::size_t>(id) < controls_.size()
                                  ? controls_[static_cast<std::size_t>(id)]
                                  : nullptr;
        if (control == nullptr) {
            return;
        }
        const NativeEvents& events = control->events();
        // A handler may be left unset, and calling an empty std::function throws, so each is
        // tested first. Changed alone carries something with it: the text as it is now.
        switch (static_cast<bridge::Report>(what)) {
            case bridge::Report::Changed:
                if (events.changed) {
                    events.changed(control->value());
                }
                break;
            case bridge::Report::Focused:
                if (events.focused) {
                    events.focused();
                }
                break;
            case bridge::Report::Clicked:
                if (events.clicked) {
                    events.clicked();
                }
                break;
            case bridge::Report::Selected:
                if (events.selected) {
                    events.selected();
                }
                break;
        }
    }
    // The result goes back through ws_web_key, so the JavaScript half learns whether the host took
    // the key.
    bool key(const KeyPress& press) { return host().key(press); }
    void arranged(Arrangement arrangement) { host().arranged(arrangement); }
    void report(bridge::FormReport what) {
        switch (what) {
            case bridge::FormReport::Pressed:
                host().pressed();
                break;
            case bridge::FormReport::Scrolled:
                if (table() != nullptr) {
                    table()->scrolled();
                }
                break;
            case bridge::FormReport::MessageBoxClosed:
                host().messageBoxClosed();
                break;
            case bridge::FormReport::Ended:
                if (closed_) {
                    // Emptied before it is called, so a second report of the end does nothing. The
                    // function runs from a temporary, and so stays whole even if it destroys this
                    // form.
                    std::exchange(closed_, nullptr)();
                }
                break;
        }
    }

  private:
    std::unique_ptr<NativeControl> makeCell(const ControlSpec& column, std::size_t,
                                            const NativeEvents& events) override {
        // The table's top goes with the cell because cells are placed within the table's box. Its
        // place for fingers is sent once, under -1, since it is the same in every layout.
        auto cell =
            std::make_unique<WebControl>(controls_, column, true, settings_.table.top, events);
        if (const Place* place = settings_.narrow != nullptr
                                     ? placeNamed(settings_.narrow->cells, column.name)
                                     : nullptr) {
            placeForFingers(cell->id(), -1, *place);
        }
        return cell;
    }
    float grownHeight(const std::string& text) const override {
        return static_cast<float>(wsjs_grown_height(text.c_str()) * kTwipsPerPixel);
    }
    std::span<const FingerLayout> fingerLayouts() const {
        // An empty span where there is no narrow arrangement, so that the loops over the layouts
        // simply don't run.
        return settings_.narrow != nullptr ? settings_.narrow->layouts
                                           : std::span<const FingerLayout>();
    }
    void setContentHeight(float twips) override { wsjs_content_height(px(twips)); }
    float scrollTop() const override {
        return static_cast<float>(wsjs_scroll_top() * kTwipsPerPixel);
    }
    float viewHeight() const override {
        return static_cast<float>(wsjs_view_height() * kTwipsPerPixel);
    }
    // The inverse of scrollTop, and not rounded to a whole pixel as px would do, so a place read
    // and then set again doesn't drift.
    void scrollTo(float twips) override { wsjs_scroll_to(twips / kTwipsPerPixel); }
    void setRowCount(std::size_t rows) override { wsjs_row_count(static_cast<int>(rows)); }
    // Each row in view is an element of its own, which its cells join as they are named for
    // it, and the rows stand in the order of their indices: the order holds without moves.
    void moveCells(std::span<const CellMove>) override {}

    // Kept because the table and its cells are made after the constructor has returned, and take
    // their places from it.
    FormSpec settings_;
    std::function<void()> closed_;
    // Every control made, by the id the JavaScript half knows it by; a destroyed one leaves
    // its place empty, so that a report that comes late finds nothing.
    std::vector<WebControl*> controls_;
};

}  // namespace

std::unique_ptr<Form> makeForm(const FormSpec& settings, std::function<void()> closed) {
    // The new form is handed its window, which it then owns; `closed` stays with the window, which
    // is where the end is reported.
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
// A key by the number of its KeyPress::Name, and the bits of the modifiers held.
EMSCRIPTEN_KEEPALIVE int ws_web_key(int name, int modifiers) {
    using forms::web::bridge::held;
    using forms::web::bridge::Modifier;
    // Each modifier is one bit: 5 is 1 + 4, so Shift and Alt are held and the other two are not.
    const forms::KeyPress press{.name = static_cast<forms::KeyPress::Name>(name),
                                .shift = held(modifiers, Modifier::Shift),
                                .control = held(modifiers, Modifier::Control),
                                .alt = held(modifiers, Modifier::Alt),
                                .meta = held(modifiers, Modifier::Meta)};
    // 1 if the host took the key, 0 if it didn't or if there is no form.
    return forms::web::page != nullptr && forms::web::page->key(press) ? 1 : 0;
}
// The arrangement that stands from now on, by the number of its forms::Arrangement.
EMSCRIPTEN_KEEPALIVE void ws_web_arranged(int arrangement) {
    if (forms::web::page != nullptr) {
        forms::web::page->arranged(static_cast<forms::Arrangement>(arrangement));
    }
}
EMSCRIPTEN_KEEPALIVE void ws_web_form_report(int what) {
    if (forms::web::page != nullptr) {
        // The cast also chooses the function: `report` with a FormReport alone is the form's, and
        // with an id and a number a control's.
        forms::web::page->report(static_cast<forms::web::bridge::FormReport>(what));
    }
}
}
