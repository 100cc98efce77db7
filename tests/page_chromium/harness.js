// What the page-chromium tests share: headless Chromium (Debian's), a fresh
// test host per page (the real App behind the Windows bridge's messages), and
// a person's clicks, keys, pastes and drops sent through the browser's own
// input pipeline.
"use strict";
const { execFileSync, spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");
const { chromium } = (() => {
  try {
    return require("playwright-core");
  } catch (error) {
    throw new Error(`playwright-core is not installed in ${__dirname} (scripts/install-deps.sh runs npm ci): ${error}`);
  }
})();

const CHROMIUM = process.env.TARNWICK_CHROMIUM ?? "/usr/bin/chromium";
const HOST = process.env.TARNWICK_PAGE_HOST;
// Long enough for a loaded machine; a wait that ends early passes at once.
const WAIT_MS = 30000;

// Without the background-networking flags Chromium keeps reaching for
// Google's services, which on a closed network only costs time.
const CHROMIUM_FLAGS = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

async function launchBrowser() {
  if (!HOST) throw new Error("TARNWICK_PAGE_HOST names no test host (run the tests through ctest)");
  if (!fs.existsSync(CHROMIUM)) throw new Error(`no Chromium at ${CHROMIUM} (scripts/install-deps.sh installs it)`);
  // Playwright gives the browser a new empty profile (--user-data-dir) of
  // its own and removes it on close.
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS, chromiumSandbox: false });
}

