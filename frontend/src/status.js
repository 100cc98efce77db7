// The status bar, the busy state of the buttons, and the texts they share.
// The program's operations arrive as promise-returning functions on
// window.app, put there by the shell's bridge.

import { btnGenerate, btnLoad, btnValidate, statusBar, statusIcon, statusText } from "./elements.js";

// The bridge is looked up per call so that a page without it fails the call
// (and shows why) instead of failing to start.
export function bridge() {
  return window.app;
}

// A call whose work was cancelled (superseded by a newer one, or stopped by
// the program) failed nothing: the bridge rejects it with the cancelled kind.
export function wasCancelled(reason) {
  return reason?.kind === "cancelled";
}

export function plural(n) {
  return n === 1 ? "model" : "models";
}

// "12,345 models": counts in the page's own language, whatever the system's.
export function modelsText(n) {
  return `${n.toLocaleString("en-US")} ${plural(n)}`;
}

// The same grouping for the counts in a message of the program's
// ("Valid JSON — 12345 models detected.").
export function withGroupedCounts(text) {
  return text.replace(/\d{4,}/g, (digits) => Number(digits).toLocaleString("en-US"));
}

// " (line L, column C)" for a reading error, "" for any other failure.
function position(result) {
  return result.line ? ` (line ${result.line}, column ${result.column})` : "";
}

export function invalidJsonText(result) {
  return `Invalid JSON${position(result)}: ${result.error ?? ""}`;
}

export function setStatus(text, state = "idle") {
  statusText.textContent = text;
  statusBar.classList.remove("success-state", "error-state");
  statusIcon.classList.remove("success", "error");
  if (state === "success") {
    statusBar.classList.add("success-state");
    statusIcon.classList.add("success");
  } else if (state === "error") {
    statusBar.classList.add("error-state");
    statusIcon.classList.add("error");
  }
}

// A button that is disabled while it has the focus loses it to the page as
// a whole, where the next Tab would start from the top; the focus goes back
// to it when the work is done, unless the work put it somewhere else.
let focusBeforeBusy = null;

export function setBusy(busy) {
  const buttons = [btnGenerate, btnValidate, btnLoad];
  if (busy && buttons.includes(document.activeElement)) focusBeforeBusy = document.activeElement;
  for (const button of buttons) button.disabled = busy;
  if (busy) return;
  const lost = document.activeElement === null || document.activeElement === document.body;
  if (focusBeforeBusy && lost) focusBeforeBusy.focus();
  focusBeforeBusy = null;
}

// A hand-over with the buttons disabled and an interim status; the status
// before it comes back when the program holds the text.
export function statusState() {
  if (statusBar.classList.contains("success-state")) return "success";
  return statusBar.classList.contains("error-state") ? "error" : "idle";
}
