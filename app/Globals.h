#pragma once
// Process-wide state shared by several screens. Touched only by screen code on the main thread;
// every start of the process begins from the values given here (nothing is saved).
namespace engine {
class ParticleSystem;
class Node;
class Layer;
}  // namespace engine
class EXZoomController;

extern int Which_Character;     // 1: the art set every screen shows (nothing changes it)
extern int music;               // 1: the main screen's sound switch (0 or 1)
extern int effects;             // 1: read when the app returns to the foreground
extern int total_number;        // 20: the birds puzzle
extern int random_rnd[20];      // all 0: the birds puzzle's shuffle
extern int Check_Touch;         // 1: the playground lets the zoom controller take touches
extern int Check_Library_View;  // 1: the library room
extern engine::ParticleSystem* Falling_Star;  // null: the wake-up room's stars
extern engine::Node* Shower_Water;            // null: the bath
extern engine::Layer* Main_Layer;             // null: the playground
extern EXZoomController* controller;          // null: the playground's pan-and-zoom

namespace app {
// Back to the values above (a new start within the same process: tests, the JVM harness).
void resetGlobals();
}  // namespace app
