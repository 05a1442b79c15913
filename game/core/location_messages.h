#pragma once

// The two message types of the bus: a move between locations starts, and it has ended.
// GameDelegate declares them under these names as well.
inline constexpr int kMessageLocationChanged = 50001;
inline constexpr int kMessageLocationFinishedTransition = 50002;
