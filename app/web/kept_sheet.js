// SPDX-License-Identifier: MIT
// The window kept in the tab's session storage, so that the tab loaded again by a reload (a
// pull-to-refresh, F5) or after the browser discarded it (a phone short of memory) shows the
// sheet as the student left it; a new visit starts fresh. The program's record of its window
// (main.cpp) is written here once the page has been still for a moment after a change, and at
// once when the page is hidden or goes, never at every key. Session storage stays in the
// browser, for this tab alone, until the tab is closed: nothing leaves the page.
var wsKept = (function () {
    'use strict';
    var KEY = 'weighted-score';
    var STILL = 1000;  // ms without a change before it is written
    // What the student may change: typing, a click or a tap, the focus, the rows scrolled.
    var CHANGES = ['input', 'click', 'focusin', 'scroll'];
    var taken = null, write = null, waiting = null, changed = false;

    function writeNow() {
        clearTimeout(waiting);
        if (write && changed) {
            changed = false;
            write();
        }
    }
    function change() {
        changed = true;
        clearTimeout(waiting);
        waiting = setTimeout(writeNow, STILL);
    }
    function hidden() {
        if (document.visibilityState === 'hidden') writeNow();
    }

    return {
        // The record this tab kept, where it loads again by a reload or after a discard; ''
        // for a new visit, and where storage is refused (reading it throws then). Read once:
        // the program asks how long it may be, then for the record.
        take: function () {
            if (taken === null) {
                taken = '';
                var navigation = performance.getEntriesByType('navigation')[0];
                if (document.wasDiscarded || (navigation && navigation.type === 'reload')) {
                    try {
                        taken = sessionStorage.getItem(KEY) || '';
                    } catch (e) {}
                }
            }
            return taken;
        },
        // From now on `writer` writes the record by store(); the start itself is a change,
        // whose record replaces what an earlier visit of this tab left.
        keep: function (writer) {
            taken = '';
            write = writer;
            CHANGES.forEach(function (type) { document.addEventListener(type, change, true); });
            document.addEventListener('visibilitychange', hidden);
            window.addEventListener('pagehide', writeNow);
            change();
        },
        // A write that fails (the storage full, or refused) shows nothing; what an earlier
        // write left goes, so that a reload starts fresh rather than from an older sheet.
        store: function (record) {
            try {
                sessionStorage.setItem(KEY, record);
            } catch (e) {
                try {
                    sessionStorage.removeItem(KEY);
                } catch (e2) {}
            }
        },
        // 退出: nothing is kept, and nothing written from now on.
        forget: function () {
            write = null;
            clearTimeout(waiting);
            try {
                sessionStorage.removeItem(KEY);
            } catch (e) {}
        }
    };
})();
