// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redoes in the text fields. The
// GTK web view leaves these keys to the program that embeds it, so the page
// asks the editor itself; where the web view has them too, taking the key
// here keeps an edit from being undone twice.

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
  document.execCommand(command);
}
