// Where the code view stands: each language keeps its own place, and after
// a new root name each shows the root's declaration.

import { codeOutput, codePanel } from "./elements.js";
import { lineOf } from "./code_window.js";

// Language -> {top, left}, or "root" while the language should next show the
// root's declaration.
const places = new Map();
const ROOT = "root";
// Counts the places restored, so that a late correction (see
// showRootDeclaration) never moves code that has replaced it.
let restored = 0;

// Lines kept above the root's declaration when it is brought into view, so
// that what comes before it is seen to be there.
const LINES_ABOVE_ROOT = 2;

export function keepPlace(language) {
  if (language !== null) places.set(language, { top: codePanel.scrollTop, left: codePanel.scrollLeft });
}

export function forgetPlaces() {
  places.clear();
}

// After a new root name (renamed true): every language, also one not shown
// yet, shows the root's declaration when it is next on show. Other
// generations leave each language where it was; one not shown yet starts at
// the top.
export function newOutput(renamed) {
  if (!renamed) {
    places.delete(ROOT);
    return;
  }
  for (const language of places.keys()) places.set(language, ROOT);
  places.set(ROOT, ROOT);
}

// Puts the view where the language's file was left, or at its root's
// declaration; a language never shown starts at the top.
export function restorePlace(file) {
  restored++;
  const place = places.get(file.language) ?? (places.get(ROOT) === ROOT ? ROOT : null);
  if (place === ROOT) {
    places.delete(file.language);
    showRootDeclaration(file);
    return;
  }
  codePanel.scrollTop = place?.top ?? 0;
  codePanel.scrollLeft = place?.left ?? 0;
}

// The root type's name is its file's name without the extension; its
// declaration is the first that declares a type of that name: where in the
// code it starts, or -1.
function rootDeclaration(file) {
  const name = file.fileName.replace(/\.[^.]*$/, "");
  const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const declaration = new RegExp(`\\b(?:class|interface|struct|type|record)\\s+${escaped}(?![\\p{L}\\p{N}_])`, "u");
  return declaration.exec(file.code)?.index ?? -1;
}

// Where the code's character at offset lies on screen (its top and its
// line's height), as far as the engine has laid it out. Code in blocks (see
// code_window.js) places its lines by their count.
function placeOf(offset) {
  const line = lineOf(offset);
  if (line) return { top: codeOutput.getBoundingClientRect().top + line.top, height: line.height, laidOut: true };
  const text = codeOutput.firstChild;
  if (!text) return null;
  const range = document.createRange();
  range.setStart(text, Math.min(offset, text.length));
  range.setEnd(text, Math.min(offset + 1, text.length));
  const box = range.getBoundingClientRect();
  return { top: box.top, height: box.height, laidOut: box.height > 0 };
}

// A text the engine has not laid out yet (in a view not yet on show, say) is
// placed again at the next frames, until its line has a height.
function showRootDeclaration(file) {
  codePanel.scrollLeft = 0;
  codePanel.scrollTop = 0;
  const offset = rootDeclaration(file);
  if (offset < 0) return;
  const shown = restored;
  const scrollToIt = (tries) => {
    if (shown !== restored) return;
    const place = placeOf(offset);
    if (!place) return;
    codePanel.scrollTop += place.top - codePanel.getBoundingClientRect().top - LINES_ABOVE_ROOT * place.height;
    if (tries > 0) requestAnimationFrame(() => scrollToIt(place.laidOut ? 0 : tries - 1));
  };
  scrollToIt(3);
}
