// The keys people expect of a desktop program: Ctrl+O Load File, Ctrl+S Save,
// Ctrl+Shift+C Copy, Ctrl+1 to Ctrl+5 the language tabs, and Ctrl+Q or
// Ctrl+W to close the window. Each one does what its control does, by
// pressing it, so a disabled control's key does nothing either. The
// controls' tooltips name their keys. (Ctrl+Enter, Generate, is the
// controller's own.)

import { btnCopy, btnGenerate, btnLoad, btnSave, languageTabs } from "./elements.js";

const BUTTON_KEYS = [
  { button: btnLoad, key: "o", shift: false, label: "Ctrl+O" },
  { button: btnSave, key: "s", shift: false, label: "Ctrl+S" },
  { button: btnCopy, key: "c", shift: true, label: "Ctrl+Shift+C" },
];

// The tooltip of a control with a key: what it does, then the key.
function withKey(element, label) {
  element.title = `${element.title || element.textContent.trim()} (${label})`;
  element.setAttribute("aria-keyshortcuts", label.replace("Ctrl", "Control"));
}

// The digit of Ctrl+1 to Ctrl+9 whatever the keyboard layout (on some, the
// digits need Shift, and the key's name is another character); 0 for none.
function tabDigit(event) {
  const match = /^Digit([1-9])$/.exec(event.code) ?? /^([1-9])$/.exec(event.key);
  return match ? Number(match[1]) : 0;
}

// Closing goes the window's own way (the shell hears the page ask for it),
// as the window's close button does.
function closeWindow() {
  window.close();
}

export function onShortcutKey(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.isComposing || event.defaultPrevented) return;
  const key = event.key.toLowerCase();
  const pressed = BUTTON_KEYS.find((entry) => entry.key === key && entry.shift === event.shiftKey);
  const digit = event.shiftKey ? 0 : tabDigit(event);
  if (pressed) {
    pressed.button.click();
  } else if (digit > 0) {
    languageTabs.children[digit - 1]?.click();
  } else if (!event.shiftKey && (key === "q" || key === "w")) {
    closeWindow();
  } else {
    return;
  }
  event.preventDefault();
}

// Each tab, as the controller makes it, gets its key in its tooltip.
export function labelTabKeys() {
  [...languageTabs.children].forEach((tab, i) => {
    if (i < 9) withKey(tab, `Ctrl+${i + 1}`);
  });
}

export function wireShortcuts() {
  for (const { button, label } of BUTTON_KEYS) withKey(button, label);
  btnGenerate.title = "Generate (Ctrl+Enter)";
  btnGenerate.setAttribute("aria-keyshortcuts", "Control+Enter");
  document.addEventListener("keydown", onShortcutKey);
  new MutationObserver(labelTabKeys).observe(languageTabs, { childList: true });
}
