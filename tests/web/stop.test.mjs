// Stopping the show: Escape, in the window or in full screen, or leaving full screen. After it no
// animation frame runs and no sound plays. The page starts only at the show's beginning, so the
// show plays in real time up to two seconds into the part where the key is pressed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';

import {sleep, withBrowser} from './support/browser.mjs';
import {settled} from './support/expect.mjs';
import {SITE, serve} from './support/site.mjs';

const TIMELINE = JSON.parse(fs.readFileSync(process.env.VELLMORA_SHOW_TIMELINE, 'utf8'));
const START_MS = Object.fromEntries(TIMELINE.parts.map((part) => [part.name, part.start_ms]));

const escape = (browser) => browser.page.keyboard.press('Escape');
const STOPS = [
  {name: 'Escape in the window', button: 'no', part: 'intro', stop: escape},
  {name: 'Escape in the window', button: 'no', part: 'orbit', stop: escape},
  {name: 'Escape in the window', button: 'no', part: 'flythrough', stop: escape},
  {name: 'Escape in the window', button: 'no', part: 'credits', stop: escape},
  {name: 'Escape in full screen', button: 'yes', part: 'intro', stop: escape},
  {name: 'leaving full screen', button: 'yes', part: 'intro',
   stop: (browser) => browser.ask('document.exitFullscreen()')},
];

const FRAMES = 'window.vellmoraStats.animationFrames';
// An AudioContext that plays nothing any more.
const SILENT = ['closed', 'suspended'];

let site;
before(async () => { site = await serve(SITE); });
after(() => site?.close());

for (const {name, button, part, stop} of STOPS) {
  test(`${name} during the ${part} stops the picture and the sound`, {timeout: START_MS[part] + 90_000}, () =>
    withBrowser({}, async (browser) => {
      await browser.open(site.url);
      await browser.page.click(`#${button}`);
      await browser.waitState('playing', 30);
      const running = await settled(() => browser.audioStates(), ['running'], 10);
      assert.ok(running.includes('running'), `no sound before the stop: ${running}`);
      await sleep(START_MS[part] + 1000);
      const first = await browser.ask(FRAMES);
      await sleep(1000);
      const playing = await browser.ask(FRAMES);
      assert.ok(playing > first, `no animation frame ran while playing: ${first}, ${playing}`);

      await stop(browser);
      const audio = await settled(async () => (await browser.audioStates())
        .every((state) => SILENT.includes(state)), true, 5);
      assert.ok(audio, `sound after the stop: ${await browser.audioStates()}`);
      await sleep(300);
      const stopped = await browser.ask(FRAMES);
      await sleep(1000);
      const later = await browser.ask(FRAMES);
      console.log(`${name} during the ${part}: ${playing - first} animation frames in the second before, ` +
        `${later - stopped} in the second after; audio ${await browser.audioStates()}; page ` +
        `state "${await browser.state()}"`);
      assert.equal(later, stopped, 'animation frames ran after the stop');
    }));
}
