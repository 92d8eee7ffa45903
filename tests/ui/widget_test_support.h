#pragma once
// The UI test player with a world camera and the UI manager's canvas pointed at the test canvas.
// The camera sits at the world origin with half-height 5 on the 1000 x 2000 screen: one world unit
// is 200 pixels and the origin is the screen centre (500, 1000), where the canvas's origin is too.
#include <cmath>

#include "engine/render/camera.h"
#include "shell/main.h"
#include "shell/mgr.h"
#include "ui/ui_mgr.h"
#include "ui_test_support.h"

namespace Engine::Testing {

inline constexpr Vector2 kScreenCentre{500, 1000};

// Equal as rotations (q and -q are the same turn).
inline void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    Veltra::RestoreShellStartState();
    UiTest::SetUp();
    camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    auto* uiMgr = SceneObject::Create("UIMgrHost")->AddComponent<Veltra::UIMgr>();
    uiMgr->canvas = canvas;
    Veltra::Mgr::UI = uiMgr;
  }
  void TearDown() override {
    UiTest::TearDown();
    Veltra::RestoreShellStartState();
  }

  Camera* camera = nullptr;
};

}  // namespace Engine::Testing
