// SPDX-License-Identifier: MIT
// The page's message box: a modal <dialog> over the form with its title, the critical icon
// where its style asks for it, the text and one OK button; Enter, the space bar and Esc close
// it too. It reports that it closed; the core gives the focus back.

var messageBoxSvgNamespace = 'http://www.w3.org/2000/svg';

function messageBoxSvg(tag, attributes, parent) {
    var e = document.createElementNS(messageBoxSvgNamespace, tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    parent.appendChild(e);
    return e;
}
function messageBoxOpen() {
    return document.querySelector('dialog.ws-box[open]') !== null;
}
function messageBoxShow(text, style, title) {
    var box = element('dialog', 'ws-box', formHost);
    var heading = element('div', 'ws-box-title', box);
    heading.id = 'ws-box-title';
    heading.textContent = title;
    var body = element('div', 'ws-box-body', box);
    if (style === MESSAGE_BOX_CRITICAL) {
        // The critical icon: a white cross on a red disc.
        var icon = element('div', 'ws-box-icon', body);
        icon.setAttribute('aria-hidden', 'true');
        var svg = messageBoxSvg('svg', {viewBox: '0 0 32 32', width: 32, height: 32}, icon);
        messageBoxSvg('circle', {cx: 16, cy: 16, r: 15, fill: '#d42a2a', stroke: '#8c1010'}, svg);
        messageBoxSvg('path', {d: 'M10 10L22 22M22 10L10 22', stroke: '#fff', 'stroke-width': 4},
                   svg);
    }
    var message = element('div', 'ws-box-text', body);
    message.id = 'ws-box-text';
    message.textContent = text;
    var buttons = element('div', 'ws-box-buttons', box);
    var ok = element('button', 'ws-box-ok', buttons);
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
    // Esc cancels the box, which closes it.
    box.addEventListener('close', function () {
        box.remove();
        _ws_web_form_report(FORM_MESSAGE_BOX_CLOSED);
    });
    box.showModal();
    ok.focus();
}
