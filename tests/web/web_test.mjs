// The browser build in headless Chromium: the site served on a local port,
// a phone-sized portrait page with touch, the first run tapped through from
// the logo and the title's first-run boxes to stage 1, the match checked in
// the canvas's pixels, the saves read back after a reload, and the page
// loaded again offline from its service worker; then a first visit on a
// line throttled to 10 Mbit/s, whose first frame must come before any music
// is fetched; a replay downloaded from one page and watched in another;
// and a two-player match on a tablet held sideways, each half's buttons
// driving their own board.
//
// node tests/web/web_test.mjs SITE_DIR [--shot FILE.png] [--landscape-shot FILE.png]
// Exit 0 passed, 1 failed, 77 skipped (no Chromium).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {decodePng} from './png.mjs';

const SKIP = 77;
const argv = process.argv.slice(2);
const site = argv[0];
const option = (name) => {
  const i = argv.indexOf(name);
  return i > 0 && i + 1 < argv.length ? argv[i + 1] : null;
};
const shotFile = option('--shot');
const viewport = {width: 390, height: 844};

// A failure says why; with SIXFOLD_WEB_TEST_DEBUG=DIR it leaves the page's
// picture and the trace there.
let page = null;
let trace = [];
function fail(why) {
  console.log('web test: FAILED: ' + why);
  const dir = process.env.SIXFOLD_WEB_TEST_DEBUG;
  if (!dir || !page) process.exit(1);
  fs.writeFileSync(path.join(dir, 'web_trace.jsonl'), trace.map((e) => JSON.stringify(e)).join('\n') + '\n');
  page.screenshot({path: path.join(dir, 'web_fail.png')}).finally(() => process.exit(1));
}
const note = (line) => console.log('web test: ' + line);
process.on('unhandledRejection', (e) => fail(String((e && e.message) || e).split('\n')[0]));
process.on('uncaughtException', (e) => fail(String((e && e.message) || e).split('\n')[0]));

// --- The browser: Debian's chromium, found on PATH --------------------------
function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const n of names) {
      const p = path.join(dir || '.', n);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}
const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
if (!chromiumPath) {
  console.log('web test: SKIPPED: no chromium on PATH (Debian package "chromium")');
  process.exit(SKIP);
}
let chromium;
try {
  ({chromium} = await import('playwright-core'));
} catch (e) {
  fail('the npm module playwright-core is missing; run `npm ci` in the repository (scripts/setup.sh does)');
}
if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail('no site at ' + site);

