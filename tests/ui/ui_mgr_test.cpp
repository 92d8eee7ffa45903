// The UI manager and screen adaptation: the adaptation table, cut-out insets, the UI root and its
// layers from a bundle, screens loaded into layers, and the four animations, frame by frame.
#include <gmock/gmock.h>

#include "bundle_test_support.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/registry.h"
#include "shell/mgr_setup.h"
#include "ui/ui_mgr.h"

namespace Veltra::Testing {
namespace {

using ::testing::Contains;

// [SECTION] Screen adaptation.

struct AdaptationCase {
  int width, height;
  // 1 matches the canvas to the screen's height, 0 to its width.
  float match;
  Engine::AspectMode mode;
  // How much taller the screen is than the reference shape, never below 1 in these cases: 1080 x
  // 2400 gives 2400 / 1920 = 1.25.
  float hightScale;
};

class AdaptationTest : public ::testing::TestWithParam<AdaptationCase> {};

// Writes the app file into the temporary folder and points the player at it, so dir must outlive
// the player built from these options.
Engine::PlayerOptions Options(const TempDir& dir, int width, int height, std::vector<Engine::Rect> cutouts = {}) {
  WriteFile(dir.Path() / "package/app.json", kShellAppJson);
  Engine::PlayerOptions options;
  options.packageDir = dir.Path() / "package";
  options.dataDir = dir.Path() / "data";
  options.screenWidth = width;
  options.screenHeight = height;
  options.cutouts = std::move(cutouts);
  return options;
}

// Needs a running player, since it creates scene objects. The canvas and scaler are added before
// the adaptive component, which finds them on its own object when it starts.
CanvasAdaptive* MakeCanvas(int templateCutouts = 0) {
  Engine::SceneObject* object = Engine::SceneObject::Create("UICanvas");
  object->AddComponent<Engine::Canvas>();
  object->AddComponent<Engine::CanvasScaler>();
  Engine::CreationBatch batch;  // the template's values are set before the component measures
  auto* adaptive = object->AddComponent<CanvasAdaptive>();
  adaptive->CutoutsHeight = templateCutouts;
  // The batch closes as the function returns. The component measures at that point, so the caller
  // reads finished values, and anything the caller sets afterwards replaces the measured value.
  return adaptive;
}

// Each case starts its own player at the given screen size, because the component measures once,
// inside MakeCanvas. The expected aspect ratio is the screen's own, not the reference's.
TEST_P(AdaptationTest, TheCanvasMatchesTheSideThatIsShortOfTheReference) {
  TempDir dir;
  Engine::Player player(Options(dir, GetParam().width, GetParam().height));
  CanvasAdaptive* adaptive = MakeCanvas();
  EXPECT_EQ(adaptive->canvas->MatchWidthOrHeight(), GetParam().match);
  EXPECT_EQ(adaptive->aspect->Mode(), GetParam().mode);
  EXPECT_FLOAT_EQ(adaptive->aspect->AspectRatio(), float(GetParam().width) / float(GetParam().height));
  EXPECT_FLOAT_EQ(adaptive->HightScale, GetParam().hightScale);
}

// Width over height decides the side. 1080 x 1920 is 0.5625 and matches height; 1080 x 2400 is
// 0.45, narrower, and matches width; 1536 x 2048 is 0.75, wider, and matches height again with no
// extra scale.
INSTANTIATE_TEST_SUITE_P(Screens, AdaptationTest,
                         ::testing::Values(AdaptationCase{1080, 1920, 1, Engine::AspectMode::HeightControlsWidth, 1},
                                           AdaptationCase{1080, 2400, 0, Engine::AspectMode::WidthControlsHeight, 1.25f},
                                           AdaptationCase{1536, 2048, 1, Engine::AspectMode::HeightControlsWidth, 1}));

TEST(CanvasAdaptiveCutouts, TheTallestCutoutCountsTruncatedAndCappedAt100) {
  struct Case {
    std::vector<Engine::Rect> cutouts;
    // templateValue is in place before the component measures; expected is what CutoutsHeight
    // holds afterwards.
    int templateValue, expected;
  };
  // In order: 84.6 beats 40 and is cut to 84; 130 is held at 100; no cut-outs leave the template's
  // 60; a cut-out of 30 is lower than the template's 60, so 60 stays.
  const Case cases[] = {
      {{{0, 1835.4f, 300, 84.6f}, {0, 0, 200, 40}}, 0, 84},
      {{{0, 1790, 300, 130}}, 0, 100},
      {{}, 60, 60},
      {{{0, 0, 100, 30}}, 60, 60},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Declared after dir, so the player is gone before its folder is removed.
    Engine::Player player(Options(dir, 1080, 1920, c.cutouts));
    EXPECT_EQ(MakeCanvas(c.templateValue)->CutoutsHeight, c.expected);
  }
}

// Places single elements under fixed insets of 80 at the top and 20 at the bottom. The two values
// differ so that a mix-up of the edges shows in the results.
class UIAdaptiveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartPlayer();
    // Set after MakeCanvas has returned, so 80 replaces whatever the component measured.
    MakeCanvas()->CutoutsHeight = 80;
    Engine::SceneObject::Find("UICanvas")->GetComponent<CanvasAdaptive>()->CutoutsBottonHeight = 20;
    // Mgr::Initialize comes first because the next line already goes through Mgr::UI.
    Mgr::Initialize();
    Mgr::UI->Initialize();
  }
  // The position (10, 100) is set before UIAdaptive exists, which makes it the authored placement.
  // The batch holds the component's start back until AdaptiveType is set, and it closes on return,
  // so the caller gets an element that has already moved.
  UIAdaptive* Element(EAdaptiveType type) {
    Engine::SceneObject* element = Engine::SceneObject::Create("Element");
    element->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({10, 100});
    Engine::CreationBatch batch;
    auto* adaptive = element->AddComponent<UIAdaptive>();
    adaptive->AdaptiveType = type;
    return adaptive;
  }
};

