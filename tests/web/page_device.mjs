// What the game's page asks of the phone, in headless Chromium with touch (390x844 CSS pixels, scale 3):
// the screen's wake lock is taken while a game is in play, let go on pause, when the page hides and when
// the game is over, and taken again when the game resumes and the page shows; a block pushed against the
// end of its slide and the end of a game vibrate, and nothing vibrates once the switch is off. Headless
// Chromium may have neither, so an init script stands in for navigator.wakeLock and navigator.vibrate and
// records what the page asks of them. Screenshots of the pause popup go to OUTPUT_FOLDER.
// node page_device.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, playUntilPopup, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const output = path.resolve(process.argv[3]);
const { site, modules } = siteOrSkip(web);
mkdirSync(output, { recursive: true });

// The phone's side: each wake lock request, each release of a lock the page held, and each vibration.
function standIns() {
  const record = { requests: 0, releases: 0, held: 0, vibrations: [] };
  window.deviceRecord = record;
  const wakeLock = {
    request(type) {
      record.requests += 1;
      const sentinel = new EventTarget();
      sentinel.type = type;
      sentinel.released = false;
      sentinel.release = () => {
        if (!sentinel.released) {
          sentinel.released = true;
          record.releases += 1;
          record.held -= 1;
          sentinel.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      record.held += 1;
      return Promise.resolve(sentinel);
    },
  };
  Object.defineProperty(navigator, 'wakeLock', { value: wakeLock, configurable: true });
  Object.defineProperty(navigator, 'vibrate', {
    value: (pattern) => { record.vibrations.push(pattern); return true; },
    configurable: true,
  });
  if (!localStorage.getItem('shiftstack.prefs.Tutorial')) localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}');
}

const record = (game) => game.page.evaluate(() => ({ ...window.deviceRecord, vibrations: [...window.deviceRecord.vibrations] }));

// Plays until the game ends; a second chance, offered once the videos have loaded, is declined.
async function playToGameOver(game) {
  const now = await playUntilPopup(game);
  if (now.popup !== 'secondchance') return now;
  await game.tapControl('game_end');
  return game.until('the game-over popup', (seen) => seen.popup === 'gameover');
}

async function waitFor(what, probe, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const seen = await probe();
    if (seen) return seen;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Waits until the page holds `held` locks (0 or 1) and has asked for `requests` in all.
const lockState = (game, what, requests, held) =>
  waitFor(what, async () => {
    const now = await record(game);
    return now.requests === requests && now.held === held ? now : null;
  }).catch(async (error) => { throw new Error(`${error.message}: ${JSON.stringify(await record(game))}`); });

const setVisibility = (game, state) => game.page.evaluate((value) => {
  Object.defineProperty(document, 'visibilityState', { value, configurable: true });
  Object.defineProperty(document, 'hidden', { value: value === 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

// The first block of the bottom row a finger can take, pushed far past the left edge of the board.
async function pushAgainstTheWall(game) {
  const now = await game.settled();
  const bottom = now.board[now.board.length - 1];
  const x = [...bottom].findIndex((c) => c !== '.' && !'#@[{'.includes(c));
  assert.ok(x >= 0, `no block to push on ${JSON.stringify(now.board)}`);
  await game.drag(game.cell(x, 0), game.cell(x - 12, 0));
  return game.settled();
}

const server = await serve(site);
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  const context = await browser.newContext(phone);
  await context.addInitScript(standIns);
  const game = await GamePage.open(context, server.url + '?trace&seed=7');
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  await game.frames(10);
  assert.equal((await record(game)).requests, 0, 'the menu asked for the wake lock');
  await game.tapControl('start');
  await game.settled();
  await lockState(game, 'the lock in play', 1, 1);
  ok('the wake lock is taken when a game begins');

  await game.tapControl('pause');
  await game.until('the pause popup', (now) => now.popup === 'pause');
  await lockState(game, 'the lock let go on pause', 1, 0);
  await game.frames(30);
  await game.page.screenshot({ path: path.join(output, 'page_device_pause.png') });
  await game.tapControl('resume');
  await game.until('play again', (now) => now.popup === 'none');
  await lockState(game, 'the lock again on resume', 2, 1);
  ok('the lock is let go on pause and taken again on resume');

  await setVisibility(game, 'hidden');
  await lockState(game, 'the lock let go in the hidden page', 2, 0);
  await setVisibility(game, 'visible');
  await lockState(game, 'the lock again in the shown page', 3, 1);
  ok('the lock is let go when the page hides and taken again when it shows');

  const before = (await record(game)).vibrations.length;
  await pushAgainstTheWall(game);
  const pushed = await waitFor('a buzz', async () => {
    const now = await record(game);
    return now.vibrations.length > before ? now : null;
  });
  assert.deepEqual(pushed.vibrations.slice(before), [100]);
  ok('a block pushed against the end of its slide vibrates (navigator.vibrate(100))');

  await game.tapControl('pause');
  await game.until('the pause popup', (now) => now.popup === 'pause');
  await game.frames(30);
  await game.tapControl('vibration');
  await game.frames(5);
  const stored = await game.page.evaluate(() => localStorage.getItem('shiftstack.prefs.Vibration'));
  assert.deepEqual(JSON.parse(stored), { int: 0 });
  await game.tapControl('resume');
  await game.until('play again', (now) => now.popup === 'none');
  const silentFrom = (await record(game)).vibrations.length;
  await pushAgainstTheWall(game);
  ok('the vibration switch in the pause popup is kept off in the page\'s storage');

  // The videos load a minute after launch; on a slow machine they may have by now, and the offer is declined.
  const end = await playToGameOver(game);
  assert.equal(end.popup, 'gameover', `the game ended with ${end.popup}`);
  const over = await lockState(game, 'the lock let go at the game\'s end', (await record(game)).requests, 0);
  assert.deepEqual(over.vibrations.slice(silentFrom), [], 'switched off, the page still vibrated');
  ok('the lock is let go when the game is over; switched off, neither the push nor the end vibrated');

  // Switched on again on the menu, the next game's end vibrates.
  await game.tapControl('menu');
  await game.until('the menu', (now) => now.popup === 'menu');
  await game.settled();
  await game.tapControl('vibration');
  await game.frames(5);
  await game.tapControl('start');
  const beforeEnd = (await record(game)).vibrations.length;
  const secondEnd = await playToGameOver(game);
  assert.equal(secondEnd.popup, 'gameover', `the game ended with ${secondEnd.popup}`);
  const buzzed = await waitFor('the game-over buzz', async () => {
    const now = await record(game);
    return now.vibrations.length > beforeEnd ? now : null;
  });
  assert.ok(buzzed.vibrations.slice(beforeEnd).includes(100), JSON.stringify(buzzed.vibrations));
  assert.equal(buzzed.held, 0);
  assert.deepEqual(game.console.errors, []);
  ok('switched on again, the end of the next game vibrates');
  await context.close();

  // A browser with neither: the game plays on without a word on the console.
  const bare = await browser.newContext(phone);
  await bare.addInitScript(() => {
    delete Navigator.prototype.wakeLock;
    delete Navigator.prototype.vibrate;
    localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}');
  });
  const plain = await GamePage.open(bare, server.url + '?trace&seed=7');
  await plain.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await plain.settled();
  await plain.tapControl('start');
  await plain.settled();
  await pushAgainstTheWall(plain);
  await plain.tapControl('pause');
  await plain.until('the pause popup', (now) => now.popup === 'pause');
  assert.deepEqual(plain.console.errors, []);
  ok('without navigator.wakeLock and navigator.vibrate the game plays on and says nothing');
  await bare.close();
});
await browser.close();
server.close();
process.exit(failed);
