// Ctrl+A in a text field selects its text, as always. Anywhere else the web
// view would select the whole page, its buttons, tabs and labels with it;
// there it selects the code when the selection or the focus is in the code
// view, and nothing otherwise.

import { codeOutput } from "./elements.js";
import { selectAllCode } from "./code_window.js";

function isSelectAll(event) {
  return event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && event.key.toLowerCase() === "a";
}

function inField(element) {
  return element instanceof HTMLTextAreaElement || element instanceof HTMLInputElement;
}

export function onSelectAllKey(event) {
  if (!isSelectAll(event) || inField(event.target)) return;
  event.preventDefault();
  const selection = window.getSelection();
  const codePanel = codeOutput.parentElement;
  if (!codePanel.contains(event.target) && !codePanel.contains(selection.anchorNode)) return;
  selectAllCode();
}
