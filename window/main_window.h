// SPDX-License-Identifier: MIT
// Form1, the program's only window: the binding of its controls and events to the course sheet
// it owns, on the layout of form1_layout.h.
//
// The window keeps no state besides the sheet. Each handled event runs one sheet operation
// and then showSheet() brings every control in line with the sheet; typing flows the other
// way, into the sheet, as it happens. It is written against the forms layer alone, so the
// same window runs on every toolkit behind that layer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "course_sheet.h"
#include "form1_layout.h"
#include "forms_runtime.h"

class Form1 final : private ws::RowObserver {
  public:
    // Builds the window on the given form, which it owns from then on.
    explicit Form1(std::unique_ptr<forms::Form> form);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    void show() { form_->show(); }
    const ws::CourseSheet& sheet() const { return sheet_; }

    // The window and its controls as data, the controls in focus order.
    static const forms::FormSpec& form();
    static std::span<const forms::ControlSpec> layout();

    // The window's texts that the layout leaves to us.
    static constexpr const char* kTitle = form1::kTitle;
    static constexpr const char* kFooter = form1::kFooter;

  private:
    void rowAdded(std::size_t index) override;
    void rowRemoved(std::size_t index) override;

    void showSheet();
    void showRow(std::size_t index);
    // The focus goes, after an error message is closed, to the field the user must correct,
    // where there is one.
    void reportError(const std::string& text, forms::TextBox* fieldAtFault);
    // After a step that the student follows by typing into the rows, the focus goes to the
    // first course name or score, scrolled into view: a button that disabled itself would pass
    // it on to the next control in order instead, which after 准备计算 is 退出.
    void focusFirstRow();

    void confirmCount();        // command1
    void prepareCalculation();  // Command3
    void editCourses();         // Command2
    void computeResult();       // Command4
    void clearScores();         // Command5
    void scoreLostFocus(std::size_t index);
    void entryChanged(std::size_t index, const std::string& text);
    void creditChanged(std::size_t index, const std::string& text);

    ws::CourseSheet sheet_;
    // What the controls show of each row, so that showSheet() touches only what changed.
    std::vector<ws::CourseRow> shown_;

    // The form goes before anything above it, so no control outlives what its events reach.
    std::unique_ptr<forms::Form> form_;
    // In focus order, made in this order from the layout.
    forms::Label& label1_;
    forms::TextBox& text1_;
    forms::Button& command1_;
    forms::Button& command3_;
    forms::Button& command6_;
    forms::ControlArray<forms::TextBox>& text2_;
    forms::ControlArray<forms::Label>& label2_;
    forms::ControlArray<forms::TextBox>& text3_;
    forms::Label& label3_;
    forms::ControlArray<forms::TextBox>& text4_;
    forms::Label& label4_;
    forms::Button& command2_;
    forms::Label& label5_;
    forms::Button& command4_;
    forms::Label& label6_;
    forms::Button& command5_;
    forms::Label& label7_;
    forms::Label& label8_;
};
