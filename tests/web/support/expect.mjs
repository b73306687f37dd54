// Reading the page until it shows what a case expects, for what the page reaches a moment after
// the event that causes it (a resize after full screen, a stream that starts).
import {sleep} from './browser.mjs';

// Asks read() until its answer, as JSON, equals expected's, or seconds have passed; returns the
// last answer for the case to assert on.
export async function settled(read, expected, seconds = 5) {
  const deadline = Date.now() + seconds * 1000;
  let value = await read();
  while (JSON.stringify(value) !== JSON.stringify(expected) && Date.now() < deadline) {
    await sleep(100);
    value = await read();
  }
  return value;
}
