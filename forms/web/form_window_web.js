// SPDX-License-Identifier: MIT
// The form's window on the page: a <section> in the page's element of id "ws-root" with the
// title bar and the form's face, which the controls and the row table stand in; the form's
// arrangements (its own, and for fingers, below the form's width and at any width where the
// primary pointer is a finger, in the layout for the page's width), the one that stands
// reported to the C++ half; the focused field kept in view as a screen's keyboard takes the
// view's lower part; the mouse presses in the form and the keys that may be the form's,
// reported to the C++ half; the clipboard; and the window shown, closed and destroyed.

var formHost = null, formRoot = null, formFace = null;
// The form's own size in pixels; the layouts of its arrangement for fingers, narrowest first
// (none: it has none); the one that stands (-1: the form's own arrangement), and for what
// width of the page and pointer.
var formSize = null, formLayouts = [], formLayout = -1, formArrangedFor = '';
// A finger, where it is the primary pointer (a phone, a tablet), whatever the width.
var formCoarse = matchMedia('(pointer: coarse)');

function formMake(f) {
    // The faces the desktop toolkits choose from, in their order, then the browser's own. The
    // blank comes from a face whose blank is half an em wide, as in the layout's faces (the
    // page's ws-blank): the instructions' runs of blanks push each numbered step onto a line
    // of its own.
    fontFamilies[FACE_SONG] = 'ws-blank, ' + f.songFaces + ', serif';
    fontFamilies[FACE_HEI] = 'ws-blank, ' + f.heiFaces + ', sans-serif';
    document.title = f.title;
    formHost = document.getElementById('ws-root');
    formRoot = element('section', 'ws-window', formHost);
    formRoot.hidden = true;
    formRoot.setAttribute('aria-label', f.title);
    element('div', 'ws-title', formRoot).textContent = f.title;
    formFace = element('div', 'ws-face', formRoot);
    // A press in the form drops the result's selection, but not one on the result, which
    // makes a selection of its own. A label takes no focus: the browser hands the focus to
    // the page itself at that press, and it goes back to the control that had it once the
    // button is up, keeping what was selected.
    var kept = null;
    formFace.addEventListener('mousedown', function (ev) {
        if (!(ev.target.closest && ev.target.closest('.ws-selectable'))) {
            _ws_web_form_report(FORM_PRESSED);
        } else if (document.activeElement !== document.body) {
            kept = document.activeElement;
        }
    }, true);
    document.addEventListener('mouseup', function () {
        if (kept && kept.isConnected && document.activeElement !== kept) {
            focusKeepingSelection(kept);
        }
        kept = null;
    }, true);
    formFace.style.width = f.size.width + 'px';
    formFace.style.height = f.size.height + 'px';
    formSize = f.size;
    setFont(formFace, f.font);
}
function formFingerLayout(l) {
    formLayouts[l.index] = {fromWidth: l.fromWidth, size: l.size, table: formBox(l.table)};
}
function formBox(r) {
    return {left: r.left, top: r.top, width: r.right - r.left, height: r.bottom - r.top};
}

// An element at its place in the arrangement that stands: for fingers a control has a place of
// its own in each layout and a cell one in all of them, or keeps its place. The table's box has
// edges of its own in each.
function formPlace(e) {
    var at = formLayout < 0 ? e.wsAt :
             e.wsFinger || (e.wsFingers && e.wsFingers[formLayout]) || e.wsAt;
    e.style.left = at.left + 'px';
    e.style.top = at.top + 'px';
    e.style.width = at.width + 'px';
    e.style.height = at.height + 'px';
    if (e.wsResized) e.style.fontSize = at.fontSize;
}
// For fingers where the primary pointer is one, whatever the width, and on any page narrower
// than the form: the widest layout that the page has room for, at 1:1, so that no target and
// no type comes out smaller than it is made. Only places and sizes change, so the texts, the
// focus, a selection and the table's scroll position stay.
function formArrange() {
    var width = document.documentElement.clientWidth;
    var arrangedFor = width + ' ' + formCoarse.matches;
    if (!formRoot || arrangedFor === formArrangedFor) return;
    formArrangedFor = arrangedFor;
    var layout = -1;
    if (formLayouts.length > 0 && (formCoarse.matches || width < formSize.width)) {
        layout = 0;
        while (layout + 1 < formLayouts.length && formLayouts[layout + 1].fromWidth <= width) {
            ++layout;
        }
    }
    if (layout !== formLayout) {
        var wasNarrow = formLayout >= 0;
        formLayout = layout;
        formRoot.classList.toggle('ws-fingers', layout >= 0);
        var size = layout < 0 ? formSize : formLayouts[layout].size;
        formFace.style.width = size.width + 'px';
        formFace.style.height = size.height + 'px';
        for (var i = 0; i < controls.length; ++i) {
            if (controls[i] && (controls[i].wsFinger || controls[i].wsFingers)) {
                formPlace(controls[i]);
            }
            if (controls[i] && controls[i].tagName === 'INPUT') textBoxEnterKey(controls[i]);
        }
        if (tableBox) formPlace(tableBox);
        if ((layout >= 0) !== wasNarrow) {
            _ws_web_arranged(layout >= 0 ? ARRANGEMENT_NARROW : ARRANGEMENT_OWN);
        }
    }
    // Neither the page's margin nor the window's frame where they would not fit beside the
    // form: always for fingers, and in the form's own arrangement just above its width.
    formHost.classList.remove('ws-edge');
    formHost.classList.toggle('ws-edge',
                              layout >= 0 || document.documentElement.scrollWidth > width);
    // The rows may stand otherwise, and the view may show more of them or fewer.
    if (tableBox) _ws_web_form_report(FORM_SCROLLED);
}
window.addEventListener('resize', formArrange);
formCoarse.addEventListener('change', formArrange);

