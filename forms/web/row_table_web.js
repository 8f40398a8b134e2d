// SPDX-License-Identifier: MIT
// The row table's view on the page: a scrolling <div> in the form (tableBox) that holds the
// rows' cells (tableRows, as tall as all the rows), for assistive technology a group that says
// how many rows there are, its cells in the rows' order. It reports its scrolling; the C++
// half scrolls it and places the cells of the rows in view.

var tableBox = null, tableRows = null;

function tableMake(t) {
    tableBox = element('div', 'ws-table', formFace);
    tableBox.setAttribute('role', 'group');
    tableBox.setAttribute('aria-label', '课程表');
    tableBox.wsAt = t.wide;
    tableBox.wsNarrow = t.narrow;
    formPlace(tableBox);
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
