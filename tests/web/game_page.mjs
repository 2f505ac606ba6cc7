// The game's page in headless Chromium on a phone (390x844 CSS pixels, device scale 3, touch): it loads
// with no console error, the menu draws with the start button where the layout puts it, and a tap on
// start begins a game. Screenshots go to OUTPUT_FOLDER; the time to the first frame is printed.
// node game_page.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { existsSync, mkdirSync } from 'node:fs';
import { serve, launch, watchConsole } from './browser_chromium.mjs';

const web = path.resolve(process.argv[2]);
const output = path.resolve(process.argv[3]);
const site = path.join(web, 'site');
const modules = path.join(web, 'node', 'node_modules');
// The page is built only with the SDL libraries, which CI leaves out: no page, nothing to test.
if (!existsSync(path.join(site, 'shiftstack.js')) || !existsSync(path.join(modules, 'playwright-core'))) {
  console.log(`no game page at ${site}: bash scripts/web.sh --with-sdl makes it`);
  process.exit(77);
}
mkdirSync(output, { recursive: true });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// The start button's centre on this screen, in CSS pixels, and a point of its green beside the white
// arrow.
const start = { x: 195, y: 602 };
const startGreen = { x: start.x - 15, y: start.y };

// Reads a page screenshot in a page of its own: how many pixels differ from the top-left one, and the
// colour at a point (in CSS pixels of the phone).
async function analyse(browser, png, point) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const result = await page.evaluate(async ({ data, x, y }) => {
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
    const at = (Math.round(y * 3) * image.width + Math.round(x * 3)) * 4;
    return { width: image.width, height: image.height, share: differing / (pixels.length / 4),
      colour: [pixels[at], pixels[at + 1], pixels[at + 2]] };
  }, { data: png.toString('base64'), x: point.x, y: point.y });
  await context.close();
  return result;
}

const server = await serve(site);
const browser = await launch(modules);
let failed = 0;
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const console = watchConsole(page);
  const navigated = Date.now();
  await page.goto(server.url);
  const firstFrame = await (async () => {
    const end = Date.now() + 20000;
    while (!console.lines.some((line) => line.text.includes('first frame presented'))) {
      if (Date.now() > end) throw new Error('no frame was presented');
      await page.waitForTimeout(10);
    }
    return Date.now() - navigated;
  })();
  process.stdout.write(`first frame ${firstFrame} ms after navigation\n`);
  // The menu has settled once the start-up reported the network.
  await console.waitFor((line) => line.event === 'network_status', 15000);
  await page.waitForTimeout(1500);
  const menu = await page.screenshot({ path: path.join(output, 'game_page_menu.png') });
  const drawn = await analyse(browser, menu, startGreen);
  assert.deepEqual([drawn.width, drawn.height], [1170, 2532]);
  assert.ok(drawn.share > 0.05, `the menu looks blank: ${(drawn.share * 100).toFixed(1)}% of it is drawn`);
  const [red, green, blue] = drawn.colour;
  assert.ok(green > red + 40 && green > blue + 40, `no start button at ${startGreen.x},${startGreen.y}: ${drawn.colour}`);
  assert.equal(console.json().some((line) => line.event === 'game_start'), false);

  await page.touchscreen.tap(start.x, start.y);
  await console.waitFor((line) => line.event === 'game_start', 10000);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(output, 'game_page_board.png') });
  assert.deepEqual(console.errors, []);
  process.stdout.write('ok: the page loads, draws the menu, and a tap on start begins a game\n');
  await context.close();
} catch (error) {
  process.stdout.write(`FAILED: ${error.stack ?? error}\n`);
  failed = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(failed);
