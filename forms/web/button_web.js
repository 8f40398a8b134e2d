// SPDX-License-Identifier: MIT
// The page's buttons: a <button> that reports its press and the focus it takes, enabled or
// not as the C++ half says; its caption is controlCaption's, centred by its ink where its line
// is taller than the button.

function buttonMake(c) {
    var e = element('button', 'ws-button');
    e.type = 'button';
    e.addEventListener('click', function () { report(c.id, REPORT_CLICKED); });
    reportFocus(e, c.id);
    controlAdd(e, c);
    // Once laid out, and again at each size an arrangement gives it.
    new ResizeObserver(function () { buttonCentreInk(e); }).observe(e);
}
// A caption whose line is taller than its button (CE's) overflows it, and a button sets such a
// line at its top, where it stands as low as its faces' ascent is tall and loses its foot below
// the button's edge: its ink is centred instead, the caption moved in a span of its own. The ink
// is measured from the baseline, which an empty inline-block at the end of the line sits on.
var buttonInk = null;
function buttonCentreInk(e) {
    var caption = e.firstElementChild;
    if (caption) caption.style.top = '';
    if (e.clientHeight === 0 || e.scrollHeight <= e.clientHeight) return;
    if (!caption) {
        caption = element('span', 'ws-ink');
        caption.textContent = e.textContent;
        e.replaceChildren(caption);
    }
    if (!buttonInk) buttonInk = document.createElement('canvas').getContext('2d');
    buttonInk.font = getComputedStyle(e).font;
    var m = buttonInk.measureText(e.textContent);
    var probe = element('span', '', e);
    probe.style.display = 'inline-block';
    var baseline = probe.getBoundingClientRect().bottom - e.getBoundingClientRect().top;
    probe.remove();
    caption.style.top = Math.round(e.offsetHeight / 2 - baseline -
                                   (m.actualBoundingBoxDescent - m.actualBoundingBoxAscent) / 2) +
                        'px';
}
function buttonEnabled(id, enabled) {
    controls[id].disabled = !enabled;
}
