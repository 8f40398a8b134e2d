// Form1, the program's only window: its layout, and the binding of its controls and events
// to the course sheet it owns.
//
// The window keeps no state besides the sheet. Each handled event runs one sheet operation
// and then showSheet() brings every control in line with the sheet; typing flows the other
// way, into the sheet, as it happens.
#pragma once

#include <QWidget>

#include <optional>
#include <span>
#include <vector>

#include "course_sheet.h"
#include "forms_runtime.h"

class QScrollArea;

class Form1 : public QWidget, private ws::RowObserver {
  public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    const ws::CourseSheet& sheet() const { return sheet_; }

    // The window's controls as data, in focus order.
    enum class ControlKind { Label, TextBox, Button };
    struct ControlSpec {
        const char* name;
        ControlKind kind;
        const char* text;
        forms::TwipsRect rect;
        std::optional<forms::FontSpec> font;  // empty: the window's interface font
        bool inTable = false;                 // element 0 of a row array, in the course table
        bool hidden = false;
        bool disabled = false;
        bool readOnly = false;
    };
    static std::span<const ControlSpec> layout();
    static constexpr forms::FontSpec kInterfaceFont{forms::Face::Song, 9, false};
    static constexpr forms::TwipsRect kClient{0, 0, 10155, 7575};

    // The window's texts that the layout leaves to us.
    static constexpr const char* kTitle = "加权成绩计算器---------weighted-score 项目组制作";
    static constexpr const char* kFooter = "本工具由 weighted-score 项目组制作";

  private:
    void rowAdded(std::size_t index) override;
    void rowRemoved(std::size_t index) override;

    void createControls();
    void bindRow(std::size_t index);
    void showSheet();
    void showRow(std::size_t index);
    void showResult();
    void fitTableToRows();
    // The focus goes, after an error message is closed, to the field the user must correct,
    // where there is one.
    void reportError(const QString& text, QWidget* fieldAtFault);

    void confirmCount();        // command1
    void prepareCalculation();  // Command3
    void editCourses();         // Command2
    void computeResult();       // Command4
    void clearScores();         // Command5
    void scoreLostFocus(std::size_t index);

    ws::CourseSheet sheet_;
    // What the controls show of each row, so that showSheet() touches only what changed.
    std::vector<ws::CourseRow> shown_;

    forms::TextBox* text1_ = nullptr;
    forms::Button* command1_ = nullptr;
    forms::Button* command2_ = nullptr;
    forms::Button* command3_ = nullptr;
    forms::Button* command4_ = nullptr;
    forms::Button* command5_ = nullptr;
    forms::Button* command6_ = nullptr;
    forms::Label* label5_ = nullptr;
    forms::Label* label6_ = nullptr;
    forms::ControlArray<forms::TextBox> text2_;
    forms::ControlArray<forms::Label> label2_;
    forms::ControlArray<forms::TextBox> text3_;
    forms::ControlArray<forms::TextBox> text4_;
    forms::TextBoxEvents countEvents_;
    forms::TextBoxEvents entryEvents_;
    forms::TextBoxEvents creditEvents_;
    // The course table, which scrolls once its rows reach below the client area.
    QScrollArea* table_ = nullptr;
    forms::Container* tableRows_ = nullptr;
};
