#pragma once

// The one state of the game. Paused means the camera is travelling between locations.
enum class GameState { Intro = 0, GameTitle = 1, Playing = 2, Paused = 3 };

const char* gameStateName(GameState state);
