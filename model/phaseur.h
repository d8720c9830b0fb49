#pragma once
// The rotating-vector diagrams: the small one always, the enlarged one in
// the enlarged view.

void Trace_phaseurs();
