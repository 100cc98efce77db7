// The page's scenarios in Chromium, as the Windows window runs them: the
// rows of the window tests (tests/page/page_scenarios_test.cpp) whose paths
// the page takes on Windows too (a pasted, dropped, held or broken sample,
// Load, Save and Copy), with the same fixtures and the same expected
// outcomes. Each row opens a fresh page on a fresh App.
"use strict";
const { after, before, test } = require("node:test");
const { PageRunner, scratchFolder } = require("./harness.js");
const {
  cancel, click, clickHeld, clickQuietly, commitRoot, ctrlEnterIn, dialogAnswers, drop, expect, expectArguments, expectCalls,
  expectCallsSoon, expectClipboardIsCode, expectCodeContains, expectFocus, expectSavedFileIsCode, expectSaveName,
  hold, key, limit, menuPaste, paste, pasteKey, realPaste, realPasteHeld, release, releaseQuietly, tab,
} = require("./steps.js");

const kOneModel = '{"id": 1, "name": "Ada", "tags": ["a"]}';
const kThreeModels = '{"id": 7, "owner": {"name": "x", "address": {"city": "y"}}}';
// Line 2, column 7 is the 1 where a colon belongs.
const kMissingColon = '{\n  "a" 1}';
const kPlaceholder = "// Generated code will appear here after you click Generate.";
const kOneGenerated = "Generated 5 language outputs \u2014 1 model.";
const kNoOutput = "";

// The large-sample rows lower the page's limit so that small fixtures count
// as large: kTwoModelsLarge is above it, kOneModel below.
const kLimit = 1000;
function recordLines(count) {
  let sample = "[";
  for (let i = 0; i < count; i++) sample += (i > 0 ? ",\n" : "\n") + `  {"id": ${i}, "owner": {"name": "n${i}"}}`;
  return sample + "\n]\n";
}
const kTwoModelsLarge = recordLines(40);
const kTwoGenerated = "Generated 5 language outputs \u2014 2 models.";
// Line 3 lacks the colon after "id".
const kBrokenLarge = (() => {
  const sample = recordLines(40);
  const colon = sample.indexOf(":", sample.indexOf('"id"', sample.indexOf('"id"') + 1));
  return sample.slice(0, colon) + sample.slice(colon + 1);
})();

// What the text area shows for a held sample: a line naming it, then its
// beginning (the whole of these small ASCII fixtures).
function heldHeading(name, size, shown) {
  return `\u2014 ${name}, ${(size / 1e3).toFixed(1)} KB: ${shown}; Generate and Validate use the whole ` +
    `${name === "pasted text" ? "text" : "file"}. Type or Clear to edit. \u2014\n`;
}
const heldPreview = (name, sample) => heldHeading(name, sample.length, "a preview of its beginning") + sample;

// After a reading error in a held sample: the lines around it, as the App
// cuts them, under the line naming the sample; and the status for it.
const expectHeldExcerpt = (name, sample) => async (run) => {
  const excerpt = await run.page.host.oracle("excerpt", sample);
  const last = excerpt.firstLine + excerpt.text.split("\n").length - 1;
  const heading = heldHeading(name, sample.length, `lines ${excerpt.firstLine}\u2013${last} around the error`);
  const error = await run.page.host.oracle("reading-error", sample);
  await expect({
    input: heading + excerpt.text,
    status: `error: Invalid JSON (line ${error.line}, column ${error.column}): ${error.error}`,
    selected: "1",
    inputMode: "preview",
    focus: "json-input",
  })(run);
};

// lines.json adds to orders.json's root type a member and a type of its own.
const kLines = '[{"id": 8, "note": null, "lines": [{"sku": "x"}]}]';
const kFiles = {
  "orders.json": kThreeModels, "empty.json": "", "big.json": kTwoModelsLarge, "broken.json": kBrokenLarge, "samples/": "",
  "lines.json": kLines,
  // A GIF's header, with its first NUL byte at offset 7.
  "photo.gif": Buffer.from("GIF89a\x01\0\x01\0\x80\0\0", "latin1"),
  // What PowerShell's redirection writes: UTF-16 with its byte order mark.
  "wide.json": Buffer.from("\ufeff{}", "utf16le"),
};
const kFourGenerated = "Generated 5 language outputs \u2014 4 models.";
// orders.json and lines.json held together: the line naming them, then each
// one's beginning (the whole of these small fixtures).
const kOrdersAndLinesPreview =
  `\u2014 2 files, ${((kThreeModels.length + kLines.length) / 1e3).toFixed(1)} KB: a preview of each one's beginning; ` +
  "Generate and Validate use all the files. Type or Clear to edit. \u2014\n" +
  `orders.json:\n${kThreeModels}\n\nlines.json:\n${kLines}\n\n`;

