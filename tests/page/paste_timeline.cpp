// temporary probe: a timeline of one real paste
#include <gtk/gtk.h>
#include <cstdio>
#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"
using namespace tarnwick::page::testing;
using tarnwick::shell::testing::iterateFor;
// Puts the file named by the first argument on the clipboard, pastes it with a real Ctrl+V and
// prints what the page did, one "label milliseconds" line per entry. The second argument is how
// long to record, 3000 ms by default.
int main(int argc, char** argv) {
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    auto sample = readFile(argv[1]);
    auto page = PageSession::open();
    setClipboard(*page, *sample);
    page->focus("#json-input");
    iterateFor(500);
    // The hooks must be in place before the key press. A frame is noted only when it comes over 25
    // ms after the last: frames at 100 and 160 give "frame gap 60 160". Frame watching ends at 400
    // entries.
    page->js(R"(
      window.tl = [];
      const t0 = performance.now();
      const mark = (l) => tl.push([l, Math.round(performance.now())]);
      window.mark = mark;
      window.addEventListener('paste', () => mark('paste-capture'), true);
      document.getElementById('json-input').addEventListener('paste', () => mark('paste-after-app'));
      const js = JSON.stringify; JSON.stringify = (...a) => { mark('stringify'); const r = js(...a); mark('stringified ' + r.length); return r; };
      const jp = JSON.parse; JSON.parse = (...a) => { mark('parse ' + String(a[0]).length); return jp(...a); };
      let lf = performance.now();
      const f = (ts) => { const n = performance.now(); if (n - lf > 25) tl.push(['frame gap ' + Math.round(n - lf), Math.round(n)]); lf = n; if (tl.length < 400) requestAnimationFrame(f); };
      requestAnimationFrame(f);
      return 'ok';)");
    page->input().key("v", true);
    iterateFor(std::atoi(argc > 2 ? argv[2] : "3000"));
    std::string out = page->js("return tl.map(([l,t])=>l+' '+t).join('\\n');");
    std::printf("%s\n", out.c_str());
}
