// The window's title names the file the sample came from ("orders.json —
// Tarnwick", "3 files — Tarnwick"); a sample pasted or cleared leaves the
// program's name alone. The program shows the page's title as the window's.

const PROGRAM_TITLE = document.title;

export function nameSample(name) {
  document.title = `${name} \u2014 ${PROGRAM_TITLE}`;
}

export function unnameSample() {
  document.title = PROGRAM_TITLE;
}
