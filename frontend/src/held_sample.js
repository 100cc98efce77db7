// A large sample held by the program, of which the text area shows only a
// preview: its hand-over, its preview and its errors.

import { jsonInput, statusText } from "./elements.js";
import { bridge, setBusy, setStatus, statusState, wasCancelled } from "./status.js";
import { scrollToSelection } from "./error_place.js";
import { awaitHeldId, dropHeldSample, handOvers, held, holdSample, settleHeldId } from "./page_state.js";

// A sample above this many bytes never goes into the text area: beyond it the
// web view's editing of one huge text freezes the window for seconds (see
// tests/page/time_large_mode.sh). Such a sample is held by the program and
// the text area shows a preview of its beginning instead. A test
// may lower it with window.tarnwickLargeSampleBytes, read at each use.
const LARGE_SAMPLE_BYTES = 256 * 1024;

// The preview of a paste or a dropped file, cut as the program cuts the
// preview of a file it loaded: a few KB, at a line end where one is near.
const PREVIEW_UNITS = 4096;
export const PASTED_TEXT = "pasted text";

export function largeSampleBytes() {
  return window.tarnwickLargeSampleBytes ?? LARGE_SAMPLE_BYTES;
}

// The UTF-8 length, counted only when the text's length leaves it in doubt.
export function isLargeSample(text) {
  const limit = largeSampleBytes();
  if (text.length > limit) return true;
  if (text.length * 3 <= limit) return false;
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : unit >= 0xd800 && unit < 0xdc00 ? 4 : unit >= 0xdc00 && unit < 0xe000 ? 0 : 3;
  }
  return bytes > limit;
}

function sizeText(bytes) {
  return bytes >= 1e6 ? `${(bytes / 1e6).toFixed(1)} MB` : `${(bytes / 1e3).toFixed(1)} KB`;
}

// The beginning of a text, cut at a line end in the last quarter when there
// is one, and never between the two halves of a surrogate pair.
function previewOf(text) {
  if (text.length <= PREVIEW_UNITS) return text;
  let end = PREVIEW_UNITS;
  const unit = text.charCodeAt(end - 1);
  if (unit >= 0xd800 && unit < 0xdc00) end--;
  const lineEnd = text.lastIndexOf("\n", end - 1);
  return text.slice(0, lineEnd >= PREVIEW_UNITS - PREVIEW_UNITS / 4 ? lineEnd + 1 : end);
}

// Shows a held sample, as the program's "held" record describes it ({size,
// preview, files, id}; no id while the hand-over runs): a line that says
// what the text area holds, then the beginning of the sample. The preview is
// not edited: typing into it leaves it (see onHeldKeyDown), and a paste
// replaces it. It stays editable for the web view all the same, so that its
// context menu offers Paste over it. Its lines wrap, so that the first one is
// read whole in a narrow window: a few KB wrap at no cost, where a sample of
// long lines in the text area must not.
export function showHeld(name, { size, preview, files = 0, id = null }) {
  leaveHeld();
  holdSample(name, size, files, id);
  jsonInput.classList.add("preview");
  jsonInput.wrap = "soft";
  jsonInput.value = heldHeading(files > 1 ? "a preview of each one's beginning" : "a preview of its beginning") + preview;
  jsonInput.setSelectionRange(0, 0);
  jsonInput.scrollTop = 0;
}

// The name of several files is their number ("3 files"), so the line reads
// "3 files, 2.4 MB" as it reads "orders.json, 2.4 MB" for one.
function heldHeading(shown) {
  const whole = held.files > 1 ? "all the files" : held.name === PASTED_TEXT ? "the whole text" : "the whole file";
  return (
    `\u2014 ${held.name}, ${sizeText(held.size)}: ${shown}; Generate and Validate use ${whole}. ` +
    `Type or Clear to edit. \u2014\n`
  );
}

// A reading error in a held sample: the program sends the lines around it
// (the "excerpt"), which replace the preview, with the offending character
// selected and scrolled into view.
export function showErrorExcerpt(result) {
  const excerpt = result.excerpt;
  if (!held || !excerpt) return;
  const lines = excerpt.text.split("\n").length;
  const last = excerpt.firstLine + lines - 1;
  const of = excerpt.fileName ? ` of ${excerpt.fileName}` : "";
  const heading = heldHeading(
    lines > 1 ? `lines ${excerpt.firstLine}\u2013${last}${of} around the error` : `line ${excerpt.firstLine}${of}, the error's`
  );
  jsonInput.value = heading + excerpt.text;
  jsonInput.focus();
  jsonInput.setSelectionRange(heading.length + excerpt.start, heading.length + excerpt.end);
  scrollToSelection(jsonInput);
}

