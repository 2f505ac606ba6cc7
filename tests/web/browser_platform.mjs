// The browser's own platform pieces in headless Chromium, on the probe page: preferences kept across a
// reload because the page's closing writes them, a storage the browser refuses leaving them in memory
// with one console line, the page's events (hidden, shown, back from Escape and from the browser's back),
// and the main loop running frames without blocking the page.
// node browser_platform.mjs BUILD_WEB_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { existsSync } from 'node:fs';
import { serve, launch, watchConsole } from './browser_chromium.mjs';

const web = path.resolve(process.argv[2]);
const probe = path.join(web, 'probe');
const modules = path.join(web, 'node', 'node_modules');
if (!existsSync(path.join(probe, 'browser_platform_probe.js')) || !existsSync(path.join(modules, 'playwright-core'))) {
  console.log(`no browser build at ${web}: bash scripts/web.sh makes it`);
  process.exit(process.env.SHIFTSTACK_WEB_REQUIRED ? 1 : 77);
}

const server = await serve(probe);
const browser = await launch(modules);
let passed = 0;
let failed = 0;
async function check(name, body) {
  const context = await browser.newContext();
  try {
    await body(context);
    console.log(`ok: ${name}`);
    ++passed;
  } catch (error) {
    console.log(`FAILED: ${name}\n${error.stack ?? error}`);
    ++failed;
  } finally {
    await context.close();
  }
}

await check('the page runs frames, and a reload finds what its closing kept', async (context) => {
  const page = await context.newPage();
  const console = watchConsole(page);
  await page.goto(server.url);
  assert.deepEqual(await console.waitFor((line) => line.probe === 'start'), { probe: 'start', visits: 1, persistent: true });
  await console.waitFor((line) => line.probe === 'frames');
  // Nothing is written until the page hides or closes.
  assert.equal(await page.evaluate(() => localStorage.getItem('shiftstack.prefs.visits')), null);
  await page.reload();
  await console.waitFor((line) => line.probe === 'start' && line.visits === 2);
  assert.deepEqual(console.errors, []);
});

await check('hidden, shown and the back gesture reach the app', async (context) => {
  const page = await context.newPage();
  const console = watchConsole(page);
  await page.goto(server.url);
  await console.waitFor((line) => line.probe === 'frames');
  const setVisibility = (state) => page.evaluate((value) => {
    Object.defineProperty(document, 'visibilityState', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await setVisibility('hidden');
  await console.waitFor((line) => line.event === 'hidden');
  // Hiding wrote the preferences at once.
  assert.equal(await page.evaluate(() => localStorage.getItem('shiftstack.prefs.visits')), '{"int":1}');
  await setVisibility('visible');
  await console.waitFor((line) => line.event === 'shown');
  await page.keyboard.press('Escape');
  await page.evaluate(() => history.back());
  await page.waitForTimeout(300);
  const events = console.json().filter((line) => line.probe === 'page').map((line) => line.event);
  assert.deepEqual(events, ['hidden', 'shown', 'back', 'back']);
  // The back gesture leaves the player on the page.
  assert.equal(page.url(), server.url);
  assert.deepEqual(console.errors, []);
});

await check('a storage the browser refuses keeps the preferences in memory, said once', async (context) => {
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
  });
  const page = await context.newPage();
  const console = watchConsole(page);
  await page.goto(server.url);
  assert.deepEqual(await console.waitFor((line) => line.probe === 'start'), { probe: 'start', visits: 1, persistent: false });
  await console.waitFor((line) => line.probe === 'frames');
  const said = console.lines.filter((line) => line.text.includes('kept in memory for this visit'));
  assert.equal(said.length, 1);
  assert.deepEqual(console.errors, []);
});

await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
