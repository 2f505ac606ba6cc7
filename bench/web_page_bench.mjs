// Figures of the game's page (build-web/site/) in headless Chromium, each beside its floor, in one run: the
// page as `scripts/web.sh --serve` sends it (scripts/serve-web.py, gzipped), on a phone of 390x844 CSS
// pixels at device scale 3.
// - transferred: the bytes on the wire until the first frame, by file;
// - first frame with the CPU 4x slower (best and median of three loads), and once on a slow mobile network
//   (150 ms, 1.6 Mbit/s down) with the CPU 4x slower; the floor: a page that clears a WebGL canvas of the
//   same size each frame;
// - the idle menu's main-thread CPU, the CPU 4x slower, over 10 s, against the floor page and a blank page;
// - frames per second during 10 s of play by touch, against the floor page's.
// node bench/web_page_bench.mjs BUILD_WEB_FOLDER
import path from 'node:path';
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { serve, launch } from '../tests/web/browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, slide } from '../tests/web/game_page_driver.mjs';

const web = path.resolve(process.argv[2] ?? 'build-web');
const { site, modules } = siteOrSkip(web);
const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));

// The page as --serve sends it.
const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), '--port', '0', site]);
const gameUrl = await new Promise((resolve, reject) => {
  server.stdout.on('data', (text) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(text));
    if (found) resolve(found[0]);
  });
  server.on('exit', (code) => reject(new Error(`serve-web.py ended with ${code}`)));
});

const floors = mkdtempSync(path.join(tmpdir(), 'shiftstack-floor-'));
writeFileSync(path.join(floors, 'floor.html'), `<!doctype html>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; } canvas { display: block; width: 100vw; height: 100vh; }</style>
<canvas id="canvas"></canvas>
<script>
  const canvas = document.getElementById('canvas');
  canvas.width = innerWidth * devicePixelRatio;
  canvas.height = innerHeight * devicePixelRatio;
  const gl = canvas.getContext('webgl');
  let first = true;
  const frame = () => {
    gl.clearColor(0.11, 0.14, 0.2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (first) console.log('first frame presented');
    first = false;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
</script>`);
writeFileSync(path.join(floors, 'blank.html'), '<!doctype html><title>blank</title>');
const floorServer = await serve(floors);
const browser = await launch(modules);

const slowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from navigation to the first frame on screen, and the bytes on the wire by file until then.
async function firstFrame(url, { cpu = 1, network = null } = {}) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  const names = new Map();
  const bytes = new Map();
  cdp.on('Network.requestWillBeSent', (event) => names.set(event.requestId, new URL(event.request.url).pathname));
  cdp.on('Network.loadingFinished', (event) => {
    const name = names.get(event.requestId) ?? '?';
    bytes.set(name, (bytes.get(name) ?? 0) + event.encodedDataLength);
  });
  let presented = 0;
  page.on('console', (message) => {
    if (!presented && message.text().includes('first frame presented')) presented = Date.now();
  });
  const navigated = Date.now();
  await page.goto(url);
  while (!presented) await page.waitForTimeout(5);
  await context.close();
  return { ms: presented - navigated, bytes };
}

// Percent of one CPU the page's main thread was busy over `seconds` (its tasks' time), its CPU `cpu` times
// slower. The browser's other processes are left out: under the DevTools' CPU throttling their time says
// nothing of the page.
async function cpuUse(url, seconds, cpu) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await cdp.send('Performance.enable');
  await page.goto(url);
  // The menu settles within a few seconds of the first frame.
  await page.waitForTimeout(5000);
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const share = (100 * ((await busy()) - before)) / ((Date.now() - start) / 1000);
  await context.close();
  return share;
}

// Frames per second of the floor page, and of the game while blocks slide one cell at a time.
async function floorFps(seconds) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(floorServer.url + 'floor.html');
  const frames = await page.evaluate((ms) => new Promise((resolve) => {
    let count = 0;
    const end = performance.now() + ms;
    const tick = () => { ++count; if (performance.now() < end) requestAnimationFrame(tick); else resolve(count); };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  await context.close();
  return frames / seconds;
}

async function playFps(seconds) {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}'));
  const game = await GamePage.open(context, gameUrl + '?trace&seed=11');
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  await game.tapControl('board_small');
  await game.tapControl('start');
  await game.settled();
  await game.page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => { ++window.benchFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const start = Date.now();
  let moves = 0;
  while (Date.now() - start < seconds * 1000) {
    const now = game.now();
    if (now.popup === 'secondchance') await game.tapControl('game_end');
    if (now.popup === 'gameover') await game.tapControl('restart');
    const cells = now.popup === 'none' && now.waits_for_player ? slide(now.board) : null;
    if (cells) {
      await game.dragCell(...cells);
      ++moves;
    }
    await game.page.waitForTimeout(cells ? 400 : 100);
  }
  const frames = await game.page.evaluate(() => window.benchFrames);
  const elapsed = (Date.now() - start) / 1000;
  await context.close();
  return { fps: frames / elapsed, moves };
}

const plain = await firstFrame(gameUrl);
let total = 0;
for (const [name, count] of plain.bytes) {
  total += count;
  console.log(`  ${name}: ${mb(count)} MB on the wire`);
}
console.log(`transferred: ${mb(total)} MB until the first frame (target under 1 MB)`);

const game4x = [];
const floor4x = [];
for (let i = 0; i < 3; ++i) {
  game4x.push((await firstFrame(gameUrl, { cpu: 4 })).ms);
  floor4x.push((await firstFrame(floorServer.url + 'floor.html', { cpu: 4 })).ms);
}
const gameBest = Math.min(...game4x);
const floorBest = Math.min(...floor4x);
console.log(`first frame, CPU 4x slower: ${gameBest}/${median(game4x)} ms (best/median), floor ${floorBest}/${median(floor4x)} ms: ` +
  `${(median(game4x) / median(floor4x)).toFixed(1)}x (target within 3x)`);
const gameSlow = (await firstFrame(gameUrl, { cpu: 4, network: slowNetwork })).ms;
const floorSlow = (await firstFrame(floorServer.url + 'floor.html', { cpu: 4, network: slowNetwork })).ms;
console.log(`first frame, slow mobile network and CPU 4x slower: ${gameSlow} ms, floor ${floorSlow} ms (target under 3000 ms)`);

const menuCpu = await cpuUse(gameUrl, 10, 4);
const floorCpu = await cpuUse(floorServer.url + 'floor.html', 10, 4);
const blankCpu = await cpuUse(floorServer.url + 'blank.html', 10, 4);
console.log(`idle menu, CPU 4x slower: main thread busy ${menuCpu.toFixed(1)} % of the time; floor page ${floorCpu.toFixed(1)} %, ` +
  `blank page ${blankCpu.toFixed(1)} % (target within 1.5x the blank page)`);

const { fps, moves } = await playFps(10);
const floor = await floorFps(10);
console.log(`play at device scale 3: ${fps.toFixed(1)} frames a second (${moves} moves), floor ${floor.toFixed(1)}: ` +
  `${(fps / floor).toFixed(2)}x (target at least 0.95x)`);

await browser.close();
floorServer.close();
server.kill();
