// SPDX-License-Identifier: MIT
// The native side of the forms layer on Qt 6 Widgets: a form is a top-level QWidget, its course
// table a scroll area, its controls QLineEdit, QLabel and QPushButton that keep their place in
// twips. The form's rules, and the course table itself, are the form core's (form_core.h); Qt
// supplies the window, its controls, the table's scroll area and the message box.
//
// What is here beyond makeForm() serves the program's start, the benchmarks and the Qt suite:
// the window widget behind a form, the faces and pixels the layout maps to, and a hook that
// replaces the message box.
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "course_table.h"
#include "forms_runtime.h"
#include "native_form.h"
#include "twips.h"

class QApplication;

namespace forms::qt {

// 96 logical pixels an inch, 15 twips a pixel; Qt's own high-DPI scaling does the rest.
inline constexpr double kPixelsPerInch = 96;
inline constexpr double kTwipsPerPixel = kTwipsPerInch / kPixelsPerInch;
int toPixels(double twips);
// Relative to an origin given in twips, as a control in a container is placed.
QRect toPixels(const TwipsRect& rect, QPointF origin = {});

QFont font(const FontSpec& wanted);

std::unique_ptr<Form> makeForm(const FormSpec& settings);
// The top-level widget of a form made by makeForm().
QWidget* widgetOf(Form& form);
// The course table of a form made by makeForm(), once it has one: its records, for the Qt
// suite and the benchmarks.
CourseTable* tableOf(Form& form);

using MessageBoxHandler = std::function<void(QWidget* parent, const QString& text,
                                             MessageBoxStyle style, const QString& title)>;
// Replaces the message box (for tests); an empty handler restores the real one.
void setMessageBoxHandler(MessageBoxHandler handler);

// Loads Qt's own simplified-Chinese texts for its standard buttons, where installed.
void installTranslations(QApplication& app);

// A control that keeps the place it was given in twips; its pixels follow from it.
class Placed {
  public:
    explicit Placed(QWidget* self) : self_(self) {}
    const TwipsRect& twips() const { return twips_; }
    void place(const TwipsRect& rect);
    void moveTop(float top);

  private:
    QWidget* self_;
    TwipsRect twips_;
};

// A text box that reports every change of its text that the window did not make itself
// (typing, the input method, the context menu, dropping, an assistive technology) to the
// events it was given. An assistive technology edits it only where a user could type: never
// while it is read-only.
class QtTextBox : public QLineEdit, public Placed {
    Q_OBJECT
  public:
    explicit QtTextBox(QWidget* parent);
    void reportTo(const NativeEvents* events);
    // Whether anything would still hear of its changes and its focus.
    bool reporting() const;
    // The window's own write, which is not reported back as a change.
    void setProgramText(const std::string& text);

    // Where the character at `offset` stands, in the box's own pixels, for assistive
    // technologies; empty past the end.
    QRect characterRect(int offset) const;

  private:
    void reportEdit(const QString& text);

    const NativeEvents* events_ = nullptr;
    bool settingProgramText_ = false;
};

// A label that draws its caption as plain text from the top left and wraps it within its
// width.
//
// It sets its lines the way the Chinese faces the layout was made with do: one em from
// baseline to baseline, the first baseline 7/8 of an em below the top, and blanks half an
// em wide. The substitute faces are much taller and their blank far narrower; with their own
// metrics the large result would fall below its label's lower edge, and the instructions,
// whose runs of blanks push each numbered step onto a line of its own, would run together
// and overflow. The caption itself is left as it is, and it is plain text: a course name
// such as "<b>数学</b>" shows as typed, to the eye and to a screen reader alike.
class QtLabel : public QLabel, public Placed {
    Q_OBJECT
  public:
    explicit QtLabel(QWidget* parent);

    // Plain text, exactly as given: nothing in it is markup or an access key.
    void setCaption(const std::string& caption);

    // Lets the user select the caption with the mouse and copy it from the context menu;
    // the label still never takes the focus.
    void setSelectable();
    bool selectable() const { return selectable_; }
    // A caption wider than the label shrinks to the largest size at which it fits.
    void setShrinkToFit(const FontSpec& largest);

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool selectable_ = false;
    std::optional<FontSpec> largest_;
};

// A button whose caption wraps onto several lines when it is wider than the button. Enter,
// like Space, clicks it while it has the focus.
class QtButton : public QPushButton, public Placed {
    Q_OBJECT
  public:
    explicit QtButton(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms::qt
