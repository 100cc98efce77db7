// The text area's undo and redo steps, kept by the page. A paste is put in
// with setRangeText: the editor's own way of inserting ("insertText") takes
// time that grows much faster than the text (seconds for a sample of tens of
// KB with many lines), and the editor keeps no undo step for a text it did
// not insert itself. So every edit is recorded here, as the text it replaced
// and the text that replaced it: the page's pastes through replaceSelection,
// and the editor's own edits (typing, cut, a drop) as their "input" events
// tell. Text the page sets as a whole (a loaded file, Clear) starts a new
// history: there is nothing before it to go back to.

// Enough to undo a long stretch of editing, without keeping every paste of a
// long session alive.
const MAX_STEPS = 500;

// Steps of typing or deleting that follow on from each other are undone as
// one, as the editor would.
const JOINED = new Set(["insertText", "deleteContentBackward", "deleteContentForward"]);

export function editHistory(area) {
  let undoSteps = [];
  let redoSteps = [];
  // The text as the last recorded step left it, and the selection before the
  // edit under way.
  let known = area.value;
  let selectionBefore = [0, 0];

  // The page set the text since the last step: the steps no longer fit it.
  function sync() {
    if (area.value === known) return;
    undoSteps = [];
    redoSteps = [];
    known = area.value;
  }

  function push(step) {
    const last = undoSteps[undoSteps.length - 1];
    if (last && joins(last, step)) {
      if (step.type === "deleteContentBackward") {
        last.start = step.start;
        last.removed = step.removed + last.removed;
      } else if (step.type === "deleteContentForward") {
        last.removed += step.removed;
      } else {
        last.inserted += step.inserted;
      }
      last.after = step.after;
    } else {
      undoSteps.push(step);
      if (undoSteps.length > MAX_STEPS) undoSteps.shift();
    }
    redoSteps = [];
    known = area.value;
  }

  // Puts back one side of a step and selects as the step says.
  function apply(start, removedLength, text, [selectionStart, selectionEnd]) {
    area.setRangeText(text, start, start + removedLength);
    area.setSelectionRange(selectionStart, selectionEnd);
    known = area.value;
    area.dispatchEvent(new Event("input", { bubbles: true }));
  }

  area.addEventListener("beforeinput", () => {
    sync();
    selectionBefore = [area.selectionStart, area.selectionEnd];
  });
  area.addEventListener("input", (event) => {
    // The page's own changes (a step put back, a paste) are known already.
    if (area.value === known) return;
    const change = changeBetween(known, area.value, Math.min(selectionBefore[0], area.selectionStart));
    push({ ...change, type: event.inputType ?? "", before: selectionBefore, after: [area.selectionStart, area.selectionEnd] });
  });

  return {
    // Replaces the selection by the text, caret after it, as one step. The
    // text area keeps line feeds only: CR LF and CR are turned into them
    // first, as the editor's own insertion does, since setRangeText keeps the
    // text's own units in the selection it leaves.
    replaceSelection(pasted) {
      sync();
      const text = pasted.replace(/\r\n?/g, "\n");
      const [start, end] = [area.selectionStart, area.selectionEnd];
      const removed = area.value.slice(start, end);
      area.setRangeText(text, start, end, "end");
      const caret = start + text.length;
      push({ start, removed, inserted: text, type: "insertFromPaste", before: [start, end], after: [caret, caret] });
      area.dispatchEvent(new Event("input", { bubbles: true }));
    },
    undo() {
      sync();
      const step = undoSteps.pop();
      if (!step) return;
      redoSteps.push(step);
      apply(step.start, step.inserted.length, step.removed, step.before);
    },
    redo() {
      sync();
      const step = redoSteps.pop();
      if (!step) return;
      undoSteps.push(step);
      apply(step.start, step.removed.length, step.inserted, step.after);
    },
  };
}

function joins(last, step) {
  if (last.type !== step.type || !JOINED.has(step.type)) return false;
  if (step.type === "insertText") return step.removed === "" && step.start === last.start + last.inserted.length;
  if (step.type === "deleteContentBackward") return step.inserted === "" && step.start + step.removed.length === last.start;
  return step.inserted === "" && step.start === last.start;
}

// What changed between two texts: from the first unit that differs to the
// last, as {start, removed, inserted}. The edit lies at or after `from` as a
// rule (the selection's start before and after it), which is checked in one
// comparison before the units there are walked.
export function changeBetween(old, now, from) {
  let start = Math.max(0, Math.min(from, old.length, now.length));
  if (old.slice(0, start) !== now.slice(0, start)) start = 0;
  while (start < old.length && start < now.length && old.charCodeAt(start) === now.charCodeAt(start)) start++;
  let oldEnd = old.length;
  let nowEnd = now.length;
  while (oldEnd > start && nowEnd > start && old.charCodeAt(oldEnd - 1) === now.charCodeAt(nowEnd - 1)) {
    oldEnd--;
    nowEnd--;
  }
  return { start, removed: old.slice(start, oldEnd), inserted: now.slice(start, nowEnd) };
}
