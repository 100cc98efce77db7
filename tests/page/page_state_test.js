// The page's state module in Node, as the page loads it (an ES module that
// imports nothing):
//   node page_state_test.js PAGE_STATE_JS
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { readFileSync } = require("node:fs");

const source = readFileSync(process.argv[2], "utf8");
const loaded = import(`data:text/javascript,${encodeURIComponent(source)}`);

test("the newest action wins; joined ones last until superseded", async () => {
  const { actions } = await loaded;
  const generations = actions();
  const older = generations.next();
  const newer = generations.next();
  assert.deepStrictEqual([older.current(), newer.current()], [false, true]);
  generations.supersede();
  assert.strictEqual(newer.current(), false);
  assert.strictEqual(generations.next().current(), true);

  // Pastes queued one after another all land, until Clear.
  const pastes = actions();
  const first = pastes.join();
  const second = pastes.join();
  assert.deepStrictEqual([first.current(), second.current()], [true, true]);
  pastes.supersede();
  assert.deepStrictEqual([first.current(), second.current()], [false, false]);
  assert.strictEqual(pastes.join().current(), true);

  // Each kind of action has its own tickets.
  const handOver = actions().next();
  generations.next();
  pastes.supersede();
  assert.strictEqual(handOver.current(), true);
});

test("the held sample gets its id from its hand-over and gives it up once", async () => {
  const state = await loaded;
  assert.strictEqual(state.held, null);
  const sample = state.holdSample("pasted text", 2000);
  assert.strictEqual(state.held, sample);
  let answer;
  state.awaitHeldId(new Promise((settle) => (answer = settle)));
  const id = state.heldSampleId();
  answer(7);
  assert.strictEqual(await id, 7);
  state.settleHeldId(7);
  assert.strictEqual(await state.heldSampleId(), 7);

  state.holdSample("3 files", 9000, 3, 8);
  assert.deepStrictEqual({ ...state.held }, { name: "3 files", size: 9000, files: 3, id: 8, pending: null });
  assert.strictEqual(state.dropHeldSample(), 8);
  assert.strictEqual(state.held, null);
  assert.strictEqual(state.dropHeldSample(), null);
});
