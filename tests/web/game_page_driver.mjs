// Plays the game's page in headless Chromium as a finger would, on a phone (390x844 CSS pixels, device
// scale 3, touch). The page is opened with `?trace`, so it prints a JSON line whenever what the player sees
// changes: the game's state, its board, the controls a finger can press and where the board's cells lie.
// Touches go through the browser's own touch input (the DevTools protocol's touch events), a frame or more
// apart, as a finger's are.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { watchConsole } from './browser_chromium.mjs';

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The site and the node modules, or an exit: 77 (skipped) where the page is not built, 1 where CI needs it.
export function siteOrSkip(web) {
  const site = path.join(web, 'site');
  const modules = path.join(web, 'node', 'node_modules');
  if (!existsSync(path.join(site, 'shiftstack.js')) || !existsSync(path.join(modules, 'playwright-core'))) {
    console.log(`no game page at ${site}: bash scripts/web.sh makes it`);
    process.exit(process.env.SHIFTSTACK_WEB_REQUIRED ? 1 : 77);
  }
  return { site, modules };
}

// Each test's own steps, each reported as it passes; the first failure ends the test with exit 1.
export async function steps(body) {
  try {
    await body((name) => process.stdout.write(`ok: ${name}\n`));
    return 0;
  } catch (error) {
    process.stdout.write(`FAILED: ${error.stack ?? error}\n`);
    return 1;
  }
}

let frontPage = null;

export class GamePage {
  // `scale`: the device scale of the context the page is in.
  constructor(page, scale = phone.deviceScaleFactor) {
    this.page = page;
    this.scale = scale;
    this.console = watchConsole(page);
  }

  static async open(context, url, { scale } = {}) {
    const game = new GamePage(await context.newPage(), scale);
    await game.page.goto(url);
    game.cdp = await context.newCDPSession(game.page);
    return game;
  }

  traces() {
    return this.console.json().filter((line) => line.trace).map((line) => line.trace);
  }

  // What the player sees now (the latest trace line).
  now() {
    const all = this.traces();
    if (!all.length) throw new Error('the page printed no trace line');
    return all[all.length - 1];
  }

  // Waits until what the player sees matches; returns it.
  async until(what, match, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const all = this.traces();
      if (all.length && match(all[all.length - 1])) return all[all.length - 1];
      if (Date.now() > end) {
        const last = all.length ? JSON.stringify(all[all.length - 1]) : 'no trace line';
        throw new Error(`waited ${timeout} ms for ${what}; the page shows ${last}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }

  // The game waiting for the player (the board at rest in play, or a popup's choice) with no ad over it,
  // and nothing else changing for a moment.
  async settled(timeout = 20000) {
    let seen = -1;
    let since = 0;
    return this.until('the game to wait for the player', (now) => {
      const count = this.traces().length;
      if (now.ad || !(now.waits_for_player || now.popup === 'menu')) {
        seen = -1;
        return false;
      }
      if (count !== seen) { seen = count; since = Date.now(); return false; }
      return Date.now() - since > 300;
    }, timeout);
  }

  async frames(count = 3) {
    await this.page.evaluate((n) => new Promise((resolve) => {
      const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
      next(n);
    }), count);
  }

  // Screen pixels (from the top-left) to the page's CSS pixels.
  css([x, y]) { return { x: x / this.scale, y: y / this.scale }; }

  // The centre of cell (column, row) of the board, in CSS pixels.
  cell(column, row) {
    const { cells } = this.now();
    return this.css([cells.x0 + column * cells.dx, cells.y0 + row * cells.dy]);
  }

  control(name) {
    const at = this.now().controls[name];
    if (!at) throw new Error(`no control ${name} a finger can press; the page shows ${JSON.stringify(this.now().controls)}`);
    return this.css(at);
  }

  async touch(type, points) {
    // Touches sent to a tab behind another take the browser tens of seconds: the touched tab comes first.
    if (frontPage !== this.page) {
      await this.page.bringToFront();
      frontPage = this.page;
    }
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((point, id) => ({ x: point.x, y: point.y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(point) {
    await this.touch('touchStart', [point]);
    await this.frames();
    await this.touch('touchEnd', []);
    await this.frames();
  }

  async tapControl(name) { await this.tap(this.control(name)); }

  // A finger put down at `from`, moved to `to` over several frames, and lifted; with `secondFinger`, a
  // second finger touches there once the first is down and both lift together.
  async drag(from, to, { secondFinger } = {}) {
    await this.touch('touchStart', [from]);
    await this.frames();
    const held = secondFinger ? [secondFinger] : [];
    if (secondFinger) {
      await this.touch('touchStart', [from, ...held]);
      await this.frames();
    }
    const moves = 8;
    for (let i = 1; i <= moves; ++i) {
      const at = { x: from.x + ((to.x - from.x) * i) / moves, y: from.y + ((to.y - from.y) * i) / moves };
      await this.touch('touchMove', [at, ...held]);
      await this.frames(1);
    }
    await this.frames();
    await this.touch('touchEnd', []);
    await this.frames();
  }

  async dragCell(from, to, options) {
    await this.drag(this.cell(...from), this.cell(...to), options);
  }
}

// The blocks of a board picture (top row first, as the trace gives it): column, row, width, and whether the
// player may slide it (chained blocks stay put).
export function blocksOf(board) {
  const blocks = [];
  board.forEach((line, index) => {
    const row = board.length - 1 - index;
    for (let x = 0; x < line.length;) {
      const c = line[x];
      if (c === '.') { ++x; continue; }
      const closing = { '<': '>', '[': ']', '(': ')', '{': '}' }[c];
      const width = closing ? line.indexOf(closing, x) - x + 1 : 1;
      blocks.push({ x, row, width, movable: !'#@[{'.includes(c) });
      x += width;
    }
  });
  return blocks;
}

const occupied = (board, x, row) => blocksOf(board).some((b) => b.row === row && x >= b.x && x < b.x + b.width);

// A block that can slide one cell (right if it may, else left), as [from, to] cells; none when no block can.
// The first such block from the top left, or with `last` the first from the bottom right.
export function slide(board, { last = false } = {}) {
  const width = board[0].length;
  const movable = blocksOf(board).filter((block) => block.movable);
  for (const b of last ? movable.reverse() : movable) {
    if (b.x + b.width < width && !occupied(board, b.x + b.width, b.row)) return [[b.x, b.row], [b.x + 1, b.row]];
    if (b.x > 0 && !occupied(board, b.x - 1, b.row)) return [[b.x, b.row], [b.x - 1, b.row]];
  }
  return null;
}

// Slides blocks until a popup shows; returns the game as the popup finds it.
export async function playUntilPopup(game) {
  for (let move = 0; move < 80; ++move) {
    const now = await game.settled();
    if (now.popup !== 'none') return now;
    const cells = slide(now.board);
    assert.ok(cells, `no block can slide on ${JSON.stringify(now.board)}`);
    await game.dragCell(...cells);
  }
  throw new Error('eighty moves and the game still goes on');
}
