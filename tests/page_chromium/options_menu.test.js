// The Options menu in Chromium, as in the window tests
// (tests/page/options_menu_test.cpp): a real click opens it, each check item
// flips one option, the choice travels with every later request
// (and only then), a change regenerates what was generated, and each choice
// is saved as it is made.
"use strict";
const assert = require("node:assert/strict");
const { after, afterEach, before, beforeEach, test } = require("node:test");
const { PageRunner } = require("./harness.js");

// Two records: an empty list in one, a map keyed by id, two members of one
// shape. Every option changes what is generated for it.
const kSample =
  '[{"id": 1, "tags": [], "byId": {"7": {"n": 1}}, "from": {"x": 1}, "to": {"x": 2}},' +
  ' {"id": 2, "tags": [{"name": "t"}], "byId": {"8": {"n": 2}}, "from": {"x": 3}, "to": {"x": 4}}]';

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
  await page.setInput(kSample);
});
afterEach(async () => {
  assert.deepEqual(page.pageErrors, [], "the page failed");
  await page.close();
});

const generations = async () => (await page.host.state()).finished.GenerateModels;

// A real click that should start one generation; waits until it is shown.
async function clickAndWaitForGeneration(selector) {
  const before = await generations();
  await page.page.evaluate(() => { document.getElementById("status-text").textContent = ""; });
  await page.click(selector);
  await page.waitForStatus("Generated");
  assert.equal(await generations(), before + 1, `${selector} did not generate once`);
}

// A real click on a check item that should generate nothing: once the page
// has handled the click, it has posted one message, the save of the choice.
async function toggleQuietly(id, state) {
  const messages = await page.page.evaluate(() => window.testMessages);
  const events = await page.page.evaluate(() => window.testInputEvents);
  const generated = await generations();
  await page.click("#" + id);
  await page.waitFor((n) => window.testInputEvents >= n, events + 1);
  await expectChecked(id, state);
  assert.equal(await page.page.evaluate(() => window.testMessages), messages + 1, `${id} made another call`);
  assert.equal(await generations(), generated, `${id} generated`);
}

const expectChecked = (id, state) =>
  page.waitFor(([i, s]) => document.getElementById(i).getAttribute("aria-checked") === s, [id, state]);

const menuOpen = () => page.page.evaluate(() => {
  const list = document.getElementById("options-list");
  return !list.hidden && list.getBoundingClientRect().height > 0 &&
    document.getElementById("btn-options").getAttribute("aria-expanded") === "true";
});
const waitMenu = (open) => page.waitFor((o) => document.getElementById("options-list").hidden === !o, open);

// Only the keys after the sample matter here.
async function request() {
  const args = (await page.host.state()).arguments.GenerateModels;
  const at = args.indexOf('"rootName"');
  return at < 0 ? args : args.slice(at);
}
const code = async () => (await page.view()).code;
async function expectCode(text) {
  const shown = await code();
  assert.ok(shown.includes(text), `the code lacks ${text}:\n${shown}`);
}