// --- A static server for the site --------------------------------------------
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const root = path.resolve(site);
// The files asked for, but the browser's own checks for a newer service
// worker, which may go out whatever the page's connection.
const asked = [];
const server = http.createServer((req, res) => {
  if (!/\/sw\.js$/.test(new URL(req.url, 'http://x').pathname)) asked.push(req.url);
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (e, body) => {
    if (e) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(body);
  });
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const watchdog = setTimeout(() => fail('took longer than 8 minutes'), 8 * 60 * 1000);

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
page = await context.newPage();
let cdp = await context.newCDPSession(page);  // taps go to the page it was opened on

// The game's trace (?trace) comes as console lines of JSON, one list a load.
const errors = [];
page.on('console', (m) => {
  const t = m.text();
  // A file read before its pack came: a screen that should have waited.
  if (/not here yet/.test(t)) errors.push(t);
  if (!t.startsWith('{"frame"')) return;
  try {
    trace.push(JSON.parse(t));
  } catch {}
});
page.on('pageerror', (e) => errors.push(e.message));

const frameNow = () => page.evaluate(() => Module._sixfold_web_frame_count());
const waitFrames = async (n) => {
  const target = (await frameNow()) + n;
  await page.waitForFunction((t) => Module._sixfold_web_frame_count() >= t, target,
                             {polling: 'raf', timeout: 60000});
};
const has = (pred) => trace.some(pred);
async function waitEvent(what, pred, timeout = 60000) {
  const end = Date.now() + timeout;
  while (!has(pred)) {
    if (errors.length) fail('page error: ' + errors[0]);
    if (Date.now() > end) fail('no ' + what + ' in the trace');
    await page.waitForTimeout(20);
  }
}
const event = (name, fields = {}) => (e) =>
  e.event === name && Object.entries(fields).every(([k, v]) => e[k] === v);

// A logical point (720 x 1280, y down, as in the scenario scripts) on the page.
const toPage = (x, y) => page.evaluate(([x, y]) => [Module._sixfold_web_logical_to_page(x, y, 0),
                                                   Module._sixfold_web_logical_to_page(x, y, 1)], [x, y]);

// A tap with a finger (the browser's touch events) or the mouse: down, a
// frame, up.
async function tap(x, y, how = 'touch') {
  const [px, py] = await toPage(x, y);
  if (how === 'mouse') {
    await page.mouse.move(px, py);
    await page.mouse.down();
    await waitFrames(1);
    await page.mouse.up();
  } else {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: px, y: py, id: 1}]});
    await waitFrames(1);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }
  await waitFrames(1);
}
// Taps until the trace shows what the tap should bring (a tap that comes
// while a box still animates in is not taken).
async function tapUntil(what, x, y, pred, how = 'touch', tries = 12) {
  for (let i = 0; i < tries && !has(pred); ++i) {
    await tap(x, y, how);
    for (let f = 0; f < 12 && !has(pred); f += 3) await waitFrames(3);
  }
  if (!has(pred)) {
    fail('tapping (' + x + ', ' + y + ') brought no ' + what);
    await new Promise(() => {});  // the failure's picture is being written
  }
}

async function load(url) {
  trace = [];
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.sixfoldStartedAt, null, {timeout: 120000});
  const started = Date.now() - t0;
  await waitEvent('title after the logo', event('process', {from: 0, to: 2}), 120000);
  return {started, title: Date.now() - t0};
}

// The picture on the page, as RGBA.
async function picture(file) {
  const png = await page.screenshot(file ? {path: file} : {});
  return decodePng(png);
}
// Share of the pixels in a logical rectangle that pass `test`.
async function share(img, [x0, y0, x1, y1], test) {
  const [px0, py0] = await toPage(x0, y0), [px1, py1] = await toPage(x1, y1);
  let n = 0, hit = 0;
  for (let y = Math.round(py0); y < Math.round(py1); ++y)
    for (let x = Math.round(px0); x < Math.round(px1); ++x) {
      const o = (y * img.width + x) * 4;
      ++n;
      if (test(img.rgba[o], img.rgba[o + 1], img.rgba[o + 2])) ++hit;
    }
  return n ? hit / n : 0;
}
// The well's dark blue-violet ground.
const wellBlue = (r, g, b) => r < 110 && g < 110 && b < 170 && b > r + 25;
const black = (r, g, b) => r + g + b < 8;
function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.rgba.length; i += 4 * 7)
    seen.add((img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | img.rgba[i + 2] >> 3);
  return seen.size;
}

// --- 1. First load: the logo, then the title ---------------------------------
// A seed above 2^31 must parse where long has 32 bits.
const first = await load(base + 'index.html?trace&seed=3000000000');
note(`first frame after ${first.started} ms, the title after ${first.title} ms`);
const firstRun = trace.some(event('save', {file: 'newver'}));
if (!firstRun) fail('a fresh browser profile did not start as a first run');

// The portrait page: the game's 9:16 picture across the phone's width, black above and below.
const [cx0, cy0] = await toPage(0, 0), [cx1, cy1] = await toPage(720, 1280);
if (Math.abs(cx0) > 1 || Math.abs(cx1 - viewport.width) > 1 || cy0 < 10 || Math.abs(cy1 - (viewport.height - cy0)) > 1)
  fail(`the game is not letterboxed across the page: (${cx0}, ${cy0}) - (${cx1}, ${cy1})`);

