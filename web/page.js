// The page's side of the game (docs/web.md), run by cabinet-catch.js before the game starts.
// (No for...of loops: Debian's emscripten 3.1.6 mangles them as it minifies.)
// - the URL's parameters become the command line: ?autoplay&seed=1&trace gives
//   --autoplay --seed 1 --trace -; "trace" with no value writes the trace to the console, one
//   "trace: {json}" line an event; the game's size is the canvas's size in device pixels unless
//   the URL names one ("size=WxH");
// - the data folder /data is the browser's IndexedDB: loaded before main runs, saved after every
//   write the game makes (Module.saveDataFolder, called by engine/platform/files.cpp) and as the
//   page is hidden or left;
// - the loading bar follows the data file and goes at the first frame (Module.firstFrame);
// - the sound starts on the first touch, click or key (browsers refuse it before);
// - a run that ends before its first frame (a bad parameter, ?help) shows on the page what the
//   game wrote; one that ends later (the player left the game) says so.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  // What the game wrote before its first frame: shown on the page when it ends without one.
  const startLines = [];
  let drawn = false;

  function commandLine(search) {
    const args = [];
    const params = new URLSearchParams(search);
    const sized = params.has('size');
    if (!sized) {
      const ratio = window.devicePixelRatio || 1;
      args.push('--size', Math.round(canvas.clientWidth * ratio) + 'x' + Math.round(canvas.clientHeight * ratio));
    }
    params.forEach((value, key) => {
      args.push('--' + key);
      if (key === 'trace' && value === '') args.push('-');
      else if (value !== '') args.push(value);
    });
    return args;
  }

  // A fixed size (the URL's) is shown at that many device pixels, in the middle of the page.
  function fixCanvasSize(search) {
    const size = new URLSearchParams(search).get('size');
    const m = size && /^(\d+)x(\d+)$/.exec(size);
    if (!m) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.classList.add('fixed');
    canvas.style.width = m[1] / ratio + 'px';
    canvas.style.height = m[2] / ratio + 'px';
  }

  fixCanvasSize(location.search);
  Module.canvas = canvas;
  Module.arguments = commandLine(location.search);
  Module.print = (text) => {
    if (!drawn) startLines.push(text);
    console.log(text);
  };
  Module.printErr = (text) => {
    if (!drawn) startLines.push(text);
    console.error(text);
  };

  // The loading bar: the data file's progress as emscripten reports it ("Downloading data...
  // (done/total)").
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && loading) {
      loading.max = Number(m[2]);
      loading.value = Number(m[1]);
    }
  };
  Module.firstFrame = () => {
    drawn = true;
    startLines.length = 0;
    if (loading) loading.remove();
  };
  Module.gameEnded = (status) => {
    if (loading) loading.remove();
    if (status !== 0 || !drawn) show(startLines.join('\n') || 'The game could not start (status ' + status + ').');
    else show('The game has ended. Reload the page to play again.');
    console.log('cabinet-catch: the game ended with status ' + status);
  };
  function show(text) {
    if (!message) return;
    message.textContent = text;
    message.hidden = false;
    canvas.hidden = true;
  }
  Module.onAbort = (what) => show('The game stopped: ' + what);

  // The data folder. Saves never overlap: a write during a save asks for one more afterwards.
  let saving = false;
  let again = false;
  let mounted = false;
  Module.saveDataFolder = () => {
    if (!mounted) return;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, (error) => {
      saving = false;
      if (error) console.error('cabinet-catch: saving the data folder to IndexedDB failed: ' + error);
      if (again) {
        again = false;
        Module.saveDataFolder();
      }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (typeof indexedDB === 'undefined') {
      console.error('cabinet-catch: this browser has no IndexedDB; nothing the game writes is kept');
      return;
    }
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('data-folder');
    FS.syncfs(true, (error) => {
      if (error) console.error('cabinet-catch: loading the data folder from IndexedDB failed: ' + error);
      mounted = true;
      removeRunDependency('data-folder');
    });
  });
  window.addEventListener('pagehide', () => Module.saveDataFolder());
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) Module.saveDataFolder();
  });

  // Sound: SDL's audio context starts suspended until the player first touches, clicks or
  // presses a key; it is resumed then.
  function unlockAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    // A context closed meanwhile (the game ended) refuses the resume; nothing is to be done then.
    if (context && context.state === 'suspended') context.resume().catch(() => {});
    if (!context || context.state !== 'running') return;
    gestures.forEach((type) => document.removeEventListener(type, unlockAudio, true));
  }
  // Emscripten's own resume on a gesture has no such catch: its refusal, when the game closes the
  // sound as the same tap ends it, is not a failure of the page.
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason;
    if (reason && reason.name === 'InvalidStateError' && /AudioContext/.test(reason.message)) event.preventDefault();
  });
  const gestures = ['touchend', 'mousedown', 'keydown'];
  gestures.forEach((type) => document.addEventListener(type, unlockAudio, true));

  // The page does not scroll or zoom under the player's fingers, nor open a context menu.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
})();
