// Files the page reads itself (dropped in WebView2's engine) are told from
// text by the rule the program applies to the files it reads: a NUL byte
// among the first 8 KB means an image, an archive or a program, which is
// refused by name rather than shown as text.

const TEXT_CHECK_BYTES = 8192;

// Shown as its message alone, as the program's errors are.
class NotTextFile extends Error {
  toString() {
    return this.message;
  }
}

// Throws "read <name>: not a text file (...)" when the file is not text.
export async function refuseUnlessText(file, name) {
  const head = new Uint8Array(await file.slice(0, TEXT_CHECK_BYTES).arrayBuffer());
  const nul = head.indexOf(0);
  if (nul >= 0) throw new NotTextFile(`read ${name}: not a text file (a NUL byte at offset ${nul})`);
}
