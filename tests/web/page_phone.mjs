// The game's page as a phone uses it, in headless Chromium with touch (390x844 CSS pixels, scale 3): sound
// stops while the page is hidden and goes on when it shows; a touch the system cancels puts the held block
// back; a tap in a corner of start starts the game, never the switch beside it; the safe-area insets keep
// the game's controls clear of the notch and the home bar; touches never scroll, zoom, select or open a
// context menu; and the free move's tint covers a small phone's whole screen.
// Screenshots go to OUTPUT_FOLDER.
// node page_phone.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const output = path.resolve(process.argv[3]);
const { site, modules } = siteOrSkip(web);
mkdirSync(output, { recursive: true });

async function atMenu(game) {
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  return game.settled();
}

const audioState = (game) => game.page.evaluate(() => {
  const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return context ? context.state : 'none';
});

const setVisibility = (game, state) => game.page.evaluate((value) => {
  Object.defineProperty(document, 'visibilityState', { value, configurable: true });
  Object.defineProperty(document, 'hidden', { value: value === 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

async function waitFor(what, probe, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await probe()) return;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

const server = await serve(site);
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  const context = await browser.newContext(phone);
  const game = await GamePage.open(context, server.url + '?trace&seed=3');
  const menu = await atMenu(game);

  // The start button is 140 interface units square, and the two board buttons stand 440 apart.
  const unit = (menu.controls.board_large[0] - menu.controls.board_small[0]) / 440;
  const [x, y] = menu.controls.start;
  await game.tap(game.css([x + 62 * unit, y - 62 * unit]));
  await game.until('a game', (now) => now.popup === 'none' && now.state === 'PLAY');
  const music = await game.page.evaluate(() => localStorage.getItem('shiftstack.prefs.IsMusicSave'));
  assert.ok(music === null || JSON.parse(music).float === 1, `the tap switched the music: ${music}`);
  ok('a tap in the top-right corner of start starts the game and leaves the music as it was');
  const lesson = await game.settled();

  await waitFor('the sound to run after a touch', async () => (await audioState(game)) === 'running');
  await setVisibility(game, 'hidden');
  await waitFor('the sound to stop in the hidden page', async () => (await audioState(game)) === 'suspended');
  await setVisibility(game, 'visible');
  await waitFor('the sound to go on in the shown page', async () => (await audioState(game)) === 'running');
  ok('sound stops while the page is hidden and goes on when it shows again');

  // The lesson's block dragged to where it clears a row, and the touch cancelled there.
  const from = game.cell(3, 1);
  const to = game.cell(5, 1);
  await game.touch('touchStart', [from]);
  await game.frames();
  for (let i = 1; i <= 6; ++i) {
    await game.touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / 6, y: from.y }]);
    await game.frames(1);
  }
  await game.touch('touchCancel', []);
  await game.frames(30);
  const after = await game.settled();
  assert.deepEqual(after.board, lesson.board, 'the cancelled touch moved the block');
  assert.equal(after.score, 0);
  await game.dragCell([3, 1], [5, 1]);
  await game.until('the row to clear', (now) => now.score > 0);
  ok('a cancelled touch puts the held block back and makes no move; the next drag makes it');

  const scrolled = await game.page.evaluate(() => ({
    scroll: [window.scrollX, window.scrollY, document.scrollingElement.scrollTop],
    zoom: window.visualViewport.scale,
    selected: String(document.getSelection()),
    menuPrevented: !document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
    pagePrevented: !document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
    touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
    overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
    userSelect: getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect,
  }));
  // A pinch: two fingers moving apart.
  const centre = { x: 195, y: 420 };
  await game.touch('touchStart', [{ x: centre.x - 20, y: centre.y }, { x: centre.x + 20, y: centre.y }]);
  for (let i = 1; i <= 5; ++i) {
    await game.touch('touchMove', [{ x: centre.x - 20 - 20 * i, y: centre.y - 20 * i }, { x: centre.x + 20 + 20 * i, y: centre.y + 20 * i }]);
    await game.frames(1);
  }
  await game.touch('touchEnd', []);
  await game.frames(5);
  const pinched = await game.page.evaluate(() => ({ zoom: window.visualViewport.scale, scroll: window.scrollY }));
  assert.deepEqual(scrolled.scroll, [0, 0, 0]);
  assert.equal(scrolled.zoom, 1);
  assert.equal(scrolled.selected, '');
  assert.ok(scrolled.menuPrevented && scrolled.pagePrevented, `a context menu opens: ${JSON.stringify(scrolled)}`);
  assert.equal(scrolled.touchAction, 'none');
  assert.equal(scrolled.overscroll, 'none', 'a pull down refreshes the page');
  assert.equal(scrolled.userSelect, 'none');
  assert.deepEqual(pinched, { zoom: 1, scroll: 0 });
  assert.deepEqual(game.console.errors, []);
  ok('touches never scroll, zoom, select text, open a context menu or pull to refresh');
  const plainReplay = game.now().controls.replay;
  await context.close();

  // A phone with a notch and a home bar: the game's controls stand below the one and above the other.
  const notched = await browser.newContext(phone);
  await notched.addInitScript(() => localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}'));
  const page = await notched.newPage();
  const cdp = await notched.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  const inset = new GamePage(page);
  inset.cdp = cdp;
  await page.goto(server.url + '?trace&seed=3');
  await atMenu(inset);
  await inset.tapControl('board_small');
  await inset.tapControl('start');
  const insetGame = await inset.until('a game', (now) => now.popup === 'none' && now.state === 'PLAY');
  const shift = insetGame.controls.replay[1] - plainReplay[1];
  assert.ok(Math.abs(shift - 47 * 3) < 12, `the replay button moved ${shift} pixels down, not the notch's ${47 * 3}`);
  const boosterBottom = insetGame.controls.booster1[1] + 70 * unit;
  assert.ok(boosterBottom <= (844 - 34) * 3, `the booster bar reaches ${boosterBottom}, into the home bar`);
  await page.screenshot({ path: path.join(output, 'page_phone_notched.png') });
  ok(`the safe-area insets move the game's top bar below the notch (${shift} pixels)`);
  await notched.close();

  // A small phone, the large board: the armed free move tints the very top of the screen too.
  const small = await browser.newContext({ ...phone, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  await small.addInitScript(() => localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}'));
  const tinted = await GamePage.open(small, server.url + '?trace&seed=3', { scale: 2 });
  await atMenu(tinted);
  await tinted.tapControl('board_large');
  await tinted.tapControl('start');
  await tinted.settled();
  const topPixel = async () => {
    const png = await tinted.page.screenshot({ clip: { x: 180, y: 2, width: 1, height: 1 } });
    return tinted.page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 1;
      const context2d = canvas.getContext('2d');
      context2d.drawImage(image, 0, 0);
      return [...context2d.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    }, png.toString('base64'));
  };
  const before = await topPixel();
  await tinted.tapControl('booster3');
  await tinted.frames(10);
  const armed = await topPixel();
  await tinted.page.screenshot({ path: path.join(output, 'page_phone_free_move.png') });
  assert.notDeepEqual(armed, before, `the top of the screen stays untinted under the free move (${armed})`);
  ok(`the free move's tint reaches the top of a small phone's screen (${before} to ${armed})`);
  await small.close();
});
await browser.close();
server.close();
process.exit(failed);
