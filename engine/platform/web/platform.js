// The browser backend's calls from C++ into the page (engine/platform/web/WebPlatform.cpp).
// The state behind them is Module.skyward, set up by pre.js.

mergeInto(LibraryManager.library, {
  // 1 once after the tab was hidden (then the clock starts afresh), else 0.
  skyward_web_take_hidden: function () {
    var hidden = Module.skyward.hiddenSinceFrame;
    Module.skyward.hiddenSinceFrame = false;
    return hidden ? 1 : 0;
  },

  // Writes beta, gamma and the screen angle (degrees) and returns 1 when the device has
  // reported its orientation; 0 while none has come, -1 when there is no sensor to ask.
  skyward_web_tilt: function (angles) {
    var tilt = Module.skyward.tilt;
    if (tilt.state !== 1) return tilt.state;
    HEAPF32[angles >> 2] = tilt.beta;
    HEAPF32[(angles >> 2) + 1] = tilt.gamma;
    HEAPF32[(angles >> 2) + 2] = Module.skyward.screenAngle();
    return 1;
  },

  // A touch screen is the main pointer (a phone or tablet, not a desktop with a mouse).
  skyward_web_coarse_pointer: function () {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  skyward_web_persist: function () {
    Module.skyward.persist();
  },

  skyward_web_scene_shown: function (name) {
    Module.skyward.sceneShown(UTF8ToString(name));
  },

  skyward_web_loop_started: function () {
    Module.skyward.loopStarted = true;
  },

  skyward_web_stopped: function (status) {
    Module.skyward.stopped(status);
  },

  // A page draws into its canvas only: the headless path's offscreen surface (which the page
  // never takes) is not to be had.
  eglCreatePbufferSurface__deps: ['$EGL'],
  eglCreatePbufferSurface: function () {
    EGL.setErrorCode(0x3009 /* EGL_BAD_MATCH */);
    return 0;
  },
});
