// Output that no longer matches the sample: once the text area holds another
// sample than the one the code was generated from, the code is dimmed, the
// code view's header says it is the previous sample's, and Copy and Save are
// off until Generate, so that a click never hands out code of a sample the
// user has moved on from. Going back to the same text (an undo) makes the
// code current again.
//
// Every way a sample reaches the text area ends in a write of its value
// (Load File, drops, pastes read by the program, previews, Clear) or in an
// input event (typing, the editor's own paste, undo): both are watched here,
// so that no way in can leave old output looking current.

import { btnCopy, btnSave, jsonInput, outputNote, paneOutput } from "./elements.js";
import { held } from "./page_state.js";

// The sample the code on show was generated from ({held, text}), or null
// while there is no code.
let generatedFrom = null;
let stale = false;

// The sample as Generate takes it now: the held sample, or the text.
export function currentSample() {
  return held ? { held, text: null } : { held: null, text: jsonInput.value };
}

function isCurrent(sample) {
  return held ? sample.held === held : sample.held === null && sample.text === jsonInput.value;
}

function refresh() {
  stale = generatedFrom !== null && !isCurrent(generatedFrom);
  paneOutput.classList.toggle("stale", stale);
  outputNote.hidden = !stale;
  if (generatedFrom !== null) {
    btnCopy.disabled = stale;
    btnSave.disabled = stale;
  }
}

// The code now on show was generated from sample (null: there is none).
export function showOutputOf(sample) {
  generatedFrom = sample;
  refresh();
}

export function outputIsStale() {
  return stale;
}

export function watchSample() {
  const native = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value");
  Object.defineProperty(jsonInput, "value", {
    configurable: true,
    get() {
      return native.get.call(this);
    },
    set(text) {
      native.set.call(this, text);
      refresh();
    },
  });
  jsonInput.addEventListener("input", refresh);
}