TEST_F(UIAdaptiveTest, ElementsMoveFromTheirAuthoredPlacementByTheCutoutHeights) {
  struct Case {
    EAdaptiveType type;
    Engine::Vector2 position;
  };
  // Only y changes, from 100: Top adds 80 to give 180, Botton takes off 20 to give 80, and Center
  // moves by half the difference, (80 - 20) / 2 = 30, to give 130. A value outside the enum leaves
  // the element where it was.
  const Case cases[] = {
      {EAdaptiveType::None, {10, 100}},   {EAdaptiveType::Top, {10, 180}},          {EAdaptiveType::Botton, {10, 80}},
      {EAdaptiveType::Center, {10, 130}}, {static_cast<EAdaptiveType>(7), {10, 100}},
  };
  for (const Case& c : cases) {
    UIAdaptive* adaptive = Element(c.type);
    EXPECT_EQ(adaptive->rectTransform->AnchoredPosition(), c.position) << static_cast<int>(c.type);
    adaptive->Reset();  // computed from the authored position: repeating changes nothing
    EXPECT_EQ(adaptive->rectTransform->AnchoredPosition(), c.position) << static_cast<int>(c.type);
  }
  // A full background grows past its parent instead of moving: 80 beyond the top edge and 20
  // beyond the bottom, so it also covers the strips that the insets keep free.
  UIAdaptive* background = Element(EAdaptiveType::FullBackground);
  EXPECT_EQ(background->rectTransform->OffsetMax(), (Engine::Vector2{0, 80}));
  EXPECT_EQ(background->rectTransform->OffsetMin(), (Engine::Vector2{0, -20}));
}

// [SECTION] The UI manager over bundles.

class UIMgrTest : public BundleTest {
 protected:
  // Brings up the whole chain: server, registered components and bundles, canvas, managers, then
  // the two asynchronous steps in Ready. The test bodies start only once the UI root is loaded,
  // because SetUp steps the player until the flag is set.
  void SetUp() override {
    BundleTest::SetUp();
    Engine::RegisterUiComponents();
    RegisterBundles(server->BaseUrl());
    MakeCanvas()->CutoutsHeight = 80;
    Mgr::Initialize();
    Mgr::UI->Initialize();
    bool ready = false;
    Tasks::CTaskExtension::Run(Ready(&ready));
    ASSERT_TRUE(StepUntil([&] { return ready; }));
  }
  // The bundles must be initialized before the UI root, which is itself loaded from one. The flag
  // is set last, so it means that both steps have finished.
  static Tasks::CTask<> Ready(bool* ready) {
    Tasks::CTask<> bundles = Mgr::Assetbundle->Initialize();
    co_await bundles;
    Tasks::CTask<> root = Mgr::UI->InitializeUIRoot();
    co_await root;
    *ready = true;
  }
  // path and node are taken by value, so they live in the coroutine's frame and stay valid while
  // the load is suspended across frames.
  static Tasks::CTask<> Load(std::string path, std::string node, Engine::Ref<Engine::SceneObject>* screen) {
    Tasks::CTask<Engine::Ref<Engine::SceneObject>> load = Mgr::UI->LoadUI(path, node);
    Engine::Ref<Engine::SceneObject> loaded = co_await load;
    *screen = loaded;
  }
  // Turns the asynchronous load into a blocking call by stepping the player until the reference is
  // filled. If that doesn't happen in time the expectation fails and an empty reference comes
  // back, so callers assert on it before using it.
  Engine::Ref<Engine::SceneObject> LoadScreen(const std::string& path, const std::string& node) {
    Engine::Ref<Engine::SceneObject> screen;
    Tasks::CTaskExtension::Run(Load(path, node, &screen));
    EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(screen); }));
    return screen;
  }
};