// --- 2. The first-run boxes and menus, by touch (STAGE with the mouse) ---------
// The partner screen opens on one line with the first partner picked.
await waitEvent('the partner screen', event('title', {state: 1}));
await waitFrames(60);
const titlePicture = await picture();
// Browsers hold sound back until the player's first tap: the title's music
// waits, and starts with that tap.
const silent = await page.evaluate(() => Module.sixfoldAudioState());
if (silent.context !== 'none') fail('audio started before any tap: ' + JSON.stringify(silent));
await tap(124, 361);  // the first partner
await waitFrames(6);
const tapped = await page.evaluate(() => Module.sixfoldAudioState());
if (tapped.context !== 'running') fail('the first tap did not start the audio: ' + JSON.stringify(tapped));
await tapUntil('the partner confirmation', 360, 940, event('popup', {id: 7, open: 1}));
await tapUntil('the thank-you box', 240, 760, event('popup', {id: 8, open: 1}));
await tapUntil('the partner saved', 360, 1100, event('save', {file: 'pvitemt_f'}));
// The daily reward comes up after an animation of its own: its close badge,
// then STAGE, until the stage menu opens.
for (let i = 0; i < 10 && !has(event('title', {state: 4})); ++i) {
  await waitFrames(20);
  await tap(650, 323);
  await waitFrames(20);
  await tap(360, 685, 'mouse');
  for (let f = 0; f < 12 && !has(event('title', {state: 4})); f += 3) await waitFrames(3);
}
if (!has(event('title', {state: 4}))) fail('the stage menu never opened');
await waitEvent('the rule sets', event('title', {state: 5}));
await tapUntil('the stage grid', 360, 360, event('title', {state: 7}));
await waitEvent('the stage grid shown', event('title', {state: 8}));
await tapUntil('the match of stage 1', 128, 355, event('match', {mode: 2, type: 1, stage: 1}));
note('the menus started stage 1');

// --- 3. The match in the canvas ----------------------------------------------
await waitFrames(60);
await tapUntil('the match under way (its GO)', 360, 1015, event('window', {type: 3}));
// The first play of a rule set opens on its controls page: a tap closes it.
await waitEvent('the controls page', event('guide', {open: 1}));
await tapUntil('the controls page closed', 360, 200, event('guide', {open: 0}));
await waitFrames(150);
const img = await picture(shotFile);
// The well (the board's dark grid) fills the middle top, the page's bars
// stay black, the picture has the colours of a drawn scene.
const well = await share(img, [150, 120, 540, 600], wellBlue);
const bars = await share(img, [0, -120, 720, -10], black);
const colours = distinctColours(img);
const sound = await page.evaluate(() => Module.sixfoldAudioState());
if (!sound.playing || !/\.mp3$/.test(sound.music)) fail('the match plays no music: ' + JSON.stringify(sound));
note(`the match: music ${sound.music.replace(/.*\//, '')}, well ${(well * 100).toFixed(0)}% its blue, bars ${(bars * 100).toFixed(0)}% black, ${colours} colours`);
if (well < 0.6) fail('the canvas does not show the dark well of a match');
if (bars < 0.99) fail('the letterbox bars are not black');
if (colours < 60) fail('the canvas shows too few colours for a drawn match');
// The same look at the title finds no well, so the check tells them apart.
const titleWell = await share(titlePicture, [150, 120, 540, 600], wellBlue);
if (titleWell > 0.3) fail(`the title passes for a well (${(titleWell * 100).toFixed(0)}%)`);

// Escape is the back key, as on the desktop: the match pauses (its pause
// window asks the host for its banner).
await page.keyboard.press('Escape');
await waitEvent('the pause after Escape', event('host', {call: 'SetAdMob', arg: 6}), 20000);

// The phone turns: the game follows in landscape, letterboxed at 16:9, and back.
await page.setViewportSize({width: viewport.height, height: viewport.width});
await waitEvent('the turn to landscape', event('mode', {landscape: true}));
await waitFrames(30);
const [lx0, ly0] = await toPage(0, 0), [lx1, ly1] = await toPage(1280, 720);
if (Math.abs(ly0) > 1 || Math.abs(ly1 - viewport.width) > 1 || lx0 < 10 || Math.abs(lx1 - (viewport.height - lx0)) > 1)
  fail(`landscape is not letterboxed across the page: (${lx0}, ${ly0}) - (${lx1}, ${ly1})`);
