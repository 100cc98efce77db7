// The page's controller: wires the controls and shows what the program's
// operations answer.

import {
  btnCancel,
  btnClear,
  btnCopy,
  btnGenerate,
  btnLoad,
  btnSave,
  btnValidate,
  jsonInput,
  languageTabs,
  panes,
  resizer,
  rootName,
} from "./elements.js";
import { bridge, invalidJsonText, setBusy, setStatus, wasCancelled, withGroupedCounts } from "./status.js";
import {
  activeFile,
  clearOutput,
  hasGenerated,
  onTabKeyDown,
  renderOutput,
  renderTabs,
  showGenerated,
} from "./code_view.js";
import { showErrorPlace } from "./error_place.js";
import { offendingCharacterNote } from "./error_character.js";
import {
  ReplacedSample,
  handOver,
  handOverFiles,
  handOverStart,
  isLargeSample,
  largeSampleBytes,
  leaveHeld,
  onHeldBeforeInput,
  onHeldInput,
  onHeldKeyDown,
  showErrorExcerpt,
  showHeld,
} from "./held_sample.js";
import { generations, handOvers, held, heldSampleId, pastes } from "./page_state.js";
import { chosenOptions, restoreChoices, wireChoices } from "./choices.js";
import { onUndoKey } from "./undo_keys.js";
import { onSelectAllKey } from "./select_all.js";
import { onCodeCopy } from "./code_window.js";
import { onPaste, onPasteButton, onPasteKey, pasteLanded, pendingPaste } from "./paste.js";
import { isFileDrag, watchFileDrags } from "./file_drag.js";
import { refuseUnlessText } from "./text_check.js";
import { currentSample, outputIsStale, watchSample } from "./stale_output.js";
import { nameSample, unnameSample } from "./title.js";
import { onCycleTab } from "./focus_cycle.js";
import { wireShortcuts } from "./shortcuts.js";
import { setInputPaneWidth, wireDividerKeys } from "./divider.js";
import { endProgress, watchProgress } from "./generation_progress.js";

const BLANK_INPUT = "Enter or load some JSON first.";
let isResizing = false;

// Ctrl+Enter and a root-name change may start a generation while another is
// still running; only the newest may touch the page.
let generationsRunning = 0;

// Drops the answers of generations still running: what they would show no
// longer matches the text area. They must not keep the buttons disabled.
function supersedeGenerations() {
  generations.supersede();
  endProgress();
  if (generationsRunning > 0) setBusy(false);
}

// The Cancel button: the page lets go of the generation at once, and the
// program stops its work (its answer is the cancelled error, dropped here).
function cancelGeneration() {
  supersedeGenerations();
  setStatus("Generation cancelled.");
  bridge()
    .CancelGeneration()
    .catch(() => {});
}

// Set by a new root name for the generation it starts.
let rootRenamed = false;

async function runGenerate() {
  const showRoot = rootRenamed;
  rootRenamed = false;
  if (pendingPaste) await pasteLanded();
  const json = jsonInput.value;
  if (!held && json.trim() === "") {
    supersedeGenerations();
    clearOutput();
    setStatus(BLANK_INPUT, "error");
    return;
  }
  const generation = generations.next();
  const generatedFrom = currentSample();
  setBusy(true);
  setStatus("Generating\u2026");
  watchProgress(generation);
  generationsRunning++;
  try {
    // A held sample is named by its id (its errors come back as an excerpt
    // of the lines around them); the request is otherwise the same.
    const sample = held ? { heldSample: await heldSampleId() } : { json };
    if (!generation.current()) return;
    const locate = held ? {} : { locateError: true };
    const result = await bridge().GenerateModels({ ...sample, rootName: rootName.value, ...chosenOptions(), ...locate });
    if (!generation.current()) return;
    if (!result.success) {
      clearOutput();
      showErrorExcerpt(result);
      setStatus(invalidJsonText(result) + offendingCharacterNote(result, json), "error");
      showErrorPlace(result.selection, json);
    } else {
      showGenerated(result.files ?? [], generatedFrom, { rootRenamed: showRoot, output: result.output ?? null });
    }
  } catch (reason) {
    if (!generation.current()) return;
    // The output stays as it was, as after a rejection.
    if (wasCancelled(reason)) setStatus("Generation cancelled.");
    else setStatus(`Generation failed: ${String(reason)}`, "error");
  } finally {
    generationsRunning--;
    endProgress(generation);
    if (generation.current()) setBusy(false);
  }
}

