#pragma once
// Every screen of the game, in one table: the class (its name comes from the class), the
// carousel card that starts it, and its home or back button. A front door installs the table
// before it starts the game; a screen added to the game adds its row here.
namespace screens {

// Hands the table to the navigation (idempotent).
void install();

}  // namespace screens
