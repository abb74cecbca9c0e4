// What the browser test (and the web measurement under bench/) share: the built site served by
// Python's static server on 127.0.0.1, the system's Chromium driven headless with WebGL 2 on
// its software rasteriser, and a few ways of playing the game in it.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.SKYWARD_WEB_SITE || path.join(root, 'build-web/site');
export const shots = process.env.SKYWARD_WEB_SHOTS || path.join(root, 'build-web/test-shots');

// The static server: any will do, so the test uses the one the README names.
export async function serve(dir = site) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no built site in ${dir}: run scripts/web.sh`);
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the static server did not start: ' + out)), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    server.stderr.on('data', () => {}); // one line per request
    server.on('exit', (code) => reject(new Error('the static server exited with ' + code + ': ' + out)));
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

export function findChromium() {
  if (process.env.SKYWARD_CHROMIUM) return process.env.SKYWARD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (scripts/setup.sh --web installs it; SKYWARD_CHROMIUM names another)');
}

export async function launch() {
  const args = [
    // WebGL 2 without a GPU: SwiftShader, which Chromium offers only when asked.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    // This machine reaches no outside hosts; nothing should try.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-first-run',
    // As on a phone: sound waits for the player's first touch.
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox cannot run as root; nobody else needs it switched off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-chromium-')),
    protocolTimeout: 120000,
  });
}

export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
// A phone held sideways.
export const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

// Opens the game in a browser context of its own (storage starts empty) and waits for its
// first frame. Returns the page.
export async function openGame(browser, url, viewport = desktop) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  page.gameLog = log;
  await page.setViewport(viewport);
  await page.goto(url);
  await waitForFrame(page);
  return page;
}

export async function waitForFrame(page, timeout = 90000) {
  try {
    await page.waitForFunction(() => window.Module?.skyward?.scenes.length > 0, { timeout, polling: 100 });
  } catch (e) {
    throw new Error(`the game showed no frame: ${e.message}\n${(page.gameLog || []).join('\n')}`);
  }
}

export const state = (page) => page.evaluate(() => Module.skyward.state());
export const prefs = (page) => page.evaluate(() => Module.skyward.prefs());

// Where to touch a named UI element, in page pixels.
export async function elementAt(page, name) {
  const at = await page.evaluate((n) => Module.skyward.element(n), name);
  if (at.error) throw new Error(`cannot touch ${name}: ${at.error}`);
  return at;
}

// Fingers on the screen, through the browser's own touch input: touchStart and touchMove list
// the fingers down after the change, [{id, x, y}]; touchEnd lists the fingers that lift
// (none: all of them).
export async function touch(page, type, points) {
  const session = page.skywardSession || (page.skywardSession = await page.createCDPSession());
  await session.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}

// Waits until the named element would take a tap; returns where.
export async function waitForElement(page, name, timeout = 60000) {
  const start = Date.now();
  let at;
  while (Date.now() - start < timeout) {
    at = await page.evaluate((n) => Module.skyward.element(n), name);
    if (!at.error) return at;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${name} never took a tap: ${at.error}\n${(page.gameLog || []).join('\n')}`);
}

// A finger's tap on the named element, once it takes one.
export async function tap(page, name) {
  const at = await waitForElement(page, name);
  await touch(page, 'touchStart', [{ id: 0, ...at }]);
  await touch(page, 'touchEnd', []);
  return at;
}

export async function waitFor(page, what, predicate, timeout = 60000) {
  const start = Date.now();
  let last;
  while (Date.now() - start < timeout) {
    last = await state(page);
    if (predicate(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}\n${(page.gameLog || []).join('\n')}`);
}

// Colour statistics of a screenshot, measured in the page: the share of sky-blue and ground
// (green or runway grey) pixels in bands [name, top, bottom, left, right] (fractions of the
// picture), and the colour at given points (page pixels).
export async function looks(page, png, bands, points = []) {
  return page.evaluate(
    async (b64, bandList, pointList) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const at = (x, y) => {
        const i = (Math.round(y) * c.width + Math.round(x)) * 4;
        return [px[i], px[i + 1], px[i + 2]];
      };
      const sky = ([r, g2, b]) => b > 140 && b > r + 25 && b >= g2;
      const ground = ([r, g2, b]) => (g2 > r && g2 > b + 10) || (Math.abs(r - b) < 25 && Math.abs(g2 - b) < 25 && b < 170);
      const out = { width: c.width, height: c.height, bands: {}, points: [] };
      for (const [name, from, to, left = 0, right = 1] of bandList) {
        let s = 0, gr = 0, n = 0;
        for (let y = Math.floor(from * c.height); y < Math.floor(to * c.height); y += 3)
          for (let x = Math.floor(left * c.width); x < Math.floor(right * c.width); x += 3) {
            const p = at(x, y);
            s += sky(p) ? 1 : 0;
            gr += ground(p) ? 1 : 0;
            n++;
          }
        out.bands[name] = { sky: s / n, ground: gr / n };
      }
      const scale = c.width / window.innerWidth;
      for (const p of pointList) out.points.push(at(p.x * scale, p.y * scale));
      return out;
    },
    Buffer.from(png).toString('base64'),
    bands,
    points,
  );
}

export async function screenshot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name);
  const png = await page.screenshot({ path: file });
  return png;
}