// The test host: prints its address, serves until its standard input closes.
async function startHost() {
  const child = spawn(HOST, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = readline.createInterface({ input: child.stdout });
  const address = await new Promise((resolve, reject) => {
    lines.once("line", resolve);
    child.once("exit", (code) => reject(new Error(`the test host exited with ${code} before it listened`)));
  });
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const call = async (method, route, body) => {
    const response = await fetch(address + route, { method, body });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${text}`);
    return text ? JSON.parse(text) : null;
  };
  return {
    address,
    control: (settings) => call("POST", "/test/control", JSON.stringify(settings)),
    state: () => call("GET", "/test/state"),
    oracle: (what, sample) => call("POST", `/test/oracle/${what}`, sample),
    stop: async () => {
      child.stdin.end();
      await exited;
    },
  };
}

const SHIM = fs.readFileSync(path.join(__dirname, "webview_shim.js"), "utf8");

// What a person sees of the page, as text: the same keys as the window
// tests' PageSession::view().
const VIEW_SCRIPT = () => {
  const $ = (id) => document.getElementById(id);
  const bar = document.querySelector(".status-bar");
  const barState = bar.classList.contains("success-state") ? "success"
    : bar.classList.contains("error-state") ? "error" : "idle";
  const icon = $("status-icon");
  const iconState = icon.classList.contains("success") ? "success"
    : icon.classList.contains("error") ? "error" : "idle";
  const busyFlags = ["btn-generate", "btn-validate", "btn-load"].map((id) => ($(id).disabled ? "1" : "0")).join("");
  return {
    status: (barState === iconState ? barState : barState + "/" + iconState) + ": " + $("status-text").textContent,
    tabs: [...$("language-tabs").children]
      .map((tab) => (tab.classList.contains("active") ? "[" + tab.textContent + "]" : tab.textContent)).join(" "),
    count: $("model-count").textContent,
    code: $("code-output").textContent,
    copy: $("btn-copy").disabled ? "off" : "on",
    save: $("btn-save").disabled ? "off" : "on",
    busy: busyFlags === "111" ? "busy" : busyFlags === "000" ? "free" : busyFlags,
    input: $("json-input").value,
    inputMode: $("json-input").classList.contains("preview") ? "preview" : "text",
    selected: $("json-input").value.slice($("json-input").selectionStart, $("json-input").selectionEnd),
    root: $("root-name").value,
    focus: document.activeElement?.id ?? "",
    output: $("pane-output").classList.contains("stale") && !$("output-note").hidden &&
      Number(getComputedStyle($("code-panel")).opacity) < 1 ? "stale" : "current",
    highlight: $("app").classList.contains("file-drag") ? "on" : "off",
  };
};

// One browser page for a test file's rows. Each row loads the page afresh
// from a host of its own, so that it starts from a fresh App (the first held
// sample is 1) and a fresh page.
class PageRunner {
  static async start() {
    const self = new PageRunner();
    self.browser = await launchBrowser();
    try {
      self.context = await self.browser.newContext({ viewport: { width: 1280, height: 820 } });
      self.page = await self.context.newPage();
      // As the Windows window does: the bridge's script is added to run on
      // every document before the page's own, after the shim that stands in
      // for the web view's window.chrome.webview.
      await self.page.addInitScript({ content: SHIM });
      await self.page.addInitScript({ content: execFileSync(HOST, ["--bridge-script"], { encoding: "utf8" }) });
      await self.page.addInitScript({
        content: `window.testInputEvents = 0;
          for (const type of ["keyup", "mouseup", "mousemove"]) {
            window.addEventListener(type, () => { window.testInputEvents++; }, true);
          }`,
      });
      self.cdp = await self.context.newCDPSession(self.page);
    } catch (error) {
      await self.close();
      throw error;
    }
    return self;
  }

  async open() {
    const hosted = new HostedPage(this.page, this.cdp, await startHost());
    try {
      // WebView2 asks no permission to write the clipboard from a click; a
      // Playwright context denies it unless granted. Reading is for the test.
      await this.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: hosted.host.address });
      await this.page.goto(hosted.host.address + "/");
      await hosted.waitFor("document.activeElement === document.getElementById('json-input')");
    } catch (error) {
      await hosted.close();
      throw error;
    }
    return hosted;
  }

  async close() {
    await this.browser?.close();
  }
}

class HostedPage {
  constructor(page, cdp, host) {
    this.page = page;
    this.cdp = cdp;
    this.host = host;
    this.pageErrors = [];
    this.onError = (error) => this.pageErrors.push(String(error));
    page.on("pageerror", this.onError);
  }

  // Leaves the page before its host ends, so that nothing of it calls a
  // host that is gone.
  async close() {
    this.page.off("pageerror", this.onError);
    await this.page.goto("about:blank");
    await this.host.stop();
  }

  view() {
    return this.page.evaluate(VIEW_SCRIPT);
  }

  status() {
    return this.page.evaluate(() => document.getElementById("status-text").textContent);
  }

  async waitFor(expression, arg) {
    await this.page.waitForFunction(expression, arg, { timeout: WAIT_MS, polling: 10 });
  }

  waitForStatus(prefix) {
    return this.waitFor((p) => document.getElementById("status-text").textContent.startsWith(p), prefix);
  }

  // Waits on the host's side: until that many calls of the operation ended.
  async waitForCalls(operation, count) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      const finished = (await this.host.state()).finished[operation];
      if (finished >= count || Date.now() > deadline) return finished;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  async waitForHolding() {
    const deadline = Date.now() + WAIT_MS;
    while (!(await this.host.state()).holding) {
      if (Date.now() > deadline) throw new Error("no call was held");
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  setInput(text) {
    return this.page.evaluate((t) => {
      document.getElementById("json-input").value = t;
    }, text);
  }

  // A real click at the element's centre.
  async click(selector) {
    const box = await this.page.locator(selector).boundingBox();
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }

  async focus(selector) {
    await this.click(selector);
    await this.waitFor((s) => document.activeElement === document.querySelector(s), selector);
  }

  // A real key press ("Control+v", "Enter", "x") into the focused element.
  key(chord) {
    return this.page.keyboard.press(chord);
  }

  // Puts the text on the browser's clipboard, as another program would.
  async writeClipboard(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
  }

  readClipboard() {
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  // The engine's own Paste command into the focused element, as the context
  // menu's Paste runs it: the engine reads its clipboard and fires a trusted
  // paste event. It rides on a key that the page does not take for itself.
  async menuPaste() {
    const key = { key: "F24", code: "F24", windowsVirtualKeyCode: 135, nativeVirtualKeyCode: 135 };
    await this.cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...key, commands: ["paste"] });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
  }

  // Drags files from outside the browser and drops them on the element's
  // centre, through the browser's own drag and drop: the page gets real
  // File objects read from the disk, as WebView2 gives a page a file dragged
  // from Explorer.
  async dropFiles(selector, files) {
    const box = await this.page.locator(selector).boundingBox();
    const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const data = { items: [], files, dragOperationsMask: 1 };  // copy
    for (const type of ["dragEnter", "dragOver", "drop"]) {
      await this.cdp.send("Input.dispatchDragEvent", { type, ...at, data });
    }
  }
}

// A folder of its own for a scenario's files, removed afterwards. A name
// that ends in "/" is a folder.
function scratchFolder(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarnwick-page-chromium-"));
  for (const [name, content] of Object.entries(files)) {
    if (name.endsWith("/")) fs.mkdirSync(path.join(folder, name));
    else fs.writeFileSync(path.join(folder, name), content);
  }
  return {
    path: folder,
    file: (name) => path.join(folder, name),
    read: (name) => fs.readFileSync(path.join(folder, name), "utf8"),
    remove: () => fs.rmSync(folder, { recursive: true, force: true }),
  };
}

module.exports = { PageRunner, scratchFolder };