const scenarios = [
  ["at load",
    [expect({ status: "idle: Ready.", tabs: kNoOutput, count: "", code: kPlaceholder, copy: "off", save: "off",
      busy: "free", root: "Root", input: "" }), expectFocus("json-input")]],
  ["Generate with one model type",
    [paste(kOneModel), click("#btn-generate", "Generated"),
      expect({ status: "success: " + kOneGenerated, tabs: "[C#] TypeScript Kotlin Python Go", count: "1 model",
        copy: "on", save: "on", busy: "free" }),
      expectArguments("GenerateModels", JSON.stringify([{ json: kOneModel, rootName: "Root", locateError: true }]))]],
  ["Ctrl+Enter in the text area generates and adds no line break",
    [paste(kOneModel), ctrlEnterIn("#json-input", "Generated"), expect({ status: "success: " + kOneGenerated, input: kOneModel })]],
  ["a parse error on Generate shows its position twice and empties the output",
    [paste(kOneModel), click("#btn-generate", "Generated"), paste(kMissingColon), click("#btn-generate", "Invalid JSON"),
      expect({ status: "error: Invalid JSON (line 2, column 7): line 2, column 7: invalid character '1' after object key",
        tabs: kNoOutput, code: kPlaceholder, copy: "off", save: "off" })]],
  ["a cancelled generation is no failure and keeps the previous output",
    [paste(kOneModel), click("#btn-generate", "Generated"), tab("Go"), cancel("GenerateModels"),
      paste(kThreeModels), click("#btn-generate", "Generation cancelled"),
      expect({ status: "idle: Generation cancelled.", tabs: "C# TypeScript Kotlin Python [Go]", count: "1 model",
        output: "stale", copy: "off", busy: "free" })]],
  ["Load File puts the file into the text area and generates nothing",
    [dialogAnswers("orders.json"), click("#btn-load", "Loaded"),
      expect({ status: "success: Loaded orders.json.", input: kThreeModels, tabs: kNoOutput, busy: "free" }),
      expectCalls("GenerateModels", 0)]],
  ["cancelling the open dialog changes nothing",
    [paste(kOneModel), click("#btn-validate", "Valid JSON"), dialogAnswers(""), clickQuietly("#btn-load", 1),
      expect({ status: "success: Valid JSON \u2014 1 model detected.", input: kOneModel, busy: "free" })]],
  ["Save writes the chosen tab's code under its suggested name",
    [paste(kOneModel), click("#btn-generate", "Generated"), tab("Kotlin"), dialogAnswers("Root.kt"),
      click("#btn-save", "Saved"), expect({ status: "success: Saved to {dir}/Root.kt." }), expectSaveName("Root.kt"),
      expectSavedFileIsCode("Root.kt")]],
  ["Copy puts the chosen tab's code on the clipboard",
    [paste(kOneModel), click("#btn-generate", "Generated"), tab("Python"), click("#btn-copy", "Copied"),
      expect({ status: "success: Copied Python code to clipboard." }), expectClipboardIsCode()]],
  ["a large paste shows a preview and Generate and Validate use the held sample",
    [limit(kLimit), realPaste(kTwoModelsLarge),
      expect({ input: heldPreview("pasted text", kTwoModelsLarge), inputMode: "preview", status: "idle: Ready.",
        busy: "free" }),
      click("#btn-generate", "Generated"), expect({ status: "success: " + kTwoGenerated, count: "2 models" }),
      expectArguments("GenerateModels", '[{"heldSample":1,"rootName":"Root"}]'),
      click("#btn-validate", "Valid JSON"), expect({ status: "success: Valid JSON \u2014 2 models detected." }),
      expectArguments("ValidateJSON", '["",{"heldSample":1}]')]],
  ["a paste below the limit goes into the text area as before",
    [limit(kLimit), realPaste(kOneModel), expect({ input: kOneModel, inputMode: "text" }),
      click("#btn-generate", "Generated"),
      expectArguments("GenerateModels", JSON.stringify([{ json: kOneModel, rootName: "Root", locateError: true }])),
      expectArguments("PasteClipboard", `[{"holdAbove":${kLimit},"before":"","after":"","name":"pasted text"}]`),
      expectCalls("HoldSample", 0)]],
  ["Ctrl+Shift+V and Shift+Insert are read by the program as Ctrl+V is",
    [realPaste(kOneModel, "Control+Shift+V"), expect({ input: kOneModel }), expectCalls("PasteClipboard", 1),
      realPaste(kOneModel, "Shift+Insert"), expect({ input: kOneModel + kOneModel }), expectCalls("PasteClipboard", 2)]],
  ["typing and pasting are undone and redone with the usual keys",
    [key("x"), key("Control+z"), expect({ input: "" }), key("Control+y"), expect({ input: "x" }),
      realPaste(kOneModel), key("Control+z"), expect({ input: "x" })]],
  ["a paste the program takes long to read holds the buttons and says so until it is read",
    [limit(kLimit), hold("PasteClipboard"), realPasteHeld(kTwoModelsLarge),
      expect({ status: "idle: Reading the pasted text\u2026", busy: "busy", inputMode: "text" }),
      release("Ready"),
      expect({ busy: "free", status: "idle: Ready.", input: heldPreview("pasted text", kTwoModelsLarge),
        inputMode: "preview" })]],
  ["pastes land in the order of their keys",
    [hold("PasteClipboard"), realPasteHeld(kOneModel), pasteKey(), releaseQuietly(2),
      expect({ input: kOneModel + kOneModel, busy: "free" })]],
  ["a paste whose key came before Clear does not land after it",
    [hold("PasteClipboard"), realPasteHeld(kOneModel), click("#btn-clear", "Input cleared"), releaseQuietly(1),
      expect({ input: "", status: "idle: Input cleared.", busy: "free" })]],
  ["a large paste from the context menu is handed over as the page got it",
    [limit(kLimit), menuPaste(kTwoModelsLarge),
      expect({ input: heldPreview("pasted text", kTwoModelsLarge), inputMode: "preview" }),
      expectCallsSoon("HoldSample", 1), click("#btn-generate", "Generated"),
      expect({ status: "success: " + kTwoGenerated })]],
  ["a small paste from the context menu is the engine's own, and one into a preview leaves it",
    [limit(kLimit), menuPaste(kOneModel), expect({ input: kOneModel, inputMode: "text" }), expectCalls("HoldSample", 0),
      realPaste(kTwoModelsLarge), menuPaste(kThreeModels), expect({ input: kThreeModels, inputMode: "text" }),
      expectCallsSoon("ReleaseHeldSample", 1)]],
  ["pasting again replaces the held sample, and a small paste leaves the preview",
    [limit(kLimit), realPaste(kTwoModelsLarge), realPaste(kBrokenLarge),
      expect({ input: heldPreview("pasted text", kBrokenLarge) }), expectCallsSoon("ReleaseHeldSample", 1),
      realPaste(kOneModel), expect({ input: kOneModel, inputMode: "text" }), expectCallsSoon("ReleaseHeldSample", 2)]],
  ["Load File of a large file holds it, and a new root name regenerates from it",
    [limit(kLimit), dialogAnswers("big.json"), click("#btn-load", "Loaded"),
      expect({ status: "success: Loaded big.json.", input: heldPreview("big.json", kTwoModelsLarge),
        inputMode: "preview" }),
      expectFocus("json-input"), click("#btn-generate", "Generated"), click("#btn-validate", "Valid JSON"),
      commitRoot("Order", "Enter", "Generated"), expect({ status: "success: " + kTwoGenerated }),
      expectArguments("GenerateModels", '[{"heldSample":1,"rootName":"Order"}]'), expectCodeContains("class Order")]],
  ["Clear leaves the preview",
    [limit(kLimit), realPaste(kTwoModelsLarge), click("#btn-generate", "Generated"), click("#btn-clear", "Input cleared"),
      expect({ status: "idle: Input cleared.", input: "", inputMode: "text", tabs: kNoOutput }),
      expectCallsSoon("ReleaseHeldSample", 1), click("#btn-generate", "Enter or load")]],
  ["typing into the preview replaces it by what was typed, and Backspace empties it",
    [limit(kLimit), realPaste(kTwoModelsLarge), key("x"), expect({ input: "x", inputMode: "text" }),
      expectCallsSoon("ReleaseHeldSample", 1), realPaste(kTwoModelsLarge), key("Backspace"),
      expect({ input: "", inputMode: "text" }), expectCallsSoon("ReleaseHeldSample", 2)]],
  ["a reading error in a held sample fails Generate as with the text and shows the lines around it",
    [limit(kLimit), realPaste(kBrokenLarge), click("#btn-generate", "Invalid JSON"), expect({ tabs: kNoOutput }),
      expectHeldExcerpt("pasted text", kBrokenLarge)]],
  ["a reading error in a held file fails Validate as with the text and shows the lines around it",
    [limit(kLimit), dialogAnswers("broken.json"), click("#btn-load", "Loaded"), click("#btn-validate", "Invalid JSON"),
      expectHeldExcerpt("broken.json", kBrokenLarge)]],
  ["a file dropped on the window opens as Load File would",
    [limit(kLimit), drop("orders.json", "#code-output", "Loaded"),
      expect({ status: "success: Loaded orders.json.", input: kThreeModels, inputMode: "text" }),
      expectFocus("json-input"), drop("big.json", "#json-input", "Loaded big"),
      expect({ status: "success: Loaded big.json.", input: heldPreview("big.json", kTwoModelsLarge),
        inputMode: "preview" }),
      click("#btn-generate", "Generated"), expectArguments("GenerateModels", '[{"heldSample":1,"rootName":"Root"}]')]],
  ["files dropped together are read by the page, handed over once and held together",
    [drop("orders.json|lines.json", "#json-input", "Loaded"),
      expect({ status: "success: Loaded 2 files.", input: kOrdersAndLinesPreview, inputMode: "preview" }),
      expectCalls("HoldSamples", 1), expectCalls("HoldSample", 0), click("#btn-generate", "Generated"),
      expect({ status: "success: " + kFourGenerated, count: "4 models" }),
      expectArguments("GenerateModels", '[{"heldSample":1,"rootName":"Root"}]'), click("#btn-validate", "Valid JSON"),
      expect({ status: "success: Valid JSON \u2014 4 models detected." })]],
  ["Load File of several files holds them together",
    [dialogAnswers("orders.json|lines.json"), click("#btn-load", "Loaded"),
      expect({ status: "success: Loaded 2 files.", input: kOrdersAndLinesPreview, inputMode: "preview" }),
      expectArguments("OpenJSONFile", '[{"holdAbove":262144,"multiple":true}]'), click("#btn-generate", "Generated"),
      expect({ status: "success: " + kFourGenerated })]],
  ["a dropped file that is not text is refused by name and changes nothing, alone or with others",
    [paste(kOneModel), drop("photo.gif", "#code-output", "Could not open file"),
      expect({ status: "error: Could not open file: read photo.gif: not a text file (a NUL byte at offset 7)",
        input: kOneModel, inputMode: "text", busy: "free" }),
      click("#btn-validate", "Valid JSON"), drop("orders.json|photo.gif", "#json-input", "Could not open file"),
      expect({ status: "error: Could not open file: read photo.gif: not a text file (a NUL byte at offset 7)",
        input: kOneModel }),
      expectCalls("HoldSample", 0), expectCalls("HoldSamples", 0)]],
  ["a dropped file of UTF-16 text is named as such",
    [paste(kOneModel), drop("wide.json", "#json-input", "Could not open file"),
      expect({ status: "error: Could not open file: read wide.json: the file is UTF-16 text; save it as UTF-8 to read it",
        input: kOneModel, inputMode: "text", busy: "free" })]],
  ["code of the previous sample is dimmed and marked, and Copy and Save wait for Generate",
    [paste(kOneModel), click("#btn-generate", "Generated"), expect({ output: "current", copy: "on", save: "on" }),
      key("x"), expect({ output: "stale", copy: "off", save: "off", count: "1 model" }), key("Control+z"),
      expect({ input: kOneModel, output: "current", copy: "on" }), drop("orders.json", "#code-output", "Loaded"),
      expect({ output: "stale", copy: "off", highlight: "off" }), click("#btn-generate", "Generated"),
      expect({ output: "current", copy: "on", count: "3 models" })]],
  ["a folder dropped on the window is named as a folder and changes nothing",
    [paste(kOneModel), drop("samples", "#json-input", "Could not open file"),
      expect({ status: "error: Could not open file: samples: is a directory", input: kOneModel, inputMode: "text",
        busy: "free" }),
      expectCalls("HoldSample", 0)]],
];

let runner;
before(async () => {
  runner = await PageRunner.start();
});
after(async () => {
  await runner?.close();
});

for (const [name, steps] of scenarios) {
  test(name, async () => {
    const folder = scratchFolder(kFiles);
    const page = await runner.open();
    try {
      for (const [index, step] of steps.entries()) {
        try {
          await step({ page, folder });
        } catch (error) {
          error.message = `step ${index + 1}: ${error.message}`;
          throw error;
        }
      }
      if (page.pageErrors.length > 0) throw new Error(`the page failed: ${page.pageErrors.join("; ")}`);
    } finally {
      await page.close();
      folder.remove();
    }
  });
}
