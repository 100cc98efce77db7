// The output: the language tabs, the code of the chosen one, and its model
// count.

import { btnCopy, btnSave, codeOutput, languageTabs, modelCount } from "./elements.js";
import { bridge, modelsText, setStatus } from "./status.js";
import { outputIsStale, showOutputOf } from "./stale_output.js";
import { forgetPlaces, keepPlace, newOutput, restorePlace } from "./code_scroll.js";
import { addPiece, linesAdded, newCodeLines, showLines } from "./code_window.js";

const PLACEHOLDER_CODE = "// Generated code will appear here after you click Generate.";

let outputFiles = [];
let activeLanguage = null;
export let hasGenerated = false;
// The id of the generation whose code the program holds, too large to come
// at once: each file of it has a size and comes in pieces (see loadHeldCode).
let heldOutput = null;

export function activeFile() {
  return outputFiles.find((file) => file.language === activeLanguage);
}

// The tabs follow the tab-strip pattern: only the chosen tab is in the Tab
// order; the arrow keys, Home and End move the focus along the strip, and
// Enter or Space (or a click) chooses the focused tab.
export function renderTabs() {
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
  keepPlace(activeLanguage);
  activeLanguage = language;
  renderTabs();
  renderOutput();
  const file = activeFile();
  if (file) restorePlace(file);
}

export function onTabKeyDown(event) {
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

// The file's code, by lines (see code_window.js): code that came whole is
// cut into lines when first shown, held code as its pieces come.
function linesOf(file) {
  if (!file.lines) {
    file.lines = newCodeLines();
    addPiece(file.lines, file.code);
  }
  return file.lines;
}

function showCode(file) {
  codeOutput.classList.remove("placeholder");
  showLines(linesOf(file));
}

// Fetches a held file's code piece by piece, each its own answer, so that no
// answer holds up the window; what has come is shown as it comes. Copy and
// Save wait for the whole code. A newer generation or Clear ends the fetch.
async function loadHeldCode(file) {
  if (file.loading) return;
  file.loading = true;
  const files = outputFiles;
  const fetchFrom = (start) => bridge().GeneratedCode(heldOutput, file.language, start);
  try {
    // The next piece is asked for before this one is shown, so that the
    // program and the page work at once.
    let next = fetchFrom(0);
    // What came while another tab was shown is shown with the tab
    // (renderOutput).
    for (let start = 0; start < file.size; ) {
      const piece = await next;
      if (outputFiles !== files) return;
      if (piece.end <= start) throw new Error("the program sent no more of the code");
      start = piece.end;
      if (start < file.size) next = fetchFrom(start);
      file.code += piece.code;
      addPiece(file.lines, piece.code);
      if (file.language === activeLanguage) linesAdded(file.lines);
    }
    file.pending = false;
    if (file.language === activeLanguage) showActions(file);
  } catch (reason) {
    if (outputFiles === files) setStatus(`Could not show the ${file.label} code: ${String(reason)}`, "error");
  } finally {
    file.loading = false;
  }
}

function showActions(file) {
  btnCopy.disabled = file.pending === true || outputIsStale();
  btnSave.disabled = file.pending === true || outputIsStale();
}

export function renderOutput() {
  const file = activeFile();
  if (!file) {
    showLines(newCodeLines());
    codeOutput.textContent = PLACEHOLDER_CODE;
    codeOutput.classList.add("placeholder");
    modelCount.textContent = "";
    btnCopy.disabled = true;
    btnSave.disabled = true;
    return;
  }
  // Generated code quotes the sample's member names; it is only ever text.
  showCode(file);
  modelCount.textContent = modelsText(file.modelCount);
  showActions(file);
  if (file.pending) loadHeldCode(file);
}

export function clearOutput() {
  showOutputOf(null);
  forgetPlaces();
  outputFiles = [];
  activeLanguage = null;
  renderTabs();
  renderOutput();
}

// files were generated from sample (see stale_output.js); after a new root
// name, every language then shows the root's declaration.
export function showGenerated(files, sample, { rootRenamed = false, output = null } = {}) {
  showOutputOf(sample);
  keepPlace(activeFile() ? activeLanguage : null);
  newOutput(rootRenamed);
  heldOutput = output;
  for (const file of files) {
    if (typeof file.code === "string") continue;
    file.code = "";
    file.lines = newCodeLines();
    file.pending = true;
  }
  outputFiles = files;
  if (activeLanguage === null || !files.some((file) => file.language === activeLanguage)) {
    activeLanguage = files.length > 0 ? files[0].language : null;
  }
  renderTabs();
  renderOutput();
  const file = activeFile();
  if (file) restorePlace(file);
  hasGenerated = true;
  const n = files.length > 0 ? files[0].modelCount : 0;
  setStatus(`Generated ${files.length} language outputs \u2014 ${modelsText(n)}.`, "success");
}
