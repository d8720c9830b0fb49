#pragma once
// The command loop of the main screen.

[[noreturn]] void Boucle_commande();
