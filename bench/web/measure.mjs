// The browser build's figures beside the desktop build's, on this machine:
//   download   what the page fetches (compressed, as sent) against the desktop install, gzipped
//   start      navigation to the first frame of the first screen, against the desktop
//              program's start to its first frame (headless, the same screen)
//   flight     milliseconds per frame in a mission's flight at 1280x720: headless Chromium
//              on SwiftShader against the desktop build headless on Mesa's llvmpipe
// Needs scripts/web.sh and the desktop build (scripts/build.sh). Run:
//   node bench/web/measure.mjs            (from the project root; prints one JSON object)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as web from '../../tests/web/browser.mjs';

const MISSION = process.env.SKYWARD_MEASURE_MISSION || 'FirstFlight';
const desktopExe = path.join(web.root, 'build/app/skyward');

async function browserFigures() {
  const server = await web.serve();
  const browser = await web.launch();
  try {
    // The download, counted as the network layer saw it.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(web.desktop);
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    let bytes = 0;
    session.on('Network.loadingFinished', (e) => (bytes += e.encodedDataLength));
    await page.goto(server.url);
    await web.waitForFrame(page);
    const firstFrame = await page.evaluate(() => Module.skyward.scenes[0].time);
    await page.close();
    await context.close();

    const flight = await web.openGame(browser, server.url + '?mission=' + MISSION, web.desktop);
    await web.waitFor(flight, 'the flight', (s) => s.time > 3);
    await flight.evaluate(() => Module.skyward.resetFrameTimes());
    await new Promise((r) => setTimeout(r, 6000));
    const times = await flight.evaluate(() => Module.skyward.frameTimes());
    await flight.close();
    return { downloadBytes: bytes, firstFrameMs: Math.round(firstFrame), flight: times };
  } finally {
    await browser.close();
    server.close();
  }
}

function seconds(args) {
  const start = process.hrtime.bigint();
  execFileSync(desktopExe, args, { stdio: 'ignore', env: { ...process.env, SKYWARD_DATA_DIR: fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-measure-')) } });
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function desktopFigures() {
  if (!fs.existsSync(desktopExe)) return { error: 'no desktop build (scripts/build.sh)' };
  // The install a desktop player would download, gzipped.
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-install-'));
  execFileSync('cmake', ['--install', path.join(web.root, 'build'), '--prefix', prefix], { stdio: 'ignore' });
  const tgz = path.join(prefix, '..', path.basename(prefix) + '.tar.gz');
  execFileSync('tar', ['-czf', tgz, '-C', prefix, '.']);
  const installBytes = fs.statSync(tgz).size;
  // Start to first frame of the first screen; and the frames of a flight, the short run's start
  // taken off the long one's.
  const start = seconds(['--headless', '--scene', 'airfield', '--frames', '1']);
  const short = seconds(['--headless', '--mission', MISSION, '--frames', '180']);
  const long = seconds(['--headless', '--mission', MISSION, '--frames', '540']);
  return { installBytesGz: installBytes, firstFrameMs: Math.round(start * 1000), flightMsPerFrame: ((long - short) * 1000) / 360 };
}

const result = { mission: MISSION, cores: os.cpus().length, browser: await browserFigures(), desktop: desktopFigures() };
console.log(JSON.stringify(result, null, 1));
