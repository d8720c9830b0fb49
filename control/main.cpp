// The program's entry: the command line chooses how it runs, then start-up
// takes over and never returns.
#include "control/demarrage.h"
#include "control/globals.h"
#include "control/options.h"
#include "platform/platform.h"
#include "record/record.h"
#include "sound/sound.h"

int main(int argc, char** argv) {
    PlatOptions o;
    int code = lire_options(argc, argv, o, vitesse);
    if (code >= 0) return code;
    plat = plat_select(o);
    if (!plat) return o.script || o.play ? 2 : 1;
    if (o.record && !rec_open(o.record, o.force)) return 1;
    snd_want(o.sound);
    Demarrage();
}
