// Chromium with a window on the X server that DISPLAY names, the page at URL filling it, the
// question answered No: for cases that watch and hear the show from outside, as a viewer does.
// Prints "playing" once the show plays, then "stopped" when its standard input ends, after the
// browser has closed.
// node browser_session.mjs URL
import {openBrowser} from './support/browser.mjs';

const [url] = process.argv.slice(2);
// Kiosk, a 640 x 480 window at the screen's top-left corner, and no bar that says the browser
// is automated: the page's 640 x 480 canvas, in the middle of the window, is the screen's
// top-left 640 x 480. The picture reaches the screen as in a viewer's browser without a GPU:
// composited in software, not through SwiftShader.
const browser = await openBrowser({headless: false, viewport: null, gpuSwiftShader: false,
  dropped: ['--enable-automation'],
  args: ['--kiosk', '--window-position=0,0', '--window-size=640,480']});
const ended = new Promise((resolve) => process.stdin.on('end', resolve).resume());
try {
  await browser.open(url);
  await browser.page.click('#no');
  await browser.waitState('playing', 30);
  console.log('playing');
  await ended;
} finally {
  await browser.close();
}
console.log('stopped');
