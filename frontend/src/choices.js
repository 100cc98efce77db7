// The choices that shape the code beyond the sample: the Options menu (its
// check items and the namespace field) and the root name. They last between
// runs: the program keeps them in its settings file, read once as the page
// starts and written whole at each change.

import { btnOptions, optNamespace, optRecommended, optionItems, optionsList, rootName } from "./elements.js";
import { bridge } from "./status.js";
import { focusItem, wireMenuKeys } from "./menu_keys.js";

// What the Recommended item turns on (or, when all are on, off) at once.
const RECOMMENDED = ["detectMaps", "emptyArraysUnknown", "mergeIdentical"];

// The check items' choices, all off until the saved ones arrive, in the
// menu's order (a request and the settings file list them so).
const options = {
  detectMaps: false,
  emptyArraysUnknown: false,
  mergeIdentical: false,
  detectDates: false,
  detectEnums: false,
  detectUnions: false,
  mergeSimilar: false,
  unknownType: false,
  csharpRequired: false,
};

// Saving waits until the saved choices are in, so that a change made before
// could not overwrite them with the defaults.
let restored = false;
let saving = false;
let saveAgain = false;

// Only the options that are on, and a namespace that is not empty, travel
// with a request: an absent key means off, so with none chosen the request is
// the same as before the menu existed.
export function chosenOptions() {
  const on = {};
  for (const [key, value] of Object.entries(options)) {
    if (value) on[key] = true;
  }
  if (optNamespace.value !== "") on.namespace = optNamespace.value;
  return on;
}

function showChecks() {
  for (const item of optionItems) item.setAttribute("aria-checked", String(options[item.dataset.option]));
  optRecommended.setAttribute("aria-checked", String(RECOMMENDED.every((key) => options[key])));
}

// Puts back what the program saved; a key that is missing or of another
// type keeps the default, and without the program's answer the page starts
// with the defaults.
export async function restoreChoices() {
  try {
    const { settings } = await bridge().LoadSettings();
    for (const key of Object.keys(options)) {
      if (typeof settings?.[key] === "boolean") options[key] = settings[key];
    }
    if (typeof settings?.namespace === "string") optNamespace.value = settings.namespace;
    if (typeof settings?.rootName === "string") rootName.value = settings.rootName;
  } catch {
    // The choices still work; they only last for this window.
  }
  showChecks();
  restored = true;
}

// One save at a time, always of the newest choices: changes made while one
// is on its way are saved together after it. A failed save changes nothing
// on the page (the program says why on standard error).
async function saveChoices() {
  if (!restored) return;
  if (saving) {
    saveAgain = true;
    return;
  }
  saving = true;
  do {
    saveAgain = false;
    try {
      await bridge().SaveSettings({ ...options, namespace: optNamespace.value, rootName: rootName.value });
    } catch {
      // As above: the choice holds for this window.
    }
  } while (saveAgain);
  saving = false;
}

function setMenuOpen(open) {
  optionsList.hidden = !open;
  btnOptions.setAttribute("aria-expanded", String(open));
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

// Wires the menu and the root name. regenerate runs after each change that
// alters the code, as a new root name does; the menu stays open for the next
// choice.
export function wireChoices(regenerate) {
  const changed = () => {
    showChecks();
    saveChoices();
    regenerate();
  };
  for (const item of optionItems) {
    item.addEventListener("click", () => {
      options[item.dataset.option] = !options[item.dataset.option];
      changed();
    });
  }
  optRecommended.addEventListener("click", () => {
    const on = !RECOMMENDED.every((key) => options[key]);
    for (const key of RECOMMENDED) options[key] = on;
    changed();
  });
  // Like the root name, a namespace counts once it is committed (Enter, or
  // the focus leaving the field).
  optNamespace.addEventListener("change", changed);
  rootName.addEventListener("change", saveChoices);
  btnOptions.addEventListener("click", () => {
    const opening = optionsList.hidden;
    setMenuOpen(opening);
    if (opening) focusItem(0);
  });
  wireMenuKeys(setMenuOpen);
  document.addEventListener("keydown", closeMenuOnEscape);
  document.addEventListener("click", onDocumentClick);
}
