// The forms layer the window is written against: places and sizes in twips, the fonts of the
// layout, control arrays whose new elements copy element 0, text boxes that report edits and
// losing the focus with their index, and the modal message box. It is the seam tests hook:
// they replace the message box here instead of clicking real dialogs.
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QApplication;

namespace forms {

// 15 twips a logical pixel (96 dots per inch); Qt's own high-DPI scaling does the rest.
inline constexpr double kTwipsPerPixel = 15.0;
int toPixels(double twips);

// Twips are kept as single-precision values, the way the layout has always stored them;
// pixels are derived from them whenever a control is placed.
struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// Pixels of a place given in twips, both in the same container. Each edge is rounded on
// its own, so that controls that meet in twips meet in pixels.
QRect toPixels(const TwipsRect& rect);

// A container of controls: it says where its own top left corner stands in the window, so
// that the controls in it are placed in window twips all the same.
class Container : public QWidget {
    Q_OBJECT
  public:
    Container(double originLeft, double originTop);
    QPointF origin() const { return origin_; }

  private:
    QPointF origin_;
};

// A control that keeps the place it was given in twips; its pixels follow from it.
class Placed {
  public:
    explicit Placed(QWidget* self) : self_(self) {}
    const TwipsRect& twips() const { return twips_; }
    void place(const TwipsRect& rect);

  private:
    QWidget* self_;
    TwipsRect twips_;
};

// Faces of the layout. Song and Hei are "宋体" and "黑体" where installed, otherwise the
// nearest simplified-Chinese serif and sans faces.
enum class Face { Song, Hei };
struct FontSpec {
    Face face = Face::Song;
    double points = 9.0;
    bool bold = false;
};
QFont font(const FontSpec& wanted);

// What the elements of a text box array report, each with the element's index.
struct TextBoxEvents {
    std::function<void(std::size_t index, const QString& text)> edited;  // not by the program
    std::function<void(std::size_t index)> lostFocus;
};

// A text box that reports every change of its text that the program did not make itself
// (typing, the input method, the context menu, dropping, an assistive technology), and losing
// the focus to another control of the application (the window switching away, or a popup
// menu opening, is no loss of focus). It reports them to the receiver it was given, with its
// index; the program shows its own texts with setProgramText(), which reports nothing.
// An assistive technology edits it only where a user could type: never while it is read-only.
class TextBox : public QLineEdit, public Placed {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent);
    // A null receiver stops the reports.
    void reportTo(const TextBoxEvents* events, std::size_t index);
    void setProgramText(const QString& text);

    // Where the character at `offset` stands, in the box's own pixels, for assistive
    // technologies; empty past the end.
    QRect characterRect(int offset) const;

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void reportEdit(const QString& text);

    const TextBoxEvents* events_ = nullptr;
    std::size_t index_ = 0;
    bool settingProgramText_ = false;
};

// A label that draws its caption from the top left and wraps it within its width.
//
// It sets its lines the way the Chinese faces the layout was made with do: one em from
// baseline to baseline, the first baseline 7/8 of an em below the top, and blanks half an
// em wide. The substitute faces are much taller and their blank far narrower; with their own
// metrics the large result would fall below its label's lower edge, and the instructions,
// whose runs of blanks push each numbered step onto a line of its own, would run together
// and overflow. The caption itself is left as it is, and it is plain text: a course name
// such as "<b>数学</b>" shows as typed, to the eye and to a screen reader alike.
class Label : public QLabel, public Placed {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent);

    // Lets the user select the caption with the mouse and copy it from the context menu;
    // the label still never takes the focus.
    void setSelectable();

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool selectable_ = false;
};

// A button whose caption wraps onto several lines when it is wider than the button. Enter,
// like Space, clicks it while it has the focus.
class Button : public QPushButton, public Placed {
    Q_OBJECT
  public:
    explicit Button(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Destroys every control of a form, each text box cut off from its receiver first. A form
// calls it first in its destructor: the receivers and what they reach are the form's members,
// which are gone before QWidget's destructor would delete the controls, while hiding and
// deactivating the window still sends the controls events.
void unloadControls(QWidget& form);

// A control array: element 0 is made with the window, further elements are loaded with new
// indexes and copy element 0's settings (place, size, font, read-only flag, text), hidden.
// Element 0 is never unloaded.
template <typename Control>
class ControlArray {
  public:
    ControlArray() = default;
    explicit ControlArray(Control* first) : elements_{first} {}

    std::size_t count() const { return elements_.size(); }
    std::size_t ubound() const { return elements_.size() - 1; }
    Control* operator[](std::size_t index) const { return elements_[index]; }

    // Loads the element after the highest one.
    Control* load() {
        auto* control = new Control(elements_.front()->parentWidget());
        copySettings(*elements_.front(), *control);
        control->hide();
        elements_.push_back(control);
        return control;
    }

    // Destroys the highest element, never element 0.
    void unloadLast() {
        if (elements_.size() > 1) {
            delete elements_.back();
            elements_.pop_back();
        }
    }

  private:
    std::vector<Control*> elements_;
};

void copySettings(const TextBox& from, TextBox& to);
void copySettings(const Label& from, Label& to);

// The modal message box. Style 16 is the critical (stop) icon with a single OK button.
inline constexpr int kCritical = 16;
using MessageBoxHandler =
    std::function<void(QWidget* parent, const QString& text, int style, const QString& title)>;
void msgBox(QWidget* parent, const QString& text, int style, const QString& title);
// Replaces the message box (for tests); an empty handler restores the real one.
void setMessageBoxHandler(MessageBoxHandler handler);

// Loads Qt's own simplified-Chinese texts for its standard buttons, where installed.
void installTranslations(QApplication& app);

}  // namespace forms