const turned = await picture(option('--landscape-shot'));
if (distinctColours(turned) < 60) fail('the turned canvas shows too few colours');
await page.setViewportSize(viewport);
await waitEvent('the turn back to portrait', (e) => e.event === 'mode' && !e.landscape &&
                trace.indexOf(e) > trace.findIndex(event('mode', {landscape: true})));
note('the match turned to landscape and back');

// --- 4. The saves, after a reload ---------------------------------------------
await page.waitForFunction(() => !Module.sixfoldSavesPending(), null, {timeout: 30000});
const stored = await page.evaluate(() => new Promise((ok) => {
  const r = indexedDB.open('/data');
  r.onerror = () => ok([]);
  r.onsuccess = () => {
    const q = r.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    q.onsuccess = () => ok(q.result);
    q.onerror = () => ok([]);
  };
}));
for (const f of ['/data/newver', '/data/pvitemt_f'])
  if (!stored.includes(f)) fail(f + ' is not in IndexedDB (there: ' + stored.join(', ') + ')');
if (stored.some((k) => /\.tmp/.test(k))) fail('a temporary save file reached IndexedDB: ' + stored.join(', '));

const second = await load(base + 'index.html?trace');
note(`after the reload the title came after ${second.title} ms`);
await waitFrames(120);
if (has(event('save', {file: 'newver'}))) fail('after the reload the game started over as a first run');
if (has(event('popup', {id: 6, open: 1}))) fail('after the reload the first-run partner boxes came again');
if (has(event('title', {state: 1}))) fail('after the reload the title went into its first-run state');

// A start the parser takes but the game refuses (no stage 400): the page
// says why over the title, which plays as with no start at all.
await load(base + 'index.html?trace&start=stage,6,400');
const notice = await page.evaluate(() => {
  const n = document.getElementById('notice');
  return n && !n.classList.contains('hidden') ? n.textContent : '';
});
if (!/stage 400 is not a stage of rule set 6/.test(notice))
  fail('a refused start left no reason on the page: "' + notice + '"');
await waitFrames(30);
if (has(event('match'))) fail('a refused start still started a match');

// --- 5. Offline, from the service worker -----------------------------------------
await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 60000})
  .catch(() => fail('the service worker does not control the page'));
await page.waitForFunction(() => Module.sixfoldAssets.done(), null, {timeout: 60000})
  .catch(() => fail('the packs did not all come after the reload'));
await context.setOffline(true);
server.closeAllConnections();
const online = asked.length;
const offline = await load(base + 'index.html?trace');
if (asked.length !== online) fail('offline, the page still asked the server for ' + asked.slice(online).join(', '));
note(`offline the title came after ${offline.title} ms`);
await context.setOffline(false);

// --- 6. A first visit on a slow line -----------------------------------------------
// At 10 Mbit/s the logo comes before any music is asked for, and the title
// follows; the music and the match packs come in the background.
const slow = await browser.newContext({viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
page = await slow.newPage();
page.on('console', (m) => {
  const t = m.text();
  if (/not here yet/.test(t)) errors.push(t);
  if (t.startsWith('{"frame"')) try { trace.push(JSON.parse(t)); } catch {}
});
page.on('pageerror', (e) => errors.push(e.message));
const slowCdp = await slow.newCDPSession(page);
await slowCdp.send('Network.enable');
await slowCdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
const slowLoad = await load(base + 'index.html?trace');
const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => ({
  name: new URL(r.name).pathname, start: r.startTime, end: r.responseEnd, bytes: r.encodedBodySize})));
