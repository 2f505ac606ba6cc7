#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/gui/button.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

class BlockObj;
class GridEffect;

// The scripted first game: the hand that shows which block to move and where, the target marker, the
// buttons locked during the lesson and the rows of its second step.
class TutorialManager : public Component<TutorialManager> {
 public:
  static Ref<TutorialManager> instance;

  SceneObject handObject;
  Vec3 from;
  Vec3 to;
  bool isUpdate = false;
  std::vector<SceneObject> highLightTutorial8x10;
  std::vector<SceneObject> highLightTutorial10x12;
  float smoothSpeed = 1;
  Ref<GridEffect> gridEffect;
  Vec3 velocity;
  int countTutorial = 0;
  Ref<BlockObj> blockObj;
  std::vector<Ref<BlockObj>> blockObjs;
  std::vector<Vec3> positionTo;
  std::vector<Ref<Button>> buttonsDisable;

  void Awake() override;
  void Update() override;

  void ActiveHandMove(float waitTime);
  void Reset();
  void VisibleButton(bool visible);
  // A lesson left unfinished (the game restarted or abandoned for the menu) starts over with the next game:
  // the pending demonstration and the second-step rows stop, hand and marker hide, the lists start empty.
  void StartOver();
  // The rows of the lesson's second step; in the end it asks the board routine for a fall step.
  FrameRoutine CreateBlockTutorialStep2();

 private:
  bool HandMakesWay();

  bool madeWay_ = false;
};
