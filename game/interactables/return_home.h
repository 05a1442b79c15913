#pragma once

class Interactable;

// Sends a lost thing back where it belongs with the hop home: into its pile, onto the shelf it
// started on, or to its starting place, where it rests as it did when the scene began.
void ReturnHome(Interactable& interactable);
