#pragma once

namespace engine {

// Asks the host to end the game after this frame.
void requestQuit();
bool quitRequested();

// Frames per second the host aims for; 60 unless set. Values below 1 go back to 60.
int targetFrameRate();
void setTargetFrameRate(int framesPerSecond);

}  // namespace engine
