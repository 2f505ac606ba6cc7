// The game's page as an installable app, checked in headless Chromium the way an audit of web apps
// checks it: the manifest's fields and icons (sizes as declared, a maskable one), Chromium's own
// installability verdict, theme-color, the favicon and the iOS home-screen tags; a service worker that
// controls the page, an offline reload that plays, and a new build taken at the next launch; the loading
// screen's progress in bytes, and a failed download said with the file's name and a button that tries
// again and plays.
// node page_app.mjs BUILD_WEB_FOLDER
import assert from 'node:assert/strict';
import path from 'node:path';
import { readFileSync } from 'node:fs';
import { serve, launch } from './browser_chromium.mjs';
import { GamePage, phone, siteOrSkip, steps } from './game_page_driver.mjs';

const web = path.resolve(process.argv[2]);
const { site, modules } = siteOrSkip(web);

// Width and height of a PNG, from its header.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

async function atMenu(game, timeout) {
  await game.until('the menu', (now) => now.popup === 'menu' && now.controls.start, timeout);
  return game.settled();
}

async function plays(game) {
  await atMenu(game);
  await game.tapControl('board_small');
  await game.tapControl('start');
  await game.until('a game', (now) => now.popup === 'none' && now.state === 'PLAY');
}

async function until(what, probe, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The server's next build: the page and its service worker name another build hash.
const nextBuild = { from: null, to: null };
const server = await serve(site, {
  rewrite: (name, body) => (['/', '/service_worker.js'].includes(name) && nextBuild.from
    ? Buffer.from(body.toString().replace(`'${nextBuild.from}'`, `'${nextBuild.to}'`)) : body),
});
const browser = await launch(modules);
const failed = await steps(async (ok) => {
  {
    const context = await browser.newContext(phone);
    const game = await GamePage.open(context, server.url + '?trace&seed=3');
    await atMenu(game);
    const head = await game.page.evaluate(() => {
      const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href ?? null;
      return {
        lang: document.documentElement.lang, title: document.title, viewport: meta('viewport'),
        themeColor: meta('theme-color'), appleCapable: meta('apple-mobile-web-app-capable'),
        appleTitle: meta('apple-mobile-web-app-title'), appleStatusBar: meta('apple-mobile-web-app-status-bar-style'),
        manifest: link('manifest'), icons: [...document.querySelectorAll('link[rel="icon"]')].map((l) => l.href),
        appleIcon: link('apple-touch-icon'),
      };
    });
    assert.equal(head.lang, 'en');
    assert.equal(head.title, 'Shiftstack');
    assert.match(head.viewport, /width=device-width/);
    assert.match(head.viewport, /viewport-fit=cover/);
    assert.equal(head.appleCapable, 'yes');
    assert.equal(head.appleTitle, 'Shiftstack');
    assert.ok(head.appleStatusBar);
    const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Shiftstack');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.equal(head.themeColor, manifest.theme_color, 'the page and the manifest name different theme colours');
    const fetchBytes = async (url) => {
      const response = await fetch(url);
      assert.equal(response.status, 200, url);
      return Buffer.from(await response.arrayBuffer());
    };
    for (const icon of manifest.icons.filter((entry) => entry.type === 'image/png')) {
      const [width, height] = pngSize(await fetchBytes(new URL(icon.src, server.url).href));
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);
    }
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    for (const needed of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.includes(needed), needed);
    assert.deepEqual(pngSize(await fetchBytes(head.appleIcon)), [180, 180]);
    assert.equal(head.icons.length, 2);
    for (const icon of head.icons) await fetchBytes(icon);
    // Chromium's own verdict on the manifest and on installing the page.
    const cdp = game.cdp;
    const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // The test's browser contexts are private windows, in which nothing installs: that one is the browser's.
    const pageErrors = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
    assert.deepEqual(pageErrors, [], JSON.stringify(pageErrors));
    ok('the manifest, its icons, theme-color, the favicon and the iOS tags are as an installable app needs them');

    await until('the service worker to control the page',
      () => game.page.evaluate(() => Boolean(navigator.serviceWorker.controller)));
    const cached = await game.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, files: (await cache.keys()).map((request) => new URL(request.url).pathname + new URL(request.url).search) };
    });
    assert.equal(cached.names.length, 1);
    const build = cached.names[0].replace('shiftstack-', '');
    assert.match(build, /^[0-9a-f]{12}$/);
    for (const file of ['/', `/shiftstack.js?v=${build}`, `/shiftstack.wasm?v=${build}`, `/shiftstack.data?v=${build}`]) {
      assert.ok(cached.files.includes(file), `${file} is not cached: ${cached.files}`);
    }
    await context.setOffline(true);
    game.console.lines.length = 0;
    await game.page.reload();
    await plays(game);
    assert.deepEqual(game.console.errors, []);
    await context.setOffline(false);
    ok(`a service worker controls the page, caches build ${build}, and an offline reload plays`);

    // The next build on the server: fetched in the background while this page stays on the old one, and
    // taken once no page of the old one is open.
    const next = 'a0b1c2d3e4f5';
    Object.assign(nextBuild, { from: build, to: next });
    game.console.lines.length = 0;
    await game.page.reload();
    await atMenu(game);
    await until('the next build to be fetched', () => game.page.evaluate(async () =>
      Boolean((await navigator.serviceWorker.getRegistration()).waiting)));
    assert.ok((await game.page.evaluate(() => caches.keys())).includes(`shiftstack-${build}`));
    await game.page.close();
    const relaunched = await GamePage.open(context, server.url + '?trace&seed=3');
    await atMenu(relaunched);
    const caches = await until('the old build to go', async () => {
      const names = await relaunched.page.evaluate(() => caches.keys());
      return names.length === 1 ? names : null;
    });
    assert.deepEqual(caches, [`shiftstack-${next}`]);
    ok('a new build is fetched in the background and taken at the next launch');
    await context.close();
  }

  {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.loadingTexts = [];
      document.addEventListener('DOMContentLoaded', () => {
        const text = document.getElementById('loading-text');
        new MutationObserver(() => window.loadingTexts.push(text.textContent)).observe(text, { childList: true });
      });
    });
    let refuse = true;
    let dataFetches = 0;
    await context.route('**/shiftstack.*', async (route) => {
      const url = route.request().url();
      if (url.includes('shiftstack.data')) ++dataFetches;
      if (refuse && url.includes('shiftstack.wasm')) {
        // Refused once the data has come, so that its progress shows first.
        await new Promise((resolve) => setTimeout(resolve, 1500));
        return route.fulfill({ status: 503, body: 'busy' });
      }
      return route.continue();
    });
    const game = await GamePage.open(context, server.url + '?trace&seed=3');
    const shown = await until('the failure to be said', () => game.page.evaluate(() => {
      const detail = document.getElementById('loading-detail');
      const retry = document.getElementById('loading-retry');
      return !detail.hidden && !retry.hidden ? { text: document.getElementById('loading-text').textContent, detail: detail.textContent } : null;
    }));
    assert.equal(shown.text, 'The game could not be loaded.');
    assert.match(shown.detail, /shiftstack\.wasm came back with HTTP 503/);
    assert.ok(game.console.errors.some((line) => line.includes('shiftstack.wasm')));
    const texts = await game.page.evaluate(() => window.loadingTexts);
    const progress = texts.filter((line) => /^Loading… [0-9.]+ of [0-9.]+ MB$/.test(line));
    assert.ok(progress.length >= 2, `no progress in bytes was shown: ${texts}`);
    ok(`a failed download says which file failed and offers to try again (progress shown: ${progress.at(-1)})`);

    refuse = false;
    await game.page.click('#loading-retry');
    await plays(game);
    assert.equal(dataFetches, 1, 'trying again fetched the data that had come already');
    assert.equal(await game.page.evaluate(() => document.getElementById('loading').hidden), true);
    ok('trying again fetches what was missing and plays');
    await context.close();
  }
});
await browser.close();
server.close();
process.exit(failed);
