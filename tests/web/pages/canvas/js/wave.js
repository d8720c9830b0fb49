// A travelling wave redrawn at every animation frame, from load on.
'use strict';
const canvas = document.getElementById('wave');
const ctx = canvas.getContext('2d');
function frame(t) {
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.beginPath();
  for (let x = 0; x < canvas.width; x++) ctx.lineTo(x, 120 + 80 * Math.sin(x / 40 - t / 300));
  ctx.stroke();
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
