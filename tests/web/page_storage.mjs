// The game's page and its storage in headless Chromium, on a phone: two tabs of the page never lose each
// other's progress (a best score earned in one stays when an older tab starts a game; a game in progress
// is one tab's, and the tab that lost it is told once); a storage that refuses writes is still read; bad
// stored values are left out, each said once, and never written again.
// node page_storage.mjs BUILD_WEB_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, slide, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const { site, modules } = siteOrSkip(web);

const item = (key) => `shiftstack.prefs.${key}`;
const stored = (game, key) => game.page.evaluate((name) => localStorage.getItem(name), item(key));

async function atMenu(game) {
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start);
  return game.settled();
}

async function startSmall(game) {
  await game.tapControl('board_small');
  await game.tapControl('start');
  await game.until('a game', (now) => now.state === 'PLAY' && now.popup === 'none');
  return game.settled();
}

async function slideOnce(game, options) {
  const before = game.now();
  const move = slide(before.board, options);
  assert.ok(move, `no block can slide on ${JSON.stringify(before.board)}`);
  await game.dragCell(...move);
  await game.until('the move to change the board',
    (now) => now.state === 'PLAY' && JSON.stringify(now.board) !== JSON.stringify(before.board));
  return game.settled();
}

const server = await serve(site);
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  {
    const context = await browser.newContext(phone);
    const first = await GamePage.open(context, server.url + '?trace&seed=3');
    const second = await GamePage.open(context, server.url + '?trace&seed=3');
    await atMenu(first);
    await atMenu(second);
    // The lesson's first drag clears a row: the first tab's best score.
    await startSmall(first);
    await first.dragCell([3, 1], [5, 1]);
    const earned = await first.until('the row to clear', (now) => now.score > 0 && now.state === 'PLAY');
    await first.settled();
    assert.ok(earned.best > 0);
    assert.equal(await stored(first, 'BestScore8x8'), JSON.stringify({ int: earned.best }));
    // The second tab, open since before, starts a game of its own.
    const started = await startSmall(second);
    await second.frames(5);
    assert.equal(started.best, earned.best, 'the older tab shows the best score the other earned');
    assert.equal(await stored(second, 'BestScore8x8'), JSON.stringify({ int: earned.best }));
    assert.deepEqual([...first.console.errors, ...second.console.errors], []);
    ok(`a best score earned in one tab (${earned.best}) stays when an older tab starts a game`);
    await context.close();
  }

  {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      if (!localStorage.getItem('shiftstack.prefs.Tutorial')) localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}');
    });
    const first = await GamePage.open(context, server.url + '?trace&seed=5');
    await atMenu(first);
    await startSmall(first);
    await slideOnce(first);
    const second = await GamePage.open(context, server.url + '?trace&seed=6');
    const menu = await atMenu(second);
    assert.ok(menu.controls.continue, 'the second tab does not offer the game the first one saved');
    await second.tapControl('continue');
    await second.until('the game continued', (now) => now.state === 'PLAY' && now.popup === 'none');
    await second.settled();
    await slideOnce(second);
    const kept = await stored(second, 'SavedGame');
    // The first tab plays on with its board, another move than the second's: its saves no longer go in,
    // and it is told once.
    await slideOnce(first, { last: true });
    assert.equal(await stored(first, 'SavedGame'), kept, "the first tab's move overwrote the game the second one holds");
    await first.until('the toast', (now) => now.toast === 'This game goes on in another tab');
    await slideOnce(first);
    assert.equal(await stored(first, 'SavedGame'), kept);
    const said = first.console.lines.filter((line) => line.text.includes('held by another tab'));
    assert.equal(said.length, 1);
    assert.equal(second.console.lines.filter((line) => line.text.includes('held by another tab')).length, 0);
    ok('a game in progress is one tab\'s: the tab that lost it is told once, and its moves do not overwrite it');
    await context.close();
  }

  {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      localStorage.setItem('shiftstack.prefs.BestScore8x8', '{"int":777}');
      localStorage.setItem('shiftstack.prefs.Tutorial', '{"int":1}');
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    const game = await GamePage.open(context, server.url + '?trace&seed=3');
    await atMenu(game);
    const started = await startSmall(game);
    assert.equal(started.best, 777, 'the stored best score was not read');
    assert.ok(started.controls.booster1, 'the lesson began again: its stored end was not read');
    await slideOnce(game);
    const said = game.console.lines.filter((line) => line.text.includes('refused to store them'));
    assert.equal(said.length, 1);
    assert.deepEqual(game.console.errors, []);
    ok('a storage that refuses writes is still read (best 777, no lesson), and the refusal is said once');
    await context.close();
  }

  {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      if (window.writes) return;
      window.writes = [];
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('shiftstack.prefs', JSON.stringify({
          BestScore8x8: { int: -5 }, BestScore10x10: { int: 4294967417 }, Tutorial: { int: 1 },
          junk: { string: 'x'.repeat(3 * 1024 * 1024) },
        }));
        localStorage.setItem('shiftstack.prefs.fromANewerPage', '{"string":"theirs"}');
      }
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (name, text) {
        window.writes.push({ name, size: String(text).length });
        return setItem.call(this, name, text);
      };
    });
    const game = await GamePage.open(context, server.url + '?trace&seed=3');
    await atMenu(game);
    const started = await startSmall(game);
    assert.equal(started.best, 0, 'a negative stored best score was taken');
    await slideOnce(game);
    await game.frames(5);
    const leftOut = game.console.lines.filter((line) => line.text.includes('is left out')).map((line) => line.text);
    assert.equal(leftOut.length, 3, leftOut.join('\n'));
    assert.ok(leftOut.some((text) => text.includes('BestScore8x8') && text.includes('-5 is outside')));
    assert.ok(leftOut.some((text) => text.includes('BestScore10x10') && text.includes('does not fit in 32 bits')));
    assert.ok(leftOut.some((text) => text.includes('junk') && text.includes('more than')));
    const writes = await game.page.evaluate(() => window.writes);
    assert.ok(writes.length > 0, 'nothing was written');
    const large = writes.filter((write) => write.size > 64 * 1024);
    assert.deepEqual(large, [], 'the junk was written again');
    assert.ok(!writes.some((write) => write.name.endsWith('fromANewerPage')), 'a key the page does not know was rewritten');
    assert.equal(await stored(game, 'fromANewerPage'), '{"string":"theirs"}');
    assert.equal(await game.page.evaluate(() => localStorage.getItem('shiftstack.prefs')), null);
    assert.deepEqual(game.console.errors, []);
    ok('bad stored values are left out with one line each (a negative best, one beyond 32 bits, 3 MB of junk) and never written again');
    await context.close();
  }
});
await browser.close();
server.close();
process.exit(failed);
