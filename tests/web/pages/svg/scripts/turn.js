// A rotating vector: its end moved by script at every animation frame.
'use strict';
const arm = document.getElementById('arm');
function frame(t) {
  arm.setAttribute('x2', (80 * Math.cos(t / 500)).toFixed(2));
  arm.setAttribute('y2', (-80 * Math.sin(t / 500)).toFixed(2));
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