// The page scrolled as little as it takes to show a control.
function formKeepInView(e) {
    e.scrollIntoView({block: 'nearest'});
}
// A field that has the focus stays in view when the view grows shorter: a screen's keyboard
// coming up takes the lower part of the visual viewport, or of the page's where the browser
// resizes it. The rest of the page stays reachable by scrolling, the formula and the result
// below the table too.
(window.visualViewport || window).addEventListener('resize', function () {
    var e = document.activeElement;
    if (formFace && e && e.tagName === 'INPUT' && formFace.contains(e)) formKeepInView(e);
});

// The keys that may be the form's. Tab and C and Insert wherever the DOM focus is (a click on
// the result leaves it on the page); the Page keys and Enter in the form's controls, and
// elsewhere they are the page's. Enter that ends an input method's composition is the input
// method's.
function formKeyOf(ev) {
    if (ev.key === 'Tab') return KEY_TAB;
    if (ev.key === 'Insert') return KEY_INSERT;
    if (ev.code === 'KeyC' || ev.key === 'c' || ev.key === 'C') return KEY_C;
    if (!formFace.contains(ev.target)) return KEY_OTHER;
    if (ev.key === 'Enter') return ev.isComposing || ev.keyCode === 229 ? KEY_OTHER : KEY_ENTER;
    return ev.key === 'PageDown' ? KEY_PAGE_DOWN : ev.key === 'PageUp' ? KEY_PAGE_UP : KEY_OTHER;
}
function formModifiersOf(ev) {
    return ev.shiftKey * MODIFIER_SHIFT | ev.ctrlKey * MODIFIER_CONTROL | ev.altKey * MODIFIER_ALT |
           ev.metaKey * MODIFIER_META;
}
document.addEventListener('keydown', function (ev) {
    if (!formRoot || formRoot.hidden) return;
    var key = formKeyOf(ev);
    if (key === KEY_OTHER) return;
    // The message box keeps Tab on its button and leaves the other keys to the browser.
    if (messageBoxOpen() ? key === KEY_TAB : _ws_web_key(key, formModifiersOf(ev))) {
        ev.preventDefault();
    }
}, true);

// Within the key event that asked for it: where the asynchronous clipboard is missing (a page
// not served securely), a textarea lent the DOM focus copies by the old command.
function formCopy(t) {
    if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t);
        return;
    }
    var back = document.activeElement;
    var s = document.getSelection();
    var kept = s && s.rangeCount > 0 ? s.getRangeAt(0) : null;
    var area = element('textarea', null, document.body);
    area.readOnly = true;
    area.style.position = 'fixed';
    area.style.left = '-10000px';
    area.value = t;
    reportsHeld = true;
    area.select();
    document.execCommand('copy');
    area.remove();
    if (back && back !== document.body) back.focus({preventScroll: true});
    reportsHeld = false;
    if (kept) {
        s.removeAllRanges();
        s.addRange(kept);
    }
}

// The core gives the first focus.
function formShow() {
    formRoot.hidden = false;
    formArrange();
}
function formClose() {
    formRoot.hidden = true;
    var notice = element('p', 'ws-ended', formHost);
    notice.setAttribute('role', 'status');
    notice.tabIndex = -1;
    // A link to start again, for a page installed on a phone's home screen, whose window has
    // no reload button of its own.
    notice.append('加权成绩计算器已退出。要再次使用，请');
    var again = element('a', 'ws-again', notice);
    again.href = '';
    again.textContent = '重新载入本页';
    notice.append('（F5）。');
    notice.focus();
    setTimeout(function () { _ws_web_form_report(FORM_ENDED); }, 0);
}
// The controls and the row table went with the window.
function formDestroy() {
    if (formRoot) formRoot.remove();
    formRoot = formFace = null;
    formLayouts = [];
    formLayout = -1;
    formArrangedFor = '';
    controls = [];
    tableGrid = tableHead = tableBox = tableRows = tableGrows = tableMeasure = tableLine = tableHeights = null;
    tableRowOf = {};
}