TEST_F(UIMgrTest, TheRootFillsTheCanvasAndItsActiveUILayersAreRegisteredAndInset) {
  ASSERT_TRUE(Mgr::UI->UIRoot);
  EXPECT_EQ(Mgr::UI->UIRoot->Owner().Parent(), &Mgr::UI->canvas->Owner());
  EXPECT_EQ(Mgr::UI->UIRoot->AnchorMax(), (Engine::Vector2{1, 1}));
  EXPECT_TRUE(Mgr::UI->canvas->Owner().IsPersistent());
  LogCapture log;
  Engine::RectTransform* normal = Mgr::UI->_GetUINode("UINormal");
  // The root is what a failed lookup returns, so a different result shows that the layer itself
  // was found.
  ASSERT_NE(normal, Mgr::UI->UIRoot.Get());
  // The canvas's cut-out height of 80 pulls the layer's top edge down; the bottom edge stays at 0.
  EXPECT_EQ(normal->OffsetMax(), (Engine::Vector2{0, -80}));
  EXPECT_EQ(normal->OffsetMin(), (Engine::Vector2{0, 0}));
  // Background padding undoes the inset for one element: the top offset goes from -80 to +80.
  Mgr::UI->SetUIBgPadding(normal);
  EXPECT_EQ(normal->OffsetMax(), (Engine::Vector2{0, 80}));
  // Null is accepted quietly: the check for an empty error log at the end covers this call too.
  Mgr::UI->SetUIBgPadding(nullptr);
  // An inactive layer is not registered (so not inset) but is found on request.
  Engine::RectTransform* hidden = Mgr::UI->_GetUINode("UIHidden");
  EXPECT_EQ(hidden->Owner().Name(), "UIHidden");
  EXPECT_NE(hidden->OffsetMax(), (Engine::Vector2{0, -80}));
  EXPECT_TRUE(log.Errors().empty());
}

// Two lookups of the same unknown name give one log line, so a miss is remembered. Callers still
// get a usable parent, the root, both times.
TEST_F(UIMgrTest, AMissingLayerIsLoggedOnceAndStandsForTheRoot) {
  LogCapture log;
  EXPECT_EQ(Mgr::UI->_GetUINode("UINowhere"), Mgr::UI->UIRoot.Get());
  EXPECT_EQ(Mgr::UI->_GetUINode("UINowhere"), Mgr::UI->UIRoot.Get());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"未找到UI节点:UINowhere"});
}

TEST_F(UIMgrTest, ScreensLoadFromUIBundlesIntoTheirLayersStretched) {
  Engine::Ref<Engine::SceneObject> shop = LoadScreen("ShopPanel", "UIPopup");
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->Parent()->Name(), "UIPopup");
  EXPECT_EQ(shop->GetComponent<Engine::RectTransform>()->AnchorMin(), (Engine::Vector2{0, 0}));
  EXPECT_EQ(shop->GetComponent<Engine::RectTransform>()->OffsetMax(), (Engine::Vector2{0, 0}));
  // The bundle path is the screen's path in lower case below ui/, with .prefab.bundle added.
  EXPECT_EQ(server->RequestCount("/ui/shoppanel.prefab.bundle"), 1);

  // A folder in the path is kept in the bundle's address, while the loaded object is named after
  // the last part alone.
  Engine::Ref<Engine::SceneObject> battle = LoadScreen("Battle/BattlePanel", "UINormal");
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->Name(), "BattlePanel");
  EXPECT_EQ(server->RequestCount("/ui/battle/battlepanel.prefab.bundle"), 1);
}

// Records the frame in which the animation's task completes. doneFrame must stay valid until then,
// so the tests keep it in a local and step the player themselves.
Tasks::CTask<> Animate(Engine::Ref<Engine::SceneObject> target, EUIAnim anim, int64_t* doneFrame) {
  Tasks::CTask<> play = Mgr::UI->UIAnim(target, anim);
  co_await play;
  *doneFrame = Engine::Time::FrameCount();
}

