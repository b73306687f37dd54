// The site with a file missing or damaged: the music's failure dialog, or a data file's one line,
// as the native show gives them.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {withBrowser} from './support/browser.mjs';
import {SITE, damageFile, damagedSite, serve, siteData} from './support/site.mjs';

const CAPTURE = process.env.VELLMORA_CAPTURE;
const TIMELINE = JSON.parse(fs.readFileSync(process.env.VELLMORA_SHOW_TIMELINE, 'utf8'));

// The data files' one line, as the native show prints it for the site's own files damaged alike:
// the capture tool runs the same show on a copy of them.
function nativeLine(name, damage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmora-native-'));
  try {
    fs.mkdirSync(path.join(dir, 'data'));
    for (const {name: file} of TIMELINE.data_files) {
      fs.writeFileSync(path.join(dir, 'data', file), siteData(SITE, file));
    }
    damageFile(path.join(dir, 'data', name), damage);
    const run = spawnSync(CAPTURE, ['frames', path.join(dir, 'out'), '--at', '0'],
      {cwd: dir, encoding: 'utf8'});
    const lines = run.stderr.trim().split('\n');
    assert.equal(run.status, 1, `the native show on ${name} ${damage}: ${run.stderr}`);
    assert.equal(lines.length, 1, `the native show's lines: ${run.stderr}`);
    return lines[0];
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const FAILURE = `[...document.querySelectorAll('#failure .caption, #failure .text, #failure button')]
  .map((e) => e.textContent.trim())`;

// The file, its damage, and what the page shows for it once the viewer has answered the question
// (or at once, if the page finds the damage while it loads).
const CASES = [
  {name: 'music.mp3', damage: 'missing', shows: async (browser) => {
    assert.deepEqual(await browser.ask(FAILURE),
      ['Ohh Crap! Terminal error', 'Error creating file stream from disk.', 'OK']);
  }},
  ...['intro.bmp', 'font.sff'].map((name) => ({name, damage: 'truncated', shows: async (browser) => {
    const line = nativeLine(name, 'truncated');
    assert.equal(await browser.ask(`document.querySelector('#load-failure').textContent.trim()`),
      line);
    assert.ok(browser.messages.includes(`error: ${line}`),
      `not on the console: ${browser.messages.join('\n')}`);
  }})),
];

for (const {name, damage, shows} of CASES) {
  test(`${name} ${damage}`, {timeout: 90_000}, async () => {
    const site = damagedSite(name, damage);
    const server = await serve(site.dir);
    try {
      await withBrowser({}, async (browser) => {
        const first = await browser.open(server.url, ['question', 'failed']);
        if (first === 'question') await browser.page.click('#no');
        await browser.waitState('failed', 30);
        console.log(`${name} ${damage}: failed ${first === 'question' ?
          'after the question' : 'while loading'}`);
        await shows(browser);
      });
    } finally {
      await server.close();
      site.remove();
    }
  });
}
