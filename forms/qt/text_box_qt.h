// SPDX-License-Identifier: MIT
// The text box of the Qt forms layer: a QLineEdit that reports the user's edits, and what
// assistive technologies read and edit of it.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

#include <string>

#include "native_form.h"
#include "placed_qt.h"

namespace forms::qt {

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

    // The label of the window, by object name, that heads the box's column: assistive
    // technologies find the box labelled by it while it is shown.
    void setHeader(const QString& name) { header_ = name; }
    QWidget* header() const;

  private:
    void reportEdit(const QString& text);

    QString header_;
    const NativeEvents* events_ = nullptr;
    bool settingProgramText_ = false;
};

}  // namespace forms::qt
