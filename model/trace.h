#pragma once
// One time step: the new column of the three traces and of their sum, the
// sweep cursor, the phasor diagrams and the time read-out.

void Trace_pt_signaux();
