// SPDX-License-Identifier: MIT
// The page's text boxes: an <input> that reports every change of its text the C++ half did not
// write (typing, the input method's text once composed, paste, cut, undo, dropping), the focus
// it takes, and a selection the user makes in it; its text, read-only state, screen keyboard
// and selection as the C++ half sets them.

function textBoxMake(c) {
    var id = c.id;
    var e = element('input', 'ws-text');
    e.type = 'text';
    e.autocomplete = 'off';
    e.spellcheck = false;
    e.setAttribute('autocapitalize', 'off');
    e.setAttribute('autocorrect', 'off');
    // Every input event but those within an input method's composition, whose end is
    // reported instead.
    e.addEventListener('input', function (ev) {
        if (!ev.isComposing) textBoxReportChange(e, id);
    });
    e.addEventListener('compositionend', function () { textBoxReportChange(e, id); });
    e.addEventListener('select', function () {
        var made = e.wsMade;
        e.wsMade = null;
        if (made && made[0] === e.selectionStart && made[1] === e.selectionEnd) return;
        if (e.selectionStart !== e.selectionEnd) report(id, REPORT_SELECTED);
    });
    reportFocus(e, id);
    e.wsShown = '';  // what the box last said to the C++ half, or was told by it
    textBoxEnterKey(e);
    controlAdd(e, c);
}
// A screen's keyboard labels its Enter key as the key does: in the narrow arrangement it moves
// on to the next field, in the form's own it does nothing.
function textBoxEnterKey(e) {
    if (formLayout >= 0) e.setAttribute('enterkeyhint', 'next');
    else e.removeAttribute('enterkeyhint');
}
function textBoxReportChange(e, id) {
    if (e.value !== e.wsShown) {
        e.wsShown = e.value;
        report(id, REPORT_CHANGED);
    }
}
// A selection the program makes (Tab's, the caret given back) fires the same event as the
// user's; the one it made is remembered and not reported.
function textBoxSelect(e, start, end) {
    e.wsMade = [start, end];
    e.setSelectionRange(start, end);
}
function textBoxText(id, t) {
    var e = controls[id];
    e.wsShown = t;
    e.value = t;
}
function textBoxValue(id) {
    return controls[id].value;
}
function textBoxReadOnly(id, readOnly) {
    controls[id].readOnly = !!readOnly;
}
// A screen's keyboard with digits and the decimal point; any text is still taken.
function textBoxNumeric(id, numeric) {
    if (numeric) controls[id].setAttribute('inputmode', 'decimal');
    else controls[id].removeAttribute('inputmode');
}
function textBoxSelection(id) {
    var e = controls[id];
    return e.value.substring(e.selectionStart, e.selectionEnd);
}
function textBoxClearSelection(id) {
    var e = controls[id];
    textBoxSelect(e, e.selectionEnd, e.selectionEnd);
}
