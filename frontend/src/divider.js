// The divider between the panes: dragged with the mouse (see the controller)
// or, once it has the focus, moved with the keys. The arrows move it 16 px
// (80 px with Shift), Home and End to the narrowest and widest input pane.
// Screen readers hear the input pane's width in pixels as the divider's
// value.

import { paneInput, panes, resizer } from "./elements.js";

export const MIN_PANE_WIDTH = 240;
const STEP = 16;
const LARGE_STEP = 80;

// Neither pane narrower than the least width; the left one wins when the
// row cannot hold both.
function limits() {
  const row = panes.getBoundingClientRect();
  return { low: MIN_PANE_WIDTH, high: Math.max(MIN_PANE_WIDTH, row.width - MIN_PANE_WIDTH) };
}

export function showDividerValue() {
  const { low, high } = limits();
  resizer.setAttribute("aria-valuemin", String(low));
  resizer.setAttribute("aria-valuemax", String(high));
  resizer.setAttribute("aria-valuenow", String(Math.round(paneInput.getBoundingClientRect().width)));
}

// Gives the input pane a fixed width of x pixels, within the limits.
export function setInputPaneWidth(x) {
  const { low, high } = limits();
  paneInput.style.flex = `0 0 ${Math.max(low, Math.min(x, high))}px`;
  showDividerValue();
}

function onDividerKeyDown(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const width = paneInput.getBoundingClientRect().width;
  const step = event.shiftKey ? LARGE_STEP : STEP;
  const { low, high } = limits();
  const moves = { ArrowLeft: width - step, ArrowRight: width + step, Home: low, End: high };
  if (!(event.key in moves)) return;
  event.preventDefault();
  setInputPaneWidth(moves[event.key]);
}

export function wireDividerKeys() {
  resizer.addEventListener("keydown", onDividerKeyDown);
  resizer.addEventListener("focus", showDividerValue);
  window.addEventListener("resize", showDividerValue);
  showDividerValue();
}
