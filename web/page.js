// The page around the show: loads the program (zentrova.js, zentrova.wasm)
// and the show's files, asks the fullscreen question, makes the audio
// context in the viewer's click, starts the show and shows its end and its
// errors. The state is on the root element (data-state), which also picks
// the panel that shows (page.css):
//   loading → question → starting → preparing → playing → ended
//   (sound: the browser waits for a click before it plays sound;
//    error: the words are on the page; ?at=T: loading → preparing → still).
(function () {
  'use strict';

  var root = document.documentElement;
  var params = new URLSearchParams(window.location.search);
  var stillAt = params.get('at');   // ?at=T: the one frame at demo time T
  var element = function (id) { return document.getElementById(id); };

  var chosenFullscreen = false;
  var filesReady = null;            // a promise: the show's files are in the program's file system
  var startWhenReady = null;        // the answer, waiting for the files

  // What the tests and a curious viewer can read.
  var zentrova = window.zentrova = {
    audioContext: null,
    hiddenCount: 0,                 // times the page was hidden while a show played
    demoTime: function () { return Module._zentrova_demo_time(); },
    framesDrawn: function () { return Module._zentrova_frames_drawn(); },
    musicTime: function () { return Module._zentrova_music_time(); },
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
    if (!zentrova.audioContext) zentrova.audioContext = Module.page.audioContext = new Context();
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
      Module.ccall('zentrova_start', null, ['number'], [chosenFullscreen ? 1 : 0]);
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

  function playAgain() {
    answer(chosenFullscreen);
  }

  function stop() {
    if (state() === 'playing') Module.ccall('zentrova_request_end', null, [], []);
  }

  element('answer-fullscreen').addEventListener('click', function () { if (state() === 'question') answer(true); });
  element('answer-window').addEventListener('click', function () { if (state() === 'question') answer(false); });
  element('allow-sound').addEventListener('click', function () { if (state() === 'sound') allowSound(); });
  element('play-again').addEventListener('click', function () { if (state() === 'ended') playAgain(); });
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
      playAgain();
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

  if (stillAt !== null) status('Preparing the frame at ' + stillAt + ' s…');
  loadProgram();
})();
