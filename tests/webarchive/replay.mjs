// Opens a WACZ package in ReplayWeb.page, as a user would: a loopback HTTP
// server serves the replay page (ui.js, replay/sw.js and the package), and
// headless Chromium, driven over the DevTools protocol, loads it.
//
//   node replay.mjs TOOLS_DIR PACKAGE.wacz URL SHOT.png
//
// TOOLS_DIR holds node_modules (puppeteer-core) and replay/ (ui.js, sw.js).
// URL is the original address of the page to replay; an empty URL opens the
// package's page list instead. Prints one JSON line: the text the user sees
// (the replayed document's, or the page list's), the pictures of the replayed
// document and how many of them loaded, and any problem.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const [toolsDir, waczPath, url, shotPath] = process.argv.slice(2);
const require = createRequire(path.join(toolsDir, "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

const chromium = process.env.SURFKEEP_CHROMIUM || "/usr/bin/chromium";
const files = {
  "/ui.js": path.join(toolsDir, "replay", "ui.js"),
  "/replay/sw.js": path.join(toolsDir, "replay", "sw.js"),
  "/archive.wacz": waczPath,
};
const escape = (s) => s.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
const page = `<!doctype html><html><head><meta charset="utf-8"><script src="./ui.js"></script></head>
<body style="margin:0"><replay-web-page style="width:100vw;height:100vh;display:block"
 source="archive.wacz" ${url ? `url="${escape(url)}"` : ""} embed="${url ? "replayonly" : "default"}"
 replayBase="./replay/"></replay-web-page></body></html>`;

const types = { ".js": "application/javascript", ".wacz": "application/wacz+zip" };
const server = http.createServer((req, res) => {
  const p = new URL(req.url, "http://x").pathname;
  if (p === "/" || p === "/index.html") {
    res.writeHead(200, { "Content-Type": "text/html" });
    res.end(page);
    return;
  }
  const file = files[p];
  if (!file) {
    res.writeHead(404);
    res.end();
    return;
  }
  const bytes = fs.readFileSync(file);
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Accept-Ranges": "bytes",
  };
  if (p === "/replay/sw.js") headers["Service-Worker-Allowed"] = "/";
  const range = /bytes=(\d+)-(\d*)/.exec(req.headers.range || "");
  if (range) {
    const start = Number(range[1]);
    const end = range[2] ? Math.min(Number(range[2]), bytes.length - 1) : bytes.length - 1;
    headers["Content-Range"] = `bytes ${start}-${end}/${bytes.length}`;
    headers["Content-Length"] = end - start + 1;
    res.writeHead(206, headers);
    res.end(req.method === "HEAD" ? undefined : bytes.subarray(start, end + 1));
  } else {
    headers["Content-Length"] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : bytes);
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const args = [
  "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--window-size=1024,768",
];
// Chromium's sandbox does not start as root; users of the project are not root.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const userDataDir = fs.mkdtempSync(path.join(process.env.TMPDIR || "/tmp", "replay-chromium-"));
const result = { text: "", pictures: 0, loaded: 0, problem: "" };
let browser;
const deadline = Date.now() + 90000;
// The first load sometimes races the service worker's start and shows a
// blank page; a user reloads then, and so does this script after a while
// without the replay.
let nextReload = Date.now() + 15000;
async function reloadWhenStuck(tab) {
  if (Date.now() < nextReload) return;
  nextReload = Date.now() + 15000;
  await tab.reload({ waitUntil: "networkidle0", timeout: 60000 }).catch(() => {});
}
try {
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, userDataDir,
    defaultViewport: { width: 1024, height: 768 },
  });
  const tab = await browser.newPage();
  await tab.goto(`${origin}/`, { waitUntil: "networkidle0", timeout: 60000 });
  if (url) {
    // The replayed document: the nested frame whose address holds "mp_/"
    // and the original address.
    let frame = null;
    while (Date.now() < deadline) {
      frame = tab.frames().find((f) => f.url().includes("mp_/" + url));
      if (frame) {
        try {
          const state = await frame.evaluate(() => ({
            ready: document.readyState,
            pictures: [...document.images].map((i) => i.complete && i.naturalWidth > 0),
            text: document.body ? document.body.innerText : "",
          }));
          if (state.ready === "complete" && state.text && state.pictures.every((p) => p)) break;
        } catch { /* navigating */ }
      } else {
        await reloadWhenStuck(tab);
      }
      await new Promise((r) => setTimeout(r, 250));
    }
    if (!frame) throw new Error("no replayed frame for " + url);
    const state = await frame.evaluate(() => ({
      pictures: [...document.images].map((i) => i.complete && i.naturalWidth > 0),
      text: document.body ? document.body.innerText : "",
    }));
    result.text = state.text;
    result.pictures = state.pictures.length;
    result.loaded = state.pictures.filter((p) => p).length;
  } else {
    // The page list: the text of the replay page's shadow trees.
    const deepText = () => {
      const walk = (node) => {
        let t = "";
        if (node.shadowRoot) t += walk(node.shadowRoot);
        for (const c of node.childNodes) {
          if (c.nodeType === 3) t += c.textContent + " ";
          else if (c.nodeType === 1 || c.nodeType === 11) t += walk(c);
        }
        return t;
      };
      return walk(document.body).replace(/\s+/g, " ");
    };
    while (Date.now() < deadline) {
      const texts = [];
      for (const f of tab.frames()) {
        try {
          texts.push(await f.evaluate(deepText));
        } catch { /* navigating */ }
      }
      result.text = texts.join(" ");
      if (/\d+ pages?\b/i.test(result.text)) break;
      if (!result.text.trim()) await reloadWhenStuck(tab);
      await new Promise((r) => setTimeout(r, 250));
    }
  }
  await new Promise((r) => setTimeout(r, 500));
  if (shotPath) await tab.screenshot({ path: shotPath });
} catch (e) {
  result.problem = String(e && e.message ? e.message : e);
} finally {
  if (browser) await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
process.stdout.write(JSON.stringify(result) + "\n");
