// The page side of the browser backend, run before the game starts: the saved game's
// persistent storage, sound and tilt that wait for the player's first tap, and the pause
// while the tab is hidden. C++ reaches this through platform.js; the page and the browser
// test read Module.skyward.

Module.skyward = (function () {
  'use strict';
  // The saved-game folder: the browser's in-memory file system, copied to IndexedDB.
  var SAVE_DIR = '/save';

  var self = {
    hiddenSinceFrame: false,
    tilt: { state: 0, beta: 0, gamma: 0 },
    // The first frame of each scene shown: {name, time} with performance.now() times.
    scenes: [],
    saves: 0,
    saveErrors: 0,
    loopStarted: false,
    stoppedWith: null,
  };

  function log(text) {
    (Module.printErr || console.warn)('web: ' + text);
  }

  // --- The saved game. Every write to it asks for a copy to persistent storage; copies
  // never overlap, and a write made while one runs gets another one after it.
  var syncing = false;
  var again = false;
  var scheduled = false;
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        self.saveErrors++;
        log('the saved game could not be written to the browser storage (' + error + ')');
      } else {
        self.saves++;
      }
      if (again) {
        again = false;
        sync();
      }
    });
  }
  // Called during a write; the copy runs once the write's whole commit has returned.
  self.persist = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      sync();
    }, 0);
  };
  // No copy is waiting or running.
  self.saved = function () {
    return !scheduled && !syncing && !again;
  };
  self.savedFiles = function () {
    return FS.readdir(SAVE_DIR).filter(function (name) {
      return name !== '.' && name !== '..';
    });
  };

  // The game ended without starting its frame loop (a bad option, content that does not load).
  Module.postRun = Module.postRun || [];
  if (typeof Module.postRun === 'function') Module.postRun = [Module.postRun];
  Module.postRun.push(function () {
    if (!self.loopStarted && EXITSTATUS) self.stopped(EXITSTATUS);
  });

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    ENV.SKYWARD_DATA_DIR = SAVE_DIR;
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency('skyward-saved-game');
    FS.syncfs(true, function (error) {
      if (error) log('the saved game could not be read from the browser storage (' + error + '); starting afresh');
      removeRunDependency('skyward-saved-game');
    });
  });

  // --- Sound: browsers keep audio off until the player touches the page; every audio
  // context the game makes is resumed on the first touch, click or key, and held while the
  // tab is hidden.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Base = window[name];
    if (typeof Base !== 'function') return;
    var Tracked = function (options) {
      var context = new Base(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Base.prototype;
    window[name] = Tracked;
  });
  function resumeAudio() {
    if (document.hidden) return;
    contexts.forEach(function (c) {
      if (c.state === 'suspended') c.resume().catch(function () {});
    });
  }
  function suspendAudio() {
    contexts.forEach(function (c) {
      if (c.state === 'running') c.suspend().catch(function () {});
    });
  }
  self.audioStates = function () {
    return contexts.map(function (c) {
      return c.state;
    });
  };

  // --- Tilt: the device's orientation. Phones that ask first (iOS) are asked on the first
  // tap, which is the only time a page may ask; the others report without asking.
  var listening = false;
  function noSensor() {
    if (self.tilt.state === 0) self.tilt.state = -1;
  }
  function listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', function (e) {
      if (typeof e.beta !== 'number' || typeof e.gamma !== 'number') {
        noSensor(); // a desktop browser answers once, with nothing in it
        return;
      }
      self.tilt.state = 1;
      self.tilt.beta = e.beta;
      self.tilt.gamma = e.gamma;
    });
    setTimeout(noSensor, 2000);
  }
  var Orientation = window.DeviceOrientationEvent;
  var mustAsk = Orientation && typeof Orientation.requestPermission === 'function';
  if (!Orientation) self.tilt.state = -1;
  else if (!mustAsk) listen();
  self.screenAngle = function () {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  };

  var asked = false;
  function firstTouch() {
    resumeAudio();
    if (mustAsk && !asked) {
      asked = true;
      Orientation.requestPermission()
        .then(function (answer) {
          if (answer === 'granted') listen();
          else noSensor();
        })
        .catch(noSensor);
    }
  }
  // These are the events that count as the player's own action for the browser.
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstTouch, { capture: true, passive: true });
  });

  // --- A hidden tab runs no frames (the browser stops calling them); the game's clock
  // skips that time, the sound stops, and the saved game is copied once more.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      self.hiddenSinceFrame = true;
      suspendAudio();
      if (!scheduled && !syncing) self.persist();
    } else {
      resumeAudio();
    }
  });

  // --- Frame times: how long each frame took (workMs) and the time from one frame's start
  // to the next one's (intervalMs, what the player sees), over the last few seconds.
  var TIMES = 240;
  var work = [];
  var intervals = [];
  var frameStart = 0;
  var lastStart = 0;
  Module.preMainLoop = function () {
    frameStart = performance.now();
    if (lastStart > 0 && !self.hiddenSinceFrame) intervals.push(frameStart - lastStart);
    lastStart = frameStart;
    if (intervals.length > TIMES) intervals.shift();
  };
  Module.postMainLoop = function () {
    work.push(performance.now() - frameStart);
    if (work.length > TIMES) work.shift();
  };
  function summary(times) {
    var t = times.slice().sort(function (a, b) {
      return a - b;
    });
    if (!t.length) return { n: 0 };
    var sum = t.reduce(function (a, b) {
      return a + b;
    }, 0);
    return { n: t.length, mean: sum / t.length, median: t[t.length >> 1], p95: t[Math.floor(t.length * 0.95)] };
  }
  self.frameTimes = function () {
    return { workMs: summary(work), intervalMs: summary(intervals) };
  };
  self.resetFrameTimes = function () {
    work = [];
    intervals = [];
    lastStart = 0;
  };

  // --- The GPU's name. A page's WebGL names itself "WebKit WebGL" or the like; the renderer
  // chooses its quality by the GPU's name, which the browser gives through an extension.
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    var gl = getContext.call(this, type, attributes);
    if (gl && type === 'webgl2' && this === Module.canvas && !gl.skywardNamed) {
      gl.skywardNamed = true;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var getParameter = gl.getParameter;
      if (info) {
        gl.getParameter = function (name) {
          if (name === gl.RENDERER) return getParameter.call(gl, info.UNMASKED_RENDERER_WEBGL) || getParameter.call(gl, name);
          if (name === gl.VENDOR) return getParameter.call(gl, info.UNMASKED_VENDOR_WEBGL) || getParameter.call(gl, name);
          return getParameter.call(gl, name);
        };
      }
    }
    return gl;
  };

  // --- What the page shows.
  self.sceneShown = function (name) {
    var entry = { name: name, time: performance.now() };
    self.scenes.push(entry);
    window.dispatchEvent(new CustomEvent('skyward-scene', { detail: entry }));
  };
  self.stopped = function (status) {
    self.stoppedWith = status;
    window.dispatchEvent(new CustomEvent('skyward-stopped', { detail: { status: status } }));
  };

  // The game's own answers (WebInspect.cpp), parsed.
  function ask(fn, args) {
    return JSON.parse(Module.ccall(fn, 'string', args ? ['string'] : [], args || []));
  }
  self.state = function () {
    return ask('skyward_inspect_state');
  };
  self.prefs = function () {
    return ask('skyward_inspect_prefs');
  };
  // Where to touch a named UI element: page (CSS) pixels, or {error}.
  self.element = function (name) {
    var at = ask('skyward_inspect_element', [name]);
    if (at.error) return at;
    var canvas = Module.canvas;
    var rect = canvas.getBoundingClientRect();
    return {
      x: rect.left + (at.x * rect.width) / canvas.width,
      y: rect.top + (at.y * rect.height) / canvas.height,
    };
  };
  return self;
})();
