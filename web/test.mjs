// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build, played in the system's headless Chromium (software WebGL) through
// its DevTools protocol:
//
//   node web/test.mjs [--measure] SITE_URL NATIVE_BINARY OUT_DIR
//
// 1. A battle by touch: the title's NEW GAME tapped, the carrier placed with a tap, two
//    fingers on the throttle and the helm at once, a key, a mouse click and a gamepad's
//    button, then web/test/battle.txt's keys. The
//    page records its input and prints its report; the native game plays the recording
//    headless to the same report (the frame times and the art's folder aside).
// 2. Pictures at a phone's size and a tablet's, of the title and of the battle, into
//    OUT_DIR (look at them), each checked to hold a drawn screen.
// 3. The settings file kept in the browser's storage from one visit to the next.
// 4. The game standing still while its tab is hidden.
// 5. How soon the first frame shows.
// With --measure, only the frame time of the widest view of the largest map.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const measure = argv[0] === '--measure';
if (measure) argv.shift();
const [site, native, outDir] = argv;
if (!site || !native || !outDir) {
  console.error('usage: node web/test.mjs [--measure] SITE_URL NATIVE_BINARY OUT_DIR');
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const profile = mkdtempSync(path.join(tmpdir(), 'marovant-chromium-'));
const kFrames = 1800;  // the battle's length, in the game's frames
const kTimeout = 240000;

const fail = (why) => {
  throw new Error(why);
};

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  protocolTimeout: kTimeout,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
         '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
});

// A fresh page (its own storage) at a size, with what it prints kept; `pad` gives it a
// gamepad of the standard layout, plugged in later by plug_pad.
async function open(query, view, pad = false) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (pad) {
    await page.evaluateOnNewDocument(() => {
      const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                    timestamp: 1, axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
    });
  }
  await page.setViewport(view);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.logs.push('page error: ' + (e.stack || e.message).slice(0, 1500)));
  await page.goto(site + '?' + query, { waitUntil: 'load' });
  return page;
}

async function until(page, what, timeout = kTimeout) {
  try {
    await page.waitForFunction(what, { timeout, polling: 50 });
  } catch (e) {
    const state = await page.evaluate('JSON.stringify({frame: Module.gameFrame, room: Module.gameRoom,' +
                                      ' done: marovant.done, err: marovant.err})').catch(() => '?');
    fail(`the page never came to ${what} (${state}); it printed:\n  ${page.logs.slice(-15).join('\n  ')}`);
  }
}
const frame = (page) => page.evaluate('Module.gameFrame || 0');
const atFrame = (page, n) => until(page, `(Module.gameFrame || 0) >= ${n}`);

// A finger's tap at a point of the page, as a phone sends it.
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