test("each check item regenerates with its option", async () => {
  // Before anything was generated, a choice makes no call (as a root name).
  await page.click("#btn-options");
  await waitMenu(true);
  assert.ok(await menuOpen());
  await toggleQuietly("opt-empty-arrays", "true");
  await toggleQuietly("opt-empty-arrays", "false");

  // Generate is a click outside the menu, which closes it.
  await clickAndWaitForGeneration("#btn-generate");
  assert.ok(!(await menuOpen()));
  assert.equal(await request(), '"rootName":"Root","locateError":true}]');
  await expectCode("public List<object> Tags { get; set; }");
  assert.equal((await page.view()).count, "6 models");

  // The menu stays open through clicks on its items; each one regenerates.
  await page.click("#btn-options");
  await waitMenu(true);
  await clickAndWaitForGeneration("#opt-detect-maps");
  await expectChecked("opt-detect-maps", "true");
  assert.equal(await request(), '"rootName":"Root","detectMaps":true,"locateError":true}]');
  await expectCode("public Dictionary<string, ById> ById { get; set; }");

  await clickAndWaitForGeneration("#opt-empty-arrays");
  assert.equal(await request(), '"rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"locateError":true}]');
  await expectCode("public List<Tag> Tags { get; set; }");

  await clickAndWaitForGeneration("#opt-merge-identical");
  assert.equal(await request(),
    '"rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,"locateError":true}]');
  await expectCode("public From To { get; set; }");
  assert.equal((await page.view()).count, "4 models");

  // Unchecking takes the key away again.
  await clickAndWaitForGeneration("#opt-detect-maps");
  await expectChecked("opt-detect-maps", "false");
  const before = '"rootName":"Root","emptyArraysUnknown":true,"mergeIdentical":true,';
  assert.equal(await request(), before + '"locateError":true}]');

  // The other items, on and off again, each with its own key.
  const items = [
    ["opt-detect-dates", "detectDates"],
    ["opt-detect-enums", "detectEnums"],
    ["opt-detect-unions", "detectUnions"],
    ["opt-merge-similar", "mergeSimilar"],
    ["opt-unknown-type", "unknownType"],
  ];
  for (const [id, key] of items) {
    await clickAndWaitForGeneration("#" + id);
    await expectChecked(id, "true");
    assert.equal(await request(), `${before}"${key}":true,"locateError":true}]`, id);
    await clickAndWaitForGeneration("#" + id);
    await expectChecked(id, "false");
    assert.equal(await request(), before + '"locateError":true}]', id);
  }
  assert.ok(await menuOpen());
});

test("closes like a menu and the choices last for the page", async () => {
  await page.click("#btn-options");
  await waitMenu(true);
  await toggleQuietly("opt-merge-identical", "true");

  // Escape closes it and gives the focus back to its button.
  await page.key("Escape");
  await waitMenu(false);
  assert.ok(!(await menuOpen()));
  assert.equal((await page.view()).focus, "btn-options");

  // A click elsewhere closes it too; the button toggles it.
  await page.click("#btn-options");
  await waitMenu(true);
  await page.click("#btn-options");
  await waitMenu(false);
  await page.click("#btn-options");
  await waitMenu(true);
  await page.click("#json-input");
  await waitMenu(false);

  // The choice made before is still on after Clear, for the next generation.
  await page.click("#btn-clear");
  await page.waitForStatus("Input cleared.");
  await page.setInput(kSample);
  await clickAndWaitForGeneration("#btn-generate");
  assert.equal(await request(), '"rootName":"Root","mergeIdentical":true,"locateError":true}]');
  await expectChecked("opt-merge-identical", "true");
  await expectChecked("opt-detect-maps", "false");
});

test("Recommended turns three on at once; C# required and the namespace travel when set", async () => {
  await clickAndWaitForGeneration("#btn-generate");
  await page.click("#btn-options");
  await waitMenu(true);
  await clickAndWaitForGeneration("#opt-recommended");
  for (const id of ["opt-recommended", "opt-detect-maps", "opt-empty-arrays", "opt-merge-identical"]) {
    await expectChecked(id, "true");
  }
  for (const id of ["opt-detect-dates", "opt-detect-enums", "opt-detect-unions", "opt-merge-similar", "opt-unknown-type"]) {
    await expectChecked(id, "false");
  }
  assert.equal(await request(),
    '"rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,"locateError":true}]');
  await clickAndWaitForGeneration("#opt-recommended");
  await expectChecked("opt-merge-identical", "false");
  await expectChecked("opt-recommended", "false");

  await clickAndWaitForGeneration("#opt-csharp-required");
  await page.focus("#opt-namespace");
  for (const c of "Acme.Models") await page.key(c);
  const before = await generations();
  await page.page.evaluate(() => { document.getElementById("status-text").textContent = ""; });
  await page.key("Enter");
  await page.waitForStatus("Generated");
  assert.equal(await generations(), before + 1, "Enter in the namespace did not regenerate once");
  assert.equal(await request(), '"rootName":"Root","csharpRequired":true,"namespace":"Acme.Models","locateError":true}]');
  assert.ok(await menuOpen());
});
