// Pastes into the text area: those of the keyboard are read by the program,
// those of the context menu arrive as paste events.

import { jsonInput, statusText } from "./elements.js";
import { bridge, setBusy, setStatus, statusState, wasCancelled } from "./status.js";
import { PASTED_TEXT, holdWhileBusy, isLargeSample, largeSampleBytes, leaveHeld, showHeld } from "./held_sample.js";
import { handOvers, held, pastes } from "./page_state.js";
import { unnameSample } from "./title.js";
import { inputHistory } from "./undo_keys.js";

// Ctrl+V, Ctrl+Shift+V and Shift+Insert in the text area: the program reads
// the clipboard itself, so a large paste never passes through the page (the
// web view's own paste copies the whole text into the page and then across
// the bridge, holding the window up for as long). A paste from the context
// menu still arrives as a paste event (onPaste).
function isPasteKey(event) {
  if (event.altKey || event.metaKey || event.isComposing) return false;
  if (event.ctrlKey) return event.key === "v" || event.key === "V";
  return event.shiftKey && event.key === "Insert";
}

// The newest paste not yet landed; each paste waits for the one before it,
// so that pastes land in the order of their keys, as the web view's own do.
export let pendingPaste = null;

// How long a paste may take before the page says it is reading it.
const PASTE_INTERIM_MS = 200;

export function onPasteKey(event) {
  if (!isPasteKey(event)) return;
  event.preventDefault();
  // Each paste lands after the one before it, unless Clear came between.
  const ticket = pastes.join();
  const previous = pendingPaste;
  const paste = (async () => {
    if (previous) await previous;
    if (ticket.current()) await pasteFromProgram(ticket);
  })();
  pendingPaste = paste;
  paste.finally(() => {
    if (pendingPaste === paste) pendingPaste = null;
  });
}

// Generate and Validate take the text as it is once a paste made before
// them has landed.
export async function pasteLanded() {
  while (pendingPaste) await pendingPaste;
}

async function pasteFromProgram(ticket) {
  const before = held ? "" : jsonInput.value.slice(0, jsonInput.selectionStart);
  const after = held ? "" : jsonInput.value.slice(jsonInput.selectionEnd);
  const limit = largeSampleBytes();
  const request = { ...(Number.isFinite(limit) ? { holdAbove: limit } : {}), before, after, name: PASTED_TEXT };
  const statusBefore = statusText.textContent;
  const stateBefore = statusState();
  const interimText = `Reading the ${PASTED_TEXT}\u2026`;
  let interim = false;
  const timer = setTimeout(() => {
    interim = true;
    setBusy(true);
    setStatus(interimText);
  }, PASTE_INTERIM_MS);
  let result;
  try {
    result = await bridge().PasteClipboard(request);
  } catch (reason) {
    // A cancelled read pastes nothing, and says nothing.
    result = wasCancelled(reason) ? {} : { error: String(reason) };
  } finally {
    clearTimeout(timer);
    if (interim) {
      if (statusText.textContent === interimText) setStatus(statusBefore, stateBefore);
      setBusy(false);
    }
  }
  if (!ticket.current()) {
    if (result.held) bridge().ReleaseHeldSample(result.held.id).catch(() => {});
    return;
  }
  if (result.error) {
    setStatus(`Could not paste: ${result.error}`, "error");
    return;
  }
  if (result.held || result.content) unnameSample();
  if (result.held) {
    // An older paste or dropped file still being handed over is let go
    // once the program holds it.
    handOvers.supersede();
    showHeld(result.fileName || PASTED_TEXT, result.held);
    return;
  }
  const text = result.content ?? "";
  if (text === "") return;
  if (held) {
    leaveHeld();
    jsonInput.value = text;
    return;
  }
  insertAtSelection(text);
}

// As the web view's own paste would, in time that grows with the text only:
// the caret after the text, one undo step, and "input" from the text area.
function insertAtSelection(text) {
  jsonInput.focus();
  inputHistory.replaceSelection(text);
}

// A middle click pastes the primary selection (X11), but its paste event
// carries the clipboard's text: that paste is the web view's own. It follows
// the button's release at once, in the same task.
let middleButtonReleased = false;

export function onPasteButton(event) {
  if (event.button !== 1) return;
  middleButtonReleased = true;
  setTimeout(() => {
    middleButtonReleased = false;
  }, 0);
}

// A paste from the context menu. The page always puts the text in itself:
// the web view's own paste costs as much as its "insertText". A paste that
// would make the text area's text too large goes to the program instead;
// any paste into a preview replaces the held sample.
export function onPaste(event) {
  const pasted = event.clipboardData?.getData("text/plain") ?? "";
  if (pasted !== "") unnameSample();
  if (middleButtonReleased && !held) return;
  event.preventDefault();
  if (pasted === "") return;
  const before = held ? "" : jsonInput.value.slice(0, jsonInput.selectionStart);
  const after = held ? "" : jsonInput.value.slice(jsonInput.selectionEnd);
  const text = before + pasted + after;
  if (isLargeSample(text)) {
    holdWhileBusy(text, PASTED_TEXT, `Reading the ${PASTED_TEXT}\u2026`);
  } else if (held) {
    leaveHeld();
    jsonInput.value = text;
  } else {
    insertAtSelection(pasted);
  }
}
