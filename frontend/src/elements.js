// The page's elements, looked up once.

export const jsonInput = document.getElementById("json-input");
export const rootName = document.getElementById("root-name");
export const codeOutput = document.getElementById("code-output");
export const languageTabs = document.getElementById("language-tabs");
export const modelCount = document.getElementById("model-count");
export const statusIcon = document.getElementById("status-icon");
export const statusText = document.getElementById("status-text");
export const btnLoad = document.getElementById("btn-load");
export const btnValidate = document.getElementById("btn-validate");
export const btnClear = document.getElementById("btn-clear");
export const btnGenerate = document.getElementById("btn-generate");
export const btnCopy = document.getElementById("btn-copy");
export const btnSave = document.getElementById("btn-save");
export const btnCancel = document.getElementById("btn-cancel");
export const generationProgress = document.getElementById("generation-progress");
export const btnOptions = document.getElementById("btn-options");
export const optionsList = document.getElementById("options-list");
export const optionItems = [...optionsList.querySelectorAll("[data-option]")];
export const optRecommended = document.getElementById("opt-recommended");
export const optNamespace = document.getElementById("opt-namespace");
export const resizer = document.getElementById("resizer");
export const paneInput = document.getElementById("pane-input");
export const statusBar = document.querySelector(".status-bar");
export const panes = document.querySelector(".panes");
