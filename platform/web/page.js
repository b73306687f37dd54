// The page's side of the browser show: the downloads and their progress, the question, full
// screen, the music through Web Audio, the failure dialogs and the end screen. The show itself
// (vellmora.js and vellmora.wasm, from platform/web/) calls back into window.vellmoraPage.
//
// Test hooks, only with a query string: ?at=MS[,MS...] draws those show times on the capture
// tool's fixed schedule into window.vellmoraFrames; ?bench times the whole show into
// window.vellmoraBench. Either ends with document.body.dataset.state "drawn".
'use strict';

(() => {
  const body = document.body;
  const element = (id) => document.getElementById(id);
  const canvas = element('show');
  const progress = element('progress');
  const query = new URLSearchParams(location.search);
  const atTimes = query.get('at');
  const bench = query.has('bench');
  const live = atTimes === null && !bench;

  const stats = { firstFrameAfterClickMs: null, animationFrames: 0 };
  window.vellmoraStats = stats;
  let clickedAt = 0;
  let wentFullScreen = false;
  let latestError = '';
  let music = null;  // the decoded music, or null with the reason in musicProblem
  let musicProblem = '';
  let output = null;  // { context, source, startAt, ended } while the music plays

  const setState = (state) => { body.dataset.state = state; };

  // The show answers no input with its sound, so the output may hold a tenth of a second: a
  // browser's 12 ms default runs dry whenever a loaded machine keeps its sound thread waiting
  // for a few buffers. The clock reads the output's latency, so the picture keeps in step.
  const OUTPUT_BUFFER_SECONDS = 0.1;

  function printError(text) {
    const lines = text.replace(/\n$/, '');
    latestError = lines.split('\n').pop();
    console.error(lines);
  }

  // Downloads, each counted in the one progress bar.
  const loads = [];
  function showProgress() {
    const expected = loads.reduce((sum, load) => sum + load.expected, 0);
    progress.max = Math.max(expected, 1);
    progress.value = loads.reduce((sum, load) => sum + load.received, 0);
  }
  async function download(url) {
    const load = { expected: 0, received: 0 };
    loads.push(load);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`);
    load.expected = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      load.received += value.length;
      load.expected = Math.max(load.expected, load.received);
      showProgress();
    }
    const bytes = new Uint8Array(load.received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  // The music, decoded before the question so that the click starts it at once. A decoder
  // that needs no output: an AudioContext may only start in the viewer's click.
  async function loadMusic() {
    try {
      const encoded = await download('music.mp3');
      music = await new OfflineAudioContext(2, 1, 44100).decodeAudioData(encoded);
    } catch (error) {
      musicProblem = error.message || String(error);
    }
  }

  function closeOutput() {
    if (!output) return;
    const { context, source } = output;
    output = null;
    source.onended = null;
    source.stop();
    context.close();
  }

  function leave() {
    closeOutput();
    canvas.hidden = true;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }

  function showFailure(text) {
    leave();
    element('failure').querySelector('.text').textContent = text;
    element('failure').hidden = false;
    element('ok').focus();
    setState('failed');
  }

  window.vellmoraPage = {
    printError,

    // 1: playing; 0: no music to play; -1: no Web Audio output.
    startMusic() {
      if (!music) {
        printError(`vellmora: cannot play data/music.mp3: ${musicProblem}`);
        return 0;
      }
      let context;
      try {
        context = new AudioContext({ latencyHint: OUTPUT_BUFFER_SECONDS });
      } catch (error) {
        printError(`vellmora: no sound output (${error.message}); the browser may have sound turned off`);
        return -1;
      }
      const source = context.createBufferSource();
      source.buffer = music;
      source.connect(context.destination);
      output = { context, source, startAt: context.currentTime, ended: false };
      const playing = output;
      source.onended = () => { playing.ended = true; };
      source.start(output.startAt);
      return 1;
    },

    // [ended, rate, heard seconds of music, heard at (performance.now()), output latency]
    musicOutput() {
      if (!output) return [1, 0, 0, 0, 0];
      const { context } = output;
      const stamp = context.getOutputTimestamp();
      return [output.ended ? 1 : 0, context.sampleRate, (stamp.contextTime || 0) - output.startAt,
        stamp.performanceTime || 0, context.outputLatency || 0];
    },

    // The animation frame's time, which the browser's refreshes pace (its callbacks' timestamp).
    frameTime() {
      return document.timeline.currentTime || 0;
    },

    frameShown() {
      stats.animationFrames += 1;
      if (stats.firstFrameAfterClickMs === null) {
        stats.firstFrameAfterClickMs = performance.now() - clickedAt;
      }
    },

    showEnd() {
      leave();
      element('end').hidden = false;
      element('again').focus();
      setState('ended');
    },

    showFailure,

    showLoadFailure() {
      leave();
      element('load-failure').textContent = latestError;
      element('load-failure').hidden = false;
      setState('failed');
    },

    frameRead(showMs, rgba) {
      window.vellmoraFrames[showMs] = rgba;
    },

    // Median and p99 by nearest rank, as the capture tool's bench gives them.
    benchPart(name, frameMs) {
      const sorted = Array.from(frameMs).sort((a, b) => a - b);
      const frames = sorted.length;
      const p99Rank = Math.ceil(frames * 0.99);
      window.vellmoraBench.push({
        name,
        medianMs: frames ? sorted[(frames - 1) >> 1] : 0,
        p99Ms: frames ? sorted[p99Rank - 1] : 0,
        frames,
      });
    },

    scheduleDone() {
      setState('drawn');
    },
  };

  // The picture's backing store: full screen at the screen's own pixels, 4:3 within it (the
  // browser's full-screen style letterboxes it); else 640 x 480 CSS pixels at the display's
  // density. The test modes draw 640 x 480 whatever the density.
  function sizeCanvas(fullScreen) {
    const scale = live ? window.devicePixelRatio || 1 : 1;
    let width = 640 * scale;
    let height = 480 * scale;
    if (fullScreen) {
      width = Math.round(screen.width * scale);
      height = Math.round(screen.height * scale);
      if (width * 3 > height * 4) width = Math.round(height * 4 / 3);
      else height = Math.round(width * 3 / 4);
    }
    canvas.width = Math.round(width);
    canvas.height = Math.round(height);
  }

  function answer(fullScreen) {
    clickedAt = performance.now();
    element('question').hidden = true;
    sizeCanvas(fullScreen);
    canvas.hidden = false;
    if (fullScreen) {
      wentFullScreen = true;
      canvas.requestFullscreen().catch((error) => {
        printError(`vellmora: no full screen: ${error.message}`);
        Module._vellmoraStop();
        showFailure('Unable to create a frame window.');
      });
    }
    setState('playing');
    Module._vellmoraPlay();
  }

  // Leaving full screen (the browser does so itself on Escape) stops the show.
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement || !wentFullScreen || body.dataset.state !== 'playing') return;
    Module._vellmoraStop();
    window.vellmoraPage.showEnd();
  });

  element('yes').addEventListener('click', () => answer(true));
  element('no').addEventListener('click', () => answer(false));
  element('ok').addEventListener('click', () => { element('failure').hidden = true; });
  // A fresh start of the show is a fresh page: the question again, the files from the cache.
  element('again').addEventListener('click', () => location.reload());

  function begin() {
    progress.hidden = true;
    if (atTimes !== null) {
      window.vellmoraFrames = {};
      sizeCanvas(false);
      canvas.hidden = false;
      setState('playing');
      Module.ccall('vellmoraDrawAt', null, ['string'], [atTimes]);
    } else if (bench) {
      window.vellmoraBench = [];
      sizeCanvas(false);
      canvas.hidden = false;
      setState('playing');
      Module._vellmoraBench();
    } else {
      element('question').hidden = false;
      element('yes').focus();
      setState('question');
    }
  }

  async function load() {
    if (!document.createElement('canvas').getContext('webgl2')) {
      progress.hidden = true;
      element('no-webgl2').hidden = false;
      setState('no-webgl2');
      return;
    }
    const data = download('vellmora.data');
    const wasm = download('vellmora.wasm');
    const musicLoaded = live ? loadMusic() : Promise.resolve();
    let dataPackage;
    let wasmBinary;
    try {
      [dataPackage, wasmBinary] = await Promise.all([data, wasm]);
    } catch (error) {
      printError(`vellmora: cannot load the show: ${error.message}`);
      window.vellmoraPage.showLoadFailure();
      return;
    }
    await musicLoaded;
    window.Module = {
      canvas,
      wasmBinary,
      getPreloadedPackage: () => dataPackage,
      print: (text) => console.log(text),
      printErr: printError,
      onRuntimeInitialized: begin,
      // The module stopped on an error of its own: nothing of the show runs on.
      onAbort: (what) => {
        printError(`vellmora: stopped: ${what}`);
        window.vellmoraPage.showLoadFailure();
      },
    };
    const script = document.createElement('script');
    script.src = 'vellmora.js';
    document.body.appendChild(script);
  }

  load();
})();
