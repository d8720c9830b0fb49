// Where a test finds what it needs: the page as built (the folder given
// first on the command line, else build-web/www) and, through that build's
// CMake cache, its version and the source tree it was built from, so that
// the tests run from any folder on a build anywhere. The lessons are the
// build's copies, beside the page.
const fs = require('fs');
const path = require('path');

const WWW = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build-web', 'www'));
const cache = fs.readFileSync(path.join(WWW, '..', 'CMakeCache.txt'), 'utf8');

function cached(name) {
  const found = new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm').exec(cache);
  if (!found) throw new Error(`${name} is not in ${path.join(WWW, '..', 'CMakeCache.txt')}`);
  return found[1];
}

const SOURCE = cached('sinostra_SOURCE_DIR');
module.exports = {
  WWW,
  SOURCE,
  VERSION: cached('CMAKE_PROJECT_VERSION'),
  LESSONS: path.join(WWW, 'lessons'),
  // The desktop program, to replay what the page recorded.
  NATIVE: process.env.SINOSTRA_BIN || path.join(SOURCE, 'build', 'sinostra'),
};
