// SPDX-License-Identifier: MIT
// The form core: Form and its control handles, written once for every toolkit, on the native
// controls a toolkit supplies (native_form.h).
//
// It keeps what the window wrote to each control and every callback the window gave, and it
// holds the rules of a form:
// - a handler is whatever the window runs for an event (a click, a change of text, a
//   focus-out); "once the handler has returned" is when the outermost one returns;
// - the focus is the core's: it moves when a native control reports taking it, and a text box
//   loses it when another control of the form takes it, so the focus given back to the control
//   that had it is no event;
// - the first focus goes, once the form is shown, where the window gave it before, or else to
//   the first control in focus order that takes it;
// - a button the user clicks takes the focus before its click, so that the focus-out of the
//   control that had it comes first;
// - the focus left on a control that was hidden or disabled passes on as Tab would, once the
//   handler that did it has returned (at once outside a handler), so that it lands on what the
//   handler enabled;
// - the form's keys are one table, whatever the toolkit: Tab and Shift+Tab go round the form's
//   ring, the row table's rows in their place; Page Down and Page Up in the table move the
//   focus a view's rows down or up its column; Ctrl+C and Ctrl+Insert copy (below); in the
//   narrow arrangement, which the toolkit says stands, Enter in a text box moves on as Tab does
//   (a screen's keyboard has no Tab), and in the form's own it presses nothing; with Alt, the
//   logo key or any other modifier they are the toolkit's;
// - a selectable label's mouse selection is copied by Ctrl+C and Ctrl+Insert while the focused
//   control has no selection of its own, and dropped when the user presses the mouse
//   elsewhere in the form or selects text elsewhere; with nothing selected, the keys on a button
//   or with the focus on no control copy the label's whole caption, and in a text box copy
//   nothing;
// - a text or caption written as it stands changes nothing, and keeps a selection in it;
// - a label that may cut its caption (ControlSpec::elide) has the whole caption as its
//   tooltip, in the table too, whichever row its native control shows;
// - the message box takes the focus while it is open; once it is closed the control that had
//   the focus gets it back, and every focus the window gave meanwhile, and every pass-on, runs
//   in order, each waiting again while a box it opened is open;
// - once the form is closed nothing the window gave is reached any more; when it goes, the
//   events are emptied, then the table's controls go, then the others, then the toolkit's
//   window.
#pragma once

#include <memory>

#include "forms_runtime.h"
#include "native_form.h"
#include "row_table.h"

namespace forms {

// A form on a toolkit's native side.
std::unique_ptr<Form> makeForm(const FormSpec& settings, std::unique_ptr<NativeForm> native);
// The native side of a form made by makeForm().
NativeForm& nativeOf(Form& form);
// The row table of a form made by makeForm(), once it has one: its records, for the
// toolkits' tests and the benchmarks.
RowTable* tableOf(Form& form);

}  // namespace forms