TEST_F(UIMgrTest, EachAnimationTakesItsTimeAndEndsWhereItShould) {
  Engine::Ref<Engine::SceneObject> shop = LoadScreen("ShopPanel", "UIPopup");
  ASSERT_TRUE(shop);
  auto* image = shop->GetComponent<Engine::Image>();
  struct Case {
    EUIAnim anim;
    int frames;  // frames of 1/16 s (exact in binary) until the task completes
    // Alpha of the screen's own image and its x scale once the task has completed.
    float alpha, scale;
  };
  // At 1/16 s a frame, 8 frames are 0.5 s and 5 frames are 0.3125 s. None completes within the
  // call that starts it, hence 0 frames and the untouched alpha of 0.8.
  const Case cases[] = {
      {EUIAnim::None, 0, 0.8f, 1}, {EUIAnim::FadeOut, 8, 0, 1},   {EUIAnim::FadeIn, 8, 0, 1},
      {EUIAnim::ScaleOut, 5, 0, 0}, {EUIAnim::ScaleIn, 8, 0, 0},
  };
  // Run in this order, each animation starts where the one before left the screen: a fade in of
  // graphics at alpha 0 stays at 0, a scale in from scale 0 stays at 0.
  for (const Case& c : cases) {
    int64_t done = -1;
    const int64_t start = Engine::Time::FrameCount();
    Tasks::CTaskExtension::Run(Animate(shop, c.anim, &done));
    // The loop ends as soon as done is set, and doesn't run for an animation that finished at
    // once. The limit of 20 frames stops a task that never completes from hanging the test; done
    // then stays -1 and the frame count fails.
    for (int frame = 0; frame < 20 && done < 0; ++frame) player->Step(1.0f / 16);
    EXPECT_EQ(done - start, c.frames) << static_cast<int>(c.anim);
    EXPECT_NEAR(image->GetColor().a, c.alpha, 1e-5) << static_cast<int>(c.anim);
    EXPECT_NEAR(shop->GetTransform().LocalScale().x, c.scale, 1e-5) << static_cast<int>(c.anim);
  }
}

// The growing animation gets one frame before the shrinking one starts on the same object. If both
// kept running they would write the same scale, and the longer one, ScaleIn, would have the last
// word.
TEST_F(UIMgrTest, AScaleAnimationReplacesOneStillRunningOnTheSameObject) {
  Engine::Ref<Engine::SceneObject> shop = LoadScreen("ShopPanel", "UIPopup");
  ASSERT_TRUE(shop);
  int64_t grown = -1;
  int64_t shrunk = -1;
  Tasks::CTaskExtension::Run(Animate(shop, EUIAnim::ScaleIn, &grown));
  player->Step(1.0f / 16);
  Tasks::CTaskExtension::Run(Animate(shop, EUIAnim::ScaleOut, &shrunk));
  // 16 frames are a full second, longer than either animation takes, so a leftover one would have
  // shown its effect by now.
  for (int frame = 0; frame < 16; ++frame) player->Step(1.0f / 16);
  EXPECT_GE(shrunk, 0);
  EXPECT_NEAR(shop->GetTransform().LocalScale().x, 0, 1e-5) << "the growing in must not bring it back";
}

TEST_F(UIMgrTest, FadeInStartsFromZeroAndReturnsToEachGraphicsAlpha) {
  Engine::Ref<Engine::SceneObject> shop = LoadScreen("ShopPanel", "UIPopup");
  ASSERT_TRUE(shop);
  auto* image = shop->GetComponent<Engine::Image>();
  int64_t done = -1;
  Tasks::CTaskExtension::Run(Animate(shop, EUIAnim::FadeIn, &done));
  EXPECT_EQ(image->GetColor().a, 0);  // jumps at once
  player->Step(0.25f);
  EXPECT_GT(image->GetColor().a, 0);
  EXPECT_LT(image->GetColor().a, 0.8f);
  player->Step(0.25f);
  EXPECT_NEAR(image->GetColor().a, 0.8f, 1e-5);
}

// Logs its owner's name on each refresh, so the shared vector shows both which labels were reached
// and in what order. The vector is not owned and must outlive the calls to Refresh.
class CountingLabel : public Engine::Component, public ILocalizedLabel {
 public:
  explicit CountingLabel(std::vector<std::string>* order) : m_order(order) {}
  void Refresh() override { m_order->push_back(Owner().Name()); }

 private:
  std::vector<std::string>* m_order;
};

TEST_F(UIMgrTest, RefreshLangReachesEveryLabelBelowTheCanvasLastFirstInactiveOnesToo) {
  std::vector<std::string> order;
  Engine::SceneObject* shown = Engine::SceneObject::Create("Shown");
  // Parented after SetUp attached the UI root, so this is the later child of the canvas and comes
  // first in the reversed order.
  shown->SetParent(&Mgr::UI->canvas->Owner());
  shown->AddComponent<CountingLabel>(&order);
  Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
  hidden->SetParent(&Mgr::UI->UIRoot->Owner());
  hidden->SetActive(false);
  hidden->AddComponent<CountingLabel>(&order);
  // Has no parent under the canvas, so its name must not turn up in the list.
  Engine::SceneObject::Create("Elsewhere")->AddComponent<CountingLabel>(&order);
  Mgr::UI->RefreshLang();
  EXPECT_EQ(order, (std::vector<std::string>{"Shown", "Hidden"}));
}

}  // namespace
}  // namespace Veltra::Testing
