// Stopping the show: Escape, in the window or in full screen, or leaving full screen. After it no
// animation frame runs and no sound plays. The page starts only at the show's beginning, so the
// stops come during the intro.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {sleep, withBrowser} from './support/browser.mjs';
import {settled} from './support/expect.mjs';
import {SITE, serve} from './support/site.mjs';

const STOPS = [
  {name: 'Escape in the window', button: 'no', stop: (browser) => browser.page.keyboard.press('Escape')},
  {name: 'Escape in full screen', button: 'yes',
   stop: (browser) => browser.page.keyboard.press('Escape')},
  {name: 'leaving full screen', button: 'yes', stop: (browser) => browser.ask('document.exitFullscreen()')},
];

const FRAMES = 'window.vellmoraStats.animationFrames';
// An AudioContext that plays nothing any more.
const SILENT = ['closed', 'suspended'];

let site;
before(async () => { site = await serve(SITE); });
after(() => site?.close());

for (const {name, button, stop} of STOPS) {
  test(`${name} stops the picture and the sound`, {timeout: 90_000}, () =>
    withBrowser({}, async (browser) => {
      await browser.open(site.url);
      await browser.page.click(`#${button}`);
      await browser.waitState('playing', 30);
      const running = await settled(() => browser.audioStates(), ['running'], 10);
      assert.ok(running.includes('running'), `no sound before the stop: ${running}`);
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
      console.log(`${name}: ${playing - first} animation frames in the second before, ` +
        `${later - stopped} in the second after; audio ${await browser.audioStates()}; page ` +
        `state "${await browser.state()}"`);
      assert.equal(later, stopped, 'animation frames ran after the stop');
    }));
}
