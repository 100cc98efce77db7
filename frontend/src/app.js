// The page's controller: keeps the page's state, wires the controls, and
// shows what the program's four operations answer. The operations arrive as
// promise-returning functions on window.app, put there by the shell's bridge.

const PLACEHOLDER_CODE = "// Generated code will appear here after you click Generate.";
const BLANK_INPUT = "Enter or load some JSON first.";
const MIN_PANE_WIDTH = 240;
// A sample above this many bytes never goes into the text area: beyond it the
// web view's editing of one huge text freezes the window for seconds (see
// tests/page/time_large_mode.sh). Such a sample is held by the program and
// the text area shows a read-only preview of its beginning instead. A test
// may lower it with window.tarnwickLargeSampleBytes, read at each use.
const LARGE_SAMPLE_BYTES = 256 * 1024;
// The preview of a paste or a dropped file, cut as the program cuts the
// preview of a file it loaded: a few KB, at a line end where one is near.
const PREVIEW_UNITS = 4096;
const PASTED_TEXT = "pasted text";
// Lines per block of the code view (see showCode).
const LINES_PER_BLOCK = 1000;

const jsonInput = document.getElementById("json-input");
const rootName = document.getElementById("root-name");
const codeOutput = document.getElementById("code-output");
const languageTabs = document.getElementById("language-tabs");
const modelCount = document.getElementById("model-count");
const statusIcon = document.getElementById("status-icon");
const statusText = document.getElementById("status-text");
const btnLoad = document.getElementById("btn-load");
const btnValidate = document.getElementById("btn-validate");
const btnClear = document.getElementById("btn-clear");
const btnGenerate = document.getElementById("btn-generate");
const btnCopy = document.getElementById("btn-copy");
const btnSave = document.getElementById("btn-save");
const btnOptions = document.getElementById("btn-options");
const optionsList = document.getElementById("options-list");
const optionItems = [...optionsList.querySelectorAll("[data-option]")];
const resizer = document.getElementById("resizer");
const paneInput = document.getElementById("pane-input");
const statusBar = document.querySelector(".status-bar");
const panes = document.querySelector(".panes");

let outputFiles = [];
let activeLanguage = null;
let hasGenerated = false;
let isResizing = false;
// The Options menu's choices, kept for the window's lifetime (never stored).
const options = { detectMaps: false, emptyArraysUnknown: false, mergeIdentical: false };

// The large sample the text area shows only a preview of, or null: its name,
// its size in bytes, and its id in the program, which is null while the
// hand-over is still running (pending then settles with the id).
let held = null;
// Each hand-over of a large sample takes the next number; the answer of an
// older one (pasted over before it was held) is let go at once.
let newestHandOver = 0;

// Ctrl+Enter and a root-name change may start a generation while another is
// still running, and an older, slower one must not overwrite a newer answer.
// Each generation takes the next number; only the newest may touch the page.
let newestGeneration = 0;
let generationsRunning = 0;

// The bridge is looked up per call so that a page without it fails the call
// (and shows why) instead of failing to start.
function bridge() {
  return window.app;
}

function plural(n) {
  return n === 1 ? "model" : "models";
}

// " (line L, column C)" for a reading error, "" for any other failure.
function position(result) {
  return result.line ? ` (line ${result.line}, column ${result.column})` : "";
}

function invalidJsonText(result) {
  return `Invalid JSON${position(result)}: ${result.error ?? ""}`;
}

function setStatus(text, state = "idle") {
  statusText.textContent = text;
  statusBar.classList.remove("success-state", "error-state");
  statusIcon.classList.remove("success", "error");
  if (state === "success") {
    statusBar.classList.add("success-state");
    statusIcon.classList.add("success");
  } else if (state === "error") {
    statusBar.classList.add("error-state");
    statusIcon.classList.add("error");
  }
}

function setBusy(busy) {
  btnGenerate.disabled = busy;
  btnValidate.disabled = busy;
  btnLoad.disabled = busy;
}

function activeFile() {
  return outputFiles.find((file) => file.language === activeLanguage);
}