const firstAt = await page.evaluate(() => window.sixfoldStartedAt);
const music = fetched.filter((r) => /\/music-[^/]*\.pack/.test(r.name));
const early = music.filter((r) => r.start < firstAt);
if (early.length) fail('at 10 Mbit/s the music was asked for before the first frame: ' + early.map((r) => r.name).join(', '));
const before = fetched.filter((r) => r.end <= firstAt).reduce((n, r) => n + r.bytes, 0);
const packsIn = fetched.filter((r) => /\/assets\/(start|shared|title)\./.test(r.name))
  .map((r) => r.name.replace(/.*\//, '') + ' ' + Math.round(r.end) + ' ms').join(', ');
note(`at 10 Mbit/s: first frame after ${slowLoad.started} ms (${(before / 1048576).toFixed(2)} MB fetched), ` +
     `the title after ${slowLoad.title} ms (in the page: first frame ${Math.round(firstAt)} ms, ${packsIn})`);
await page.waitForFunction(() => Module.sixfoldAssets.done(), null, {timeout: 120000})
  .catch(() => fail('at 10 Mbit/s the packs did not all come'));
const late = (await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)))
  .filter((n) => /\/music-[^/]*\.pack/.test(n));
if (!late.length) fail('at 10 Mbit/s no music came after the title');
await slow.close();

// --- 7. A replay: downloaded from one page, watched in another --------------------
// A match played by the computer (stage 1, its seed fixed) is left for the
// next stage, which keeps its recording; the page's share offers it as a
// download (the one the game's own REPLAY share calls); a new page is given
// the file through its "Open replay" picker and plays it back to the same
// result. Then two files the page must refuse, each with its reason shown.
async function freshPage(size = viewport) {
  const ctx = await browser.newContext({viewport: size, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
                                        acceptDownloads: true});
  page = await ctx.newPage();
  page.on('console', (m) => {
    const t = m.text();
    if (/not here yet/.test(t)) errors.push(t);
    if (t.startsWith('{"frame"')) try { trace.push(JSON.parse(t)); } catch {}
  });
  page.on('pageerror', (e) => errors.push(e.message));
  return ctx;
}
const noticeText = () => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n && !n.classList.contains('hidden') ? n.textContent : '';
});
const recorder = await freshPage();
// The match's vibrations reach navigator.vibrate (here a stand-in that keeps them).
await recorder.addInitScript(() => {
  window.sixfoldVibrations = [];
  navigator.vibrate = (pattern) => (window.sixfoldVibrations.push(pattern), true);
});
await load(base + 'index.html?trace&seed=5&start=stage,1,1&autoplay');
await waitEvent('the recorded match\'s result', event('result'), 120000);
const recorded = trace.find(event('result'));
const vibrations = await page.evaluate(() => window.sixfoldVibrations);
const haptics = trace.filter(event('haptic'));
if (!haptics.length) fail('the recorded match traced no vibration');
if (vibrations.length !== haptics.length)
  fail(`${haptics.length} vibrations traced, ${vibrations.length} reached navigator.vibrate`);
if (vibrations.some((p) => !Array.isArray(p) || !p.length || p.reduce((a, b) => a + b, 0) > 200))
  fail('a vibration pattern is not short: ' + JSON.stringify(vibrations));
for (let i = 0; i < 20 && !has((e) => e.event === 'replay' && e.kept); ++i) {
  await page.keyboard.press('Enter');  // the result's first button: the next stage
  await waitFrames(20);
}
const kept = trace.find((e) => e.event === 'replay' && e.kept);
if (!kept) fail('leaving the result kept no recording');
// Kept with the saves: in IndexedDB, so the recent replays outlive the page.
await page.waitForFunction(() => !Module.sixfoldSavesPending(), null, {timeout: 30000});
const storedReplays = await page.evaluate(() => new Promise((ok) => {
  const r = indexedDB.open('/data');
  r.onerror = () => ok([]);
  r.onsuccess = () => {
    const q = r.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    q.onsuccess = () => ok(q.result.filter((k) => k.startsWith('/data/replays/')));
    q.onerror = () => ok([]);
  };
}));
if (!storedReplays.includes('/data/replays/' + kept.kept))
  fail('the recording is not in IndexedDB (there: ' + storedReplays.join(', ') + ')');
