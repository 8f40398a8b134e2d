// SPDX-License-Identifier: MIT
// The page's buttons: a <button> that reports its press and the focus it takes, enabled or
// not as the C++ half says; its caption is controlCaption's.

function buttonMake(c) {
    var e = element('button', 'ws-button');
    e.type = 'button';
    e.addEventListener('click', function () { report(c.id, REPORT_CLICKED); });
    reportFocus(e, c.id);
    controlAdd(e, c);
}
function buttonEnabled(id, enabled) {
    controls[id].disabled = !enabled;
}
