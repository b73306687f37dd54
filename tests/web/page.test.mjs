// The page as a viewer meets it: the question, the gesture its answer gives, and the canvas that
// No and Yes give.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {sleep, withBrowser} from './support/browser.mjs';
import {settled} from './support/expect.mjs';
import {SITE, serve} from './support/site.mjs';

const QUESTION = 'Would you like to run in full screen mode?';
const PICTURE = {width: 640, height: 480};

// The answer, the device pixel ratio, and the canvas that the page then shows: its CSS size and
// place in the 800 x 600 viewport, its backing store, and whether it is in full screen. Yes
// draws at the screen's own pixel size.
const ANSWERS = [
  {button: 'no', scale: 1, fullScreen: false},
  {button: 'no', scale: 2, fullScreen: false},
  {button: 'yes', scale: 1, fullScreen: true},
];

const CANVAS = `(() => {
  const canvas = document.querySelector('canvas#show');
  const box = canvas.getBoundingClientRect();
  return {css: [box.left, box.top, box.width, box.height], store: [canvas.width, canvas.height],
          fullScreen: document.fullscreenElement === canvas};
})()`;

function expectedCanvas({scale, fullScreen}, screen) {
  if (fullScreen) {
    return {css: [0, 0, screen.width, screen.height],
            store: [screen.width * scale, screen.height * scale], fullScreen};
  }
  return {css: [(800 - PICTURE.width) / 2, (600 - PICTURE.height) / 2, PICTURE.width,
                PICTURE.height], store: [PICTURE.width * scale, PICTURE.height * scale], fullScreen};
}

let site;
before(async () => { site = await serve(SITE); });
after(() => site?.close());

for (const answer of ANSWERS) {
  test(`${answer.button} at device pixel ratio ${answer.scale}: the question, then the canvas ` +
       `${answer.fullScreen ? 'in full screen' : 'of 640 x 480 CSS pixels'}, sound only after ` +
       'the click', {timeout: 90_000}, () =>
    withBrowser({viewport: {width: 800, height: 600, deviceScaleFactor: answer.scale}},
      async (browser) => {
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
        const expected = expectedCanvas(answer, screen);
        assert.deepEqual(await settled(() => browser.ask(CANVAS), expected), expected);
        const audio = await settled(() => browser.audioStates(), ['running'], 10);
        assert.ok(audio.includes('running'), `no sound after the click: ${audio}`);
        const stats = await browser.ask('window.vellmoraStats');
        console.log(`${answer.button}, ratio ${answer.scale}: screen ${screen.width} x ` +
          `${screen.height}, canvas ${JSON.stringify(expected)}; first frame ` +
          `${stats.firstFrameAfterClickMs?.toFixed(0)} ms after the click`);
      }));
}
