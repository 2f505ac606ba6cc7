// The game's page in headless Chromium on a phone (390x844 CSS pixels, device scale 3, touch): it loads
// with no console error and the menu draws with the start button where the layout puts it; a tap on start
// begins the lesson; a drag made while a second finger touches the screen moves nothing, the same drag
// with one finger moves the block and clears a row; the best score is there again after a reload; a game
// with a move made is offered again after a reload, and continue brings back its board.
// Screenshots go to OUTPUT_FOLDER; the time to the first frame is printed.
// node game_page.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, slide, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const output = path.resolve(process.argv[3]);
const { site, modules } = siteOrSkip(web);
mkdirSync(output, { recursive: true });

// Reads a page screenshot in a page of its own: how many pixels differ from the top-left one, and the
// colour at a point (in CSS pixels of the phone).
async function analyse(browser, png, point) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const result = await page.evaluate(async ({ data, x, y, scale }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context2d = canvas.getContext('2d');
    context2d.drawImage(image, 0, 0);
    const pixels = context2d.getImageData(0, 0, image.width, image.height).data;
    let differing = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (Math.abs(pixels[i] - pixels[0]) + Math.abs(pixels[i + 1] - pixels[1]) + Math.abs(pixels[i + 2] - pixels[2]) > 24) ++differing;
    }
    const at = (Math.round(y * scale) * image.width + Math.round(x * scale)) * 4;
    return { width: image.width, height: image.height, share: differing / (pixels.length / 4),
      colour: [pixels[at], pixels[at + 1], pixels[at + 2]] };
  }, { data: png.toString('base64'), x: point.x, y: point.y, scale: phone.deviceScaleFactor });
  await context.close();
  return result;
}

const server = await serve(site);
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  const context = await browser.newContext(phone);
  const navigated = Date.now();
  // The lesson's board is the same whatever the seed; the seed fixes the rows after it.
  const game = await GamePage.open(context, server.url + '?trace&seed=3');
  const end = Date.now() + 20000;
  while (!game.console.lines.some((line) => line.text.includes('first frame presented'))) {
    if (Date.now() > end) throw new Error('no frame was presented');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  process.stdout.write(`first frame ${Date.now() - navigated} ms after navigation\n`);

  // The menu has settled once the start-up reported the network.
  await game.console.waitFor((line) => line.event === 'network_status', 15000);
  const menu = await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  const start = game.css(menu.controls.start);
  // A point of the start button's green, under its white word.
  const drawn = await analyse(browser, await game.page.screenshot({ path: path.join(output, 'game_page_menu.png') }),
    { x: start.x, y: start.y + 25 });
  assert.deepEqual([drawn.width, drawn.height], [1170, 2532]);
  assert.ok(drawn.share > 0.05, `the menu looks blank: ${(drawn.share * 100).toFixed(1)}% of it is drawn`);
  const [red, green, blue] = drawn.colour;
  assert.ok(green > red + 40 && green > blue + 40, `no start button at ${start.x},${start.y}: ${drawn.colour}`);
  assert.equal(game.console.json().some((line) => line.event === 'game_start'), false);
  assert.equal(menu.controls.continue, undefined, 'a first launch offers continue');
  ok('the page loads and draws the menu with its start button');

  await game.tapControl('board_small');
  await game.tapControl('start');
  await game.console.waitFor((line) => line.event === 'game_start', 10000);
  const lesson = await game.settled();
  assert.equal(lesson.board.length, 10, 'the small board');
  assert.equal(lesson.board[0].length, 8);
  ok('a tap on the small board and on start begins the lesson');

  // The lesson's hand shows the 3-cell block of row 1 going to the right end.
  await game.dragCell([3, 1], [5, 1], { secondFinger: { x: 60, y: 120 } });
  const guarded = await game.settled();
  assert.deepEqual(guarded.board, lesson.board, 'a drag with a second finger down moved a block');
  assert.equal(guarded.score, 0);
  ok('a drag made while a second finger touches the screen moves nothing');

  await game.dragCell([3, 1], [5, 1]);
  const moved = await game.until('the row to clear', (now) => now.score > 0 && now.state === 'PLAY');
  assert.notDeepEqual(moved.board, lesson.board);
  await game.page.screenshot({ path: path.join(output, 'game_page_lesson.png') });
  ok(`the same drag with one finger moves the block and clears the bottom row (score ${moved.score})`);

  // The lesson's second step: the 2-cell block of row 2 to column 3 ends the lesson for good.
  await game.settled();
  await game.dragCell([6, 2], [3, 2]);
  const after = await game.until('the second row to clear', (now) => now.score > moved.score && now.state === 'PLAY');
  await game.settled();
  const best = after.best;
  assert.ok(best >= after.score && best > 0);
  const stored = JSON.parse(await game.page.evaluate(() => localStorage.getItem('shiftstack.prefs.BestScore8x8')));
  assert.deepEqual(stored, { int: best });
  ok(`the lesson's second step clears a row too; the best score ${best} is stored`);

  await game.page.reload();
  game.console.lines.length = 0;
  await game.until('the menu after the reload', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  await game.tapControl('board_small');
  await game.tapControl('start');
  const resumed = await game.until('a game after the reload', (now) => now.state === 'PLAY' && now.popup === 'none');
  assert.equal(resumed.best, best, 'the best score after the reload');
  assert.equal(resumed.score, 0);
  await game.page.screenshot({ path: path.join(output, 'game_page_after_reload.png') });
  assert.deepEqual(game.console.errors, []);
  ok('after a reload the game shows the same best score');

  // A move in that game, then a reload: the page keeps the game as it closes, and continue brings it back.
  const move = slide(resumed.board);
  assert.ok(move, `no block can slide on ${JSON.stringify(resumed.board)}`);
  await game.dragCell(...move);
  await game.until('the move to change the board',
    (now) => now.state === 'PLAY' && JSON.stringify(now.board) !== JSON.stringify(resumed.board));
  const left = await game.settled();
  assert.notDeepEqual(left.board, resumed.board, 'the move left the board as it was');
  await game.page.reload();
  game.console.lines.length = 0;
  await game.until('the menu after the second reload', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  assert.ok(game.now().controls.continue, `the menu offers no continue: ${JSON.stringify(game.now().controls)}`);
  await game.tapControl('continue');
  await game.until('the game continued', (now) => now.popup === 'none' && now.state === 'PLAY');
  await game.settled();
  // What the player sees of the game (the controls and the cells' places come from the screen, not the game).
  const shown = ({ state, score, best, combo, board, preview, boosters }) =>
    ({ state, score, best, combo, board, preview, boosters });
  const continued = shown(game.now());
  assert.deepEqual(continued, shown(left), 'the game after continue');
  await game.page.screenshot({ path: path.join(output, 'game_page_continued.png') });
  assert.deepEqual(game.console.errors, []);
  ok(`after a move and a reload the menu offers continue, which brings back the board (score ${continued.score})`);
  await context.close();
});
await browser.close();
server.close();
process.exit(failed);
