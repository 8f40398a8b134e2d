// SPDX-License-Identifier: MIT
// The row table's view on the page: a scrolling <div> in the form (tableBox) that holds the
// rows' cells (tableRows, as tall as all the rows), for assistive technology a group that says
// how many rows there are, its cells in the rows' order. It reports its scrolling; the C++
// half scrolls it and places the cells of the rows in view.

var tableBox = null, tableRows = null;
// For fingers: the width and type of the cells that show their text whole, and the hidden
// element that measures how high a text makes them.
var tableGrows = null, tableMeasure = null;

function tableMake(t) {
    tableBox = element('div', 'ws-table', formFace);
    tableBox.setAttribute('role', 'group');
    tableBox.setAttribute('aria-label', '课程表');
    tableBox.wsAt = formBox(t.wide);
    tableBox.wsFingers = formLayouts.map(function (l) { return l.table; });
    formPlace(tableBox);
    tableGrows = t.growsWidth > 0 ? t : null;
    tableRows = element('div', 'ws-rows', tableBox);
    tableBox.addEventListener('scroll', function () { _ws_web_form_report(FORM_SCROLLED); });
    // A scroller the browser lets take the focus is no control of the form: a click on the
    // table's background sends the focus outside the form, as on its face.
    tableBox.addEventListener('focus', function () { tableBox.blur(); });
}
function tableContentHeight(height) {
    tableRows.style.height = height + 'px';
}
function tableScrollTop() {
    return tableBox.scrollTop;
}
function tableViewHeight() {
    return tableBox.clientHeight;
}
function tableScrollTo(top) {
    tableBox.scrollTop = top;
}
// Whether the rows stand for fingers, where the C++ half places them by the rows' own pitch.
function tableFingers() {
    return formLayout >= 0 ? 1 : 0;
}
// In pixels, as a growing cell lays the text out, which the page must show to measure.
function tableGrownHeight(t) {
    if (!tableGrows) return 0;
    if (!tableMeasure) {
        tableMeasure = element('div', 'ws-label', tableRows);
        tableMeasure.setAttribute('aria-hidden', 'true');
        tableMeasure.style.visibility = 'hidden';
        tableMeasure.style.width = tableGrows.growsWidth + 'px';
        tableMeasure.style.fontSize = tableGrows.growsPoints + 'pt';
    }
    tableMeasure.textContent = t;
    return tableMeasure.scrollHeight;  // with what the last line's glyphs reach below it
}
function tableRowCount(n) {
    tableBox.setAttribute('aria-description', '共' + n + '门课程');
}
// Assistive technology reads the rows in their DOM order. Moving the field that has the focus
// takes the DOM focus from it, which it gets back with its caret.
function tableMove(id, after) {
    var e = controls[id];
    var focused = document.activeElement === e;
    var start = focused ? e.selectionStart : 0, end = focused ? e.selectionEnd : 0;
    tableRows.insertBefore(e, after < 0 ? tableRows.firstChild : controls[after].nextSibling);
    if (focused && document.activeElement !== e) {
        focusKeepingSelection(e);
        textBoxSelect(e, start, end);
    }
}
