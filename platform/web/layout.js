// The page's layout: the largest 4:3 picture that fits beside (or above) the
// controls, made again when the window or the lines above the picture change.
'use strict';
var fitPicture = (function () {
  var SIDE_W = 180 + 10 + 6, SIDE_H = 250 + 10 + 6, MARGIN = 8;
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('ecran'), scene = $('scene'), side = $('cote'), caption = $('legende');
  function fit() {
    var w = window.innerWidth - 2 * MARGIN;
    var h = window.innerHeight - $('tete').offsetHeight - $('pertes').offsetHeight - $('lecture').offsetHeight -
      2 * MARGIN - (caption.hidden ? 0 : caption.offsetHeight + 4);
    var beside = Math.min((w - SIDE_W) / 4, h / 3);
    var below = Math.min(w / 4, (h - SIDE_H) / 3);
    var u = Math.max(1, Math.max(beside, below));
    scene.classList.toggle('dessous', below > beside);
    var width = Math.floor(4 * u);
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
    $('fin').style.height = canvas.style.height;
    side.style.maxHeight = below > beside ? '' : $('image').offsetHeight + 10 + 'px';
  }
  window.addEventListener('resize', fit);
  fit();
  return fit;
})();