const [download] = await Promise.all([
  page.waitForEvent('download', {timeout: 20000}),
  page.evaluate((p) => Module.ccall('sixfold_web_share_replay', 'number', ['string'], [p]),
                '/data/replays/' + kept.kept),
]);
const replayDir = fs.mkdtempSync('/tmp/sixfold_web_replay_');
const replayFile = path.join(replayDir, download.suggestedFilename());
await download.saveAs(replayFile);
if (download.suggestedFilename() !== 'sixfold-' + kept.kept) fail('the download is named ' + download.suggestedFilename());
if (fs.statSync(replayFile).size !== kept.bytes) fail(`the download has ${fs.statSync(replayFile).size} bytes, the recording ${kept.bytes}`);
await recorder.close();

const viewer = await freshPage();
await load(base + 'index.html?trace&seed=9');
await page.setInputFiles('#replayfile', replayFile);
let watched = false;
for (let i = 0; i < 100 && !watched; ++i) {
  watched = has(event('match', {mode: 2, type: 1, stage: 1}));
  await waitFrames(3);
}
if (watched) {
  await waitEvent('the replay\'s result', event('result'), 120000);
  const played = trace.find(event('result'));
  if (played.score !== recorded.score || played.stars !== recorded.stars)
    fail(`the replay ended at ${played.score} (${played.stars} stars), the match at ${recorded.score} (${recorded.stars})`);
  note(`the replay was downloaded (${kept.bytes} bytes) and played back in a new page to ${played.score}`);
  // The title comes back after a watched replay, and another can be opened.
  await waitEvent('the title after the replay', event('replay', {watched: 'over'}), 60000);
} else {
  fail('the opened replay did not play: "' + (await noticeText()) + '"');
}
// Too large for any replay: refused before it is read; a damaged one: the
// game's reason. Neither starts a match.
const before7 = trace.filter(event('match')).length;
const max = await page.evaluate(() => Module._sixfold_web_max_replay_bytes());
await page.setInputFiles('#replayfile', {name: 'big.rpl', mimeType: 'application/octet-stream', buffer: Buffer.alloc(max + 1, 7)});
await page.waitForFunction(() => /too large/.test(document.getElementById('notice').textContent), null, {timeout: 10000})
  .catch(() => fail('a file over the replay limit was not refused on the page'));
await page.setInputFiles('#replayfile', {name: 'damaged.rpl', mimeType: 'application/octet-stream',
                                         buffer: Buffer.from('not a replay, only some bytes')});
await page.waitForFunction(() => /not a replay/.test(document.getElementById('notice').textContent), null, {timeout: 10000})
  .catch(async () => fail('a damaged replay file was not refused for what it is: "' + (await noticeText()) + '"'));
await waitFrames(30);
if (trace.filter(event('match')).length !== before7) fail('a refused replay file started a match');
note('a file over the limit and a damaged one were refused: "' + (await noticeText()) + '"');
await viewer.close();
fs.rmSync(replayDir, {recursive: true, force: true});

// Two players on a tablet held sideways: a tap on the left arrow of each
// half reaches that half's board only.
const duo = await freshPage({width: 1180, height: 820});
cdp = await duo.newCDPSession(page);
await load(base + 'index.html?trace&seed=3&start=versus2,1,1');
await tapUntil('the two-player match under way', 640, 360, event('window', {type: 3}));
await waitFrames(60);
for (const board of [0, 1]) {
  const before = trace.filter(event('control')).length;
  await tapUntil(`board ${board}'s left arrow`, 35 + 640 * board, 605, event('control', {board, control: 0}));
  const taken = trace.filter(event('control')).slice(before);
  if (taken.some((e) => e.board !== board)) fail(`a tap on board ${board}'s half reached the other board`);
}
const duoShot = shotFile ? path.join(path.dirname(shotFile), 'web_two_players.png') : null;
await picture(duoShot);
note('each half\'s buttons drove their own board' + (duoShot ? ' (' + duoShot + ')' : ''));
await duo.close();

if (errors.length) fail('page error: ' + errors[0]);
clearTimeout(watchdog);
await browser.close();
server.close();
note('passed');
process.exit(0);