// The tabs follow the tab-strip pattern: only the chosen tab is in the Tab
// order; the arrow keys, Home and End move the focus along the strip, and
// Enter or Space (or a click) chooses the focused tab.
function renderTabs() {
  const focused = languageTabs.contains(document.activeElement) ? document.activeElement.dataset.language : null;
  languageTabs.replaceChildren();
  for (const file of outputFiles) {
    const chosen = file.language === activeLanguage;
    const tab = document.createElement("div");
    tab.className = chosen ? "tab active" : "tab";
    tab.textContent = file.label;
    tab.dataset.language = file.language;
    tab.setAttribute("role", "tab");
    tab.setAttribute("aria-selected", String(chosen));
    tab.setAttribute("aria-controls", "code-panel");
    tab.tabIndex = chosen ? 0 : -1;
    tab.addEventListener("click", () => chooseLanguage(file.language));
    languageTabs.append(tab);
    if (file.language === focused) tab.focus();
  }
}

function chooseLanguage(language) {
  activeLanguage = language;
  renderTabs();
  renderOutput();
}

function onTabKeyDown(event) {
  const tabs = [...languageTabs.children];
  const at = tabs.indexOf(document.activeElement);
  if (at < 0 || event.ctrlKey || event.altKey || event.metaKey) return;
  let next = null;
  if (event.key === "ArrowRight") next = (at + 1) % tabs.length;
  else if (event.key === "ArrowLeft") next = (at - 1 + tabs.length) % tabs.length;
  else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = tabs.length - 1;
  else if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    chooseLanguage(tabs[at].dataset.language);
    return;
  }
  if (next === null) return;
  event.preventDefault();
  tabs[next].focus();
}

// Megabytes of code laid out as one run of text cost the engine seconds on
// every tab switch and scroll. Cut into blocks of lines, which the style sheet
// lets the engine lay out only near the view, the code stays one text for
// selection and copying: the blocks' texts joined are exactly the code. A
// block not yet laid out takes the size its lines will have (a leading tab
// counts as 8 columns), so the scroll bars are right from the start. Code of
// one block stays a plain text.
function showCode(code) {
  codeOutput.classList.remove("placeholder");
  const blocks = [];
  for (let start = 0; start < code.length; ) {
    let end = start;
    let lines = 0;
    let widest = 0;
    while (lines < LINES_PER_BLOCK && end < code.length) {
      const lineBreak = code.indexOf("\n", end);
      const next = lineBreak < 0 ? code.length : lineBreak + 1;
      let tabs = 0;
      while (code.charCodeAt(end + tabs) === 9) tabs++;
      widest = Math.max(widest, next - end + tabs * 7);
      end = next;
      lines++;
    }
    const block = document.createElement("span");
    block.className = "code-block";
    block.style.containIntrinsicSize = `auto ${widest}ch auto ${lines * 1.6}em`;
    block.textContent = code.slice(start, end);
    blocks.push(block);
    start = end;
  }
  if (blocks.length <= 1) {
    codeOutput.textContent = code;
  } else {
    codeOutput.replaceChildren(...blocks);
  }
}

function renderOutput() {
  const file = activeFile();
  if (!file) {
    codeOutput.textContent = PLACEHOLDER_CODE;
    codeOutput.classList.add("placeholder");
    modelCount.textContent = "";
    btnCopy.disabled = true;
    btnSave.disabled = true;
    return;
  }
  // Generated code quotes the sample's member names; it is only ever text.
  showCode(file.code);
  modelCount.textContent = `${file.modelCount} ${plural(file.modelCount)}`;
  btnCopy.disabled = false;
  btnSave.disabled = false;
}

function clearOutput() {
  outputFiles = [];
  activeLanguage = null;
  renderTabs();
  renderOutput();
}

