// SPDX-License-Identifier: MIT
// The native side of the forms layer on Qt 6 Widgets: a form is a top-level QWidget, its row
// table a scroll area, its controls QLineEdit, QLabel and QPushButton that keep their place in
// twips. The form's rules, and the row table itself, are the form core's (form_core.h); Qt
// supplies the window, its controls, the table's scroll area and the message box.
//
// What is here beyond makeForm() serves the program's start, the benchmarks and the Qt suite:
// the window widget behind a form, its row table, and a hook that replaces the message box.
// Each control kind has a file of its own: text_box_qt, label_qt and button_qt, placed in
// twips by placed_qt with the faces of fonts_qt, driven by the core through control_qt; the
// row table's view is table_area_qt, and the form and its window are form_window_qt.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "forms_runtime.h"
#include "row_table.h"

class QApplication;
class QWidget;

namespace forms::qt {

std::unique_ptr<Form> makeForm(const FormSpec& settings);
// The top-level widget of a form made by makeForm().
QWidget* widgetOf(Form& form);
// The row table of a form made by makeForm(), once it has one: its records, for the Qt
// suite and the benchmarks.
RowTable* tableOf(Form& form);

using MessageBoxHandler = std::function<void(QWidget* parent, const QString& text,
                                             MessageBoxStyle style, const QString& title)>;
// Replaces the message box (for tests); an empty handler restores the real one.
void setMessageBoxHandler(MessageBoxHandler handler);

// Loads Qt's own simplified-Chinese texts for its standard buttons, where installed.
void installTranslations(QApplication& app);

}  // namespace forms::qt