// Back to the plain text area; the program may let the held sample go.
export function leaveHeld() {
  if (!held) return;
  const id = dropHeldSample();
  jsonInput.classList.remove("preview");
  jsonInput.wrap = "off";
  if (id !== null) bridge().ReleaseHeldSample(id).catch(() => {});
}

// Ends a hand-over whose sample another one replaced before it was held.
export class ReplacedSample extends Error {}

// Hands a large text over to the program once, showing its preview at once.
// Generate and Validate wait for the hand-over (through heldSampleId); an
// older hand-over's sample is let go as soon as it is held.
export function handOver(text, name, size) {
  showHeld(name, { size, preview: previewOf(text) });
  const current = held;
  const handOver = handOvers.next();
  const pending = (async () => {
    // The preview and the busy state are painted before the text is copied
    // across the bridge, which holds the page for a moment when it is large.
    await nextPaint();
    const result = await bridge().HoldSample(text, name);
    if (!handOver.current() || held !== current) {
      bridge().ReleaseHeldSample(result.held.id).catch(() => {});
      throw new ReplacedSample();
    }
    settleHeldId(result.held.id);
    return result.held.id;
  })();
  awaitHeldId(pending);
  return pending;
}

// The page as a hand-over of several files finds it, taken when the files
// are dropped: what the text area gets while they are still read counts as
// coming after them.
export function handOverStart() {
  return { handOver: handOvers.next(), heldBefore: held, textBefore: jsonInput.value };
}

// Hands several texts read by the page over to the program as one held
// sample ([{name, json}]), showing their preview once it is held; answers the
// name the program gives them ("3 files"). Whatever the text area got since
// start (typing, a paste, Clear, another sample) wins, and this one is let
// go.
export async function handOverFiles(samples, start = handOverStart()) {
  const { handOver, heldBefore, textBefore } = start;
  await nextPaint();
  const result = await bridge().HoldSamples(samples);
  if (result.error) throw new Error(result.error);
  if (!handOver.current() || held !== heldBefore || jsonInput.value !== textBefore) {
    bridge().ReleaseHeldSample(result.held.id).catch(() => {});
    throw new ReplacedSample();
  }
  showHeld(result.fileName, result.held);
  return result.fileName;
}

function nextPaint() {
  return new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
}

function utf8Size(text) {
  return new Blob([text]).size;
}

export async function holdWhileBusy(text, name, interim) {
  const statusBefore = statusText.textContent;
  const stateBefore = statusState();
  setBusy(true);
  setStatus(interim);
  try {
    await handOver(text, name, utf8Size(text));
    setStatus(statusBefore, stateBefore);
  } catch (reason) {
    if (reason instanceof ReplacedSample) return;
    leaveHeld();
    jsonInput.value = "";
    // Not held, but nothing failed either.
    if (wasCancelled(reason)) setStatus(statusBefore, stateBefore);
    else setStatus(`Could not hold the ${name}: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

// Typing into a preview leaves it: a character replaces the preview, as
// typing over a selection would; Backspace or Delete empty the text area.
// Keys that only move, select or copy keep the preview.
export function onHeldKeyDown(event) {
  if (!held || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
  let typed = null;
  if (event.key === "Backspace" || event.key === "Delete") typed = "";
  else if (event.key === "Enter") typed = "\n";
  else if ([...event.key].length === 1) typed = event.key;
  if (typed === null) return;
  event.preventDefault();
  leaveHeld();
  jsonInput.value = typed;
  jsonInput.setSelectionRange(typed.length, typed.length);
}

// Any other edit of a preview (cut, delete from the menu, an emoji) is
// refused before it happens. An input method's text cannot be refused: it
// replaces the preview, as a typed character does.
export function onHeldBeforeInput(event) {
  if (held && event.cancelable) event.preventDefault();
}

export function onHeldInput(event) {
  if (!held) return;
  leaveHeld();
  jsonInput.value = event.data ?? "";
}
