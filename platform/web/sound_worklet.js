// The page's sound, made on the audio rendering thread. The page sends the
// synthesis (sound.wasm, the core's own) once, then only the program's
// parameters; this processor makes every sample, whatever the page's main
// thread is doing. When the sound has faded out it says so, and the page
// lets the audio rest.
'use strict';
class SinostraSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.synth = null;            // the module's exports, once instantiated
    this.wanted = null;           // the latest parameters and on/off, applied when it is
    this.sounding = false;
    this.port.onmessage = (e) => this.take(e.data);
  }

  take(m) {
    if (m.wasm) {
      WebAssembly.instantiate(m.wasm).then((r) => {
        this.synth = r.instance.exports;
        this.synth._initialize();
        if (this.wanted) this.apply(this.wanted);
      }, (e) => this.port.postMessage({ failed: String(e) }));
      return;
    }
    this.wanted = m;
    if (this.synth) this.apply(m);
  }

  // m.voices: amplitude, period, phase of each oscillation; m.on: playing.
  apply(m) {
    for (let o = 0; o < 3; o++) this.synth.sound_set(o, m.voices[3 * o], m.voices[3 * o + 1], m.voices[3 * o + 2]);
    this.synth.sound_on(m.on ? 1 : 0);
    if (m.on) this.sounding = true;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!this.synth || !this.sounding) return true;
    this.sounding = this.synth.sound_fill(out.length) !== 0;
    const s = new Int16Array(this.synth.memory.buffer, this.synth.sound_block(), out.length);
    for (let i = 0; i < out.length; i++) out[i] = s[i] / 32768;
    if (!this.sounding) this.port.postMessage({ silent: true });
    return true;
  }
}
registerProcessor('sinostra-sound', SinostraSound);
