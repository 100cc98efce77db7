// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redoes in the text fields. The
// GTK web view leaves these keys to the program that embeds it, so the page
// asks the editor itself, or for the text area its own history (see
// edit_history.js); where the web view has them too, taking the key here
// keeps an edit from being undone twice.

import { jsonInput } from "./elements.js";
import { editHistory } from "./edit_history.js";

export const inputHistory = editHistory(jsonInput);

function commandOf(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !event.shiftKey) return "redo";
  return null;
}

export function onUndoKey(event) {
  const command = commandOf(event);
  if (command === null) return;
  event.preventDefault();
  if (event.target === jsonInput) inputHistory[command]();
  else document.execCommand(command);
}
