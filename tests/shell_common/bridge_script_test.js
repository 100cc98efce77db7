// The page's side of the numbered-message bridge (the script a WebView2 page
// gets) against the real host-side protocol code, in Node with a stand-in
// for window.chrome.webview:
//   node bridge_script_test.js BRIDGE_HOST
"use strict";
const { spawn, execFileSync } = require("child_process");
const assert = require("assert");

const host = process.argv[2];
const script = execFileSync(host, ["--script"], { encoding: "utf8" });
const server = spawn(host, [], { stdio: ["pipe", "pipe", "inherit"] });

const listeners = [];
let buffered = "";
server.stdout.setEncoding("utf8");
server.stdout.on("data", (chunk) => {
  buffered += chunk;
  let end;
  while ((end = buffered.indexOf("\n")) >= 0) {
    const line = buffered.slice(0, end);
    buffered = buffered.slice(end + 1);
    for (const listener of listeners) listener({ data: line });
  }
});

global.window = {
  chrome: {
    webview: {
      postMessage: (text) => server.stdin.write(text + "\n"),
      addEventListener: (type, listener) => {
        if (type === "message") listeners.push(listener);
      },
    },
  },
};
new Function(script)();

async function main() {
  const app = window.app;
  assert.deepStrictEqual(Object.keys(app), ["Echo", "Refuse", "Stop", "Throw"]);
  assert.ok(Object.isFrozen(app));

  // Arguments travel as one JSON array and come back parsed.
  assert.deepStrictEqual(await app.Echo("é\n</script>", { b: [1, null] }), ["é\n</script>", { b: [1, null] }]);
  // Many calls at once each get their own answer.
  const many = await Promise.all([...Array(20).keys()].map((i) => app.Echo(i)));
  assert.deepStrictEqual(many, [...Array(20).keys()].map((i) => [i]));
  // An Error rejects the promise with its text and kind; so does an
  // exception, as an internal failure.
  await assert.rejects(app.Refuse(), { name: "Error", message: "refused: <no>", kind: "refused" });
  await assert.rejects(app.Stop(), { message: "cancelled", kind: "cancelled" });
  await assert.rejects(app.Throw(), { message: "Throw failed: thrown", kind: "internal" });
  // Arguments that JSON cannot carry reject before anything is sent.
  const cyclic = {};
  cyclic.self = cyclic;
  await assert.rejects(app.Echo(cyclic), TypeError);
  // An answer to no pending call, or not JSON at all, is ignored.
  for (const listener of listeners) {
    listener({ data: '{"id":999,"result":"1"}' });
    listener({ data: "not json" });
  }
  assert.deepStrictEqual(await app.Echo(1), [1]);
  console.log("bridge script checks passed");
}

main()
  .then(() => server.stdin.end())
  .catch((error) => {
    console.error(error);
    server.kill();
    process.exitCode = 1;
  });
