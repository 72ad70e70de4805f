// The platform's JavaScript side (linked with --js-library): messages to the
// page's script and the music through Web Audio. The page (web/page.js)
// sets Module.page before the program loads: {notify(event, detail),
// audioContext, output (a node of that context the music goes through; the
// context's destination when absent)}.

mergeInto(LibraryManager.library, {
  zentrova_tell_page: function (event, detail) {
    if (Module.page && Module.page.notify) Module.page.notify(UTF8ToString(event), UTF8ToString(detail));
  },

  $ZentrovaAudio: {
    context: null,
    gain: null,
    buffers: [],
    source: null,
    sourceStarted: false,  // the source was started (a start past the end is not)
    startTime: 0,   // context time at which the source started
    offset: 0,      // seconds into the buffer at which it started
    // The context time being heard now: the output's latest timestamp moved
    // on by the performance clock since it was taken, while the context runs
    // (a suspended or interrupted context is silent: its time stands).
    heardContextTime: function () {
      var context = ZentrovaAudio.context;
      if (context.getOutputTimestamp) {
        var stamp = context.getOutputTimestamp();
        if (stamp.performanceTime > 0 && context.state !== 'running') return stamp.contextTime;
        if (stamp.performanceTime > 0)
          return stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000;
      }
      return context.currentTime - (context.outputLatency || context.baseLatency || 0);
    },
  },

  // 0: the page's audio context runs; 1: the page has none; 2: the browser
  // keeps it suspended.
  zentrova_audio_state: function () {
    var context = Module.page && Module.page.audioContext;
    if (!context) return 1;
    return context.state === 'running' ? 0 : 2;
  },

  zentrova_audio_open__deps: ['$ZentrovaAudio'],
  zentrova_audio_open: function () {
    var context = Module.page.audioContext;
    ZentrovaAudio.context = context;
    ZentrovaAudio.gain = context.createGain();
    // Through the page's own output node when it has one (its mute button).
    ZentrovaAudio.gain.connect(Module.page.output || context.destination);
    return 0;
  },

  zentrova_audio_load__deps: ['$ZentrovaAudio'],
  zentrova_audio_load: function (samples, frames, channels, rate) {
    var buffer;
    try {
      buffer = ZentrovaAudio.context.createBuffer(channels, frames, rate);
    } catch (e) {
      return -1;
    }
    var first = samples >> 2;
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0, j = first + c; i < frames; ++i, j += channels) out[i] = HEAPF32[j];
    }
    ZentrovaAudio.buffers.push(buffer);
    return ZentrovaAudio.buffers.length - 1;
  },

  zentrova_audio_play__deps: ['$ZentrovaAudio'],
  zentrova_audio_play: function (index, startSeconds) {
    var audio = ZentrovaAudio;
    if (!audio.context || !audio.buffers[index]) return 1;
    // A source that never started (its start was past the music's end)
    // must not be stopped: the browser throws for that.
    if (audio.source) {
      if (audio.sourceStarted) audio.source.stop();
      audio.source.disconnect();
    }
    var source = audio.context.createBufferSource();
    source.buffer = audio.buffers[index];
    source.connect(audio.gain);
    audio.startTime = audio.context.currentTime;
    audio.offset = Math.max(0, startSeconds);
    audio.sourceStarted = audio.offset < source.buffer.duration;
    if (audio.sourceStarted) source.start(audio.startTime, audio.offset);
    audio.source = source;
    return 0;
  },

  zentrova_audio_stop__deps: ['$ZentrovaAudio'],
  zentrova_audio_stop: function () {
    var audio = ZentrovaAudio;
    if (!audio.source) return;
    if (audio.sourceStarted) audio.source.stop();
    audio.source.disconnect();
    audio.source = null;
  },

  zentrova_audio_heard__deps: ['$ZentrovaAudio'],
  zentrova_audio_heard: function () {
    var audio = ZentrovaAudio;
    if (!audio.source) return 0;
    return audio.offset + Math.max(0, audio.heardContextTime() - audio.startTime);
  },

  zentrova_audio_gain__deps: ['$ZentrovaAudio'],
  zentrova_audio_gain: function (gain, rampSeconds) {
    var audio = ZentrovaAudio;
    if (!audio.gain) return;
    var now = audio.context.currentTime, param = audio.gain.gain;
    param.cancelScheduledValues(now);
    param.setValueAtTime(param.value, now);
    param.linearRampToValueAtTime(gain, now + rampSeconds);
  },

  zentrova_audio_close__deps: ['$ZentrovaAudio'],
  zentrova_audio_close: function () {
    var audio = ZentrovaAudio;
    if (audio.source) {
      // After the gain's last ramp (a few milliseconds), so that the music
      // ends at the volume it was given instead of with a click.
      if (audio.sourceStarted) audio.source.stop(audio.context.currentTime + 0.05);
      audio.source = null;
    }
    if (audio.gain) {
      var gain = audio.gain;
      setTimeout(function () { gain.disconnect(); }, 100);
      audio.gain = null;
    }
    audio.buffers = [];
    audio.context = null;
  },
});
