#pragma once
// Start-up, defaults and shutdown.

[[noreturn]] void Demarrage();    // from the mouse test to the command loop; never returns
[[noreturn]] void Quitter();      // hide the cursor, close graphics, exit code 0
