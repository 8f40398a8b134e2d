// SPDX-License-Identifier: MIT
#include "handler_log.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace behaviour {
namespace {

// Wraps one form in another: each call goes on to the inner form, and the controls handed back are
// the inner form's own. Only handlers change on the way in: a click or lostFocus handler is
// replaced by one that appends a line to the shared log and then runs the original. These handlers
// hold a pointer to this object, so it must still exist when one of them runs.
class LoggingForm final : public forms::Form {
  public:
    LoggingForm(std::unique_ptr<forms::Form> form, std::vector<std::string>& log)
        : form_(std::move(form)), log_(log) {}

    forms::Label& addLabel(const forms::ControlSpec& settings) override {
        return form_->addLabel(settings);
    }
    forms::TextBox& addTextBox(const forms::ControlSpec& settings,
                               forms::TextBoxEvents events) override {
        return form_->addTextBox(settings, logged(settings, false, std::move(events)));
    }
    forms::Button& addButton(const forms::ControlSpec& settings,
                             std::function<void()> clicked) override {
        // An empty handler is passed on empty. Wrapped, it would log a click and then throw
        // std::bad_function_call.
        if (clicked) {
            // The closure keeps its own copy of the name, so it does not depend on `settings`
            // after this call.
            clicked = [this, name = std::string(settings.name), clicked = std::move(clicked)] {
                log_.push_back(name + ".Click");
                clicked();
            };
        }
        return form_->addButton(settings, std::move(clicked));
    }
    forms::ControlArray<forms::Label>& addLabelArray(const forms::ControlSpec& settings) override {
        return form_->addLabelArray(settings);
    }
    forms::ControlArray<forms::TextBox>& addTextBoxArray(const forms::ControlSpec& settings,
                                                         forms::TextBoxEvents events) override {
        return form_->addTextBoxArray(settings, logged(settings, true, std::move(events)));
    }
    void beginRowChanges() override { form_->beginRowChanges(); }
    void endRowChanges() override { form_->endRowChanges(); }
    void messageBox(const std::string& text, forms::MessageBoxStyle style,
                    const std::string& title) override {
        form_->messageBox(text, style, title);
    }
    void show() override { form_->show(); }
    void close() override { form_->close(); }

  private:
    forms::TextBoxEvents logged(const forms::ControlSpec& settings, bool array,
                                forms::TextBoxEvents events) {
        // Only lostFocus is wrapped; whatever else `events` holds reaches the inner form
        // unchanged.
        if (events.lostFocus) {
            events.lostFocus = [this, name = std::string(settings.name), array,
                                lostFocus = std::move(events.lostFocus)](std::size_t index) {
                // The index counts only for arrays: a single box named Text1 logs
                // "Text1.LostFocus" whatever index it is given.
                log_.push_back((array ? forms::elementName(name.c_str(), index) : name) +
                               ".LostFocus");
                lostFocus(index);
            };
        }
        return events;
    }

    std::unique_ptr<forms::Form> form_;
    std::vector<std::string>& log_;
};

}  // namespace

std::unique_ptr<forms::Form> logHandlers(std::unique_ptr<forms::Form> form,
                                         std::vector<std::string>& log) {
    return std::make_unique<LoggingForm>(std::move(form), log);
}

}  // namespace behaviour
