// The least a run drawn from a worker can cost: a 640x480 OffscreenCanvas,
// scaled, that changes one column of 4 by 200 pixels at every animation
// frame, with no program behind it.
'use strict';
function drawColumns(canvas) {
  const ctx = canvas.getContext('2d', { desynchronized: true });
  const column = new ImageData(4, 200);
  column.data.fill(255);
  let x = 0;
  function frame() {
    ctx.putImageData(column, x, 140);
    x = (x + 4) % 640;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
}
const offscreen = document.getElementById('column').transferControlToOffscreen();
const worker = new Worker(URL.createObjectURL(new Blob([
  `${drawColumns}\nonmessage = (e) => drawColumns(e.data);`], { type: 'text/javascript' })));
worker.postMessage(offscreen, [offscreen]);
