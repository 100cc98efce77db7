// After a reading error the text area selects the offending character and
// brings it into view, for Generate and Validate alike, in Chromium: the rows
// of the window tests (tests/page/error_selection_test.cpp). The place itself
// is checked case by case in the App's tests; here the page must select what
// the App found and scroll to it.
"use strict";
const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");
const { PageRunner } = require("./harness.js");

function manyLines(count, last) {
  let text = "[\n";
  for (let i = 1; i < count; i++) text += `  {"id": ${i}},\n`;
  return text + last;
}

function minified(records, last) {
  let text = "[";
  for (let i = 0; i < records; i++) text += `{"id":${i},"name":"caf\u00e9"},`;
  return text + last;
}

// The sample, the button, the selected text (empty for a caret) and the
// selection's line, counted from 1 (lines are short).
const rows = [
  ["Generate, many lines", manyLines(300, '  {"id": x}\n]'), "#btn-generate", "x", 301],
  ["Validate, minified with multibyte characters before", minified(3000, '{"id":*}]'), "#btn-validate", "*", 1],
  ["Generate, end of input", manyLines(200, '  {"id": 200}'), "#btn-generate", "", 201],
  ["Validate, a tab before", manyLines(120, '\t{"id":\t1,\t}\n]'), "#btn-validate", "}", 121],
];

let runner;
before(async () => {
  runner = await PageRunner.start();
});
after(async () => {
  await runner?.close();
});

for (const [name, sample, button, selected, line] of rows) {
  test(name, async () => {
    const page = await runner.open();
    try {
      await page.setInput(sample);
      await page.click(button);
      await page.waitForStatus("Invalid JSON");
      const view = await page.view();
      assert.equal(view.selected, selected);
      assert.equal(view.focus, "json-input");
      // The selection is on screen: its line lies within the scrolled box,
      // or, for one long line, the box has scrolled towards it.
      const visible = await page.page.evaluate((l) => {
        const a = document.getElementById("json-input");
        if (l === 1) return a.scrollTop > 0 || a.scrollLeft > 0 ? "scrolled" : "not scrolled";
        // Short lines do not wrap, so the engine's own line height is the
        // text's height over its lines (the computed one may be fractional).
        const style = getComputedStyle(a);
        const padding = parseFloat(style.paddingTop);
        const height = (a.scrollHeight - padding - parseFloat(style.paddingBottom)) / a.value.split("\n").length;
        const top = padding + (l - 1) * height;
        const seen = top >= a.scrollTop && top + height <= a.scrollTop + a.clientHeight;
        return seen ? "scrolled" : `line at ${top}, box ${a.scrollTop}..${a.scrollTop + a.clientHeight}`;
      }, line);
      assert.equal(visible, "scrolled");
      assert.deepEqual(page.pageErrors, [], "the page failed");
    } finally {
      await page.close();
    }
  });
}
