// The browser build, played in headless Chromium against Python's static server: it loads with
// a progress bar, reaches its first screen, flies with several fingers on a phone-sized touch
// screen with its sound on, stops (sound too) while its tab is hidden, keeps the saved game
// across reloads (and moves a broken one aside), plays in one tab at a time, and tells a
// browser without WebGL 2 so.
//
// Needs the site built by scripts/web.sh; run with scripts/test.sh --web. Screenshots go to
// build-web/test-shots/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './browser.mjs';

let server;
let browser;

before(async () => {
  server = await web.serve();
  browser = await web.launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the page shows a progress bar while it loads, then the game', async () => {
  const page = await browser.newPage();
  await page.setViewport(web.desktop);
  // Slow enough that the bar is seen moving (about 1.5 MB/s).
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 20,
    downloadThroughput: 1.5e6,
    uploadThroughput: 1e6,
  });
  await page.goto(server.url);
  const seen = new Set();
  let shot = false;
  for (let i = 0; i < 400; i++) {
    const bar = await page.evaluate(() => ({
      width: parseFloat(document.getElementById('bar').style.width || '0'),
      loading: !document.getElementById('loading').hidden,
      status: document.getElementById('status').textContent,
    }));
    if (!bar.loading) break;
    seen.add(Math.round(bar.width / 10));
    if (!shot && bar.width >= 30 && bar.width <= 90) {
      await web.screenshot(page, 'loading.png');
      shot = true;
      assert.match(bar.status, /Loading… [\d.]+ of [\d.]+ MB/);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.ok(shot, 'the bar was seen part-way');
  assert.ok(seen.size >= 3, `the bar moved through several steps (${[...seen]})`);
  await web.waitForFrame(page);
  await page.waitForFunction(() => document.getElementById('loading').hidden);
  // The scenes shown so far, in order: on a fast start the main menu may already be up by the
  // time the cover is seen gone, so the first one shown is what counts.
  const shown = await page.evaluate(() => Module.skyward.scenes.map((e) => e.name));
  assert.equal(shown[0], 'Startup', `the start-up scene is the first frame (${shown})`);
  const menu = await web.waitFor(page, 'the main menu', (s) => s.screen === 'MainMenu');
  assert.equal(menu.scene, 'GamePlay');
  await page.close();
});

test('a player taps through the menus to a mission on a phone held sideways', async () => {
  const page = await web.openGame(browser, server.url, web.phone);
  const s0 = await web.state(page);
  assert.equal(s0.width, 844 * 3, 'the game draws at the screen’s own pixels');
  assert.equal(s0.height, 390 * 3);

  // From the main menu to a career mission, by touch, as a player would.
  await web.waitFor(page, 'the main menu', (s) => s.screen === 'MainMenu');
  // The first launch asks for the player's consent over the main menu.
  await web.tap(page, 'ConsentAcceptButton');
  await new Promise((r) => setTimeout(r, 500));
  await web.screenshot(page, 'menu-phone.png');
  for (const [button, next] of [
    ['PlayButton', 'ModeSelection'],
    ['Mode_Career', 'LevelSelection'],
    ['PlayLevelButton', 'PlaneSelection'],
  ]) {
    await web.tap(page, button);
    await web.waitFor(page, next, (s) => s.screen === next);
  }
  await web.tap(page, 'SelectPlaneButton');
  await web.tap(page, 'SkipButton'); // the mission's intro
  const start = await web.waitFor(page, 'the flight', (s) => s.screen === 'GamePlay' && s.aircraft);
  assert.equal(start.aircraft.crashed, false);
  await web.waitForElement(page, 'Throttle');
  await web.screenshot(page, 'mission-phone.png');
  await page.close();
});

test('it flies with several fingers at once on a phone held sideways', async () => {
  const page = await web.openGame(browser, server.url + '?scene=airfield', web.phone);

  // One thumb pushes the throttle all the way up and stays there...
  const throttle = await web.elementAt(page, 'Throttle');
  const thumb = { id: 1, ...throttle };
  await web.touch(page, 'touchStart', [thumb]);
  for (let dy = 20; dy <= 200; dy += 20) await web.touch(page, 'touchMove', [{ ...thumb, y: throttle.y - dy }]);
  thumb.y = throttle.y - 200;
  await web.waitFor(page, 'speed', (s) => s.aircraft.speed > 150 || s.aircraft.flying);

  // ...while the other pulls the stick back once the aircraft is fast enough.
  const stick = await web.elementAt(page, 'Joystick');
  const other = { id: 2, ...stick };
  await web.touch(page, 'touchStart', [thumb, other]);
  await web.touch(page, 'touchMove', [thumb, { ...other, y: stick.y + 15 }]);
  await web.touch(page, 'touchMove', [thumb, { ...other, y: stick.y + 30 }]);
  const both = await web.state(page);
  assert.equal(both.touches, 2, 'two fingers are down together');
  const flying = await web.waitFor(page, 'the climb', (s) => s.aircraft.flying && s.aircraft.altitude > 15, 90000);
  assert.equal(flying.aircraft.crashed, false);
  // The stick let go levels the aircraft off, the horizon back in view.
  await web.touch(page, 'touchEnd', [{ ...other, y: stick.y + 30 }]); // the stick's finger lifts
  await web.waitFor(page, 'one finger left', (s) => s.touches === 1);
  await new Promise((r) => setTimeout(r, 3000));
  assert.ok(flying.sound.voices > 0, `the engine is heard (${JSON.stringify(flying.sound)})`);
  assert.deepEqual(await page.evaluate(() => Module.skyward.audioStates()), ['running'], 'sound is on after the touch');

  const png = await web.screenshot(page, 'flight-phone.png');
  const brake = await web.elementAt(page, 'Brake');
  // Between the HUD's panels: the sky above the middle, the ground below it.
  const look = await web.looks(page, png, [['top', 0.15, 0.3, 0.3, 0.7], ['bottom', 0.85, 1, 0.3, 0.7]], [brake]);
  assert.ok(look.bands.top.sky > 0.6, `sky above (${JSON.stringify(look.bands.top)})`);
  assert.ok(look.bands.bottom.ground > 0.4, `ground below (${JSON.stringify(look.bands.bottom)})`);
  const [r, g, b] = look.points[0];
  assert.ok(r > 140 && g < 120 && b < 120, `the HUD's brake button is drawn over the view (${[r, g, b]})`);

  await web.touch(page, 'touchEnd', []);
  await page.close();
});

