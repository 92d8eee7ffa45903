#pragma once
// Sprite animators placed on characters, monsters and effects in object templates: a looping
// frame animation, and a sprite chosen by the object's facing angle. Neither allocates per frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderers.h"

// Loops through Sprites on the sprite renderer of its own object, one frame every `interval`
// seconds. At most one frame advances per engine frame; a backlog stays in runTime.
class SpriteAnimation : public Engine::Component {
 public:
  std::vector<Engine::SpriteReference> Sprites;
  // Seconds per frame; 0 or less: no automatic play (Play then advances in every frame that
  // takes any time).
  float interval = 0;
  Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
  float runTime = 0;
  // The frame shown is index modulo the number of frames.
  int index = 0;
  bool isPlay = false;

  void Play() { isPlay = true; }
  // Stops; with a stopIndex other than -1 that frame is shown and kept.
  void Stop(int stopIndex = -1);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void ShowFrame();
};

// Shows one of N sprites by the z angle of the object's world rotation: entry 0 is the sector
// centred on angle 0, the next entries follow clockwise (decreasing angle), each 360 / N wide.
class DirectionSpriteComponent : public Engine::Component {
 public:
  struct SpriteInfo {
    Engine::SpriteReference sprite;
    bool FlipX = false;
  };

  std::vector<SpriteInfo> Sprites;
  Engine::Ref<Engine::SceneObject> mTrans;
  float avgAngle = 0;
  Engine::Ref<Engine::SpriteRenderer> sprite;
  int mIndex = -1;

 protected:
  void OnCreate() override;
  void OnUpdate() override { UpdateSprite(); }

 private:
  void UpdateSprite();
};
