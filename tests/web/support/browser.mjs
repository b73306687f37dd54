// Debian's Chromium, driven by puppeteer-core, each case with a browser and a profile of its own:
// WebGL2 on SwiftShader, the sound left on. ANGLE on SwiftShader makes SwiftShader the browser's
// GPU, the page's compositing included; left to itself on a machine without a GPU, Chromium
// composites in software and runs only WebGL on SwiftShader, as a viewer's browser without a GPU
// does, which presents a frame sooner. What the page is asked goes through CDP's
// Runtime.evaluate, which, unlike page.evaluate, is no user gesture: asking must not start the
// show's sound.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.VELLMORA_CHROMIUM || '/usr/bin/chromium';

// Chromium refuses its sandbox to root, as the test machine's containers run.
const SANDBOX = process.getuid() === 0 ? ['--no-sandbox'] : [];

// Every AudioContext the page makes, kept where the test can ask for their states: the page
// offers none of its own, as a viewer needs none.
const KEEP_AUDIO_CONTEXTS = `(() => {
  const made = [];
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...options) { super(...options); made.push(this); }
  };
  Object.defineProperty(window, 'madeAudioContexts', {value: made});
})();`;

// options: headless (default true), viewport (puppeteer's; null: the window's own size),
// gpuSwiftShader (default true: ANGLE on SwiftShader; false: Chromium's own choice without a
// GPU), args (further switches), dropped (puppeteer's switches left out besides --mute-audio),
// env (the browser's environment).
export async function openBrowser({headless = true, viewport = {width: 800, height: 600},
  gpuSwiftShader = true, args = [], dropped = [], env = process.env} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmora-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: CHROMIUM, headless, userDataDir: profile, defaultViewport: viewport, env,
      args: [...(gpuSwiftShader ? ['--use-angle=swiftshader'] : []), '--enable-unsafe-swiftshader',
        ...SANDBOX, ...args],
      ignoreDefaultArgs: ['--mute-audio', ...dropped],
    });
    const [page] = await browser.pages();
    const cdp = await page.createCDPSession();
    await page.evaluateOnNewDocument(KEEP_AUDIO_CONTEXTS);
    const messages = [];
    page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => messages.push(`page error: ${error?.message ?? error}`));
    return new Session(browser, page, cdp, profile, messages);
  } catch (error) {
    await browser?.close();
    fs.rmSync(profile, {recursive: true, force: true});
    throw error;
  }
}

class Session {
  constructor(browser, page, cdp, profile, messages) {
    Object.assign(this, {browser, page, cdp, profile, messages});
  }

  // The value of a JavaScript expression in the page, awaited; no user gesture.
  async ask(expression) {
    const {result, exceptionDetails} = await this.cdp.send('Runtime.evaluate',
      {expression, returnByValue: true, awaitPromise: true, userGesture: false});
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ??
        exceptionDetails.text}`);
    }
    return result.value;
  }

  state() {
    return this.ask('document.body?.dataset.state');
  }

  // Waits until the page's state is one of states, and returns it; fails at once on a failed
  // state or an uncaught error in the page, else after seconds.
  async waitState(states, seconds = 60) {
    const wanted = [].concat(states);
    let state;
    const deadline = Date.now() + seconds * 1000;
    while (!wanted.includes(state = await this.state())) {
      if (Date.now() > deadline || ['failed', 'no-webgl2'].includes(state) ||
          this.messages.some((message) => message.startsWith('page error:'))) {
        throw new Error(`the page is "${state}", not ${wanted.join(' or ')}; ` +
          `console:\n${this.messages.join('\n')}`);
      }
      await sleep(100);
    }
    return state;
  }

  // The states of the AudioContexts the page has made, in order.
  audioStates() {
    return this.ask('madeAudioContexts.map((context) => context.state)');
  }

  async open(url, states = 'question') {
    await this.page.goto(url);
    return this.waitState(states);
  }

  async close() {
    await this.browser.close();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser for the callback's use, closed after it also when it fails.
export async function withBrowser(options, use) {
  const session = await openBrowser(options);
  try {
    return await use(session);
  } finally {
    await session.close();
  }
}
