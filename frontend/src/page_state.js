// What the page keeps between events: the large sample the program holds for
// it, and which of the actions still on their way may touch the page. Other
// modules read it and change it only through the functions here. It imports
// nothing, so that it runs as it is outside the page too.

// The large sample the text area shows only a preview of, or null: its name,
// its size in bytes, how many files it is (0 for one), and its id in the
// program, which is null while the hand-over is still running (pending then
// settles with the id).
export let held = null;

// A new held sample replaces the one before; answers it.
export function holdSample(name, size, files = 0, id = null) {
  held = { name, size, files, id, pending: null };
  return held;
}

// The hand-over whose answer will give the held sample its id.
export function awaitHeldId(pending) {
  held.pending = pending;
}

export function settleHeldId(id) {
  held.id = id;
}

// Back to no held sample; answers the id the program held it under, or null
// when there was none or its hand-over had not answered yet.
export function dropHeldSample() {
  const id = held?.id ?? null;
  held = null;
  return id;
}

// The id of the held sample, once the program holds it.
export async function heldSampleId() {
  return held.id ?? (await held.pending);
}

// Decides which actions on their way may still touch the page. An action
// takes a ticket as it starts and, after each await, asks whether the
// ticket is still current. next() ends every ticket taken before it (the
// newest wins); join() shares the tickets of the moment, so that actions
// queued one after another all land; supersede() ends them all.
export function actions() {
  let epoch = 0;
  const ticket = () => {
    const taken = epoch;
    return { current: () => taken === epoch };
  };
  return {
    next() {
      epoch++;
      return ticket();
    },
    join: ticket,
    supersede() {
      epoch++;
    },
  };
}

// Generations started by Generate, Ctrl+Enter, a new root name or an option:
// an older, slower one must not overwrite a newer answer.
export const generations = actions();
// Large samples handed over to the program: one pasted or dropped over before
// it was held is let go as soon as it is.
export const handOvers = actions();
// Pastes read by the program: they land in the order of their keys, and one
// whose key came before Clear does not land after it.
export const pastes = actions();
