// What the status line adds to a reading error whose offending character is
// not ASCII. The reader's message names a byte, the first of the character's
// UTF-8 bytes ("invalid character 'Ã'" for é, 'ï' for a byte order mark),
// and counts its column in bytes; the page has the character itself, so it
// names it and counts its column in characters, as a user counts them.

// Characters that cannot be told apart by their look alone.
const NAMED = new Map([
  [0xfeff, "a byte order mark"],
  [0x00a0, "a no-break space"],
  [0x200b, "a zero-width space"],
  [0x2003, "an em space"],
  [0x3000, "an ideographic space"],
]);

const BYTE_ORDER_MARK = 0xfeff;
const ELLIPSIS = "\u2026";

function codePointName(point) {
  return `U+${point.toString(16).toUpperCase().padStart(4, "0")}`;
}

// text: the text the character stands in; at: its place in UTF-16 units;
// lineStart: where its line starts in text, or null when that is not known;
// first: whether text begins the sample.
function noteOn(text, at, lineStart, first) {
  const point = text.codePointAt(at);
  if (point === undefined || point < 0x80) return "";
  const code = codePointName(point);
  if (point === BYTE_ORDER_MARK && at === 0 && first) {
    return ` \u2014 the text starts with a byte order mark (${code}), which JSON does not allow`;
  }
  const what = NAMED.has(point) ? NAMED.get(point) : `\u201c${String.fromCodePoint(point)}\u201d`;
  const column = lineStart === null ? "" : `, column ${[...text.slice(lineStart, at)].length + 1} in characters`;
  return ` \u2014 the character there is ${what} (${code})${column}`;
}

// The note for a failure record, "" when there is none: for the text area's
// sample (json) from the record's selection, for a held sample from the
// lines around the error that the record carries. There a line cut at its
// start (which begins with "…") gives no column.
export function offendingCharacterNote(result, json) {
  if (result.selection) {
    const at = result.selection.start;
    return noteOn(json, at, json.lastIndexOf("\n", at - 1) + 1, true);
  }
  const excerpt = result.excerpt;
  if (!excerpt) return "";
  const lineStart = excerpt.text.lastIndexOf("\n", excerpt.start - 1) + 1;
  const cut = excerpt.text.startsWith(ELLIPSIS, lineStart);
  const firstLine = excerpt.firstLine === 1 && lineStart === 0 && !excerpt.fileName;
  return noteOn(excerpt.text, excerpt.start, cut ? null : lineStart, firstLine);
}
