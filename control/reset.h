#pragma once
// The program and every service and addition under it back to their
// program-load state: the desktop's "start again" and the tests' fresh start.
void reset_globals();