function showGenerated(files) {
  outputFiles = files;
  if (activeLanguage === null || !files.some((file) => file.language === activeLanguage)) {
    activeLanguage = files.length > 0 ? files[0].language : null;
  }
  renderTabs();
  renderOutput();
  hasGenerated = true;
  const n = files.length > 0 ? files[0].modelCount : 0;
  setStatus(`Generated ${files.length} language outputs \u2014 ${n} ${plural(n)}.`, "success");
}

// Only the options that are on travel with the request: an absent key means
// off, so with none on the request is the same as before the menu existed.
function chosenOptions() {
  const on = {};
  for (const [key, value] of Object.entries(options)) {
    if (value) on[key] = true;
  }
  return on;
}

// Drops the answers of generations still running: what they would show no
// longer matches the text area. They must not keep the buttons disabled.
function supersedeGenerations() {
  newestGeneration++;
  if (generationsRunning > 0) setBusy(false);
}

async function runGenerate() {
  if (pendingPaste) await pasteLanded();
  const json = jsonInput.value;
  if (!held && json.trim() === "") {
    supersedeGenerations();
    clearOutput();
    setStatus(BLANK_INPUT, "error");
    return;
  }
  const request = ++newestGeneration;
  setBusy(true);
  setStatus("Generating\u2026");
  generationsRunning++;
  try {
    // A held sample is named by its id (its errors come back as an excerpt
    // of the lines around them); the request is otherwise the same.
    const sample = held ? { heldSample: await heldSampleId() } : { json };
    if (request !== newestGeneration) return;
    const locate = held ? {} : { locateError: true };
    const result = await bridge().GenerateModels({ ...sample, rootName: rootName.value, ...chosenOptions(), ...locate });
    if (request !== newestGeneration) return;
    if (!result.success) {
      clearOutput();
      showErrorExcerpt(result);
      setStatus(invalidJsonText(result), "error");
      showErrorPlace(result.selection, json);
    } else {
      showGenerated(result.files ?? []);
    }
  } catch (reason) {
    if (request !== newestGeneration) return;
    setStatus(`Generation failed: ${String(reason)}`, "error");
  } finally {
    generationsRunning--;
    if (request === newestGeneration) setBusy(false);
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
      setStatus(result.message || "Valid JSON.", "success");
    } else {
      showErrorExcerpt(result);
      setStatus(invalidJsonText(result), "error");
      showErrorPlace(result.selection, json);
    }
  } catch (reason) {
    setStatus(`Validation failed: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

// Selects the offending character of a reading error (the program gives its
// place in the text area's own UTF-16 units) and brings it into view, so that
// "line 1, column 2753" of a minified sample is found at a glance. The text
// may have been edited while the call ran: then the place means nothing.
function showErrorPlace(selection, sentText) {
  if (!selection || jsonInput.value !== sentText) return;
  jsonInput.focus();
  jsonInput.setSelectionRange(selection.start, selection.end);
  scrollToSelection(jsonInput);
}

// The text area scrolls to its caret only as the user moves it, so the place
// is measured on a copy of the text area's content box: a hidden block with
// the same width (scroll bar excluded), padding, font and wrapping, holding
// the text up to the selection and a marker.
function scrollToSelection(area) {
  const style = getComputedStyle(area);
  const mirror = document.createElement("div");
  for (const property of ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft", "fontFamily", "fontSize",
    "fontWeight", "lineHeight", "letterSpacing", "tabSize", "whiteSpace", "overflowWrap", "wordBreak"]) {
    mirror.style[property] = style[property];
  }
  const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  Object.assign(mirror.style, {
    position: "absolute", top: "0", left: "0", visibility: "hidden", boxSizing: "content-box",
    width: `${area.clientWidth - padding}px`, border: "0", margin: "0",
  });
  mirror.textContent = area.value.slice(0, area.selectionStart);
  const marker = document.createElement("span");
  marker.textContent = area.value.slice(area.selectionStart, area.selectionEnd) || "\u200b";
  mirror.append(marker);
  document.body.append(mirror);
  const { offsetTop: top, offsetLeft: left, offsetHeight: height } = marker;
  mirror.remove();
  // Centred where it is out of view; left alone where it can be seen.
  if (top < area.scrollTop || top + height > area.scrollTop + area.clientHeight) {
    area.scrollTop = Math.max(0, top - (area.clientHeight - height) / 2);
  }
  if (left < area.scrollLeft || left > area.scrollLeft + area.clientWidth - padding) {
    area.scrollLeft = Math.max(0, left - area.clientWidth / 2);
  }
}

function clearInput() {
  supersedeGenerations();
  inputResets++;
  leaveHeld();
  jsonInput.value = "";
  clearOutput();
  jsonInput.focus();
  setStatus("Input cleared.");
}

async function loadFile() {
  setBusy(true);
  try {
    // A file above the limit stays in the program, which answers "held"
    // (its id, size and beginning) instead of "content".
    const limit = largeSampleBytes();
    const result = await (Number.isFinite(limit) ? bridge().OpenJSONFile({ holdAbove: limit }) : bridge().OpenJSONFile());
    if (result.cancelled) return;
    if (result.error) {
      setStatus(`Could not open file: ${result.error}`, "error");
      return;
    }
    const name = result.fileName || "file";
    if (result.held) {
      showHeld(name, result.held.size, result.held.preview);
      held.id = result.held.id;
    } else {
      leaveHeld();
      jsonInput.value = result.content ?? "";
    }
    jsonInput.focus();
    setStatus(`Loaded ${name}.`, "success");
  } catch (reason) {
    setStatus(`Could not open file: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

function largeSampleBytes() {
  return window.tarnwickLargeSampleBytes ?? LARGE_SAMPLE_BYTES;
}

// The UTF-8 length, counted only when the text's length leaves it in doubt.
function isLargeSample(text) {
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

// Shows a held sample: a line that says what the text area holds, then the
// beginning of the sample. The text area is read-only meanwhile; typing
// into it leaves the preview (see onHeldKeyDown).
function showHeld(name, size, preview) {
  leaveHeld();
  held = { name, size, id: null, pending: null };
  jsonInput.readOnly = true;
  jsonInput.value = heldHeading("a preview of its beginning") + preview;
  jsonInput.setSelectionRange(0, 0);
  jsonInput.scrollTop = 0;
}

function heldHeading(shown) {
  const whole = held.name === PASTED_TEXT ? "text" : "file";
  return (
    `\u2014 ${held.name}, ${sizeText(held.size)}: ${shown}; Generate and Validate use the whole ${whole}. ` +
    `Type or Clear to edit. \u2014\n`
  );
}

// A reading error in a held sample: the program sends the lines around it
// (the "excerpt"), which replace the preview, with the offending character
// selected and scrolled into view.
function showErrorExcerpt(result) {
  const excerpt = result.excerpt;
  if (!held || !excerpt) return;
  const lines = excerpt.text.split("\n").length;
  const last = excerpt.firstLine + lines - 1;
  const heading = heldHeading(
    lines > 1 ? `lines ${excerpt.firstLine}\u2013${last} around the error` : `line ${excerpt.firstLine}, the error's`
  );
  jsonInput.value = heading + excerpt.text;
  jsonInput.focus();
  jsonInput.setSelectionRange(heading.length + excerpt.start, heading.length + excerpt.end);
  scrollToSelection(jsonInput);
}

// Back to the plain text area; the program may let the held sample go.
function leaveHeld() {
  if (!held) return;
  const id = held.id;
  held = null;
  jsonInput.readOnly = false;
  if (id !== null) bridge().ReleaseHeldSample(id).catch(() => {});
}

// The id of the held sample, once the program holds it.
async function heldSampleId() {
  return held.id ?? (await held.pending);
}

// Ends a hand-over whose sample another one replaced before it was held.
class ReplacedSample extends Error {}

// Hands a large text over to the program once, showing its preview at once.
// Generate and Validate wait for the hand-over (through heldSampleId); an
// older hand-over's sample is let go as soon as it is held.
function handOver(text, name, size) {
  showHeld(name, size, previewOf(text));
  const current = held;
  const handOverNumber = ++newestHandOver;
  current.pending = (async () => {
    // The preview and the busy state are painted before the text is copied
    // across the bridge, which holds the page for a moment when it is large.
    await nextPaint();
    const result = await bridge().HoldSample(text, name);
    if (handOverNumber !== newestHandOver || held !== current) {
      bridge().ReleaseHeldSample(result.held.id).catch(() => {});
      throw new ReplacedSample();
    }
    current.id = result.held.id;
    return current.id;
  })();
  return current.pending;
}

function nextPaint() {
  return new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
}

function utf8Size(text) {
  return new Blob([text]).size;
}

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
let pendingPaste = null;
// Counts Clear: a paste whose key came before it must not land after it.
let inputResets = 0;
// How long a paste may take before the page says it is reading it.
const PASTE_INTERIM_MS = 200;

function onPasteKey(event) {
  if (!isPasteKey(event)) return;
  event.preventDefault();
  const resetsAtKey = inputResets;
  const previous = pendingPaste;
  const paste = (async () => {
    if (previous) await previous;
    if (resetsAtKey === inputResets) await pasteFromProgram(resetsAtKey);
  })();
  pendingPaste = paste;
  paste.finally(() => {
    if (pendingPaste === paste) pendingPaste = null;
  });
}

// Generate and Validate take the text as it is once a paste made before
// them has landed.
async function pasteLanded() {
  while (pendingPaste) await pendingPaste;
}

async function pasteFromProgram(resetsAtKey) {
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
    result = { error: String(reason) };
  } finally {
    clearTimeout(timer);
    if (interim) {
      if (statusText.textContent === interimText) setStatus(statusBefore, stateBefore);
      setBusy(false);
    }
  }
  if (resetsAtKey !== inputResets) {
    if (result.held) bridge().ReleaseHeldSample(result.held.id).catch(() => {});
    return;
  }
  if (result.error) {
    setStatus(`Could not paste: ${result.error}`, "error");
    return;
  }
  if (result.held) {
    // An older paste or dropped file still being handed over is let go
    // once the program holds it.
    newestHandOver++;
    showHeld(result.fileName || PASTED_TEXT, result.held.size, result.held.preview);
    held.id = result.held.id;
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

// As the web view's own paste would: the editor's undo keeps it, and the
// text area fires "input".
function insertAtSelection(text) {
  jsonInput.focus();
  if (document.execCommand("insertText", false, text)) return;
  jsonInput.setRangeText(text, jsonInput.selectionStart, jsonInput.selectionEnd, "end");
  jsonInput.dispatchEvent(new Event("input", { bubbles: true }));
}

// A paste that would make the text area's text too large goes to the program
// instead; so does any paste into a preview, which replaces the held sample.
function onPaste(event) {
  const pasted = event.clipboardData?.getData("text/plain") ?? "";
  const before = held ? "" : jsonInput.value.slice(0, jsonInput.selectionStart);
  const after = held ? "" : jsonInput.value.slice(jsonInput.selectionEnd);
  const text = before + pasted + after;
  if (!held && !isLargeSample(text)) return;
  event.preventDefault();
  if (pasted === "") return;
  if (!isLargeSample(text)) {
    leaveHeld();
    jsonInput.value = text;
    return;
  }
  holdWhileBusy(text, PASTED_TEXT, `Reading the ${PASTED_TEXT}\u2026`);
}

// A hand-over with the buttons disabled and an interim status; the status
// before it comes back when the program holds the text.
function statusState() {
  if (statusBar.classList.contains("success-state")) return "success";
  return statusBar.classList.contains("error-state") ? "error" : "idle";
}

async function holdWhileBusy(text, name, interim) {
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
    setStatus(`Could not hold the ${name}: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

// Typing into a preview leaves it: a character replaces the preview, as
// typing over a selection would; Backspace or Delete empty the text area.
// Keys that only move, select or copy keep the preview.
function onHeldKeyDown(event) {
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

// A file dropped anywhere on the window opens as Load File would open it.
// Every other drop is refused, except text dropped into the text area, so
// that the web view never leaves the page for something dropped on it.
function acceptsOwnDrop(event) {
  return event.target === jsonInput && !held && !event.dataTransfer?.types.includes("Files");
}

function onDragOver(event) {
  if (acceptsOwnDrop(event)) return;
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = event.dataTransfer.types.includes("Files") ? "copy" : "none";
}

function onDrop(event) {
  if (acceptsOwnDrop(event)) return;
  event.preventDefault();
  const file = event.dataTransfer?.files?.[0];
  if (file) openDroppedFile(file);
}

async function openDroppedFile(file) {
  const name = file.name || "file";
  setBusy(true);
  setStatus(`Reading ${name}\u2026`);
  try {
    const text = await file.text();
    if (isLargeSample(text)) {
      await handOver(text, name, file.size);
    } else {
      leaveHeld();
      jsonInput.value = text;
    }
    jsonInput.focus();
    setStatus(`Loaded ${name}.`, "success");
  } catch (reason) {
    if (reason instanceof ReplacedSample) return;
    setStatus(`Could not open file: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

async function copyCode() {
  const file = activeFile();
  if (!file) return;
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
  if (!file) return;
  try {
    const result = await bridge().SaveTextFile(file.fileName, file.code);
    if (result.cancelled) return;
    if (result.error) {
      setStatus(`Save failed: ${result.error}`, "error");
      return;
    }
    setStatus(`Saved to ${result.path}.`, "success");
  } catch (reason) {
    setStatus(`Save failed: ${String(reason)}`, "error");
  }
}

function onKeyDown(event) {
  if (event.ctrlKey && event.key === "Enter") {
    event.preventDefault();
    runGenerate();
  }
}

function onRootNameChange() {
  if (hasGenerated) runGenerate();
}

function setMenuOpen(open) {
  optionsList.hidden = !open;
  btnOptions.setAttribute("aria-expanded", String(open));
}

// A check item flips its option; like a new root name, the change applies at
// once to what was generated. The menu stays open for the next choice.
function toggleOption(item) {
  const key = item.dataset.option;
  options[key] = !options[key];
  item.setAttribute("aria-checked", String(options[key]));
  if (hasGenerated) runGenerate();
}

function onDocumentClick(event) {
  if (!optionsList.hidden && !event.target.closest(".options-menu")) setMenuOpen(false);
}

// Escape closes the open menu wherever the focus is, and hands the focus
// back to the menu's button.
function closeMenuOnEscape(event) {
  if (event.key === "Escape" && !optionsList.hidden) {
    setMenuOpen(false);
    btnOptions.focus();
  }
}

function startResize() {
  isResizing = true;
  resizer.classList.add("active");
  document.body.style.userSelect = "none";
  document.body.style.webkitUserSelect = "none";
}

function followResize(event) {
  if (!isResizing) return;
  const row = panes.getBoundingClientRect();
  const x = Math.max(MIN_PANE_WIDTH, Math.min(event.clientX - row.left, row.width - MIN_PANE_WIDTH));
  paneInput.style.flex = `0 0 ${x}px`;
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
jsonInput.addEventListener("keydown", onPasteKey);
jsonInput.addEventListener("paste", onPaste);
jsonInput.addEventListener("keydown", onHeldKeyDown);
window.addEventListener("dragover", onDragOver);
window.addEventListener("drop", onDrop);
document.addEventListener("keydown", onKeyDown);
languageTabs.addEventListener("keydown", onTabKeyDown);
rootName.addEventListener("change", onRootNameChange);
btnOptions.addEventListener("click", () => setMenuOpen(optionsList.hidden));
for (const item of optionItems) item.addEventListener("click", () => toggleOption(item));
document.addEventListener("keydown", closeMenuOnEscape);
document.addEventListener("click", onDocumentClick);
resizer.addEventListener("mousedown", startResize);
window.addEventListener("mousemove", followResize);
window.addEventListener("mouseup", endResize);

renderTabs();
renderOutput();
jsonInput.focus();
