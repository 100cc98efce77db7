// The code view's text. Code of a few thousand lines is one text, which the
// engine lays out whole at little cost. Longer code would cost the engine a
// layout of all of it on every piece added, tab switch and scroll, which
// stalls the window for hundreds of milliseconds: it is cut into blocks of
// lines, and only the blocks near the visible part are in the page, each
// placed where its lines lie in an element as tall and wide as all the code.
//
// The blocks' texts are slices of the code's pieces (as the program sent
// them), so the view keeps no copy of the code. Selection stays whole: the
// blocks holding the selection's ends stay in the page wherever they are,
// Ctrl+A selects from the first edge to the last (see selectAllCode), and a
// copy takes the code between the selection's ends, laid out or not.

import { codeOutput, codePanel } from "./elements.js";

// Code of more lines than this is shown in blocks.
const LINES_SHOWN_WHOLE = 5000;
const LINES_PER_BLOCK = 200;
// How much code beyond the visible part is kept in the page, in view heights
// above and below, so that a scroll by the keys or the wheel meets laid-out
// lines.
const MARGIN_VIEWS = 1;

// The lines of a code, in blocks: its pieces, and for each block the piece
// it comes from, where it starts and ends in the piece and in the code, its
// first line and its count of lines. widest is the longest line in columns,
// a leading tab counting as 8.
export function newCodeLines() {
  return { pieces: [], blocks: [], length: 0, lines: 0, widest: 0 };
}

// A piece of the code ends at a line break, or is the code's last; blocks
// never span two pieces.
export function addPiece(lines, piece) {
  const index = lines.pieces.length;
  lines.pieces.push(piece);
  for (let start = 0; start < piece.length; ) {
    let end = start;
    let count = 0;
    while (count < LINES_PER_BLOCK && end < piece.length) {
      const lineBreak = piece.indexOf("\n", end);
      const next = lineBreak < 0 ? piece.length : lineBreak + 1;
      let tabs = 0;
      while (piece.charCodeAt(end + tabs) === 9) tabs++;
      lines.widest = Math.max(lines.widest, next - end + tabs * 7);
      end = next;
      count++;
    }
    lines.blocks.push({ piece: index, start, end, offset: lines.length + start, line: lines.lines, count });
    lines.lines += count;
    start = end;
  }
  lines.length += piece.length;
}

// What is on show: the lines shown in blocks, or null while the view holds
// one text; the blocks in the page (index -> element), and the height of a
// line and the code's padding as the engine lays them out.
let shown = null;
const attached = new Map();
let metrics = null;

// Shows the code of lines: whole, or in blocks once it is long.
export function showLines(lines) {
  codePanel.removeEventListener("scroll", placeBlocks);
  attached.clear();
  shown = null;
  codeOutput.classList.remove("windowed");
  codeOutput.style.height = "";
  codeOutput.style.width = "";
  if (lines.lines <= LINES_SHOWN_WHOLE) {
    codeOutput.textContent = lines.pieces.join("");
    return;
  }
  shown = lines;
  codeOutput.classList.add("windowed");
  codeOutput.replaceChildren(edge(), edge());
  codePanel.addEventListener("scroll", placeBlocks, { passive: true });
  grown();
}

// A taller window shows more lines.
new ResizeObserver(() => placeBlocks()).observe(codePanel);

// More lines have come for the code on show (see addPiece).
export function linesAdded(lines) {
  if (lines === shown) grown();
  else if (shown === null && lines.lines > LINES_SHOWN_WHOLE) showLines(lines);
  else if (shown === null) codeOutput.append(lines.pieces[lines.pieces.length - 1]);
}

function grown() {
  // Measured again while the view has no size yet.
  if (!metrics?.lineHeight) metrics = measure();
  codeOutput.style.height = `${shown.lines * metrics.lineHeight + 2 * metrics.padTop}px`;
  codeOutput.style.width = `calc(${shown.widest}ch + ${2 * metrics.padLeft}px)`;
  placeBlocks();
}

// The first and the last element of the code view in blocks: Ctrl+A selects
// from before the one to after the other, so that every block put in the page
// later falls inside the selection.
function edge() {
  const element = document.createElement("span");
  element.className = "code-edge";
  return element;
}

// A line's height is the engine's, rounded to its units: measured over many
// lines, so that blocks placed by it meet without a gap.
function measure() {
  const probe = document.createElement("span");
  probe.className = "code-block";
  probe.textContent = "\n".repeat(1000);
  codeOutput.append(probe);
  const lineHeight = probe.getBoundingClientRect().height / 1000;
  probe.remove();
  const style = getComputedStyle(codeOutput);
  return { lineHeight, padTop: parseFloat(style.paddingTop), padLeft: parseFloat(style.paddingLeft) };
}

