// SPDX-License-Identifier: MIT
// The page's labels: a <div> whose caption may be selected with the mouse and copied (the
// result's), shrinks to the largest size at which it fits (the C++ half finds the size by
// asking labelFitsAt), or keeps to one line ended by an ellipsis where it is cut (a course
// name's). A label never takes the focus. The form's status (the result) is a polite live
// region from the start, so that a reader announces each new caption.

function labelMake(c) {
    var e = element('div', 'ws-label' + (c.selectable ? ' ws-selectable' : '') +
                               (c.shrinkToFit ? ' ws-shrink' : '') + (c.elide ? ' ws-elide' : ''));
    if (c.status) e.setAttribute('role', 'status');
    controlAdd(e, c);
}
// Whether the caption fits its label at this size, which it is left drawn at. A label not laid
// out (hidden) has no width to fit and is taken to fit.
function labelFitsAt(id, points) {
    var e = controls[id];
    e.style.fontSize = points + 'pt';
    return e.clientWidth === 0 || e.scrollWidth <= e.clientWidth ? 1 : 0;
}
// The part of the page's selection that lies within the label.
function labelSelection(id) {
    var e = controls[id];
    var s = document.getSelection();
    if (!s || s.rangeCount === 0 || s.isCollapsed) return '';
    var range = s.getRangeAt(0).cloneRange();
    if (!range.intersectsNode(e)) return '';
    var all = document.createRange();
    all.selectNodeContents(e);
    if (range.compareBoundaryPoints(Range.START_TO_START, all) < 0) {
        range.setStart(all.startContainer, all.startOffset);
    }
    if (range.compareBoundaryPoints(Range.END_TO_END, all) > 0) {
        range.setEnd(all.endContainer, all.endOffset);
    }
    return range.toString();
}
function labelClearSelection(id) {
    if (labelSelection(id) !== '') document.getSelection().removeAllRanges();
}
