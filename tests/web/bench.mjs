// The browser show's frame times: the whole show drawn on the capture tool's fixed schedule in
// headless Chromium on SwiftShader, each part's median and 99th percentile printed. A
// measurement, not a test.
// node tests/web/bench.mjs SITE
import {withBrowser} from './support/browser.mjs';
import {serve} from './support/site.mjs';

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/bench.mjs SITE');
  process.exit(2);
}
const server = await serve(site);
try {
  await withBrowser({}, async (browser) => {
    const started = Date.now();
    await browser.page.goto(`${server.url}?bench`);
    await browser.waitState('drawn', 1200);
    console.log(`the whole show drawn in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    for (const {name, medianMs, p99Ms, frames} of await browser.ask('window.vellmoraBench')) {
      console.log(`${name.padEnd(12)} median ${medianMs.toFixed(2)} ms, p99 ${p99Ms.toFixed(2)} ms, ` +
        `${frames} frames`);
    }
  });
} finally {
  await server.close();
}
