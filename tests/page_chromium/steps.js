// The steps of the page scenarios, as the window tests' ScenarioRun knows
// them (tests/page/page_scenarios_test.cpp), for the page in Chromium. A step
// that changes the status waits for the status it names (a prefix); a step
// that should change nothing waits until the page has seen its input and the
// answers to the calls it made.
"use strict";
const assert = require("node:assert/strict");

// Runs an action that ends in a status, or in that many finished calls.
async function act(run, action, { until = "", calls = 0 } = {}) {
  const { page } = run;
  if (until) {
    assert.ok(!(await page.status()).startsWith(until), `the status already starts with: ${until}`);
    await action();
    await page.waitForStatus(until).catch(async () => {
      assert.fail(`the status never started with: ${until}; it reads: ${await page.status()}`);
    });
    return;
  }
  const callsBefore = await finishedTotal(page);
  const answersBefore = await page.page.evaluate(() => window.testAnswers);
  const eventsBefore = await page.page.evaluate(() => window.testInputEvents);
  await action();
  await page.waitFor((n) => window.testInputEvents >= n, eventsBefore + 1);
  await page.waitFor((n) => window.testAnswers >= n, answersBefore + calls);
  assert.equal(await finishedTotal(page), callsBefore + calls, "calls made");
}

async function finishedTotal(page) {
  const { finished } = await page.host.state();
  return Object.values(finished).reduce((sum, n) => sum + n, 0);
}

// Puts text into the text area as a script would, without any input event.
const paste = (text) => async ({ page }) => page.setInput(text);
const click = (selector, until) => async (run) => act(run, () => run.page.click(selector), { until });
const clickQuietly = (selector, calls) => async (run) => act(run, () => run.page.click(selector), { calls });
// Clicks and waits until the call that the click makes is being held.
const clickHeld = (selector) => async ({ page }) => {
  await page.click(selector);
  await page.waitForHolding();
};
const tab = (label) => async ({ page }) => {
  const index = await page.page.evaluate(
    (l) => [...document.querySelectorAll("#language-tabs .tab")].findIndex((t) => t.textContent === l) + 1, label);
  await page.click(`#language-tabs .tab:nth-child(${index})`);
  await page.waitFor((l) => document.querySelector("#language-tabs .active")?.textContent === l, label);
};
// Ctrl+Enter in the element. Whether the engine would add a line break for
// it is its own choice, so the page's cancelling of it is watched directly:
// a listener on the window runs after the page's on the document.
const ctrlEnterIn = (selector, until) => async (run) => {
  const { page } = run;
  await page.page.evaluate(() => window.addEventListener("keydown", (event) => {
    window.lastKeyDown = event.key + (event.defaultPrevented ? " cancelled" : " allowed");
  }));
  await act(run, async () => {
    await page.focus(selector);
    await page.key("Control+Enter");
  }, { until });
  assert.equal(await page.page.evaluate(() => window.lastKeyDown ?? "no key"), "Enter cancelled");
};
// Types a new root name, one real key at a time, and commits it with the key.
const commitRoot = (name, key, until) => async (run) => {
  const { page } = run;
  await page.focus("#root-name");
  await page.key("Control+a");
  await page.page.keyboard.type(name);
  await page.waitFor((n) => document.getElementById("root-name").value === n, name);
  await act(run, () => page.key(key), { until });
};
// The next dialog answers this file of the scenario's folder ("" = cancel);
// names joined with "|" are picked together, where several may be picked.
const dialogAnswers = (file) => async ({ page, folder }) =>
  file.includes("|")
    ? page.host.control({ dialogFiles: file.split("|").map((name) => folder.file(name)) })
    : page.host.control({ dialog: file ? folder.file(file) : "" });
const dialogFails = (text) => async ({ page }) => page.host.control({ dialogError: text });
const reject = (operation, text) => async ({ page }) => page.host.control({ fail: operation, failText: text });
// The next call of the operation is rejected as cancelled, as the program
// answers work it stopped.
const cancel = (operation) => async ({ page }) =>
  page.host.control({ fail: operation, failText: `${operation}: cancelled`, failCancelled: true });
// The next call of the operation waits until release().
const hold = (operation) => async ({ page }) => page.host.control({ hold: operation });
const release = (until) => async (run) =>
  act(run, async () => {
    await run.page.waitForHolding();
    await run.page.host.control({ release: true });
  }, { until });