async function runValidate() {
  if (pendingPaste) await pasteLanded();
  const json = jsonInput.value;
  if (!held && json.trim() === "") {
    setStatus(BLANK_INPUT, "error");
    return;
  }
  setBusy(true);
  try {
    const result = held
      ? await bridge().ValidateJSON("", { heldSample: await heldSampleId() })
      : await bridge().ValidateJSON(json, { locateError: true });
    if (result.valid) {
      setStatus(withGroupedCounts(result.message || "Valid JSON."), "success");
    } else {
      showErrorExcerpt(result);
      setStatus(invalidJsonText(result) + offendingCharacterNote(result, json), "error");
      showErrorPlace(result.selection, json);
    }
  } catch (reason) {
    if (wasCancelled(reason)) setStatus("Validation cancelled.");
    else setStatus(`Validation failed: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

function clearInput() {
  supersedeGenerations();
  pastes.supersede();
  handOvers.supersede();
  leaveHeld();
  jsonInput.value = "";
  clearOutput();
  jsonInput.focus();
  unnameSample();
  setStatus("Input cleared.");
}

// The user may pick several files, which the program then holds together.
function loadFile() {
  return openInProgram((limit) => bridge().OpenJSONFile({ ...limit, multiple: true }));
}

// Files dropped from another program that the window took before the web
// view (which would give the page only their addresses): the program tells
// the drop's number, the first file's name and how many there are, and reads
// them when asked.
function onFileDropped(event) {
  const { id, name, count } = event.detail;
  setStatus(`Reading ${readingName(name, count)}\u2026`);
  return openInProgram((limit) => (limit ? bridge().OpenDroppedFile(id, limit) : bridge().OpenDroppedFile(id)));
}

// A drop the window took that held no file it could open.
function onFileDropRefused(event) {
  setStatus(`Could not open the drop: ${event.detail.reason}.`, "error");
}

function readingName(name, count) {
  return count > 1 ? `${count} files` : name;
}

// A file opens at its beginning, with the caret there, as an editor opens
// one: setting the text leaves the caret, and the view, at its end.
function showTopOfText() {
  jsonInput.setSelectionRange(0, 0);
  jsonInput.scrollTop = 0;
  jsonInput.scrollLeft = 0;
}

// Load File and files dropped on the window are read by the program. A file
// above the limit stays there, as several files always do, and the program
// answers "held" (its id, size and beginning) instead of "content".
async function openInProgram(open) {
  setBusy(true);
  try {
    const limit = largeSampleBytes();
    const result = await open(Number.isFinite(limit) ? { holdAbove: limit } : undefined);
    if (result.cancelled) return;
    if (result.error) {
      setStatus(`Could not open file: ${result.error}`, "error");
      return;
    }
    const name = result.fileName || "file";
    if (result.held) {
      showHeld(name, result.held);
    } else {
      leaveHeld();
      jsonInput.value = result.content ?? "";
      showTopOfText();
    }
    jsonInput.focus();
    nameSample(name);
    setStatus(`Loaded ${name}.`, "success");
  } catch (reason) {
    // Like a closed dialog: nothing was opened, and nothing failed.
    if (wasCancelled(reason)) return;
    setStatus(`Could not open file: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

// A file dropped anywhere on the window opens as Load File would open it.
// Every other drop is refused, except text dropped into the text area, so
// that the web view never leaves the page for something dropped on it.
function acceptsOwnDrop(event) {
  return event.target === jsonInput && !held && !isFileDrag(event);
}

// The drag must be accepted over every element: the engine's answer to the
// last dragover decides whether the drop happens at all, wherever the window
// takes the files itself.
function onDragOver(event) {
  if (acceptsOwnDrop(event)) return;
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = isFileDrag(event) ? "copy" : "none";
}

function onDrop(event) {
  if (acceptsOwnDrop(event)) return;
  event.preventDefault();
  const files = [...(event.dataTransfer?.files ?? [])];
  if (files.length === 0) {
    if (isFileDrag(event)) setStatus("Could not open the drop: only files on this computer can be opened.", "error");
    return;
  }
  const items = [...(event.dataTransfer.items ?? [])];
  const folder = files.find((file, i) => isFolder(items[i]));
  if (folder) {
    setStatus(`Could not open file: ${folder.name}: is a directory`, "error");
    return;
  }
  if (files.length > 1) openDroppedFiles(files);
  else openDroppedFile(files[0]);
}

// A dropped folder comes as a File too, whose reading fails with an error
// that names no folder ("NotFoundError" in Chromium, WebView2's engine). Its
// entry says what it is, but only while the drop event lasts.
function isFolder(item) {
  return item?.kind === "file" && item.webkitGetAsEntry?.()?.isDirectory === true;
}

// What a drop shows while its files are read and put in the page: load does
// that and answers the name of what was loaded.
async function openDropped(reading, load) {
  setBusy(true);
  setStatus(`Reading ${reading}\u2026`);
  try {
    const loaded = await load();
    jsonInput.focus();
    nameSample(loaded);
    setStatus(`Loaded ${loaded}.`, "success");
  } catch (reason) {
    if (reason instanceof ReplacedSample || wasCancelled(reason)) return;
    setStatus(`Could not open file: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

function openDroppedFile(file) {
  const name = file.name || "file";
  const start = handOverStart();
  return openDropped(name, async () => {
    await refuseUnlessText(file, name);
    const text = await file.text();
    // What the text area got while the file was read wins over it.
    if (!start.handOver.current() || held !== start.heldBefore || jsonInput.value !== start.textBefore) {
      throw new ReplacedSample();
    }
    if (isLargeSample(text)) {
      await handOver(text, name, file.size);
    } else {
      leaveHeld();
      jsonInput.value = text;
      showTopOfText();
    }
    return name;
  });
}

// Several files dropped together are held by the program as one sample,
// whatever their size: read here, they cross the bridge once, and Generate
// and Validate then name them by the held sample's id.
function openDroppedFiles(files) {
  const start = handOverStart();
  return openDropped(`${files.length} files`, async () => {
    const samples = await Promise.all(
      files.map(async (file) => {
        const name = file.name || "file";
        await refuseUnlessText(file, name);
        return { name, json: await file.text() };
      })
    );
    return handOverFiles(samples, start);
  });
}

// Copy and Save are off while the code is the previous sample's; a shortcut
// that reaches them anyway says why nothing happened.
function refuseStaleOutput() {
  if (!outputIsStale()) return false;
  setStatus("The code is the previous sample's: Generate to update it first.", "error");
  return true;
}

async function copyCode() {
  const file = activeFile();
  if (!file || refuseStaleOutput()) return;
  try {
    // Called before any await, while the click still counts as the user's
    // gesture, which the web view requires for a clipboard write.
    await navigator.clipboard.writeText(file.code);
    setStatus(`Copied ${file.label} code to clipboard.`, "success");
  } catch (reason) {
    setStatus(`Copy failed: ${String(reason)}`, "error");
  }
}

async function saveCode() {
  const file = activeFile();
  if (!file || refuseStaleOutput()) return;
  try {
    const result = await bridge().SaveTextFile(file.fileName, file.code);
    if (result.cancelled) return;
    if (result.error) {
      setStatus(`Save failed: ${result.error}`, "error");
      return;
    }
    setStatus(`Saved to ${result.path}.`, "success");
  } catch (reason) {
    if (wasCancelled(reason)) return;
    setStatus(`Save failed: ${String(reason)}`, "error");
  }
}

function onKeyDown(event) {
  if (event.ctrlKey && event.key === "Enter") {
    event.preventDefault();
    runGenerate();
  }
}

// A new root name, or another choice in the Options menu, applies at once to
// what was generated.
function regenerateIfGenerated() {
  if (hasGenerated) runGenerate();
}

// A new root name is shown where it is declared.
function onRootNameChange() {
  if (!hasGenerated) return;
  rootRenamed = true;
  runGenerate();
}

function startResize() {
  isResizing = true;
  resizer.classList.add("active");
  document.body.style.userSelect = "none";
  document.body.style.webkitUserSelect = "none";
}

function followResize(event) {
  if (!isResizing) return;
  setInputPaneWidth(event.clientX - panes.getBoundingClientRect().left);
}

function endResize() {
  if (!isResizing) return;
  isResizing = false;
  resizer.classList.remove("active");
  document.body.style.userSelect = "";
  document.body.style.webkitUserSelect = "";
}

btnGenerate.addEventListener("click", runGenerate);
btnValidate.addEventListener("click", runValidate);
btnClear.addEventListener("click", clearInput);
btnLoad.addEventListener("click", loadFile);
btnCopy.addEventListener("click", copyCode);
btnSave.addEventListener("click", saveCode);
btnCancel.addEventListener("click", cancelGeneration);
jsonInput.addEventListener("keydown", onPasteKey);
jsonInput.addEventListener("paste", onPaste);
jsonInput.addEventListener("mouseup", onPasteButton);
jsonInput.addEventListener("keydown", onHeldKeyDown);
jsonInput.addEventListener("beforeinput", onHeldBeforeInput);
jsonInput.addEventListener("input", onHeldInput);
jsonInput.addEventListener("keydown", onUndoKey);
rootName.addEventListener("keydown", onUndoKey);
window.addEventListener("dragover", onDragOver);
window.addEventListener("drop", onDrop);
window.addEventListener("filedrop", onFileDropped);
window.addEventListener("filedroprefused", onFileDropRefused);
watchFileDrags();
document.addEventListener("keydown", onKeyDown);
window.addEventListener("keydown", onCycleTab);
wireShortcuts();
wireDividerKeys();
document.addEventListener("keydown", onSelectAllKey);
document.addEventListener("copy", onCodeCopy);
languageTabs.addEventListener("keydown", onTabKeyDown);
rootName.addEventListener("change", onRootNameChange);
wireChoices(regenerateIfGenerated);
resizer.addEventListener("mousedown", startResize);
window.addEventListener("mousemove", followResize);
window.addEventListener("mouseup", endResize);

watchSample();
renderTabs();
renderOutput();
// The saved choices are in place before the page takes the focus, which
// tells that it has started.
await restoreChoices();
jsonInput.focus();
