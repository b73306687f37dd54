// The page as a viewer meets it: the question, the gesture its answer gives, and the canvas that
// No and Yes give.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {sleep, withBrowser} from './support/browser.mjs';
import {settled} from './support/expect.mjs';
import {readPng} from './support/png.mjs';
import {SITE, serve} from './support/site.mjs';

const QUESTION = 'Would you like to run in full screen mode?';
const PICTURE = {width: 640, height: 480};

// The answer, the device pixel ratio, and the canvas that the page then shows: its CSS size and
// place, its backing store, and whether it is in full screen. No: in the middle of an 800 x 600
// viewport. Yes, on a 16:9 screen: over all of it, drawn at the screen's own pixels, 4:3 with
// bars at the sides.
const ANSWERS = [
  {button: 'no', scale: 1, fullScreen: false},
  {button: 'no', scale: 2, fullScreen: false},
  {button: 'yes', scale: 1, fullScreen: true},
];
const VIEWPORT = {width: 800, height: 600};
const SHOTS = process.env.VELLMORA_WEB_SHOTS;
const SCREEN = {width: 1280, height: 720};

function browserOptions({scale, fullScreen}) {
  return fullScreen ? {viewport: null, args: [`--screen-info={${SCREEN.width}x${SCREEN.height}}`]} :
    {viewport: {...VIEWPORT, deviceScaleFactor: scale}};
}

const CANVAS = `(() => {
  const canvas = document.querySelector('canvas#show');
  const box = canvas.getBoundingClientRect();
  return {css: [box.left, box.top, box.width, box.height], store: [canvas.width, canvas.height],
          fullScreen: document.fullscreenElement === canvas};
})()`;

function expectedCanvas({scale, fullScreen}) {
  if (fullScreen) {
    const height = SCREEN.height * scale;
    return {css: [0, 0, SCREEN.width, SCREEN.height], store: [height * 4 / 3, height], fullScreen};
  }
  return {css: [(VIEWPORT.width - PICTURE.width) / 2, (VIEWPORT.height - PICTURE.height) / 2,
                PICTURE.width, PICTURE.height],
          store: [PICTURE.width * scale, PICTURE.height * scale], fullScreen};
}

// The picture in full screen, once the logo has begun to fade in, on a screenshot that is kept:
// lit between the bars, and the bars from the screen's edges to the picture's black.
async function checkBars(browser) {
  await sleep(1500);
  const file = path.join(SHOTS, 'full-screen.png');
  fs.mkdirSync(SHOTS, {recursive: true});
  await browser.page.screenshot({path: file});
  const {width, height, rgb} = readPng(file);
  assert.deepEqual([width, height], [SCREEN.width, SCREEN.height]);
  const bar = (SCREEN.width - SCREEN.height * 4 / 3) / 2;
  const lit = {bars: 0, picture: 0};
  for (let i = 0; i < width * height; i++) {
    const x = i % width;
    if (rgb[3 * i] || rgb[3 * i + 1] || rgb[3 * i + 2]) {
      lit[x < bar || x >= width - bar ? 'bars' : 'picture']++;
    }
  }
  assert.ok(lit.picture > 0, 'the picture is black');
  assert.equal(lit.bars, 0, `${lit.bars} pixels of the bars are not black`);
}

let site;
before(async () => { site = await serve(SITE); });
after(() => site?.close());

for (const answer of ANSWERS) {
  test(`${answer.button} at device pixel ratio ${answer.scale}: the question, then the canvas ` +
       `${answer.fullScreen ? 'in full screen' : 'of 640 x 480 CSS pixels'}, sound only after ` +
       'the click', {timeout: 90_000}, () =>
    withBrowser(browserOptions(answer), async (browser) => {
        await browser.open(site.url);
        const question = await browser.ask(`[...document.querySelectorAll(
          '#question .caption, #question .text, #yes, #no')].map((e) => e.textContent.trim())`);
        assert.deepEqual(question, ['Vellmora', QUESTION, 'Yes', 'No']);
        // The music is downloaded and decoded by now; without a gesture it must not play.
        await sleep(500);
        assert.ok(!(await browser.audioStates()).includes('running'),
          `sound before the click: ${await browser.audioStates()}`);

        await browser.page.click(`#${answer.button}`);
        await browser.waitState('playing', 30);
        const screen = await browser.ask('({width: screen.width, height: screen.height})');
        if (answer.fullScreen) assert.deepEqual(screen, SCREEN, 'the screen Chromium was given');
        const expected = expectedCanvas(answer);
        assert.deepEqual(await settled(() => browser.ask(CANVAS), expected), expected);
        if (answer.fullScreen) await checkBars(browser);
        const audio = await settled(() => browser.audioStates(), ['running'], 10);
        assert.ok(audio.includes('running'), `no sound after the click: ${audio}`);
        const stats = await browser.ask('window.vellmoraStats');
        console.log(`${answer.button}, ratio ${answer.scale}: screen ${screen.width} x ` +
          `${screen.height}, canvas ${JSON.stringify(expected)}; first frame ` +
          `${stats.firstFrameAfterClickMs?.toFixed(0)} ms after the click`);
      }));
}
