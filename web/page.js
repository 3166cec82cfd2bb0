// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game (put before Emscripten's own code): the command line from
// the address, the saved files kept in the browser's storage, the audio woken by the
// first touch or key, and what the game prints, kept for whoever drives the page.
//
// The address's query is the command line: ?seed=6&room=rMapSmall&report gives
// --seed 6 --room rMapSmall --report. input=URL and settings=URL fetch a script or a
// settings file from the page's own site first (no redirect followed); record keeps the
// run's input, which the page then holds in marovant.record. Without size=WxH the window
// is the page's. Only the options listed below are taken, none that writes a file.
(function () {
  'use strict';
  const page = (window.marovant = {
    out: [], err: [], done: false, code: null, shownMs: null, record: null, saveErrors: 0,
  });
  const note = (text) => {
    const el = document.getElementById('note');
    if (el) el.textContent = text;
  };

  const args = [];
  const fetches = [];
  let sized = false;
  // Only these options come from the address, and only with values of their shape: a
  // link must never name a file for the game to write (a screenshot, a recording, the
  // data folder) nor slip a bare value in after an option.
  const flags = ['report', 'autopilot', 'monkey', 'audit'];
  const valued = {
    seed: /^[0-9]{1,20}$/, frames: /^[0-9]{1,12}$/, size: /^[0-9]{1,5}x[0-9]{1,5}$/,
    room: /^r[A-Za-z0-9_]{1,40}$/, scenario: /^[a-z]{1,20}$/, dump: /^[A-Za-z0-9_]{1,40}$/,
  };
  const refuse = (key, why) => console.error('marovant: ?' + key + ' ' + why + '; it is left out');
  // (No destructuring here: Emscripten's own JavaScript tools would mangle it.)
  new URLSearchParams(location.search).forEach((value, key) => {
    if (key === 'input' || key === 'settings') {
      let url;
      try {
        url = new URL(value, location.href);
      } catch (e) {
        refuse(key, 'is not an address');
        return;
      }
      if (url.origin !== location.origin) {
        console.error('marovant: ' + key + ' must come from this site, not ' + url.origin);
        return;
      }
      fetches.push({ url: url.href, path: '/tmp/' + key });
      args.push('--' + key, '/tmp/' + key);
    } else if (key === 'record') {
      page.recording = true;
      args.push('--record', '/tmp/record.txt');
    } else if (flags.indexOf(key) >= 0) {
      if (value !== '') refuse(key, 'takes no value');
      else args.push('--' + key);
    } else if (Object.prototype.hasOwnProperty.call(valued, key)) {
      if (!valued[key].test(value)) {
        refuse(key, 'has a value this page does not take');
        return;
      }
      if (key === 'size') sized = true;
      args.push('--' + key, value);
    } else {
      refuse(key.slice(0, 40), 'is not an option this page takes');
    }
  });
  if (!sized) args.push('--size', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight));
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.print = (line) => {
    page.out.push(line);
    console.log(line);
  };
  Module.printErr = (line) => {
    page.err.push(line);
    console.warn(line);
  };

  // The saved files live in /save, kept in IndexedDB. The game writes each file aside
  // and renames it into place, so what is kept is always a whole file.
  let syncing = false, again = false;
  const save = () => {
    if (typeof FS === 'undefined' || !page.mounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (e) => {
      syncing = false;
      if (e) {
        page.saveErrors++;
        console.warn('marovant: the settings could not be kept in this browser: ' + e);
      }
      if (again) {
        again = false;
        save();
      }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    page.mounted = true;
    addRunDependency('saved files');
    FS.syncfs(true, (e) => {
      if (e) console.warn('marovant: the kept settings could not be read: ' + e);
      removeRunDependency('saved files');
    });
    // What the game saved is kept within a second, and when the page is hidden or left.
    setInterval(save, 1000);
    fetches.forEach((f) => {
      const url = f.url, path = f.path;
      addRunDependency(path);
      // A redirect could lead off the site: none is followed.
      fetch(url, { redirect: 'error' })
        .then((r) => {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          if (new URL(r.url).origin !== location.origin) throw new Error('not from this site');
          return r.arrayBuffer();
        })
        .then((b) => FS.writeFile(path, new Uint8Array(b)))
        .catch((e) => console.error('marovant: ' + url + ': ' + e.message))
        .finally(() => removeRunDependency(path));
    });
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) save();
  });
  addEventListener('pagehide', save);

  // Browsers start audio only from a touch, click or key; a touch's end counts where
  // its start does not.
  const wake = () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown']) addEventListener(type, wake, true);
  Module.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  Module.canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    note('The graphics were lost: reload the page to play on.');
  });

  Module.gameShown = () => {
    page.shownMs = performance.now();
    note('');
  };
  Module.gameOver = (code) => {
    page.code = code;
    if (page.recording) {
      try {
        page.record = FS.readFile('/tmp/record.txt', { encoding: 'utf8' });
      } catch (e) {
        page.record = '';
      }
    }
    save();
    page.done = true;
    if (code === 0) {
      note('Marovant has closed. Tap or press a key to play again.');
      const again = () => location.reload();
      setTimeout(() => {
        addEventListener('pointerup', again, { once: true });
        addEventListener('keydown', again, { once: true });
      }, 500);
    } else {
      note('Marovant could not go on: ' + (page.err[page.err.length - 1] || 'exit code ' + code));
    }
  };
  Module.setStatus = (text) => {
    if (!page.shownMs) note(text ? 'Marovant is loading\u2026' : '');
  };
})();
