// A generation that lasts over a second says so in the status bar: how long
// it has run, and a Cancel button that asks the program to stop it.

import { btnCancel, generationProgress } from "./elements.js";

const SHOW_AFTER_MS = 1000;

// The generation whose progress the bar shows or is about to show.
let watched = null;

function elapsedText(since) {
  const seconds = Math.floor((Date.now() - since) / 1000);
  return `Running for ${seconds} s`;
}

// Shows the progress of this generation once it has run for a second, until
// endProgress(generation) or a newer generation's watch.
export function watchProgress(generation) {
  endProgress();
  const since = Date.now();
  const entry = { generation };
  const update = () => {
    generationProgress.textContent = elapsedText(since);
    generationProgress.hidden = false;
    btnCancel.hidden = false;
  };
  entry.timer = setTimeout(() => {
    update();
    entry.timer = setInterval(update, 1000);
  }, SHOW_AFTER_MS);
  watched = entry;
}

// Without a generation: whichever is watched.
export function endProgress(generation = null) {
  if (!watched || (generation !== null && watched.generation !== generation)) return;
  clearTimeout(watched.timer);
  clearInterval(watched.timer);
  watched = null;
  generationProgress.hidden = true;
  generationProgress.textContent = "";
  btnCancel.hidden = true;
}