// The index of the last block whose first line (key "line") or first
// character (key "offset") is at or before value: the block that holds it.
function blockAt(key, value) {
  const blocks = shown.blocks;
  let low = 0;
  let high = blocks.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (blocks[middle][key] <= value) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The block element a boundary of the selection lies in, or null.
function blockOf(node) {
  const element = node?.nodeType === Node.TEXT_NODE ? node.parentElement : node;
  return element?.classList?.contains("code-block") && element.parentElement === codeOutput ? element : null;
}

// Puts in the page the blocks near the visible part, and the ones the
// selection starts and ends in, and takes out the others.
function placeBlocks() {
  if (shown === null || shown.blocks.length === 0 || !metrics.lineHeight) return;
  const margin = codePanel.clientHeight * MARGIN_VIEWS;
  const top = codePanel.scrollTop - metrics.padTop - margin;
  const bottom = codePanel.scrollTop + codePanel.clientHeight + margin;
  const first = blockAt("line", Math.max(0, Math.floor(top / metrics.lineHeight)));
  const last = blockAt("line", Math.max(0, Math.ceil(bottom / metrics.lineHeight)));
  const wanted = new Set();
  for (let i = first; i <= last; i++) wanted.add(i);
  const selection = window.getSelection();
  for (const node of [selection.anchorNode, selection.focusNode]) {
    const block = blockOf(node);
    if (block) wanted.add(block.blockIndex);
  }
  for (const [index, element] of attached) {
    if (wanted.has(index)) continue;
    element.remove();
    attached.delete(index);
  }
  for (const index of wanted) {
    if (!attached.has(index)) attach(index);
  }
}

// A block goes in among the others in the order of the code, so that a
// selection between two blocks holds the ones between them.
function attach(index) {
  const block = shown.blocks[index];
  const element = document.createElement("span");
  element.className = "code-block";
  element.blockIndex = index;
  element.style.top = `${metrics.padTop + block.line * metrics.lineHeight}px`;
  element.style.left = `${metrics.padLeft}px`;
  element.textContent = shown.pieces[block.piece].slice(block.start, block.end);
  let after = null;
  for (const [other, otherElement] of attached) {
    if (other > index && (after === null || other < after.blockIndex)) after = otherElement;
  }
  codeOutput.insertBefore(element, after ?? codeOutput.lastChild);
  attached.set(index, element);
}

// Where the code's character at offset lies, from the top of the code
// element (its line's top, and the line's height), or null while the code is
// one text.
export function lineOf(offset) {
  if (shown === null || shown.blocks.length === 0) return null;
  const block = shown.blocks[blockAt("offset", offset)];
  const piece = shown.pieces[block.piece];
  let line = block.line;
  for (let at = piece.indexOf("\n", block.start); at >= 0 && at < offset - block.offset + block.start; ) {
    line++;
    at = piece.indexOf("\n", at + 1);
  }
  return { top: metrics.padTop + line * metrics.lineHeight, height: metrics.lineHeight };
}

export function selectAllCode() {
  const selection = window.getSelection();
  if (shown === null) {
    selection.selectAllChildren(codeOutput);
    return;
  }
  const range = document.createRange();
  range.setStart(codeOutput, 0);
  range.setEnd(codeOutput, codeOutput.childNodes.length);
  selection.removeAllRanges();
  selection.addRange(range);
}

// The place in the code of a boundary of the selection: within a block, at
// an edge, or between the code element's children; before or after the code
// element, its start or its end.
function codeOffset(node, offset) {
  const length = shown === null ? codeOutput.textContent.length : shown.length;
  if (!codeOutput.contains(node)) {
    const before = codeOutput.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_PRECEDING;
    return before ? 0 : length;
  }
  if (shown === null) return textOffset(node, offset);
  const block = blockOf(node);
  if (block) {
    const { offset: start, end, start: pieceStart } = shown.blocks[block.blockIndex];
    if (node.nodeType === Node.TEXT_NODE) return start + offset;
    return offset === 0 ? start : start + end - pieceStart;
  }
  if (node !== codeOutput) return node === codeOutput.firstChild ? 0 : length;
  const child = codeOutput.childNodes[offset];
  if (!child || child === codeOutput.lastChild) return offset === 0 ? 0 : length;
  if (child === codeOutput.firstChild) return 0;
  return shown.blocks[child.blockIndex].offset;
}

// In code shown whole, which is its texts one after the other.
function textOffset(node, offset) {
  const texts = [...codeOutput.childNodes];
  const before = node === codeOutput ? texts.slice(0, offset) : texts.slice(0, texts.indexOf(node));
  return before.reduce((sum, text) => sum + text.length, node === codeOutput ? 0 : offset);
}

// The code between the selection's ends, when the selection holds code;
// otherwise null, and the engine copies what is selected. (The engine would
// copy only the blocks in the page, and leaves out a last line break.)
function selectedCode() {
  const selection = window.getSelection();
  if (codeOutput.classList.contains("placeholder") || selection.rangeCount === 0 || selection.isCollapsed) {
    return null;
  }
  const range = selection.getRangeAt(0);
  if (!range.intersectsNode(codeOutput)) return null;
  const start = codeOffset(range.startContainer, range.startOffset);
  const end = codeOffset(range.endContainer, range.endOffset);
  if (end <= start) return null;
  return shown === null ? codeOutput.textContent.slice(start, end) : codeBetween(start, end);
}

function codeBetween(start, end) {
  let text = "";
  for (let i = blockAt("offset", start); i < shown.blocks.length; i++) {
    const block = shown.blocks[i];
    if (block.offset >= end) break;
    const piece = shown.pieces[block.piece];
    const from = block.start + Math.max(0, start - block.offset);
    const to = block.start + Math.min(block.end - block.start, end - block.offset);
    text += piece.slice(from, to);
  }
  return text;
}

export function onCodeCopy(event) {
  // A field's copy is the engine's, whatever the page's selection was.
  if (event.target instanceof HTMLTextAreaElement || event.target instanceof HTMLInputElement) return;
  const code = selectedCode();
  if (code === null || !event.clipboardData) return;
  event.preventDefault();
  event.clipboardData.setData("text/plain", code);
}
