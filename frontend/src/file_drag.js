// Files dragged over the window: which drags carry files, and the highlight
// that shows the window will open them.

import { app } from "./elements.js";

// Elements the drag is over: the engine sends dragenter for the element
// entered before dragleave for the one left, so the drag has left the window
// when the count is back at 0. When the window takes a drop itself, the web
// view hears of the drag's end only at the next drag, which then starts with
// a late dragleave: the count never goes below 0.
let over = 0;

// Chromium's engine (WebView2's) names dragged files "Files". The GTK web
// view offers a file from another program only as its address (text/uri-list);
// the window then takes the file itself before the page sees the drop.
export function isFileDrag(event) {
  const types = event.dataTransfer?.types ?? [];
  return types.includes("Files") || types.includes("text/uri-list");
}

function onDragEvent(event) {
  if (!isFileDrag(event)) return;
  if (event.type === "dragenter") over++;
  else if (event.type === "dragleave") over = Math.max(0, over - 1);
  else over = Math.max(over, 1);  // dragover: over the window, whatever came before
  app.classList.toggle("file-drag", over > 0);
}

function endDrag() {
  over = 0;
  app.classList.remove("file-drag");
}

export function watchFileDrags() {
  for (const type of ["dragenter", "dragover", "dragleave"]) window.addEventListener(type, onDragEvent, true);
  // The drop ends the drag, whoever took it; a plain mouse move comes only
  // once no drag is in progress.
  for (const type of ["drop", "dragend", "filedrop", "filedroprefused", "mousemove"]) {
    window.addEventListener(type, endDrag, true);
  }
}
