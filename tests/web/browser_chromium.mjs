// Shared by the Chromium tests: a static server for a folder on 127.0.0.1 and Debian's chromium driven by
// playwright-core (never a downloaded browser), headless, with the page's console lines kept.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// `files.rewrite(name, body)`, when given, may change what a file's request gets (a test's next build).
export async function serve(folder, files = {}) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    try {
      const read = await readFile(file);
      const body = files.rewrite ? files.rewrite(name, read) : read;
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launch(modules) {
  const { chromium } = require(path.join(modules, 'playwright-core'));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  // Chromium's sandbox refuses to run as root.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath, headless: true, args });
}

// Console lines of a page, and a wait for the first JSON line that matches.
export function watchConsole(page) {
  const lines = [];
  const errors = [];
  page.on('console', (message) => {
    lines.push({ type: message.type(), text: message.text() });
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  const json = () => lines.flatMap((line) => { try { return [JSON.parse(line.text)]; } catch { return []; } });
  return {
    lines, errors, json,
    async waitFor(match, timeout = 10000) {
      const end = Date.now() + timeout;
      for (;;) {
        const found = json().filter(match);
        if (found.length) return found[found.length - 1];
        if (Date.now() > end) throw new Error('no console line came that matches ' + match);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
  };
}
