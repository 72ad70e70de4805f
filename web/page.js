// The page around the show: loads the program (zentrova.js, zentrova.wasm)
// and the show's files, asks the fullscreen question, makes the audio
// context in the viewer's click, starts the show and shows its end and its
// errors. The state is on the root element (data-state), which also picks
// the panel that shows (page.css):
//   loading → question → starting → preparing → playing → ended
//   (sound: the browser waits for a click before it plays sound;
//    error: the words are on the page; ?at=T: loading → preparing → still).
// While the show plays (and on the end page) a control bar pauses, sets the
// time, mutes, goes fullscreen and copies a link to the moment (#t=T, or
// ?t=T, starts the show there after the question).
(function () {
  'use strict';

  var root = document.documentElement;
  var params = new URLSearchParams(window.location.search);
  var stillAt = params.get('at');   // ?at=T: the one frame at demo time T
  var element = function (id) { return document.getElementById(id); };
  var linkText = linkedMoment();    // #t=T or ?t=T as written; null without
  var startAt = 0;                  // the demo time the next show starts at
  var showLength = 77;              // seconds; the program's figure once it is loaded
  var dragging = false;             // the time slider is held

  var chosenFullscreen = false;
  var filesReady = null;            // a promise: the show's files are in the program's file system
  var startWhenReady = null;        // the answer, waiting for the files

  // What the tests and a curious viewer can read.
  var zentrova = window.zentrova = {
    audioContext: null,
    hiddenCount: 0,                 // times the page was hidden while a show played
    firstDemoTime: null,            // the demo time of the first frame of the latest show
    demoTime: function () { return Module._zentrova_demo_time(); },
    paused: function () { return Module._zentrova_paused() !== 0; },
    framesDrawn: function () { return Module._zentrova_frames_drawn(); },
    musicTime: function () { return Module._zentrova_music_time(); },
    musicAtFrame: function () { return Module._zentrova_music_at_frame(); },
    frameStep: function () { return Module._zentrova_frame_step(); },
  };

  function setState(state) { root.dataset.state = state; }
  function state() { return root.dataset.state; }

  function showError(words) {
    element('error-words').textContent = words;
    setState('error');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  function status(words) { element('status-words').textContent = words; }

  // Messages from the program (platform/web/platform.js).
  function notify(event, detail) {
    switch (event) {
      case 'preparing':
        status('Preparing the show…');
        setState('preparing');
        break;
      case 'playing':
        zentrova.firstDemoTime = zentrova.demoTime();
        setState('playing');
        element('zentrova-canvas').focus();
        break;
      case 'ended':
        if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
        setState('ended');
        element('play-again').focus();
        break;
      case 'frame-ready':
        root.dataset.frameReady = detail;
        setState('still');
        break;
      case 'error':
        showError(detail);
        break;
    }
  }

  // ---- The program and the show's files ---------------------------------

  function fetchShowFiles() {
    var paths = Module.ccall('zentrova_show_files', 'string', [], []).split('\n').filter(Boolean);
    return Promise.all(paths.map(function (path) {
      return fetch(path, { cache: 'no-cache' }).then(function (response) {
        if (!response.ok) return path + ': not on the server (' + response.status + ' ' + response.statusText + ')';
        return response.arrayBuffer().then(function (bytes) {
          var folder = path.substring(0, path.lastIndexOf('/'));
          if (folder) Module.FS.mkdirTree(folder);
          Module.FS.writeFile(path, new Uint8Array(bytes));
          return null;
        });
      }, function (reason) {
        return path + ': could not be fetched (' + reason.message + ')';
      });
    })).then(function (problems) {
      problems = problems.filter(Boolean);
      if (problems.length === 0) return;
      var head = problems.length === 1 ? 'A file of the show is missing:'
                                       : problems.length + ' files of the show are missing:';
      throw new Error(head + '\n  ' + problems.join('\n  '));
    });
  }

  window.Module = {
    page: { notify: notify, audioContext: null },
    onRuntimeInitialized: function () {
      filesReady = fetchShowFiles();
      showLength = Module._zentrova_show_length();
      element('time-slider').max = showLength.toFixed(1);
      checkLinkedMoment();
      filesReady.then(function () {
        if (stillAt !== null) {
          Module.ccall('zentrova_render_at', null, ['string'], [stillAt]);
        } else if (startWhenReady) {
          startWhenReady();
        } else if (state() === 'loading') {
          setState('question');
          element('answer-fullscreen').focus();
        }
      }, function (problem) {
        showError('The show cannot start. ' + problem.message);
      });
    },
    onAbort: function (what) {
      showError('The show\'s program stopped: ' + what);
    },
  };

  // A fault in the program's frames stops it; the page says so instead of
  // leaving a frozen canvas.
  window.addEventListener('error', function (event) {
    if (state() !== 'error') showError('The show stopped on an error in its program: ' + event.message);
  });

  function loadProgram() {
    var script = document.createElement('script');
    script.src = 'zentrova.js';
    script.onerror = function () {
      showError('The show\'s program (zentrova.js) could not be loaded from the server.');
    };
    document.body.appendChild(script);
  }

  // ---- The question, sound and the start ---------------------------------

  function audioContextClass() { return window.AudioContext || window.webkitAudioContext; }

  // Within the viewer's click or key: the gesture lets the page play sound
  // and go fullscreen.
  function answer(fullscreen) {
    chosenFullscreen = fullscreen;
    var Context = audioContextClass();
    if (!Context) {
      showError('This browser has no Web Audio, and the show\'s pictures follow its music.');
      return;
    }
    if (!zentrova.audioContext) {
      zentrova.audioContext = Module.page.audioContext = new Context();
      // The music goes through this node: the mute button's.
      Module.page.output = zentrova.audioContext.createGain();
      Module.page.output.connect(zentrova.audioContext.destination);
      setMuted(muted);
    }
    zentrova.audioContext.resume().catch(function () {});
    if (fullscreen && element('stage').requestFullscreen) {
      element('stage').requestFullscreen().catch(function () { chosenFullscreen = false; });
    }
    status('Starting…');
    setState('starting');
    whenSoundRuns(start, function () { setState('sound'); element('allow-sound').focus(); });
  }

  // Calls `running` once the audio context runs, else `blocked` after a
  // short wait (a browser that wants a gesture first leaves it suspended).
  function whenSoundRuns(running, blocked) {
    var context = zentrova.audioContext;
    if (context.state === 'running') return running();
    var done = false;
    var finish = function (ok) { if (!done) { done = true; (ok ? running : blocked)(); } };
    context.addEventListener('statechange', function () { if (context.state === 'running') finish(true); });
    setTimeout(function () { finish(context.state === 'running'); }, 1500);
  }

  function start() {
    var go = function () {
      startWhenReady = null;
      Module.ccall('zentrova_start', null, ['number', 'number'], [chosenFullscreen ? 1 : 0, startAt]);
      startAt = 0;
    };
    if (filesReady === null) {
      status('Loading the show…');
      startWhenReady = go;   // onRuntimeInitialized starts it once the files are in
    } else {
      filesReady.then(go, function () {});
    }
  }

  function allowSound() {
    zentrova.audioContext.resume().catch(function () {});
    setState('starting');
    whenSoundRuns(start, function () {
      showError('The browser does not let this page play sound, and the show\'s pictures follow its ' +
                'music. Allow sound for this site in the browser\'s settings (site settings, ' +
                '"Sound" or "Autoplay"), then try again.');
    });
  }

  function playAgain(from) {
    startAt = from || 0;
    answer(chosenFullscreen);
  }

  function stop() {
    if (state() === 'playing') Module.ccall('zentrova_request_end', null, [], []);
  }

  element('answer-fullscreen').addEventListener('click', function () { if (state() === 'question') answer(true); });
  element('answer-window').addEventListener('click', function () { if (state() === 'question') answer(false); });
  element('allow-sound').addEventListener('click', function () { if (state() === 'sound') allowSound(); });
  element('play-again').addEventListener('click', function () { if (state() === 'ended') playAgain(0); });
  element('reload').addEventListener('click', function () { window.location.reload(); });
  element('stop').addEventListener('click', stop);

  // The question's keys, as on the desktop: Return is Yes (Fullscreen),
  // Escape is No (Window). While the show plays, its keys are the program's.
  document.addEventListener('keydown', function (event) {
    if (event.repeat) return;
    var enter = event.key === 'Enter', escape = event.key === 'Escape';
    if (!enter && !escape) return;
    if (state() === 'question') {
      event.preventDefault();
      answer(enter);
    } else if (state() === 'sound' && enter) {
      event.preventDefault();
      allowSound();
    } else if (state() === 'ended' && enter) {
      event.preventDefault();
      playAgain(0);
    }
  });

  // The browser takes Escape to leave fullscreen and does not pass it on:
  // leaving fullscreen while the show plays is the viewer's Escape, unless
  // the program left it itself (Alt+Return, the end).
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement) return;
    if (Module.page.programLeavesFullscreen) {
      Module.page.programLeavesFullscreen = false;
      return;
    }
    stop();
  });

  document.addEventListener('visibilitychange', function () {
    if (document.hidden && state() === 'playing') zentrova.hiddenCount++;
  });

  // ---- A link to a moment ------------------------------------------------

  // #t=T (or ?t=T) as the link gives it; null when it gives none.
  function linkedMoment() {
    var hash = new URLSearchParams(window.location.hash.replace(/^#/, ''));
    if (hash.has('t')) return hash.get('t');
    return params.has('t') ? params.get('t') : null;
  }

  // The linked moment, once the program says where the show may start: a
  // time that is not one starts the show at 0, and the page says why.
  function checkLinkedMoment() {
    if (linkText === null) return;
    var latest = Module._zentrova_latest_start();
    var seconds = /^\s*\d+(\.\d+)?\s*$/.test(linkText) ? parseFloat(linkText) : NaN;
    if (seconds >= 0 && seconds < latest) {
      startAt = seconds;
      element('link-note').textContent = 'The show starts at ' + seconds + ' s, as the link asks.';
    } else {
      startAt = 0;
      element('link-note').textContent = 'The link asks for t=' + linkText + ', which is not a moment of the ' +
        'show (0 to below ' + latest + ' s): it starts from the beginning.';
    }
  }

  // ---- The control bar ---------------------------------------------------

  var muted = false;
  function setMuted(on) {
    muted = on;
    if (Module.page.output) Module.page.output.gain.value = on ? 0 : 1;
    element('mute').setAttribute('aria-pressed', on ? 'true' : 'false');
    element('mute').textContent = on ? 'Unmute' : 'Mute';
  }

  function timeWords(t) { return t.toFixed(1) + ' / ' + Math.round(showLength) + ' s'; }

  function showPaused(paused) { element('play-pause').textContent = paused ? 'Play' : 'Pause'; }

  // Once a frame: the bar follows the show (its own keys included).
  function followShow() {
    if (state() === 'playing') {
      var t = zentrova.demoTime(), paused = zentrova.paused();
      var slider = element('time-slider');
      if (!dragging) slider.value = t.toFixed(1);
      slider.setAttribute('aria-valuetext', timeWords(t));
      element('time-text').textContent = timeWords(t);
      showPaused(paused);
    }
    element('fullscreen-button').textContent = document.fullscreenElement ? 'Window' : 'Fullscreen';
    window.requestAnimationFrame(followShow);
  }

  // The slider sets the show to its time as it moves; from the end page it
  // plays the show again from there.
  function slide() {
    var t = parseFloat(element('time-slider').value);
    element('time-text').textContent = timeWords(t);
    if (state() === 'playing') {
      Module._zentrova_seek(t);
    } else if (state() === 'ended' && !dragging) {
      playAgain(t);
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      Module.page.programLeavesFullscreen = true;   // leaving by the button is not the viewer's Escape
      document.exitFullscreen().catch(function () { Module.page.programLeavesFullscreen = false; });
    } else if (element('stage').requestFullscreen) {
      element('stage').requestFullscreen().catch(function () {});
    }
  }

  function copyLink() {
    var t = state() === 'playing' ? zentrova.demoTime() : parseFloat(element('time-slider').value);
    var url = window.location.origin + window.location.pathname + '#t=' + t.toFixed(1);
    var say = function (words) { element('link-note').textContent = words; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(function () { say('Link copied: ' + url); },
                                              function () { say('Link to this moment: ' + url); });
    } else {
      say('Link to this moment: ' + url);
    }
  }

  // In fullscreen the bar hides after 2 s without the pointer moving; a
  // move, or a tap on the picture, shows it again.
  var idleTimer = null;
  function wake() {
    element('stage').classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(function () { element('stage').classList.add('idle'); }, 2000);
  }

  var slider = element('time-slider');
  slider.addEventListener('input', slide);
  slider.addEventListener('pointerdown', function () { dragging = true; });
  slider.addEventListener('pointerup', function () { dragging = false; slide(); });
  slider.addEventListener('pointercancel', function () { dragging = false; });
  element('play-pause').addEventListener('click', function () {
    if (state() !== 'playing') return;
    Module._zentrova_set_paused(zentrova.paused() ? 0 : 1);
    showPaused(zentrova.paused());   // at once, not on the next frame
  });
  element('mute').addEventListener('click', function () { setMuted(!muted); });
  element('fullscreen-button').addEventListener('click', toggleFullscreen);
  element('copy-link').addEventListener('click', copyLink);
  // The bar's own keys (the slider's arrows, a button's Space) stay the
  // bar's: they do not also reach the show's keys.
  element('controls').addEventListener('keydown', function (event) { event.stopPropagation(); });
  element('stage').addEventListener('pointermove', wake);
  element('stage').addEventListener('pointerdown', wake);
  window.requestAnimationFrame(followShow);

  if (stillAt !== null) status('Preparing the frame at ' + stillAt + ' s…');
  loadProgram();
})();
