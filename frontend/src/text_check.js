// Files the page reads itself (dropped in WebView2's engine) are told from
// text by the rule the program applies to the files it reads: a NUL byte
// among the first 8 KB means an image, an archive or a program, which is
// refused by name rather than shown as text; text in UTF-16 or UTF-32, as
// Windows tools write it, is named as such.

const TEXT_CHECK_BYTES = 8192;

// Shown as its message alone, as the program's errors are.
class NotTextFile extends Error {
  toString() {
    return this.message;
  }
}

const isAscii = (byte) => byte !== 0 && byte < 0x80;
const startsWith = (head, prefix) => prefix.every((byte, i) => head[i] === byte);

// "UTF-32", "UTF-16" or "": by the byte order mark, or, without one, by a
// sample's first character (JSON starts with ASCII) with NULs beside it.
function wideEncodingOf(head) {
  if (startsWith(head, [0xff, 0xfe, 0, 0]) || startsWith(head, [0, 0, 0xfe, 0xff])) return "UTF-32";
  if (startsWith(head, [0xff, 0xfe]) || startsWith(head, [0xfe, 0xff])) return "UTF-16";
  if (head.length >= 4) {
    const [a, b, c, d] = head;
    if (isAscii(a) && b === 0 && c === 0 && d === 0) return "UTF-32";
    if (a === 0 && b === 0 && c === 0 && isAscii(d)) return "UTF-32";
    if (isAscii(a) && b === 0 && isAscii(c) && d === 0) return "UTF-16";
    if (a === 0 && isAscii(b) && c === 0 && isAscii(d)) return "UTF-16";
  }
  return "";
}

// Throws "read <name>: not a text file (...)" when the file is not text, and
// "read <name>: the file is UTF-16 text; ..." when it is wide text.
export async function refuseUnlessText(file, name) {
  const head = new Uint8Array(await file.slice(0, TEXT_CHECK_BYTES).arrayBuffer());
  const wide = wideEncodingOf(head);
  if (wide) throw new NotTextFile(`read ${name}: the file is ${wide} text; save it as UTF-8 to read it`);
  const nul = head.indexOf(0);
  if (nul >= 0) throw new NotTextFile(`read ${name}: not a text file (a NUL byte at offset ${nul})`);
}
