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
// What the browser takes away mid-show is said over the picture
// (data-picture: lost, gone; data-sound: held) while the show goes on.
// Loading shows the bytes arrived against the site's size (site.json, which
// scripts/build-web.sh writes); a service worker (sw.js) keeps the site for
// visits without a network.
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
  // Element fullscreen where the browser has it; else (Safari on a phone)
  // the Fullscreen answer fills the page's viewport instead.
  var canFullscreen = !!(document.fullscreenEnabled && element('stage').requestFullscreen);
  // Keyboard hints only where there is a keyboard: not where the main
  // pointer is a finger (a phone, a tablet); a desktop or laptop, with or
  // without a touch screen, has its mouse or touchpad as the main one.
  root.dataset.input = window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 'touch' : 'keys';
  var clickedAt = null;             // performance.now() of the answer's click
  var filesReady = null;            // a promise: the show's files are in the program's file system
  var startWhenReady = null;        // the answer, waiting for the files

  // What the tests and a curious viewer can read.
  var zentrova = window.zentrova = {
    audioContext: null,
    hiddenCount: 0,                 // times the page was hidden while a show played
    firstDemoTime: null,            // the demo time of the first frame of the latest show
    clickToFirstFrame: null,        // milliseconds from the answer's click to the first frame
    bytesLoaded: 0,                 // of the program and the show's files
    bytesTotal: 0,                  // the site's size from site.json (0 when unknown)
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
    clearHeld();
    setFill(false);
    setState('error');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  // ---- What the browser takes away mid-show ------------------------------

  var pictureTimer = null;
  function clearHeld() {
    delete root.dataset.picture;
    delete root.dataset.sound;
    clearTimeout(pictureTimer);
  }

  // The canvas's context is gone; the program waits for it (a page that
  // declines the default may have it back). After 5 s without it, the page
  // says so and offers to start anew at this moment.
  function pictureLost() {
    root.dataset.picture = 'lost';
    element('picture-words').textContent = 'The browser took the picture away (its graphics were reset). ' +
      'It is being restored; the music plays on.';
    clearTimeout(pictureTimer);
    pictureTimer = setTimeout(function () {
      if (root.dataset.picture !== 'lost') return;
      root.dataset.picture = 'gone';
      element('picture-words').textContent = 'The browser has not given the picture back. Try again loads the ' +
        'page anew at this moment of the show.';
      element('picture-retry').focus();
    }, 5000);
  }

  function retryPicture() {
    window.location.hash = 't=' + zentrova.demoTime().toFixed(1);
    window.location.reload();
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
        if (clickedAt !== null) zentrova.clickToFirstFrame = performance.now() - clickedAt;
        clearHeld();
        setState('playing');
        element('zentrova-canvas').focus();
        break;
      case 'ended':
        if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
        clearHeld();
        setFill(false);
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
      case 'picture-lost':
        pictureLost();
        break;
      case 'picture-back':
        delete root.dataset.picture;
        clearTimeout(pictureTimer);
        element('zentrova-canvas').focus();
        break;
      case 'sound-held':
        root.dataset.sound = 'held';
        element('sound-go-on').focus();
        break;
      case 'sound-back':
        delete root.dataset.sound;
        element('zentrova-canvas').focus();
        break;
    }
  }

  // ---- The program and the show's files ---------------------------------

  // The bytes arrived so far against the site's size, on the progress bar.
  function addLoaded(count) {
    zentrova.bytesLoaded += count;
    var bar = element('progress');
    if (zentrova.bytesTotal > 0) {
      bar.max = zentrova.bytesTotal;
      bar.value = Math.min(zentrova.bytesLoaded, zentrova.bytesTotal);
    }
    var mb = function (bytes) { return (bytes / 1e6).toFixed(1); };
    element('progress-words').textContent = zentrova.bytesTotal > 0
      ? mb(zentrova.bytesLoaded) + ' of ' + mb(zentrova.bytesTotal) + ' MB'
      : mb(zentrova.bytesLoaded) + ' MB';
  }

  // A file's bytes, counted on the progress bar as they arrive. Rejects with
  // the words for a file the server does not have or cannot send.
  function fetchBytes(path) {
    return fetch(path, { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) throw new Error(path + ': not on the server (' + response.status + ' ' + response.statusText + ')');
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (bytes) { addLoaded(bytes.byteLength); return new Uint8Array(bytes); });
      }
      var reader = response.body.getReader(), parts = [], length = 0;
      var pump = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(length), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all;
          }
          parts.push(part.value);
          length += part.value.length;
          addLoaded(part.value.length);
          return pump();
        });
      };
      return pump();
    }, function (reason) {
      throw new Error(path + ': could not be fetched (' + reason.message + ')');
    });
  }

  var siteFiles = null;   // site.json's {path: bytes}

  function fetchShowFiles() {
    var paths = Module.ccall('zentrova_show_files', 'string', [], []).split('\n').filter(Boolean);
    if (siteFiles) {
      // The total again with the program's own list of the show's files.
      zentrova.bytesTotal = ['zentrova.wasm', 'zentrova.js'].concat(paths).reduce(function (sum, path) {
        return sum + (siteFiles[path] || 0);
      }, 0);
      addLoaded(0);
    }
    return Promise.all(paths.map(function (path) {
      return fetchBytes(path).then(function (bytes) {
        var folder = path.substring(0, path.lastIndexOf('/'));
        if (folder) Module.FS.mkdirTree(folder);
        Module.FS.writeFile(path, bytes);
        return null;
      }, function (problem) {
        return problem.message;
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
        keepSiteOffline();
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

  // The site's size for the progress bar (site.json: {"version", "files":
  // {path: bytes}}), then the program's WebAssembly, then its script.
  function loadProgram() {
    fetch('site.json', { cache: 'no-cache' }).then(function (response) {
      return response.ok ? response.json() : null;
    }).then(function (site) {
      if (site && site.files) {
        zentrova.bytesTotal = Object.keys(site.files).reduce(function (sum, path) {
          return /\.(wasm|js|ogg|jpg)$/.test(path) && path !== 'page.js' && path !== 'sw.js' ? sum + site.files[path] : sum;
        }, 0);
        zentrova.scriptBytes = site.files['zentrova.js'] || 0;
        siteFiles = site.files;
      }
    }, function () {}).then(function () {
      return fetchBytes('zentrova.wasm');
    }).then(function (wasm) {
      Module.wasmBinary = wasm;
      var script = document.createElement('script');
      script.src = 'zentrova.js';
      script.onload = function () { addLoaded(zentrova.scriptBytes || 0); };
      script.onerror = function () {
        showError('The show\'s program (zentrova.js) could not be loaded from the server.');
      };
      document.body.appendChild(script);
    }, function (problem) {
      showError('The show cannot start. The show\'s program is missing:\n  ' + problem.message);
    });
  }

  // ---- The question, sound and the start ---------------------------------

  function audioContextClass() { return window.AudioContext || window.webkitAudioContext; }

  // Within the viewer's click or key: the gesture lets the page play sound
  // and go fullscreen.
  function answer(fullscreen) {
    chosenFullscreen = fullscreen;
    clickedAt = performance.now();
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
    if (fullscreen && canFullscreen) {
      element('stage').requestFullscreen().catch(function () { chosenFullscreen = false; });
    } else if (fullscreen) {
      setFill(true);
    }
    status('Starting…');
    setState('starting');
    whenSoundRuns(start, function () { setState('sound'); element('allow-sound').focus(); });
  }

  // Calls `running` once the audio context runs, else `blocked` after a
  // short wait (a browser that wants a gesture first leaves it suspended).
  // Sound that comes after the wait (a sound server slow to answer) goes on
  // from the page that asks for a click, without the click.
  function whenSoundRuns(running, blocked) {
    var context = zentrova.audioContext;
    if (context.state === 'running') return running();
    var done = false;
    var finish = function (ok) { if (!done) { done = true; (ok ? running : blocked)(); } };
    context.addEventListener('statechange', function () {
      if (context.state !== 'running') return;
      if (!done) {
        finish(true);
      } else if (state() === 'sound') {
        setState('starting');
        running();
      }
    });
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
  element('end-show').addEventListener('click', stop);
  element('picture-retry').addEventListener('click', retryPicture);
  element('sound-go-on').addEventListener('click', function () {
    if (zentrova.audioContext) zentrova.audioContext.resume().catch(function () {});
  });
  // The program declines the default while a show plays (so the browser may
  // give the context back); so does the page for the canvas's whole life.
  element('zentrova-canvas').addEventListener('webglcontextlost', function (event) { event.preventDefault(); });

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
    element('fullscreen-button').textContent = document.fullscreenElement || root.dataset.fill ? 'Window'
                                                                                              : fullscreenWord;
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

  // Filling the viewport: the stage over the whole page (where the browser
  // has no element fullscreen).
  function setFill(on) {
    if (on) root.dataset.fill = 'on';
    else delete root.dataset.fill;
  }

  function toggleFullscreen() {
    if (!canFullscreen) {
      setFill(!root.dataset.fill);
    } else if (document.fullscreenElement) {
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

  // Where the browser has no element fullscreen, no button promises it.
  var fullscreenWord = canFullscreen ? 'Fullscreen' : 'Fill the screen';
  if (!canFullscreen) {
    element('answer-fullscreen').textContent = fullscreenWord;
    element('fullscreen-button').textContent = fullscreenWord;
    element('no-fullscreen').hidden = false;
  }

  // The site kept for visits without a network (not for a still frame's
  // page, which tests and tools load), once the show's own files are in, so
  // that the worker's copy does not compete with them (it mostly revalidates
  // what the browser's cache has just taken).
  function keepSiteOffline() {
    if ('serviceWorker' in navigator && stillAt === null) navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  if (stillAt !== null) status('Preparing the frame at ' + stillAt + ' s…');
  loadProgram();
})();
