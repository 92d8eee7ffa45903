// The animators allocate nothing per frame: a world full of them allocates no more per frame
// than the same world without them. This binary counts every global allocation.
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "gameplay/followers.h"
#include "gameplay/rotators.h"
#include "gameplay/sprite_animators.h"
#include "gameplay_test_support.h"
#include "test_support/allocation_counter.h"

namespace Engine::Testing {
namespace {

class AnimatorAllocationTest : public GameplayTest {
 protected:
  // Allocations in `frames` frames in which the movers move.
  long AllocationsOver(int frames) {
    TestAllocations::count = 0;
    TestAllocations::counting = true;
    for (int frame = 0; frame < frames; ++frame) {
      for (SceneObject* mover : movers) mover->GetTransform().SetPosition({0.01f * static_cast<float>(frame % 7), 0, 0});
      player->Step(0.05f);
    }
    TestAllocations::counting = false;
    return TestAllocations::count;
  }

  // A world of every animator: sprite animations switching frames every frame (names past the
  // small-string buffer, so a copied name would allocate), facing sprites turning, eyes and
  // springs on moving bodies, spinners and lookers.
  void Populate() {
    for (int i = 0; i < 20; ++i) {
      Build(R"({ "name": "Walker", "components": [ { "type": "SpriteRenderer" },
          { "type": "SpriteAnimation", "fields": { "interval": 0.04, "Sprites": [
            { "atlas": "CharacterAtlasWithALongName", "name": "Walk_frame_number_0" },
            { "atlas": "CharacterAtlasWithALongName", "name": "Walk_frame_number_1" },
            { "atlas": "CharacterAtlasWithALongName", "name": "Walk_frame_number_2_longer_still" } ] } } ] })");
      Build(R"({ "name": "Unit", "components": [ { "type": "SpriteRenderer" }, { "type": "Rotate" },
          { "type": "DirectionSpriteComponent", "fields": { "Sprites": [
            { "sprite": { "atlas": "CharacterAtlasWithALongName", "name": "Facing_north_sprite" } },
            { "sprite": { "atlas": "CharacterAtlasWithALongName", "name": "Facing_east_sprite_x" }, "FlipX": true } ] } } ] })");
      movers.push_back(Build(R"({ "name": "Body", "components": [ { "type": "EyeFollow", "fields": { "Eye": "Eye", "Eyeball": "Eye/Ball" } } ],
          "children": [ { "name": "Eye", "children": [ { "name": "Ball" } ] } ] })"));
      movers.push_back(Build(R"({ "name": "Rig", "children": [ { "name": "Target" },
          { "name": "Tail", "components": [ { "type": "SpringFollow", "fields": { "Target": "", "Current": "Tail" } },
                                            { "type": "ObjRotate" }, { "type": "LookRotation" } ] } ] })"));
      Build(R"({ "name": "Label", "components": [ { "type": "LookAtCamera", "fields": { "IsLootAtMain": true } } ] })");
    }
  }

  std::vector<SceneObject*> movers;
};

TEST_F(AnimatorAllocationTest, AWorldOfAnimatorsAllocatesNoMorePerFrameThanAnEmptyOne) {
  SceneObject::Create("Camera")->AddComponent<Camera>()->GetTransform().SetPosition({0, 0, -10});
  player->Step(0.05f);
  const long empty = AllocationsOver(60);

  Populate();
  AllocationsOver(10);  // first frames, first sprite names
  EXPECT_EQ(AllocationsOver(60), empty);
}

}  // namespace
}  // namespace Engine::Testing
