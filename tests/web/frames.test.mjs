// The browser's frames against the native offscreen frames at the same show times, in each part
// and near its boundaries, drawn on the same fixed schedule: each channel within 2 levels on at
// least 99.5 % of the pixels.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {promisify} from 'node:util';

import {withBrowser} from './support/browser.mjs';
import {readPng, writePng} from './support/png.mjs';
import {SITE, serve} from './support/site.mjs';

const CAPTURE = process.env.VELLMORA_CAPTURE;
const SHOTS = process.env.VELLMORA_WEB_SHOTS;
// The intro, the orbit part and the ring's entrance, the flythrough, the credits: the times lie
// on the 60 Hz schedule, a few just past a part's start.
const TIMES = [3500, 7050, 20000, 37500, 65050, 70000, 100050, 102000];
const WIDTH = 640;
const HEIGHT = 480;
const LEVELS = 2;
const LARGEST_SHARE_OFF = 0.005;

// A browser frame (RGBA) against a native one (RGB): the largest difference in any channel, the
// share of pixels with a channel more than LEVELS off, and the differences as an RGB picture.
function compare(rgba, rgb) {
  let worst = 0;
  let off = 0;
  const difference = Buffer.alloc(WIDTH * HEIGHT * 3);
  for (let i = 0; i < WIDTH * HEIGHT; i++) {
    let pixelWorst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(rgba[4 * i + c] - rgb[3 * i + c]);
      difference[3 * i + c] = Math.min(255, d * 16);
      pixelWorst = Math.max(pixelWorst, d);
    }
    worst = Math.max(worst, pixelWorst);
    if (pixelWorst > LEVELS) off++;
  }
  return {worst, share: off / (WIDTH * HEIGHT), difference};
}

// The capture tool's frames of TIMES, drawn beside the browser's; resolves to a reader of them.
async function nativeFrames(dir) {
  const started = Date.now();
  await promisify(execFile)(CAPTURE, ['frames', dir, '--at', TIMES.join(',')],
    {cwd: path.dirname(CAPTURE), maxBuffer: 1 << 20});
  console.log(`native frames in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  return (ms) => readPng(path.join(dir, `frame-${String(ms).padStart(6, '0')}.png`));
}

test('browser frames match the native frames', {timeout: 600_000}, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmora-frames-'));
  const server = await serve(SITE);
  let drawing;
  try {
    drawing = nativeFrames(dir);
    await withBrowser({}, async (browser) => {
      const started = Date.now();
      await browser.page.goto(`${server.url}?at=${TIMES.join(',')}`);
      await browser.waitState('drawn', 480);
      console.log(`browser frames in ${((Date.now() - started) / 1000).toFixed(1)} s`);
      const native = await drawing;
      fs.mkdirSync(SHOTS, {recursive: true});
      for (const ms of TIMES) {
        await t.test(`${ms} ms`, async () => {
          const rgba = Buffer.from(await browser.ask(`(() => {
            const frame = window.vellmoraFrames[${ms}];
            let text = '';
            for (let i = 0; i < frame.length; i += 0x8000) {
              text += String.fromCharCode.apply(null, frame.subarray(i, i + 0x8000));
            }
            return btoa(text);
          })()`), 'base64');
          assert.equal(rgba.length, WIDTH * HEIGHT * 4, 'the frame is not 640 x 480 RGBA');
          const reference = native(ms);
          assert.deepEqual([reference.width, reference.height], [WIDTH, HEIGHT]);
          const rgb = Buffer.alloc(WIDTH * HEIGHT * 3);
          for (let i = 0; i < WIDTH * HEIGHT; i++) rgba.copy(rgb, 3 * i, 4 * i, 4 * i + 3);
          writePng(path.join(SHOTS, `frame-${ms}-browser.png`), WIDTH, HEIGHT, rgb);
          const {worst, share, difference} = compare(rgba, reference.rgb);
          console.log(`${ms} ms: the worst channel ${worst} levels off; ` +
            `${(share * 100).toFixed(3)} % of the pixels more than ${LEVELS} off`);
          if (share > LARGEST_SHARE_OFF) {
            writePng(path.join(SHOTS, `frame-${ms}-difference.png`), WIDTH, HEIGHT, difference);
          }
          assert.ok(share <= LARGEST_SHARE_OFF,
            `${(share * 100).toFixed(3)} % of the pixels off at ${ms} ms`);
        });
      }
    });
  } finally {
    // The capture tool finishes in its folder before that goes, also when the browser failed.
    await drawing?.catch(() => {});
    await server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