test('nothing runs while the tab is hidden', async () => {
  const page = await web.openGame(browser, server.url);
  await page.bringToFront();
  const before = await web.waitFor(page, 'a few frames', (s) => s.frame > 10);
  // The player's first click lets the sound start.
  await page.mouse.click(640, 300);
  await page.waitForFunction(() => Module.skyward.audioStates().every((a) => a === 'running'));
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await page.waitForFunction(() => Module.skyward.audioStates().every((a) => a === 'suspended'));
  const hidden = await web.state(page);
  await new Promise((r) => setTimeout(r, 1500));
  const still = await web.state(page);
  assert.ok(still.frame - hidden.frame <= 1, `no frames while hidden (${hidden.frame} then ${still.frame})`);
  assert.equal(still.time, hidden.time, 'the game clock stands still');
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  const back = await web.waitFor(page, 'frames again', (s) => s.frame > still.frame + 5);
  await page.waitForFunction(() => Module.skyward.audioStates().every((a) => a === 'running'));
  assert.ok(back.time - still.time < 1.5, `the hidden time is not game time (${still.time} then ${back.time})`);
  assert.ok(before.frame > 0);
  await other.close();
  await page.close();
});

test('a reload keeps the saved game', async () => {
  // A mission's flight keeps its settings in the saved game; the page's address names one.
  const page = await web.openGame(browser, server.url + '?mission=FirstFlight');
  const toggle = await web.waitForElement(page, 'ControlToggle');
  const before = (await web.prefs(page)).ControlSettings?.value;
  await page.mouse.click(toggle.x, toggle.y);
  const changed = await page.waitForFunction(
    (was) => {
      const p = Module.skyward.prefs().ControlSettings;
      return p && p.value !== was && Module.skyward.saved() && p.value;
    },
    { timeout: 20000, polling: 100 },
    before,
  );
  const chosen = await changed.jsonValue();
  assert.ok(['JoyStick', 'Tilt'].includes(chosen), chosen);

  await page.reload();
  await web.waitForFrame(page);
  const after = await web.prefs(page);
  assert.equal(after.ControlSettings.value, chosen, 'the choice came back from the browser’s storage');
  await page.close();
});

test('a second tab of the same browser does not play from the same saved game', async () => {
  const page = await web.openGame(browser, server.url);
  const second = await page.browserContext().newPage();
  await second.setViewport(web.desktop);
  await second.goto(server.url);
  await second.waitForFunction(() => !document.getElementById('problem').hidden);
  const text = await second.evaluate(() => document.getElementById('problem-text').textContent);
  assert.match(text, /already open in another tab/);
  await page.bringToFront();
  const s = await web.waitFor(page, 'the first tab playing on', (st) => st.frame > 5);
  assert.ok(['Startup', 'GamePlay'].includes(s.scene), s.scene);
  await second.close();
  await page.close();
});

test('a broken stored game is moved aside and a fresh one started', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(web.desktop);
  // Plant a file that is not a database where the game keeps its store, before it starts.
  await page.goto(server.url + 'skyward-files.json');
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/save', 21);
        open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
          const junk = new TextEncoder().encode('this is not a saved game '.repeat(200));
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: junk }, '/save/prefs.db');
          tx.oncomplete = () => resolve();
          tx.onerror = () => reject(tx.error);
        };
      }),
  );
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  await page.goto(server.url);
  await web.waitForFrame(page);
  await page.waitForFunction(() => Module.skyward.saved() && Module.skyward.saves > 0, { polling: 100 });
  const files = await page.evaluate(() => Module.skyward.savedFiles());
  assert.ok(files.includes('prefs.db'), `a fresh store (${files})`);
  assert.ok(files.some((f) => f.startsWith('prefs.db.broken-')), `the broken one kept aside (${files})`);
  assert.ok(log.some((l) => /moved it to \/save\/prefs\.db\.broken-/.test(l)), 'the log says what happened');

  await page.reload();
  await web.waitForFrame(page);
  const again = await page.evaluate(() => Module.skyward.savedFiles());
  assert.deepEqual(again.sort(), files.sort(), 'both were stored');
  await context.close();
});

test('a browser without WebGL 2 is told so instead of a blank page', async () => {
  const page = await browser.newPage();
  await page.setViewport(web.phone);
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => !document.getElementById('problem').hidden);
  const text = await page.evaluate(() => document.getElementById('problem-text').textContent);
  assert.match(text, /needs WebGL 2/);
  await web.screenshot(page, 'no-webgl2.png');
  await page.close();
});
