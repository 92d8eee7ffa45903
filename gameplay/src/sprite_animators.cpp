/*
 * Swaps sprites on a renderer, either over time or by the object's facing angle. SpriteAnimation
 * counts a frame index upward and wraps it when showing, while DirectionSpriteComponent divides
 * the circle evenly among its sprites.
 */
#include "gameplay/sprite_animators.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void SpriteAnimation::Stop(int stopIndex) {
  isPlay = false;
  // A stopIndex of -1 freezes the frame now showing.
  if (stopIndex != -1) {
    index = stopIndex;
    ShowFrame();
  }
}

void SpriteAnimation::OnCreate() { spriteRenderer = Owner().GetComponent<Engine::SpriteRenderer>(); }

void SpriteAnimation::OnFirstFrame() {
  ShowFrame();
  if (interval > 0) Play();
}

void SpriteAnimation::OnUpdate() {
  if (!isPlay) return;
  runTime += Engine::Time::DeltaTime();
  if (runTime > interval) {
    // Keeps the remainder so that timing does not drift. At most one frame advances per update:
    // with an interval of 0.1, a runTime of 0.25 becomes 0.15 and the next update steps again.
    runTime -= interval;
    ++index;
    ShowFrame();
  }
}

void SpriteAnimation::ShowFrame() {
  Engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (!renderer || Sprites.empty()) return;
  const int count = static_cast<int>(Sprites.size());
  // The index itself keeps growing: with 4 sprites, 5 shows frame 1 and -1 shows frame 3.
  int frame = index % count;
  if (frame < 0) frame += count;  // a negative index (a Stop below zero) still names a frame
  renderer->SetSprite(Sprites[static_cast<size_t>(frame)]);
}

void DirectionSpriteComponent::OnCreate() {
  mTrans = &Owner();
  avgAngle = Sprites.empty() ? 0 : 360.0f / static_cast<float>(Sprites.size());
  sprite = Owner().GetComponent<Engine::SpriteRenderer>();
  UpdateSprite();
}

void DirectionSpriteComponent::UpdateSprite() {
  Engine::SceneObject* trans = mTrans.Get();
  Engine::SpriteRenderer* renderer = sprite.Get();
  if (!trans || !renderer || Sprites.empty()) return;
  const float z = trans->GetTransform().Rotation().EulerAngles().z;
  const int count = static_cast<int>(Sprites.size());
  // The added half sector centres each sprite on its angle. With 4 sprites of 90 degrees, z = 0
  // gives 405 / 90 = 4, wrapped to 0; z = 350 also gives 0, and z = 90 gives 3.
  const int i = static_cast<int>((360 - z + avgAngle * 0.5f) / avgAngle) % count;
  if (i == mIndex) return;
  mIndex = i;
  renderer->SetSprite(Sprites[static_cast<size_t>(i)].sprite);
  renderer->SetFlipX(Sprites[static_cast<size_t>(i)].FlipX);
}
