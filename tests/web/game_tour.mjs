// The whole game by touch on the game's page in headless Chromium, on a phone (390x844, device scale 3):
// the large board, each booster, games played to their end, the ad pages (closed with their button once
// their countdown has run), the rewarded second chance taken and then declined, the game-over popup, and
// back to the menu.
// The lesson is the other test's: this one starts as a player who has done it.
// node game_tour.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, blocksOf, phone, siteOrSkip, playUntilPopup, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const output = path.resolve(process.argv[3]);
const { site, modules } = siteOrSkip(web);
mkdirSync(output, { recursive: true });

const cellCount = (board) => board.join('').replace(/\./g, '').length;

// Closes an ad page with its button once its countdown has run out (a rewarded one pays only then).
async function watchAd(game, title) {
  const page = await game.until(`the ${title} page`, (now) => now.ad && now.ad.title === title);
  await game.page.screenshot({ path: path.join(output, `game_tour_ad_${title.replace(/ /g, '_')}.png`) });
  await game.until('the ad countdown to run out', (now) => now.ad && now.ad.countdown_over, 15000);
  await game.tap(game.css(page.ad.close));
  await game.until('the ad page to close', (now) => !now.ad);
}

const server = await serve(site);
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    if (!localStorage.getItem('shiftstack.prefs.Tutorial')) localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}');
  });
  const game = await GamePage.open(context, server.url + '?trace&seed=7');
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  await game.settled();
  await game.tapControl('board_large');
  await game.tapControl('start');
  let now = await game.settled();
  assert.equal(now.popup, 'none');
  assert.deepEqual([now.board.length, now.board[0].length], [12, 10]);
  assert.deepEqual(now.boosters, [3, 3, 3]);
  ok('a tap on the large board and on start begins a game of 10 by 12');

  // The hammer takes one block.
  const block = blocksOf(now.board).find((b) => b.movable);
  const boardBefore = now.board;
  await game.tapControl('booster1');
  await game.tap(game.cell(block.x, block.row));
  now = await game.until('the hammer to be spent', (seen) => seen.boosters[0] === 2);
  now = await game.settled();
  assert.notDeepEqual(now.board, boardBefore);
  ok(`the hammer's charge is spent on a block (${now.boosters})`);

  // The row booster takes the whole row of the block tapped.
  const rowBefore = now.board[now.board.length - 1];
  await game.tapControl('booster2');
  await game.tap(game.cell(blocksOf(now.board).find((b) => b.row === 0).x, 0));
  now = await game.until('the row booster to be spent', (seen) => seen.boosters[1] === 2);
  now = await game.settled();
  assert.notEqual(now.board[now.board.length - 1], rowBefore);
  ok(`the row booster's charge is spent on the bottom row (${now.boosters})`);

  // The free move puts a block anywhere it fits: here one row above the stack.
  const top = Math.max(...blocksOf(now.board).map((b) => b.row));
  const lifted = blocksOf(now.board).find((b) => b.movable && b.row === top);
  await game.tapControl('booster3');
  await game.dragCell([lifted.x, lifted.row], [lifted.x, top + 1]);
  now = await game.until('the free move to be spent', (seen) => seen.boosters[2] === 2);
  ok(`the free move's charge is spent on a block moved up a row (${now.boosters})`);

  now = await playUntilPopup(game);
  await game.page.screenshot({ path: path.join(output, 'game_tour_first_end.png') });
  assert.ok(['gameover', 'secondchance'].includes(now.popup), now.popup);
  if (now.popup === 'secondchance') {
    await game.tapControl('game_end');
    now = await game.until('the game-over popup', (seen) => seen.popup === 'gameover');
  }
  ok(`the first game ends with the game-over popup (score ${now.score})`);

  // The rewarded videos load about a minute after launch; the next game is played once they have.
  await game.console.waitFor((line) => line.event === 'load_rewardedvideo', 90000);
  await game.tapControl('restart');
  const afterRestart = await game.until('a new game or an interstitial', (seen) => seen.ad || (seen.popup === 'none' && seen.state === 'PLAY'));
  if (afterRestart.ad) {
    await watchAd(game, afterRestart.ad.title);
    ok(`an ${afterRestart.ad.title.toLowerCase()} page shows between the games and closes with its button`);
  }
  now = await playUntilPopup(game);
  assert.equal(now.popup, 'secondchance');
  await game.page.screenshot({ path: path.join(output, 'game_tour_second_chance.png') });
  const before = cellCount(now.board);
  await game.tapControl('watch_ad');
  await watchAd(game, 'Rewarded video');
  now = await game.until('play to go on', (seen) => seen.popup === 'none' && seen.state === 'PLAY' && seen.waits_for_player);
  assert.ok(cellCount(now.board) < before, 'the second chance swept the upper rows away');
  ok(`the second chance is offered, its video watched to the end, and play goes on (${before} cells, then ${cellCount(now.board)})`);

  // A game offers two second chances; this time the offer is declined.
  now = await playUntilPopup(game);
  assert.equal(now.popup, 'secondchance');
  await game.tapControl('game_end');
  now = await game.until('the game-over popup', (seen) => seen.popup === 'gameover');
  await game.settled();
  await game.page.screenshot({ path: path.join(output, 'game_tour_game_over.png') });
  await game.tapControl('menu');
  await game.until('the menu', (seen) => seen.popup === 'menu');
  assert.deepEqual(game.console.errors, []);
  ok('the next offer declined, the game ends and its popup leads back to the menu');
  await context.close();
});
await browser.close();
server.close();
process.exit(failed);
