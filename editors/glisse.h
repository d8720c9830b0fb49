#pragma once
// What the two sliders share: in drag mode (ent 0) the pointer is held in
// (xmin..xmax, ymin..ymax) and passes run while the left button is down,
// then the command loop's ranges come back and time restarts at 0; in display
// mode (ent 1) the passes run with the cursor hidden throughout. Each pass
// draws and reads the mouse itself.

void Glisse(int onde, int ent, int xmin, int xmax, int ymin, int ymax, void (*passe)(int onde, int ent));
