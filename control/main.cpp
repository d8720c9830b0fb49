// The program's entry: the command line chooses how it runs, then start-up
// takes over and never returns, unless a played lesson goes back to an
// earlier pause: the program then starts again, as loaded, and the lesson
// replays up to that pause.
#include <algorithm>

#include "control/demarrage.h"
#include "control/options.h"
#include "control/reset.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "sound/sound.h"

int main(int argc, char** argv) {
    reset_globals();  // as loaded, the additions joined to the polling
    PlatOptions o;
    int asked_speed = -1;
    int code = -1;
#ifdef __EMSCRIPTEN__
    // The page has no command line: it hands the program what it starts with.
    (void)argc, (void)argv;
#else
    code = read_options(argc, argv, o, asked_speed);
    if (code >= 0) return code;
    for (int i = 0; i < o.checks; i++) code = std::max(code, script_check(o.check[i]));
    if (o.checks) return code;
#endif
    // A script may say the speed it was made at; the one asked for holds.
    o.speed = asked_speed;
    plat = plat_select(o, program_input, code);
    if (!plat) return code;
    snd_want(o.sound);
    for (;;) {
        try {
            Demarrage();
        } catch (const PlayAgain& again) {
            bool sound = snd.wanted;
            reset_globals();
            play_from(again.pause);
            if (asked_speed >= 0) vitesse = asked_speed;
            snd_want(sound);
        }
    }
}
