// SPDX-License-Identifier: MIT
// The JavaScript half of the browser's forms layer (forms_web.cpp is the C++ half) makes and
// changes DOM elements as the form core says and reports back only what the user did: a change
// of text, a control taking the focus, a button pressed, a selection made in a field, a mouse
// press in the form, the keys that may be the form's (the core decides which are), the row
// table scrolled, the message box closed. It decides nothing about the form.
//
// Its files go into the program's .js in the order forms/web/CMakeLists.txt gives, after
// bridge_web.js, which the build writes from the C++ headers: the numbers shared with the C++
// half (every name in capitals, which the build checks) and the readers of the structures it
// hands over. They share one scope; each file's names start with what it holds (label...,
// textBox..., form...), but for the helpers here.
//
// This file: what every control shares. The elements by the ids the C++ half knows them by,
// their fonts, the reports, the focus that the program gives, the texts handed back, and what
// the C++ half asks of a control of any kind.

// Each control's element by its id; a removed one leaves null.
var controls = [];
// The font-family of each layout face, by its number, made with the form.
var fontFamilies = [];
// While the clipboard's textarea has the DOM focus (formCopy), nothing is reported.
var reportsHeld = false;
// The text last handed to the C++ half, which it takes by takeText.
var textHanded = '';

function element(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
}
function setFont(e, font) {
    e.style.fontFamily = fontFamilies[font.face];
    e.style.fontSize = font.points + 'pt';
    e.style.fontWeight = font.bold ? 'bold' : 'normal';
}
function report(id, what) {
    if (!reportsHeld) _ws_web_report(id, what);
}
// A text box or a button reports the focus it takes; a label takes none.
function reportFocus(e, id) {
    e.addEventListener('focus', function () { report(id, REPORT_FOCUSED); });
}
// The DOM focus moved by the program: a selection the user made in the result stays, and
// the row table is scrolled by the core, not by the browser.
function focusKeepingSelection(e) {
    var s = document.getSelection();
    var kept = s && s.rangeCount > 0 && !s.isCollapsed ? s.getRangeAt(0) : null;
    e.focus({preventScroll: true});
    if (kept && document.getSelection().isCollapsed) {
        s.removeAllRanges();
        s.addRange(kept);
    }
}
// A text for the C++ half: its size in UTF-8 now, the text once the C++ half has room for it.
function handText(t) {
    textHanded = t;
    return lengthBytesUTF8(t);
}
function takeText(into, size) {
    stringToUTF8(textHanded, into, size);
    textHanded = '';
}

// A new control's element, as its kind made it, put in the form, or in a cell of the row
// table's (which stands in a row once the control is named for one), at its left edge, with
// its width and font; its top and its names come by controlTop and controlNames.
function controlAdd(e, c) {
    if (c.font.face !== FACE_OF_FORM) setFont(e, c.font);
    e.wsAt = {left: c.left, top: 0, width: c.width, height: 0, fontSize: e.style.fontSize};
    e.style.left = c.left + 'px';
    e.style.width = c.width + 'px';
    if (c.inTable) tableCellMake(e, c.header);
    else formFace.appendChild(e);
    controls[c.id] = e;
}
function controlRemove(id) {
    var e = controls[id];
    if (e && e.wsCell) tableCellRow(e.wsCell, -1);
    else if (e) e.remove();
    controls[id] = null;
}
function controlTop(id, top, height) {
    controls[id].wsAt.top = top;
    controls[id].wsAt.height = height;
    formPlace(controls[id]);
}
// Where the control stands in a layout for fingers (wsFingers, by its number), with the size
// of its type there; a cell of the row table in every one (wsFinger), at the top and height its
// row gives it there (controlFingerTop).
function controlFingerPlace(p) {
    var e = controls[p.id];
    var at = {left: p.rect.left, top: p.rect.top, width: p.rect.right - p.rect.left,
              height: p.rect.bottom - p.rect.top,
              fontSize: p.points ? p.points + 'pt' : e.wsAt.fontSize};
    if (p.layout < 0) e.wsFinger = at;
    else (e.wsFingers = e.wsFingers || [])[p.layout] = at;
    if (p.points) e.wsResized = true;
    formPlace(e);
}
function controlFingerTop(id, top, height) {
    var e = controls[id];
    e.wsFinger.top = top;
    e.wsFinger.height = height;
    formPlace(e);
}
function controlShown(id, shown) {
    controls[id].hidden = !shown;
}
// Its object name, what assistive technology says for it, and for a cell of the row table the
// row it shows (-1: none).
function controlNames(id, row, name, accessibleName) {
    var e = controls[id];
    if (name) e.dataset.name = name; else delete e.dataset.name;
    controlAria(e, 'aria-label', accessibleName);
    if (e.wsCell) tableCellRow(e.wsCell, row);
    else tableHeaderFound(e);
}
// What assistive technology reads after the name.
function controlDescription(id, t) {
    controlAria(controls[id], 'aria-description', t);
}
function controlAria(e, attribute, t) {
    if (t) e.setAttribute(attribute, t); else e.removeAttribute(attribute);
}
// The focus the program gives; by Tab and the Page keys a text box's text comes selected. In
// the narrow arrangement (a phone) the page scrolls to show the control, which may lie beyond
// a short view or behind the screen's keyboard.
function controlFocus(id, selectAll) {
    var e = controls[id];
    if (document.activeElement !== e) focusKeepingSelection(e);
    if (selectAll) textBoxSelect(e, 0, e.value.length);
    if (formLayout >= 0) formKeepInView(e);
}
// What the pointer resting on the control shows: the browser's own tooltip.
function controlToolTip(id, t) {
    controls[id].title = t;
}
// A label's or a button's caption, as plain text: a name such as <b>数学</b> shows as typed.
function controlCaption(id, t) {
    var e = controls[id];
    e.textContent = t;
    if (e.tagName === 'BUTTON') buttonCentreInk(e);
}