// Lets the held call go and waits for the page to get that many answers.
const releaseQuietly = (answers) => async ({ page }) => {
  const before = await page.page.evaluate(() => window.testAnswers);
  await page.waitForHolding();
  await page.host.control({ release: true });
  await page.waitFor((n) => window.testAnswers >= n, before + answers);
};
const expect = (view) => async ({ page, folder }) => {
  const seen = await page.view();
  for (const [key, value] of Object.entries(view)) {
    assert.equal(seen[key], value.replaceAll("{dir}", folder.path), `what the page shows as ${key}`);
  }
};
const expectFocus = (id) => expect({ focus: id });
const expectCalls = (operation, calls) => async ({ page }) =>
  assert.equal((await page.host.state()).finished[operation], calls, operation);
// Calls the page makes without waiting for their answers (letting a sample go).
const expectCallsSoon = (operation, calls) => async ({ page }) =>
  assert.equal(await page.waitForCalls(operation, calls), calls, operation);
const expectArguments = (operation, json) => async ({ page }) =>
  assert.equal((await page.host.state()).arguments[operation], json, operation);
const expectCodeContains = (text) => async ({ page }) => {
  const { code } = await page.view();
  assert.ok(code.includes(text), `the code lacks ${text}`);
};
const expectSavedFileIsCode = (file) => async ({ page, folder }) =>
  assert.equal(folder.read(file), (await page.view()).code);
const expectSaveName = (name) => async ({ page }) => assert.equal((await page.host.state()).saveName, name);
const expectClipboardIsCode = () => async ({ page }) => assert.equal(await page.readClipboard(), (await page.view()).code);
// Samples above this many bytes are held by the program.
const limit = (bytes) => async ({ page }) => page.page.evaluate((n) => { window.tarnwickLargeSampleBytes = n; }, bytes);

// A real Ctrl+V into the text area with the text on the clipboard that the
// program reads (the test host's); waits until the text area changed and
// the buttons are free again.
const realPaste = (text, chord = "Control+v") => async ({ page }) => {
  await page.host.control({ clipboard: text });
  await page.page.evaluate(() => { window.inputBefore = document.getElementById("json-input").value; });
  await page.focus("#json-input");
  await page.key(chord);
  await page.waitFor(() => document.getElementById("json-input").value !== window.inputBefore &&
    !document.getElementById("btn-generate").disabled);
};
// The same, but waits only until the paste is being held (see hold()) and
// the page shows that it is busy.
const realPasteHeld = (text) => async ({ page }) => {
  await page.host.control({ clipboard: text });
  await page.focus("#json-input");
  await page.key("Control+v");
  await page.waitForHolding();
  await page.waitFor(() => document.getElementById("btn-generate").disabled);
};
// A real Ctrl+V into the focused text area; waits only until the page saw it.
const pasteKey = () => async ({ page }) => {
  const before = await page.page.evaluate(() => window.testInputEvents);
  await page.key("Control+v");
  await page.waitFor((n) => window.testInputEvents >= n, before + 1);
};
// The engine's own Paste of the text (the context menu's), with the text on
// the engine's clipboard; waits until the paste has ended.
const menuPaste = (text) => async ({ page }) => {
  await page.writeClipboard(text);
  await page.page.evaluate(() => { window.inputBefore = document.getElementById("json-input").value; });
  await page.focus("#json-input");
  await page.menuPaste();
  await page.waitFor(() => document.getElementById("json-input").value !== window.inputBefore &&
    !document.getElementById("btn-generate").disabled);
};
// A real key press in the text area; waits until it changed it.
const key = (chord) => async ({ page }) => {
  await page.page.evaluate(() => { window.inputBefore = document.getElementById("json-input").value; });
  await page.focus("#json-input");
  await page.key(chord);
  await page.waitFor(() => document.getElementById("json-input").value !== window.inputBefore);
};
// Drops a file of the scenario's folder (or several, joined with "|") on the
// element through the browser's drag and drop, and waits for the status; the
// page stays.
const drop = (file, selector, until) => async (run) => {
  const before = run.page.page.url();
  const files = file.split("|").map((name) => run.folder.file(name));
  await act(run, () => run.page.dropFiles(selector, files), { until });
  assert.equal(run.page.page.url(), before, "the drop navigated away from the page");
};

module.exports = {
  click, clickHeld, clickQuietly, commitRoot, ctrlEnterIn, dialogAnswers, dialogFails, drop, expect, expectArguments,
  expectCalls, expectCallsSoon, expectClipboardIsCode, expectCodeContains, expectFocus, expectSavedFileIsCode,
  cancel, expectSaveName, hold, key, limit, menuPaste, paste, pasteKey, realPaste, realPasteHeld, reject, release,
  releaseQuietly, tab,
};
