// The forms layer the window is written against: places and sizes in twips, the fonts of the
// layout, control arrays whose new elements copy element 0, the modal message box, and text
// boxes that report losing the focus. It is the seam tests hook: they replace the message
// box here instead of clicking real dialogs.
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

// The place a control was given in twips, and placing a control there. Places are in the
// window's client area; a container that holds controls says where its own top left corner
// stands in that area, so that its controls keep window twips.
TwipsRect twipsOf(const QWidget* control);
void place(QWidget* control, const TwipsRect& rect);
void setTwipsOrigin(QWidget* container, double left, double top);

// Faces of the layout. Song and Hei are "宋体" and "黑体" where installed, otherwise the
// nearest simplified-Chinese serif and sans faces.
enum class Face { Song, Hei };
struct FontSpec {
    Face face = Face::Song;
    double points = 9.0;
    bool bold = false;
};
QFont font(const FontSpec& spec);

// A text box that reports losing the focus to another control of the application; the
// window switching away, or a popup menu opening, is no loss of focus.
class TextBox : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  signals:
    void lostFocus();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A label that draws its caption from the top left and wraps it within its width.
//
// It sets its lines the way the Chinese faces the layout was made with do: one em from
// baseline to baseline, the first baseline 7/8 of an em below the top, and blanks half an
// em wide. The substitute faces are much taller and their blank far narrower; with their own
// metrics the large result would fall below its label's lower edge, and the instructions,
// whose runs of blanks push each numbered step onto a line of its own, would run together
// and overflow. The caption itself is left as it is.
class Label : public QLabel {
  public:
    explicit Label(QWidget* parent);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void liftFirstBaseline();
};

// A button whose caption wraps onto several lines when it is wider than the button.
class Button : public QPushButton {
  public:
    explicit Button(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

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