// Fingers held down together on several points for `frames` of the game's frames.
async function hold(page, points, frames) {
  const cdp = await page.createCDPSession();
  const touchPoints = points.map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await atFrame(page, (await frame(page)) + frames);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Into a battle by touch: NEW GAME on the title (at GUI 160, 188 of the 800 x 450
// layer), then, once the start banner is up, a tap that places the carrier.
async function into_battle(page, scale) {
  await atFrame(page, 40);
  await tap(page, 160 * scale.x, 188 * scale.y + scale.top);
  await until(page, "(Module.gameRoom || '').startsWith('rMap')");
  await atFrame(page, (await frame(page)) + 120);
  await tap(page, 400 * scale.x + scale.left, 225 * scale.y + scale.top);
  await atFrame(page, (await frame(page)) + 30);
}

async function plug_pad(page) {
  await page.evaluate(() => {
    const e = new Event('gamepadconnected');
    e.gamepad = window.testPad;
    window.dispatchEvent(e);
  });
  await atFrame(page, (await frame(page)) + 5);
}

// A button of the gamepad held for some frames (SDL reads a pad whose timestamp moved).
async function pad_button(page, button, frames) {
  const set = (down) => page.evaluate((b, d) => {
    window.testPad.buttons[b] = { pressed: d, touched: d, value: d ? 1 : 0 };
    window.testPad.timestamp++;
  }, button, down);
  await set(true);
  await atFrame(page, (await frame(page)) + frames);
  await set(false);
  await atFrame(page, (await frame(page)) + 5);
}

// A key of the keyboard held for some frames.
async function key(page, code, frames) {
  await page.keyboard.down(code);
  await atFrame(page, (await frame(page)) + frames);
  await page.keyboard.up(code);
  await atFrame(page, (await frame(page)) + 5);
}

function report_of(text, who) {
  const line = text.split('\n').find((l) => l.startsWith('{"frame"'));
  if (!line) fail(`${who} printed no report`);
  const r = JSON.parse(line);
  delete r.timing;   // the frame times are the machine's, not the game's
  delete r.datadir;  // the native build reads its art beside the binary, the page its own
  return r;
}

function first_difference(a, b, where = '') {
  if (typeof a !== typeof b || (typeof a !== 'object' || a === null || b === null)) {
    return a === b ? null : `${where || '(top)'}: page ${JSON.stringify(a)}, native ${JSON.stringify(b)}`;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = first_difference(a[k], b[k], where + '.' + k);
    if (d) return d;
  }
  return null;
}

async function battle_by_touch() {
  const page = await open(
    `seed=6&settings=test/small_few.ini&input=test/battle.txt&record&report&frames=${kFrames}&size=800x450`,
    { width: 800, height: 450, hasTouch: true, isMobile: false }, true);
  await until(page, 'marovant.shownMs !== null', 60000);
  const shown = await page.evaluate('marovant.shownMs');
  // What came over the wire: the page, its JavaScript, the wasm and the data, compressed.
  const wire = await page.evaluate(() => performance.getEntriesByType('navigation').concat(
    performance.getEntriesByType('resource').filter((e) => /index\.(js|wasm|data)$/.test(e.name)))
    .map((e) => [e.transferSize, e.decodedBodySize]));
  const sent = wire.reduce((s, w) => s + w[0], 0), whole = wire.reduce((s, w) => s + w[1], 0);
  if (wire.length !== 4 || !(sent < whole / 1.5)) fail(`the page came ${sent} bytes for ${whole}: not compressed?`);
  console.log(`The page came over the wire in ${sent} bytes (${whole} unpacked).`);
  await into_battle(page, { x: 1, y: 1, left: 0, top: 0 });
  // The game's audio device plays in the page once it has been touched.
  const audio = await page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  if (audio !== 'running') fail(`the page's audio is ${audio} after the first touches`);
  // Two fingers at once: the throttle's W (GUI 128, 258) and the helm's D (192, 322).
  await hold(page, [[128, 258], [192, 322]], 40);
  // The keyboard's Q (all stop), the mouse on the loadout button (GUI 96, 96), and the
  // gamepad's Y (the deck gun's G).
  await key(page, 'KeyQ', 10);
  await page.mouse.click(96, 96);
  await atFrame(page, (await frame(page)) + 10);
  await plug_pad(page);
  await pad_button(page, 3, 10);
  const touched = await frame(page);
  if (touched >= 600) console.log(`(the touches ended on frame ${touched}, after the keys began: the machine is slow)`);
  await until(page, 'marovant.done');
  const page_out = await page.evaluate('marovant.out.join("\\n")');
  const record = await page.evaluate('marovant.record');
  const code = await page.evaluate('marovant.code');
  if (code !== 0) fail(`the page's game ended with code ${code}:\n  ${page.logs.slice(-10).join('\n  ')}`);
  if (!record || !/ touch /.test(record)) fail('the page recorded no touches');
  for (const [what, line] of [['the keyboard\'s Q', / press Q\n/], ['the gamepad\'s Y', / press G\n/]])
    if (!line.test(record)) fail(`the page recorded nothing of ${what}:\n${record.slice(0, 600)}`);
  const fingers = record.split('\n').filter((l) => / touch /.test(l)).length;
  // The radio calls spoken by the native game reached the page's sound cache, readable.
  const calls = await page.evaluate(() => {
    const dir = '/data/cache/marovant/sounds/';
    return Module.FS.readdir(dir).filter((f) => f.endsWith('.pcm') && Module.FS.readFile(dir + f).length > 32).length;
  });
  if (calls < 20) fail(`the page's sound cache holds ${calls} sounds, not the radio calls`);
  const work = mkdtempSync(path.join(tmpdir(), 'marovant-web-'));
  try {
    writeFileSync(path.join(work, 'record.txt'), record);
    writeFileSync(path.join(work, 'settings.ini'), readFileSync(path.join(here, '../docs/scripts/small_few.ini')));
    const native_out = execFileSync(native, [
      '--headless', '--seed', '6', '--settings', path.join(work, 'settings.ini'), '--input',
      path.join(work, 'record.txt'), '--frames', String(kFrames), '--report', '--size', '800x450',
    ], { encoding: 'utf8', maxBuffer: 64 << 20 });
    const a = report_of(page_out, 'the page'), b = report_of(native_out, 'the native game');
    if (a.frame !== kFrames) fail(`the page stopped on frame ${a.frame}, not ${kFrames}`);
    if (!a.room.startsWith('rMap')) fail(`the page's battle was not reached: it ended in ${a.room}`);
    const d = first_difference(a, b);
    if (d) {
      writeFileSync(path.join(outDir, 'record.txt'), record);
      fail(`the page's report differs from the native game's at ${d} (the recording: ${outDir}/record.txt)`);
    }
    console.log(`A battle by touch in the page (${fingers} touches and clicks, a key, a gamepad's button, ` +
                `then the script's keys; ${kFrames} frames) ends in ` +
                `the native game's report: ${Object.keys(a.counts).length} kinds, ${a.counts.oCarrier || 0} carrier.`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  await page.browserContext().close();
  return shown;
}

// The settings file kept in the browser's storage: the options screen's difficulty
// tapped from Medium to Hard and BACK tapped, which saves; the game reads Hard when the
// page is loaded again.
async function settings_kept() {
  const page = await open('seed=1&room=rOptions', { width: 800, height: 450, hasTouch: true });
  await until(page, 'marovant.shownMs !== null', 60000);
  await atFrame(page, 10);
  await tap(page, 320, 205);
  await atFrame(page, (await frame(page)) + 10);
  await tap(page, 704, 380);
  await until(page, "Module.gameRoom === 'rTitle'");
  await new Promise((r) => setTimeout(r, 2500));  // the page keeps what was saved within a second
  await page.goto(site + '?seed=1&frames=30&report', { waitUntil: 'load' });
  await until(page, 'marovant.done', 60000);
  const r = report_of(await page.evaluate('marovant.out.join("\\n")'), 'the page');
  if (r.globals.difficulty !== 'Hard') fail(`the settings were not kept: difficulty ${r.globals.difficulty}`);
  // A crafted link can neither write a picture over the kept settings nor fetch a file
  // from another site through a redirect of this one.
  await page.setRequestInterception(true);
  page.on('request', (req) => {
    if (new URL(req.url()).pathname === '/go') {
      req.respond({ status: 302, headers: { location: 'http://elsewhere.invalid/evil.ini' } });
    } else {
      req.continue();
    }
  });
  const kept = '/save/config/marovant/savedata.ini';
  page.logs = [];
  await page.goto(site + `?seed=1&frames=30&screenshot=3:${kept}&record=${kept}&report=${kept}&settings=/go`,
                  { waitUntil: 'load' });
  await until(page, 'marovant.done', 60000);
  await new Promise((r) => setTimeout(r, 2500));
  for (const said of ['?screenshot is not an option this page takes', '?report takes no value', '/go: Failed to fetch']) {
    if (!page.logs.some((l) => l.includes(said))) fail(`a crafted link was not refused (${said}):\n  ${page.logs.join('\n  ')}`);
  }
  await page.goto(site + '?seed=1&frames=30&report', { waitUntil: 'load' });
  await until(page, 'marovant.done', 60000);
  const after = report_of(await page.evaluate('marovant.out.join("\\n")'), 'the page after a crafted link');
  if (after.globals.difficulty !== 'Hard') fail(`a crafted link lost the settings: difficulty ${after.globals.difficulty}`);
  await page.browserContext().close();
  console.log('The settings file is kept in the browser\'s storage and read again on the next visit; ' +
              'a crafted link can neither write over it nor fetch from elsewhere.');
}

// The game stands still while its tab is hidden (another tab in front) and goes on when
// it is shown again.
async function pauses_when_hidden() {
  const page = await open('seed=1', { width: 800, height: 450 });
  await until(page, 'marovant.shownMs !== null', 60000);
  await atFrame(page, 30);
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await until(page, 'document.hidden', 10000);
  await new Promise((r) => setTimeout(r, 300));
  const hidden_at = await frame(page);
  await new Promise((r) => setTimeout(r, 1500));
  const later = await frame(page);
  if (later !== hidden_at) fail(`the game ran ${later - hidden_at} frames while its tab was hidden`);
  await page.bringToFront();
  await atFrame(page, later + 30);
  await page.browserContext().close();
  console.log('The game stands still while its tab is hidden and goes on when it is shown.');
}

// Title and battle pictures at a size; each must be a drawn screen, not a blank one.
async function pictures(name, view) {
  const page = await open('seed=3', { ...view, hasTouch: true, isMobile: true });
  await until(page, 'marovant.shownMs !== null', 60000);
  await atFrame(page, 60);
  const title = path.join(outDir, `${name}-title.png`);
  await page.screenshot({ path: title });
  // The GUI layer is 450 high on a wider screen, 800 wide on a taller one, centred.
  const unit = view.width / view.height >= 16 / 9 ? view.height / 450 : view.width / 800;
  // The title's buttons sit on the 800-wide layer's middle; a wider layer has room on
  // its sides, a taller one above and below.
  const layer_w = view.width / unit, layer_h = view.height / unit;
  const dx = ((layer_w - 800) / 2) * unit, dy = ((layer_h - 450) / 2) * unit;
  await atFrame(page, 40);
  await tap(page, 160 * unit + dx, 188 * unit + dy);
  await until(page, "(Module.gameRoom || '').startsWith('rMap')");
  await atFrame(page, (await frame(page)) + 120);
  await tap(page, view.width / 2, view.height / 2);
  await atFrame(page, (await frame(page)) + 90);
  const battle = path.join(outDir, `${name}-battle.png`);
  await page.screenshot({ path: battle });
  for (const f of [title, battle])
    if (statSync(f).size < 20000) fail(`${f} is nearly blank (${statSync(f).size} bytes)`);
  await page.browserContext().close();
  console.log(`Pictures at ${view.width} x ${view.height} (x${view.deviceScaleFactor || 1}): ${title}, ${battle}`);
}

// The frame time of the widest view of the largest map, measured in the page: the
// page's own animation frames over ten seconds, and the game's frame times.
async function widest_view() {
  const page = await open('seed=1&room=rMapLarge&settings=test/largest.ini&input=test/widest.txt&report&frames=1500',
                          { width: 1280, height: 720 });
  await until(page, 'marovant.shownMs !== null', 60000);
  await atFrame(page, 300);
  const intervals = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length < 601 && !marovant.done) requestAnimationFrame(step);
      else done(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(step);
  }));
  const picture = path.join(outDir, 'widest-view.png');
  await page.screenshot({ path: picture });
  await until(page, 'marovant.done');
  const timing = JSON.parse((await page.evaluate('marovant.out.join("\\n")')).split('\n')
    .find((l) => l.startsWith('{"frame"'))).timing;
  intervals.sort((p, q) => p - q);
  const q = (f) => intervals[Math.min(intervals.length - 1, Math.floor(f * intervals.length))].toFixed(1);
  console.log(`Widest view of the largest map in the page (1280 x 720, software WebGL): animation frames ` +
              `median ${q(0.5)} ms, 99th percentile ${q(0.99)} ms over ${intervals.length}; the game's own ` +
              `frame ${timing.frame_ms_median} ms median, ${timing.frame_ms_p99} ms p99 (${picture})`);
  await page.browserContext().close();
}

let failed = false;
try {
  if (measure) {
    await widest_view();
  } else {
    const shown = await battle_by_touch();
    await pictures('phone', { width: 844, height: 390, deviceScaleFactor: 2 });
    await pictures('tablet', { width: 1024, height: 768, deviceScaleFactor: 1 });
    await settings_kept();
    await pauses_when_hidden();
    // A second load, the browser's caches warm, as a returning player sees it.
    const again = await open('seed=1', { width: 1280, height: 720 });
    await until(again, 'marovant.shownMs !== null', 60000);
    const warm = await again.evaluate('marovant.shownMs');
    await again.browserContext().close();
    console.log(`The first frame showed ${Math.round(shown)} ms after the page was asked for ` +
                `(${Math.round(warm)} ms on a second load).`);
    if (shown > 10000) fail(`the first frame took ${Math.round(shown)} ms`);
  }
} catch (e) {
  console.error('web test: ' + e.message);
  failed = true;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
