// SPDX-License-Identifier: MIT
// The DOM half of the browser's forms layer (forms_web.cpp): it makes and changes elements as
// the form core says, and reports back only what the user did: a change of text, a control
// taking the focus, a button pressed, a selection made in a field, a mouse press in the form,
// the keys that may be the form's (the core decides which are), the row table scrolled, the
// message box closed. It decides nothing about the form.
var wsForms = (function () {
    'use strict';
    // The font-family of each layout face, by forms::Face, made with the form.
    var faces = [];
    // The numbers of forms::Kind, and of the reports forms_web.cpp reads.
    var LABEL = 0, TEXT_BOX = 1;
    var CHANGED = 0, FOCUSED = 1, CLICKED = 2, SELECTED = 3;
    // The numbers of forms::KeyPress::Name.
    var TAB = 0, PAGE_UP = 1, PAGE_DOWN = 2, KEY_C = 3, INSERT = 4, OTHER = 5;
    var SVG = 'http://www.w3.org/2000/svg';
    var host, root, face, tableBox, rows;
    // The form's own size in pixels, the narrow arrangement's (none: the form has none), and
    // whether the narrow one stands, and for what width of the page.
    var wide, slim = null, narrow = false, arrangedFor = -1;
    var els = [];
    var shownText = [];  // what each text box last said to the core, or was told by it
    var quiet = false;   // the DOM focus lent to the clipboard's textarea is no report

    function make(tag, cls, parent) {
        var e = document.createElement(tag);
        if (cls) e.className = cls;
        if (parent) parent.appendChild(e);
        return e;
    }
    function setFont(e, f, points, bold) {
        e.style.fontFamily = faces[f];
        e.style.fontSize = points + 'pt';
        e.style.fontWeight = bold ? 'bold' : 'normal';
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
    // An element at its place in the arrangement that stands: a control has a place of its own
    // in the narrow one, or keeps its place (a cell of the table: its place in the table).
    function place(e) {
        var at = narrow && e.wsNarrow ? e.wsNarrow : e.wsAt;
        e.style.left = at[0] + 'px';
        e.style.top = at[1] + 'px';
        if (at.length > 2) {
            e.style.width = at[2] + 'px';
            e.style.height = at[3] + 'px';
        }
    }
    // The form's own arrangement from its width up; below it the narrow one, which the page
    // fills without its margin, scaled down where the page is narrower still. Only places
    // change, so the texts, the focus, a selection and the table's scroll position stay.
    function arrange() {
        var width = document.documentElement.clientWidth;
        if (!root || !slim || width === arrangedFor) return;
        arrangedFor = width;
        var wasNarrow = narrow;
        narrow = width < wide[0];
        var scale = narrow && width < slim[0] ? width / slim[0] : 1;
        root.style.zoom = scale === 1 ? '' : String(scale);
        if (narrow !== wasNarrow) {
            var size = narrow ? slim : wide;
            face.style.width = size[0] + 'px';
            face.style.height = size[1] + 'px';
            for (var i = 0; i < els.length; ++i) {
                if (els[i] && els[i].wsNarrow) place(els[i]);
            }
            if (tableBox) place(tableBox);
        }
        // Neither the page's margin nor the window's frame where they would not fit beside
        // the form: always in the narrow arrangement, and in the form's own just above its
        // width.
        host.classList.remove('ws-edge');
        host.classList.toggle('ws-edge', document.documentElement.scrollWidth > width);
        // The view may show more rows or fewer.
        if (tableBox) _ws_web_scrolled();
    }
    window.addEventListener('resize', arrange);

    function report(id, what) {
        if (!quiet) _ws_web_report(id, what);
    }
    // A selection the program makes (Tab's, the caret given back) fires the same event as the
    // user's; the one it made is remembered and not reported.
    function selectMade(e, start, end) {
        e.wsMade = [start, end];
        e.setSelectionRange(start, end);
    }
    // The part of the page's selection that lies within a label.
    function selectionWithin(e) {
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
    // Within the key event that asked for it: where the asynchronous clipboard is missing
    // (a page not served securely), a textarea lent the DOM focus copies by the old command.
    function copyText(t) {
        if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(t);
            return;
        }
        var back = document.activeElement;
        var s = document.getSelection();
        var kept = s && s.rangeCount > 0 ? s.getRangeAt(0) : null;
        var area = make('textarea', null, document.body);
        area.readOnly = true;
        area.style.position = 'fixed';
        area.style.left = '-10000px';
        area.value = t;
        quiet = true;
        area.select();
        document.execCommand('copy');
        area.remove();
        if (back && back !== document.body) back.focus({preventScroll: true});
        quiet = false;
        if (kept) {
            s.removeAllRanges();
            s.addRange(kept);
        }
    }
    function reportChange(id) {
        var v = els[id].value;
        if (v !== shownText[id]) {
            shownText[id] = v;
            report(id, CHANGED);
        }
    }
    function svgElement(tag, attributes, parent) {
        var e = document.createElementNS(SVG, tag);
        for (var name in attributes) e.setAttribute(name, attributes[name]);
        parent.appendChild(e);
        return e;
    }
    function openBox() {
        return document.querySelector('dialog.ws-box[open]') !== null;
    }

    // The keys that may be the form's. Tab and C and Insert wherever the DOM focus is (a
    // click on the result leaves it on the page); the Page keys in the form's controls, and
    // elsewhere they scroll the page.
    function keyOf(ev) {
        if (ev.key === 'Tab') return TAB;
        if (ev.key === 'Insert') return INSERT;
        if (ev.code === 'KeyC' || ev.key === 'c' || ev.key === 'C') return KEY_C;
        if (!face.contains(ev.target)) return OTHER;
        return ev.key === 'PageDown' ? PAGE_DOWN : ev.key === 'PageUp' ? PAGE_UP : OTHER;
    }
    document.addEventListener('keydown', function (ev) {
        if (!root || root.hidden) return;
        var key = keyOf(ev);
        if (key === OTHER) return;
        // The message box keeps Tab on its button and leaves the other keys to the browser.
        if (openBox() ? key === TAB
                      : _ws_web_key(key, +ev.shiftKey, +ev.ctrlKey, +ev.altKey, +ev.metaKey)) {
            ev.preventDefault();
        }
    }, true);

    return {
        form: function (title, songFaces, heiFaces, width, height, narrowWidth, narrowHeight,
                        f, points, bold) {
            // The faces the desktop toolkits choose from, in their order, then the browser's
            // own. The blank comes from a face whose blank is half an em wide, as in the
            // layout's faces (the page's ws-blank): the instructions' runs of blanks push each
            // numbered step onto a line of its own.
            faces = ['ws-blank, ' + songFaces + ', serif',
                     'ws-blank, ' + heiFaces + ', sans-serif'];
            document.title = title;
            host = document.getElementById('ws-root');
            root = make('section', 'ws-window', host);
            root.hidden = true;
            root.setAttribute('aria-label', title);
            make('div', 'ws-title', root).textContent = title;
            face = make('div', 'ws-face', root);
            // A press in the form drops the result's selection, but not one on the result,
            // which makes a selection of its own. A label takes no focus: the browser hands the
            // focus to the page itself at that press, and it goes back to the control that had
            // it once the button is up, keeping what was selected.
            var kept = null;
            face.addEventListener('mousedown', function (ev) {
                if (!(ev.target.closest && ev.target.closest('.ws-selectable'))) {
                    _ws_web_pressed();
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
            face.style.width = width + 'px';
            face.style.height = height + 'px';
            wide = [width, height];
            slim = narrowWidth > 0 ? [narrowWidth, narrowHeight] : null;
            setFont(face, f, points, bold);
        },
        make: function (id, kind, inTable, left, width, f, points, bold, selectable,
                        shrinkToFit, accessibleName, name) {
            var e;
            if (kind === TEXT_BOX) {
                e = make('input', 'ws-text');
                e.type = 'text';
                e.autocomplete = 'off';
                e.spellcheck = false;
                e.setAttribute('autocapitalize', 'off');
                e.setAttribute('autocorrect', 'off');
                // Every input event but those within an input method's composition, whose
                // end is reported instead: typing, paste, cut, undo, dropping.
                e.addEventListener('input', function (ev) {
                    if (!ev.isComposing) reportChange(id);
                });
                e.addEventListener('compositionend', function () { reportChange(id); });
                e.addEventListener('select', function () {
                    var made = e.wsMade;
                    e.wsMade = null;
                    if (made && made[0] === e.selectionStart && made[1] === e.selectionEnd) return;
                    if (e.selectionStart !== e.selectionEnd) report(id, SELECTED);
                });
            } else if (kind === LABEL) {
                e = make('div', 'ws-label' + (selectable ? ' ws-selectable' : '') +
                                    (shrinkToFit ? ' ws-shrink' : ''));
            } else {
                e = make('button', 'ws-button');
                e.type = 'button';
                e.addEventListener('click', function () { report(id, CLICKED); });
            }
            if (kind !== LABEL) {
                e.addEventListener('focus', function () { report(id, FOCUSED); });
            }
            if (f >= 0) setFont(e, f, points, bold);
            e.wsAt = [left, 0];
            e.style.left = left + 'px';
            e.style.width = width + 'px';
            if (name) e.dataset.name = name;
            if (accessibleName) e.setAttribute('aria-label', accessibleName);
            (inTable ? rows : face).appendChild(e);
            els[id] = e;
            shownText[id] = '';
        },
        remove: function (id) {
            var e = els[id];
            if (e) e.remove();
            els[id] = null;
        },
        text: function (id, t) {
            var e = els[id];
            if (e.tagName === 'INPUT') {
                shownText[id] = t;
                e.value = t;
                return 0;
            }
            // Plain text: a name such as <b>数学</b> shows as typed.
            e.textContent = t;
            return 1;
        },
        // Whether the caption fits its label at this size, which it is left drawn at. A label
        // not laid out (hidden) has no width to fit and is taken to fit.
        fitsAt: function (id, points) {
            var e = els[id];
            e.style.fontSize = points + 'pt';
            return e.clientWidth === 0 || e.scrollWidth <= e.clientWidth ? 1 : 0;
        },
        value: function (id) { return els[id].value; },
        top: function (id, top, height) {
            els[id].wsAt[1] = top;
            els[id].style.height = height + 'px';
            place(els[id]);
        },
        narrowPlace: function (id, left, top) {
            els[id].wsNarrow = [left, top];
            place(els[id]);
        },
        shown: function (id, shown) {
            els[id].hidden = !shown;
        },
        enabled: function (id, enabled) { els[id].disabled = !enabled; },
        readOnly: function (id, readOnly) { els[id].readOnly = !!readOnly; },
        // A screen's keyboard with digits and the decimal point; any text is still taken.
        numeric: function (id, numeric) {
            if (numeric) els[id].setAttribute('inputmode', 'decimal');
            else els[id].removeAttribute('inputmode');
        },
        names: function (id, name, accessibleName) {
            var e = els[id];
            if (name) e.dataset.name = name; else delete e.dataset.name;
            if (accessibleName) e.setAttribute('aria-label', accessibleName);
            else e.removeAttribute('aria-label');
        },
        focus: function (id, selectAll) {
            var e = els[id];
            if (document.activeElement !== e) focusKeepingSelection(e);
            if (selectAll && e.tagName === 'INPUT') selectMade(e, 0, e.value.length);
        },
        selectedText: function (id) {
            var e = els[id];
            if (e.tagName === 'INPUT') return e.value.substring(e.selectionStart, e.selectionEnd);
            return e.tagName === 'BUTTON' ? '' : selectionWithin(e);
        },
        clearSelection: function (id) {
            var e = els[id];
            if (e.tagName === 'INPUT') {
                selectMade(e, e.selectionEnd, e.selectionEnd);
            } else if (selectionWithin(e) !== '') {
                document.getSelection().removeAllRanges();
            }
        },
        copyToClipboard: copyText,
        table: function (left, top, width, height, narrowLeft, narrowTop, narrowWidth,
                         narrowHeight) {
            tableBox = make('div', 'ws-table', face);
            tableBox.setAttribute('role', 'group');
            tableBox.setAttribute('aria-label', '课程表');
            tableBox.wsAt = [left, top, width, height];
            tableBox.wsNarrow = [narrowLeft, narrowTop, narrowWidth, narrowHeight];
            place(tableBox);
            rows = make('div', 'ws-rows', tableBox);
            tableBox.addEventListener('scroll', function () { _ws_web_scrolled(); });
            // A scroller the browser lets take the focus is no control of the form: a click
            // on the table's background sends the focus outside the form, as on its face.
            tableBox.addEventListener('focus', function () { tableBox.blur(); });
        },
        contentHeight: function (height) { rows.style.height = height + 'px'; },
        scrollTop: function () { return tableBox.scrollTop; },
        viewHeight: function () { return tableBox.clientHeight; },
        scrollTo: function (top) { tableBox.scrollTop = top; },
        rowCount: function (n) { tableBox.setAttribute('aria-description', '共' + n + '门课程'); },
        // Assistive technology reads the rows in their DOM order. Moving the field that has
        // the focus takes the DOM focus from it, which it gets back with its caret.
        move: function (id, after) {
            var e = els[id];
            var focused = document.activeElement === e;
            var start = focused ? e.selectionStart : 0, end = focused ? e.selectionEnd : 0;
            rows.insertBefore(e, after < 0 ? rows.firstChild : els[after].nextSibling);
            if (focused && document.activeElement !== e) {
                focusKeepingSelection(e);
                selectMade(e, start, end);
            }
        },
        messageBox: function (text, style, title) {
            var box = make('dialog', 'ws-box', host);
            var heading = make('div', 'ws-box-title', box);
            heading.id = 'ws-box-title';
            heading.textContent = title;
            var body = make('div', 'ws-box-body', box);
            if (style === 16) {
                // The critical icon: a white cross on a red disc.
                var icon = make('div', 'ws-box-icon', body);
                icon.setAttribute('aria-hidden', 'true');
                var svg = svgElement('svg', {viewBox: '0 0 32 32', width: 32, height: 32}, icon);
                svgElement('circle', {cx: 16, cy: 16, r: 15, fill: '#d42a2a', stroke: '#8c1010'},
                           svg);
                svgElement('path', {d: 'M10 10L22 22M22 10L10 22', stroke: '#fff',
                                    'stroke-width': 4}, svg);
            }
            var message = make('div', 'ws-box-text', body);
            message.id = 'ws-box-text';
            message.textContent = text;
            var buttons = make('div', 'ws-box-buttons', box);
            var ok = make('button', 'ws-box-ok', buttons);
            ok.type = 'button';
            ok.textContent = '确定';
            box.setAttribute('role', 'alertdialog');
            box.setAttribute('aria-labelledby', heading.id);
            box.setAttribute('aria-describedby', message.id);
            ok.addEventListener('click', function () { box.close(); });
            box.addEventListener('keydown', function (ev) {
                if ((ev.key === 'Enter' || ev.key === ' ') && ev.target !== ok) {
                    ev.preventDefault();
                    box.close();
                }
            });
            // Esc cancels the box, which closes it. The core gives the focus back.
            box.addEventListener('close', function () {
                box.remove();
                _ws_web_box_closed();
            });
            box.showModal();
            ok.focus();
        },
        // The core gives the first focus.
        show: function () {
            root.hidden = false;
            arrange();
        },
        close: function () {
            root.hidden = true;
            var notice = make('p', 'ws-ended', host);
            notice.setAttribute('role', 'status');
            notice.tabIndex = -1;
            // A link to start again, for a page installed on a phone's home screen, whose
            // window has no reload button of its own.
            notice.append('加权成绩计算器已退出。要再次使用，请');
            var again = make('a', 'ws-again', notice);
            again.href = '';
            again.textContent = '重新载入本页';
            notice.append('（F5）。');
            notice.focus();
            setTimeout(function () { _ws_web_closed(); }, 0);
        },
        destroy: function () {
            if (root) root.remove();
            root = face = tableBox = rows = slim = null;
            narrow = false;
            arrangedFor = -1;
            els = [];
            shownText = [];
        }
    };
})();
