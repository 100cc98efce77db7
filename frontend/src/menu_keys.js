// The Options menu from the keyboard, as menus go: the focus moves into the
// menu as it opens; the Up and Down arrows move through its items (round
// the ends), Home and End to the first and last; Escape closes it and hands
// the focus back to its button (see choices.js); Tab closes it and goes on
// to the stop after the button, Shift+Tab back to the button. Down or Up on the button opens it at the first or last
// item. Only the focused item is reached by Tab, so that the menu is one
// stop.

import { btnOptions, optionsList } from "./elements.js";
import { focusNextStop, isTabKey } from "./focus_cycle.js";

// The check items and the namespace field, in the menu's order.
function items() {
  return [...optionsList.querySelectorAll('[role="menuitemcheckbox"], input')];
}

export function focusItem(at) {
  const all = items();
  all.at(at)?.focus();
}

function onMenuKeyDown(event, setMenuOpen) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const all = items();
  const at = all.indexOf(document.activeElement);
  // In the text field, Home and End move the caret.
  const inField = document.activeElement instanceof HTMLInputElement;
  let next = null;
  if (event.key === "ArrowDown") next = (at + 1) % all.length;
  else if (event.key === "ArrowUp") next = (at - 1 + all.length) % all.length;
  else if (event.key === "Home" && !inField) next = 0;
  else if (event.key === "End" && !inField) next = all.length - 1;
  else if (isTabKey(event)) {
    event.preventDefault();
    setMenuOpen(false);
    if (event.shiftKey) btnOptions.focus();
    else focusNextStop(btnOptions);
    return;
  }
  if (next === null) return;
  event.preventDefault();
  all[next].focus();
}

function onButtonKeyDown(event, setMenuOpen) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
  event.preventDefault();
  setMenuOpen(true);
  focusItem(event.key === "ArrowDown" ? 0 : -1);
}

export function wireMenuKeys(setMenuOpen) {
  optionsList.addEventListener("keydown", (event) => onMenuKeyDown(event, setMenuOpen));
  btnOptions.addEventListener("keydown", (event) => onButtonKeyDown(event, setMenuOpen));
}
