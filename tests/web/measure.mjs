// The browser build's figures, for two sites side by side in one run (an
// older build and this one): bytes fetched before the first frame, the
// first frame and the title on a line throttled to 10 Mbit/s, and the CPU
// of headless Chromium (all its processes, in cores) over 15 s on the idle
// title and in a match played by the computer.
//
// node tests/web/measure.mjs NAME=SITE_DIR [NAME=SITE_DIR ...] [--seconds N] [--runs N]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? Number(argv[i + 1]) : fallback;
};
const seconds = option('--seconds', 15);
const runs = option('--runs', 1);
const sites = argv.filter((a) => a.includes('=')).map((a) => {
  const [name, dir] = a.split('=');
  return {name, dir: path.resolve(dir)};
});
if (!sites.length) {
  console.error('usage: node tests/web/measure.mjs NAME=SITE_DIR [NAME=SITE_DIR ...] [--seconds N] [--runs N]');
  process.exit(2);
}
const {chromium} = await import('playwright-core');

// One server per site, like a plain static server (Last-Modified, no
// compression of its own).
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/json'};
async function serve(dir) {
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(dir, path.normalize(rel));
    if (!file.startsWith(dir + path.sep)) return res.writeHead(403).end();
    fs.stat(file, (e, st) => {
      if (e || !st.isFile()) return res.writeHead(404).end();
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Content-Length': st.size, 'Last-Modified': st.mtime.toUTCString()});
      fs.createReadStream(file).pipe(res);
    });
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {server, base: `http://127.0.0.1:${server.address().port}/`};
}

const browser = await chromium.launch({
  executablePath: fs.existsSync('/usr/bin/chromium') ? '/usr/bin/chromium' : undefined,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const browserCdp = await browser.newBrowserCDPSession();
async function cpuSeconds() {
  const {processInfo} = await browserCdp.send('SystemInfo.getProcessInfo');
  return processInfo.reduce((n, p) => n + p.cpuTime, 0);
}

async function openPage(url, throttle) {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1,
                                            hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const trace = [];
  page.on('console', (m) => {
    const t = m.text();
    if (t.startsWith('{"frame"')) try { trace.push(JSON.parse(t)); } catch {}
  });
  if (throttle) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
  }
  const t0 = Date.now();
  await page.goto(url);
  return {context, page, trace, t0};
}
const waitTrace = async (o, pred, timeout) => {
  const end = Date.now() + timeout;
  while (!o.trace.some(pred)) {
    if (Date.now() > end) throw new Error('timed out; the trace has ' + JSON.stringify(o.trace.slice(-6)));
    await new Promise((ok) => setTimeout(ok, 10));
  }
  return Date.now() - o.t0;
};

async function loadFigures(base) {
  const o = await openPage(base + 'index.html?trace', true);
  await o.page.waitForFunction(() => window.sixfoldStartedAt, null, {timeout: 120000, polling: 10});
  const first = Date.now() - o.t0;
  const title = await waitTrace(o, (e) => e.event === 'process' && e.from === 0 && e.to === 2, 120000);
  const {bytes, at} = await o.page.evaluate(() => {
    const at = window.sixfoldStartedAt;
    const bytes = performance.getEntriesByType('resource').filter((r) => r.responseEnd <= at)
      .reduce((n, r) => n + r.encodedBodySize, 0) + performance.getEntriesByType('navigation')[0].encodedBodySize;
    return {bytes, at};
  });
  await o.context.close();
  return {bytes, first, title, firstInPage: at};
}

async function cpuFigure(base, query, ready) {
  const o = await openPage(base + 'index.html?trace' + query, false);
  await waitTrace(o, ready, 120000);
  await new Promise((ok) => setTimeout(ok, 3000));  // past the entry animations
  const c0 = await cpuSeconds(), w0 = Date.now();
  await new Promise((ok) => setTimeout(ok, seconds * 1000));
  const cores = (await cpuSeconds() - c0) / ((Date.now() - w0) / 1000);
  await o.context.close();
  return cores;
}

const rows = [];
for (let r = 0; r < runs; ++r) {
  for (const s of sites) {
    const {server, base} = await serve(s.dir);
    const load = await loadFigures(base);
    const title = await cpuFigure(base, '', (e) => e.event === 'process' && e.to === 2);
    const match = await cpuFigure(base, '&start=stage,1,1&autoplay', (e) => e.event === 'window' && e.type === 3);
    server.close();
    rows.push({site: s.name, run: r + 1, ...load, titleCores: title, matchCores: match});
    console.error(`measure: ${s.name} run ${r + 1} done`);
  }
}
await browser.close();

const pad = (v, n) => String(v).padStart(n);
console.log('site            run  MB before 1st frame  1st frame ms  title ms  idle title cores  match cores');
for (const x of rows)
  console.log(`${x.site.padEnd(15)} ${pad(x.run, 3)}  ${pad((x.bytes / 1048576).toFixed(2), 19)}  ${pad(x.first, 12)}  ` +
              `${pad(x.title, 8)}  ${pad(x.titleCores.toFixed(2), 16)}  ${pad(x.matchCores.toFixed(2), 11)}`);
