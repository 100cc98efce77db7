// The page from the keyboard in Chromium, the engine WebView2 embeds, as in
// the window tests (tests/page/keyboard_test.cpp, shortcuts_test.cpp): the
// Tab order runs round the page both ways, the shortcuts choose tabs and
// copy, and the arrows walk the Options menu.
"use strict";
const assert = require("node:assert/strict");
const { after, afterEach, before, beforeEach, test } = require("node:test");
const { PageRunner } = require("./harness.js");

let runner;
let page;
before(async () => {
  runner = await PageRunner.start();
});
after(async () => {
  await runner?.close();
});
beforeEach(async () => {
  page = await runner.open();
});
afterEach(async () => {
  assert.deepEqual(page.pageErrors, [], "the page failed");
  await page.close();
});

const focused = () => page.page.evaluate(() =>
  document.hasFocus() ? document.activeElement?.id || document.activeElement?.tagName : "the page without focus");

// Presses the key once per expected stop and checks where the focus is.
async function walk(key, stops) {
  for (const stop of stops) {
    await page.key(key);
    assert.equal(await focused(), stop, `${key} should reach ${stop}`);
  }
}

async function generate() {
  await page.setInput('{"id": 1}');
  await page.click("#btn-generate");
  await page.waitForStatus("Generated");
}

test("the Tab order runs round the page both ways", async () => {
  await generate();
  await page.page.evaluate(() => document.getElementById("btn-save").focus());
  await walk("Tab", ["code-panel", "btn-load", "btn-validate"]);
  await walk("Shift+Tab", ["btn-load", "code-panel", "btn-save"]);
});

test("the shortcuts choose the tabs and copy", async () => {
  await generate();
  await page.focus("#json-input");
  await page.key("Control+5");
  await page.waitFor(() => document.querySelector("#language-tabs .active")?.textContent === "Go");
  await page.key("Control+Shift+C");
  await page.waitForStatus("Copied Go code");
  assert.match(await page.readClipboard(), /^package models/);
  assert.equal((await page.view()).input, '{"id": 1}', "a key typed into the text area");
});

test("the arrows walk the Options menu and Tab leaves it", async () => {
  await page.click("#btn-options");
  await page.waitFor(() => document.activeElement?.id === "opt-recommended");
  await walk("ArrowDown", ["opt-detect-maps", "opt-empty-arrays"]);
  await walk("End", ["opt-namespace"]);
  await walk("ArrowDown", ["opt-recommended"]);
  await walk("Tab", ["root-name"]);
  assert.equal(await page.page.evaluate(() => document.getElementById("options-list").hidden), true);
});
