#pragma once

#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"

class PlayingController;

// A quiet board on which no block the player may pick can slide (chained blocks alone in the lowest rows
// after big clears, or free blocks walled in) would wait for the player for ever. The board says so in a
// toast and a second later raises the next row as a turn without a move does, as often as it takes. A
// booster used meanwhile restarts the board routine, which calls the rise off.
class NoMovesRise {
 public:
  static constexpr const char* kMessage = "No moves: a new row comes up";
  static constexpr float kDelaySeconds = 1;

  // At the quiet end of a turn that hands the board to the player.
  void OfferIfStuck(PlayingController& controller);
  void CallOff(PlayingController& controller);
  bool Pending() const;

 private:
  FrameRoutine RiseLater(PlayingController& controller);

  RoutineHandle pending_;
};
