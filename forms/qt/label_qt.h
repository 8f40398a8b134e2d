// SPDX-License-Identifier: MIT
// The label of the Qt forms layer: its caption set in lines as the layout's faces set them,
// selectable and copied from its menu where the layout says so, shrunk to fit its width or
// kept to one line.
#pragma once

#include <QLabel>

#include <optional>
#include <string>

#include "forms_runtime.h"
#include "placed_qt.h"

namespace forms::qt {

// A label that draws its caption as plain text from the top left and wraps it within its
// width, or keeps it to one line ended by an ellipsis (setElide).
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
    // The caption keeps to its first line, cut where it is wider than the label and ended
    // there by an ellipsis: a label one line high shows no part of a second.
    void setElide();
    // The form's status: assistive technologies hear each new caption of their own accord.
    void setStatus();
    bool status() const { return status_; }

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool selectable_ = false;
    bool status_ = false;
    bool elide_ = false;
    std::optional<FontSpec> largest_;
};

}  // namespace forms::qt
