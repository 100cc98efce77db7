// The page's controller: keeps the page's state, wires the controls, and
// shows what the program's four operations answer. The operations arrive as
// promise-returning functions on window.app, put there by the shell's bridge.

const PLACEHOLDER_CODE = "// Generated code will appear here after you click Generate.";
const BLANK_INPUT = "Enter or load some JSON first.";
const MIN_PANE_WIDTH = 240;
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
  const json = jsonInput.value;
  if (json.trim() === "") {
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
    const result = await bridge().GenerateModels({ json, rootName: rootName.value, ...chosenOptions() });
    if (request !== newestGeneration) return;
    if (!result.success) {
      clearOutput();
      setStatus(invalidJsonText(result), "error");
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
  const json = jsonInput.value;
  if (json.trim() === "") {
    setStatus(BLANK_INPUT, "error");
    return;
  }
  setBusy(true);
  try {
    const result = await bridge().ValidateJSON(json);
    if (result.valid) {
      setStatus(result.message || "Valid JSON.", "success");
    } else {
      setStatus(invalidJsonText(result), "error");
    }
  } catch (reason) {
    setStatus(`Validation failed: ${String(reason)}`, "error");
  } finally {
    setBusy(false);
  }
}

function clearInput() {
  supersedeGenerations();
  jsonInput.value = "";
  clearOutput();
  jsonInput.focus();
  setStatus("Input cleared.");
}

async function loadFile() {
  setBusy(true);
  try {
    const result = await bridge().OpenJSONFile();
    if (result.cancelled) return;
    if (result.error) {
      setStatus(`Could not open file: ${result.error}`, "error");
      return;
    }
    jsonInput.value = result.content ?? "";
    setStatus(`Loaded ${result.fileName || "file"}.`, "success");
  } catch (reason) {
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
