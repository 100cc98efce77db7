// window.chrome.webview as WebView2 gives it to a page, for the page in
// headless Chromium. postMessage(text) goes to the test host, which takes it
// as the Windows window takes a web message; the host's answers come back as
// "message" events whose data is the answer's text, as
// PostWebMessageAsString delivers it. Runs before the page's scripts and
// before the bridge's, as the window's own document-created scripts do.
(() => {
  "use strict";
  const target = new EventTarget();
  const answers = new EventSource("/test/answers");
  const streamOpen = new Promise((resolve) => answers.addEventListener("open", resolve, { once: true }));
  // Counted once the page's listeners have run, for tests that wait until
  // the page has handled its answers.
  window.testAnswers = 0;
  // Counted as the page posts them, for tests that check that an action made
  // no call.
  window.testMessages = 0;
  answers.addEventListener("message", (event) => {
    target.dispatchEvent(new MessageEvent("message", { data: event.data }));
    window.testAnswers++;
  });
  // Messages reach the host in the order they were posted, as the web
  // view's do: each is sent once the one before it has arrived.
  let sending = streamOpen;
  const webview = {
    postMessage(message) {
      // The window reads only string messages (TryGetWebMessageAsString)
      // and drops anything else.
      if (typeof message !== "string") return;
      window.testMessages++;
      sending = sending
        .then(() => fetch("/test/message", { method: "POST", body: message, headers: { "Content-Type": "text/plain" } }))
        .catch((error) => console.error(`the test host did not take a message: ${error}`));
    },
    addEventListener: (type, listener, options) => target.addEventListener(type, listener, options),
    removeEventListener: (type, listener, options) => target.removeEventListener(type, listener, options),
  };
  window.chrome = window.chrome ?? {};
  Object.defineProperty(window.chrome, "webview", { value: webview, enumerable: true });
})();
