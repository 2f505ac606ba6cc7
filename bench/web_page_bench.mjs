// Figures of the game's page (build-web/site/) in headless Chromium: the bytes a visit transfers (each
// file gzipped at level 9), the time from navigation to the first frame on screen (the best and the
// median of five loads), and the frames per second during 10 s of play by touch, on a phone of 390x844
// CSS pixels at device scales 3 and 1 (BENCH_SCALES=3,2,1.5 for others), with the time the page's script,
// the game itself, took a frame.
// node bench/web_page_bench.mjs BUILD_WEB_FOLDER
import path from 'node:path';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { serve, launch } from '../tests/web/browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, slide } from '../tests/web/game_page_driver.mjs';

const web = path.resolve(process.argv[2] ?? 'build-web');
const { site, modules } = siteOrSkip(web);

let total = 0;
for (const file of ['index.html', 'shiftstack.js', 'shiftstack.wasm', 'shiftstack.data']) {
  const bytes = readFileSync(path.join(site, file));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${file}: ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gzipped / 1e6).toFixed(2)} MB`);
}
console.log(`transferred: ${(total / 1e6).toFixed(2)} MB gzipped (target under 4 MB)`);

const server = await serve(site);
const browser = await launch(modules);

async function firstFrame() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  let presented = 0;
  const navigated = Date.now();
  page.on('console', (message) => {
    if (!presented && message.text().includes('first frame presented')) presented = Date.now();
  });
  await page.goto(server.url);
  while (!presented) await page.waitForTimeout(5);
  await context.close();
  return presented - navigated;
}

const loads = [];
for (let i = 0; i < 5; ++i) loads.push(await firstFrame());
loads.sort((a, b) => a - b);
console.log(`first frame: best ${loads[0]} ms, median ${loads[2]} ms after navigation (target under 1500 ms)`);

// Slides blocks one cell at a time for `seconds`, counting the page's animation frames (the game's
// frame loop runs in them) from the first drag on.
async function playFps(deviceScaleFactor, seconds) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor });
  await context.addInitScript(() => localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}'));
  const game = await GamePage.open(context, server.url + '?trace&seed=11', { scale: deviceScaleFactor });
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  await game.tapControl('board_small');
  await game.tapControl('start');
  await game.settled();
  await game.cdp.send('Performance.enable');
  const scriptSeconds = async () =>
    (await game.cdp.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'ScriptDuration').value;
  const scriptBefore = await scriptSeconds();
  await game.page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => { ++window.benchFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const start = Date.now();
  let moves = 0;
  while (Date.now() - start < seconds * 1000) {
    const now = game.now();
    // A game that ends is begun again.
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
  const scriptMs = ((await scriptSeconds()) - scriptBefore) * 1000 / frames;
  await context.close();
  return { fps: frames / elapsed, moves, elapsed, scriptMs };
}

for (const scale of (process.env.BENCH_SCALES ?? "3,1").split(",").map(Number)) {
  const { fps, moves, elapsed, scriptMs } = await playFps(scale, 10);
  console.log(`play at device scale ${scale}: ${fps.toFixed(1)} frames per second over ${elapsed.toFixed(1)} s, ${moves} moves ` +
    `(target a steady 60); the page's script (the game) ${scriptMs.toFixed(1)} ms a frame`);
}
await browser.close();
server.close();
