// SPDX-License-Identifier: MIT
// The row table's view on the page: a scrolling <div> in the form (tableBox) that holds the
// rows' cells (tableRows, as tall as all the rows). It reports its scrolling; the C++ half
// scrolls it, places the cells and names each for the row it shows.
//
// For assistive technology it is a table (tableGrid): a header row, whose column headers are
// the labels that head the columns (moved into it; they keep their places in the form), then
// the rows in view, each an element of its own with its index among all the rows, its cells in
// the columns' order. A reader thus meets the headers before the rows and each field with its
// column's header. A table, not a grid: a grid would promise moves by the arrow keys, which
// the form does not make.

var tableGrid = null, tableHead = null, tableBox = null, tableRows = null;
// The element of each row in view, by the row's index.
var tableRowOf = {};
// For fingers: the width and type of the cells that show their text whole, the hidden element
// that measures how high a text makes them, a canvas that measures texts of one line, and the
// heights measured, by text: most rows share a few names.
var tableGrows = null, tableMeasure = null, tableLine = null, tableHeights = null;

function tableMake(t) {
    tableGrid = element('div', 'ws-grid', formFace);
    tableGrid.setAttribute('role', 'table');
    tableGrid.setAttribute('aria-label', '课程表');
    tableHead = element('div', null, tableGrid);
    tableHead.setAttribute('role', 'row');
    tableHead.setAttribute('aria-rowindex', 1);
    tableBox = element('div', 'ws-table', tableGrid);
    tableBox.setAttribute('role', 'rowgroup');
    tableBox.wsAt = formBox(t.wide);
    tableBox.wsFingers = formLayouts.map(function (l) { return l.table; });
    formPlace(tableBox);
    tableGrows = t.growsWidth > 0 ? t : null;
    tableHeights = new Map();
    tableRows = element('div', 'ws-rows', tableBox);
    tableRows.setAttribute('role', 'none');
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
// In pixels, as a growing cell lays the text out. A text that a canvas finds narrower than the
// cell is one line, whose height is measured once; any other is laid out in the hidden element,
// which costs a layout of the page (and the page must show it to measure).
function tableGrownHeight(t) {
    if (!tableGrows || !t) return 0;
    var known = tableHeights.get(t);
    if (known === undefined) tableHeights.set(t, known = tableMeasured(t));
    return known;
}
function tableMeasured(t) {
    if (!tableMeasure) {
        tableMeasure = element('div', 'ws-label', formFace);
        tableMeasure.setAttribute('aria-hidden', 'true');
        tableMeasure.style.visibility = 'hidden';
        tableMeasure.style.left = tableMeasure.style.top = '0';
        tableMeasure.style.width = tableGrows.growsWidth + 'px';
        tableMeasure.style.fontSize = tableGrows.growsPoints + 'pt';
    }
    if (!tableLine) {
        tableMeasure.textContent = '课';
        var context = document.createElement('canvas').getContext('2d');
        context.font = getComputedStyle(tableMeasure).font;
        tableLine = {context: context, height: tableMeasure.scrollHeight};
    }
    // Blanks are left to the layout: a run of them may wrap where the canvas adds them up.
    if (!/\s/.test(t) && tableLine.context.measureText(t).width < tableGrows.growsWidth - 1) {
        return tableLine.height;
    }
    tableMeasure.textContent = t;
    return tableMeasure.scrollHeight;  // with what the last line's glyphs reach below it
}
// The header row is one of the rows counted.
function tableRowCount(n) {
    tableGrid.setAttribute('aria-rowcount', n + 1);
}

// Puts e among the children of parent in the order of their wsOrder: a row's index, a cell's
// left edge.
function tableInsert(parent, e) {
    var next = parent.firstChild;
    while (next && next.wsOrder < e.wsOrder) next = next.nextSibling;
    parent.insertBefore(e, next);
}
function tableCell(order, role) {
    var cell = element('div', 'ws-cell');
    cell.setAttribute('role', role);
    cell.wsOrder = order;
    return cell;
}
// A cell of the table for e, a control of a column; it stands in no row until named for one.
// The first of a column makes the column's cell in the header row, which its header fills
// once the header is made and named.
function tableCellMake(e, header) {
    var left = e.wsAt.left;
    e.wsCell = tableCell(left, 'cell');
    e.wsCell.appendChild(e);
    for (var c = tableHead.firstChild; c; c = c.nextSibling) {
        if (c.wsOrder === left) return;
    }
    var head = tableCell(left, header ? 'columnheader' : 'cell');
    head.wsHeader = header;
    tableInsert(tableHead, head);
    var named = header && formFace.querySelector('[data-name="' + header + '"]');
    if (named) head.appendChild(named);
}
// A control outside the table, just named: into its column's header cell if it heads one.
function tableHeaderFound(e) {
    for (var c = tableHead ? tableHead.firstChild : null; c; c = c.nextSibling) {
        if (c.wsHeader && c.wsHeader === e.dataset.name) c.appendChild(e);
    }
}
// A cell into the row it now shows (-1: out of the table, as the row it showed has gone out
// of view or the cell is removed); a row left with no cells goes.
function tableCellRow(cell, row) {
    var from = cell.parentNode;
    var to = row < 0 ? null : tableRowOf[row] || tableRowMake(row);
    if (from === to) return;
    if (to) tableInsert(to, cell); else cell.remove();
    if (from && !from.firstChild) {
        delete tableRowOf[from.wsOrder];
        from.remove();
    }
}
function tableRowMake(row) {
    var e = element('div');
    e.setAttribute('role', 'row');
    e.setAttribute('aria-rowindex', row + 2);  // after the header row, counted from 1
    e.wsOrder = row;
    tableInsert(tableRows, e);
    return (tableRowOf[row] = e);
}
