// Loads the game into the page: checks that the browser can run it, downloads the module and
// the content (compressed) with a progress bar, unpacks them and starts the game, whose first
// frame takes the loading cover away.
(function () {
  'use strict';
  var el = function (id) {
    return document.getElementById(id);
  };
  var started = false;
  var lastError = ''; // the game's last line on its error output

  function problem(text) {
    el('loading').hidden = true;
    el('turn').hidden = true;
    el('problem-text').textContent = text;
    el('problem').hidden = false;
  }
  function status(text) {
    el('status').textContent = text;
  }
  function progress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    el('bar').style.width = percent + '%';
    el('progress').setAttribute('aria-valuenow', String(percent));
  }

  // --- What the game needs of the browser.
  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  // The game's module catches exceptions with WebAssembly's own exception handling: a
  // module of one function with a try block validates where that is supported.
  function hasWasmExceptions() {
    // prettier-ignore
    var bytes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 13, 3, 1, 0, 0,
                                10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);
    try {
      return WebAssembly.validate(bytes);
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== 'object' || !hasWasmExceptions()) {
    problem('Skyward needs a browser with current WebAssembly support. Please update this browser ' +
            '(or try a current Chrome, Firefox, Safari or Edge).');
    return;
  }
  if (!hasWebGL2()) {
    problem('Skyward needs WebGL 2 for its 3D view, and this browser does not offer it. Please try a ' +
            'current Chrome, Firefox, Safari or Edge, and check that hardware acceleration is on.');
    return;
  }

  // --- Nothing in the page moves under the player's fingers.
  var stop = function (e) {
    e.preventDefault();
  };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);

  // --- A phone held upright is asked to turn (a tap lets the player fly upright anyway).
  var coarse = window.matchMedia('(pointer: coarse)');
  var portrait = window.matchMedia('(orientation: portrait)');
  var turnDismissed = false;
  function showTurn() {
    el('turn').hidden = !(started && coarse.matches && portrait.matches && !turnDismissed);
  }
  el('turn').addEventListener('click', function () {
    turnDismissed = true;
    showTurn();
  });
  if (portrait.addEventListener) portrait.addEventListener('change', showTurn);

  // --- Downloading. skyward-files.json lists the files with their sizes and the build's
  // stamp, which keeps a browser from mixing files of two builds from its cache.
  function fetchWithProgress(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength);
          return new Uint8Array(buffer);
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function pump() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function (c) {
              all.set(c, at);
              at += c.length;
            });
            return all;
          }
          chunks.push(part.value);
          length += part.value.length;
          onBytes(part.value.length);
          return pump();
        });
      }
      return pump();
    });
  }
  // A server may already have undone the compression (some send .gz files as gzip-encoded).
  function unpack(bytes) {
    if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return Promise.resolve(bytes.buffer);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }
  function loadScript(url) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = url;
      s.onload = resolve;
      s.onerror = function () {
        reject(new Error('cannot load ' + url));
      };
      document.body.appendChild(s);
    });
  }

  // The page's address may name a scene or a mission to start in, as the desktop's options do
  // (index.html?mission=FirstFlight); the game checks them as it checks its options.
  function argumentsFromAddress() {
    var args = [];
    var query = new URLSearchParams(location.search);
    ['scene', 'mission'].forEach(function (name) {
      var value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    });
    return args;
  }

  // One page at a time plays from this browser's saved game: two would each keep their own
  // copy and overwrite the other's progress, as two running copies would on the desktop.
  function ownSavedGame() {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks
        .request('skyward-saved-game', { ifAvailable: true }, function (lock) {
          resolve(!!lock);
          if (lock) return new Promise(function () {}); // held while the page lives
        })
        .catch(function () {
          resolve(true);
        });
    });
  }

  var compressed = typeof DecompressionStream === 'function';
  ownSavedGame()
    .then(function (owned) {
      if (!owned) throw new Error('taken');
      return fetch('skyward-files.json', { cache: 'no-cache' });
    })
    .then(function (response) {
      if (!response.ok) throw new Error('skyward-files.json: ' + response.status + ' ' + response.statusText);
      return response.json();
    })
    .then(function (files) {
      var v = '?v=' + encodeURIComponent(files.stamp);
      var parts = ['module', 'wasm', 'data'].map(function (key) {
        var f = files[key];
        return compressed ? { name: f.compressed, bytes: f.compressedBytes } : { name: f.file, bytes: f.bytes };
      });
      var total = parts.reduce(function (sum, p) {
        return sum + p.bytes;
      }, 0);
      var received = 0;
      var onBytes = function (n) {
        received += n;
        progress((0.95 * received) / total);
        status('Loading… ' + Math.round(received / 1048576 * 10) / 10 + ' of ' +
               Math.round(total / 1048576 * 10) / 10 + ' MB');
      };
      return Promise.all(parts.map(function (p) {
        return fetchWithProgress(p.name + v, onBytes).then(unpack);
      })).then(function (buffers) {
        status('Starting…');
        progress(0.97);
        window.Module = {
          canvas: el('canvas'),
          arguments: argumentsFromAddress(),
          wasmBinary: buffers[1],
          getPreloadedPackage: function () {
            return buffers[2];
          },
          locateFile: function (path) {
            return path + v;
          },
          print: function (text) {
            console.log(text);
          },
          printErr: function (text) {
            lastError = text;
            console.warn(text);
          },
          onAbort: function (what) {
            problem('Skyward stopped with an error (' + what + '). Reloading the page starts it again.');
          },

        };
        return loadScript(files.dataLoader + v).then(function () {
          return loadScript(URL.createObjectURL(new Blob([buffers[0]], { type: 'text/javascript' })));
        });
      });
    })
    .catch(function (error) {
      if (error.message === 'taken')
        problem('Skyward is already open in another tab or window of this browser. Play on there, or close ' +
                'it and reload this page.');
      else problem('Skyward could not be loaded: ' + error.message + '. Check the connection and reload the page.');
    });

  window.addEventListener('skyward-scene', function () {
    if (started) return;
    started = true;
    progress(1);
    el('loading').hidden = true;
    el('canvas').focus();
    showTurn();
  });
  window.addEventListener('skyward-stopped', function (e) {
    if (e.detail.status === 0) return;
    if (!started) problem('Skyward could not start: ' + (lastError || 'status ' + e.detail.status));
    else problem('Skyward stopped with an error' + (lastError ? ': ' + lastError : '') + '. Reloading the page starts it again.');
  });
})();
