// The window presenter under Xvfb: a world frame of sprites (atlas pixels, a flat atlas without
// pixels, tints, flips, sorting) and a label over a canvas, and a canvas frame of nested canvases
// and turned, filled and mirrored rects, each compared with a reference image; a click, a drag, a
// touch, a resize and closing the window pushed through SDL's event queue.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/assets/png_image.h"
#include "engine/assets/sprite_atlas_requests.h"
#include "engine/core/application.h"
#include "engine/present/window_presenter.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"
#include "window_test_support.h"

namespace Engine::Testing {
namespace {

std::string Base64(const std::vector<uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  text.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()))));
  return text;
}

// 64 x 32: a red square with a white stripe on its left (the flip shows), and a blue circle.
PixelImage UnitArt() {
  PixelImage image{64, 32, std::vector<uint8_t>(64 * 32 * 4)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* pixel = &image.rgba[(y * 64 + x) * 4];
      const bool square = x < 32;
      const bool stripe = square && x < 8;
      const bool circle = !square && (x - 48) * (x - 48) + (y - 16) * (y - 16) <= 15 * 15;
      const uint8_t rgba[4] = {uint8_t(stripe ? 255 : (square ? 220 : 40)), uint8_t(stripe ? 255 : (square ? 40 : 90)),
                               uint8_t(stripe ? 255 : (square ? 40 : 230)), uint8_t(square || circle ? 255 : 0)};
      std::copy(rgba, rgba + 4, pixel);
    }
  }
  return image;
}

class WindowPresenterTest : public UiTest {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = UiTest::Options();
    options.screenWidth = 400;
    options.screenHeight = 300;
    options.cutouts = {{150, 280, 100, 20}};
    return options;
  }
  void SetUp() override {
    if (!SharedDisplay().Started()) GTEST_SKIP() << "no Xvfb to open windows on";
    UiTest::SetUp();
  }
  void TearDown() override {
    CloseWindow(presenter);
    UiTest::TearDown();
  }

  void Open() {
    WindowPresenterOptions options;
    options.scale = 1;
    options.softwareRenderer = true;
    OpenWindow(presenter, *player, options);
  }

  // Answers atlas requests as the game's loader would: the atlas with its pixels, or without.
  void ServeAtlases() {
    const std::string pixels = Base64(EncodePng(UnitArt()));
    const std::string units = R"({"tag": "Units", "sprites": [{"name": "Square", "rect": [0, 0, 32, 32]},
                                  {"name": "Circle", "rect": [32, 0, 32, 32]}], "png": ")" + pixels + "\"}";
    WriteFile(PackageDir() / "Resources/Units.spriteatlas", units);
    WriteFile(PackageDir() / "Resources/Flat.spriteatlas", R"({"tag": "Flat", "sprites": [{"name": "Block", "rect": [0, 0, 50, 20]}]})");
    atlasSubscription = SpriteAtlasRequests::Subscribe([](const std::string& tag, const SpriteAtlasRequests::Callback& answer) {
      answer(BuiltinResources::Load<SpriteAtlas>(tag));
    });
  }

  SpriteRenderer* AddSprite(const std::string& atlas, const std::string& name, Vector3 position, int order) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetSprite({atlas, name});
    sprite->SetSortingOrder(order);
    return sprite;
  }

  std::filesystem::path Shot(const std::string& name) const { return std::filesystem::path(TempDirPath()) / name; }
  std::string TempDirPath() const { return PackageDir().parent_path().string(); }

  std::optional<WindowPresenter> presenter;
  int atlasSubscription = 0;
};

TEST_F(WindowPresenterTest, AWorldFrameDrawsSpritesInSortingOrderWithTintsFlipsFlatAtlasesLabelsAndCutouts) {
  ServeAtlases();
  auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->SetPrimary(true);
  camera->SetOrthographicSize(1.5f);  // 100 screen pixels to a world unit on a 300 pixel screen
  // Back to front by sorting order, whatever the creation order.
  AddSprite("Units", "Circle", {0.2f, 0.1f, 0}, 2)->SetColor({1, 1, 1, 0.5f});
  AddSprite("Units", "Square", {0, 0, 0}, 1);
  AddSprite("Units", "Square", {-1, 0.5f, 0}, 0)->SetFlipX(true);
  AddSprite("Units", "Circle", {1.2f, -0.6f, 0}, 0)->Owner().GetTransform().SetLocalScale({2, 1, 1});
  AddSprite("Flat", "Block", {-1.2f, -0.9f, 0}, 0)->SetColor({0.2f, 0.8f, 0.3f, 1});
  auto* label = SceneObject::Create("Label")->AddComponent<TextLabel>();
  label->Owner().GetTransform().SetPosition({0, 1, 0});
  label->SetText("<color=#ffd700>12</color> hits");
  label->SetFontSize(20);
  // A band along the top that the cut-out blacks out in part, and a panel over the world.
  MakeImage("Band", canvasObject, {0, 135}, {400, 30})->GetComponent<Image>()->SetColor({0.5f, 0.5f, 0.5f, 1});
  SceneObject* panel = MakeImage("Panel", canvasObject, {140, -110}, {100, 60});
  panel->GetComponent<Image>()->SetColor({0.1f, 0.1f, 0.4f, 0.8f});
  Open();
  // The atlases are asked for in the first frame and answered at once; the second shows them.
  player->Step(kFrame);
  player->Step(kFrame);
  presenter->SaveScreenshot(Shot("world_frame.png"));
  SpriteAtlasRequests::Unsubscribe(atlasSubscription);
  EXPECT_TRUE(MatchesReference(Shot("world_frame.png"), TARVIK_PRESENT_REFERENCES "/world_frame.png"));
}

// The colour of the window pixel over screen point `at` (canvas units are screen pixels here).
Color PixelColor(const PixelImage& shot, Vector2 at) {
  const size_t index = (static_cast<size_t>(shot.height - 1 - static_cast<int>(at.y)) * shot.width + static_cast<int>(at.x)) * 4;
  return {shot.rgba[index] / 255.0f, shot.rgba[index + 1] / 255.0f, shot.rgba[index + 2] / 255.0f, 1};
}

TEST_F(WindowPresenterTest, CanvasesDrawNestedCanvasesByTheirOwnOrderAndTurnedFilledAndMirroredRects) {
  ServeAtlases();
  // Three overlapping squares: red in a nested canvas of order 5 under the root canvas (order 0),
  // blue after it in the root canvas's hierarchy, green in a second root canvas of order 2.
  // Drawn as they are hit: red over green over blue.
  SceneObject* red = MakeImage("Red", canvasObject, {-140, 80}, {80, 80});
  red->AddComponent<Canvas>()->SetSortingOrder(5);
  red->GetComponent<Image>()->SetColor({0.9f, 0.1f, 0.1f, 1});
  MakeImage("Blue", canvasObject, {-120, 60}, {80, 80})->GetComponent<Image>()->SetColor({0.1f, 0.2f, 0.9f, 1});
  SceneObject* front = SceneObject::Create("Front");
  front->AddComponent<RectTransform>();
  front->AddComponent<Canvas>()->SetSortingOrder(2);
  MakeImage("Green", front, {-100, 40}, {80, 80})->GetComponent<Image>()->SetColor({0.1f, 0.8f, 0.2f, 1});

  const auto turn = [](SceneObject* object, float degrees) {
    object->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, degrees));
    return object;
  };
  // A flat bar turned by 45 degrees, a sprite by 30, a sprite filled half-way turned by 90 (its
  // left half, now the lower), a mirrored sprite (its stripe on the right), a turned text.
  turn(MakeImage("Bar", canvasObject, {110, 80}, {120, 20}), 45)->GetComponent<Image>()->SetColor({1, 0.6f, 0.1f, 1});
  turn(MakeImage("Turned", canvasObject, {-150, -80}, {60, 60}), 30)->GetComponent<Image>()->SetSprite("Units/Square");
  auto* filled = turn(MakeImage("Filled", canvasObject, {-60, -80}, {60, 60}), 90)->GetComponent<Image>();
  filled->SetSprite("Units/Square");
  filled->SetFilled(true);
  filled->SetFillAmount(0.5f);
  SceneObject* mirrored = MakeImage("Mirrored", canvasObject, {30, -80}, {60, 60});
  mirrored->GetComponent<Image>()->SetSprite("Units/Square");
  mirrored->GetTransform().SetLocalScale({-1, 1, 1});
  auto* text = turn(MakePanel("Text", canvasObject, {100, -80}, {120, 30}), 90)->AddComponent<Text>();
  text->SetText("Turned");
  text->SetFontSize(20);
  // A world sprite turned by 45 degrees through its parent's 30 and its own 15.
  auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->SetPrimary(true);
  camera->SetOrthographicSize(1.5f);
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({1.6f, -0.8f, 0});
  parent->GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
  SpriteRenderer* sprite = AddSprite("Units", "Square", {1.6f, -0.8f, 0}, 0);
  sprite->Owner().SetParent(parent, true);
  turn(&sprite->Owner(), 15);

  Open();
  player->Step(kFrame);
  player->Step(kFrame);
  presenter->SaveScreenshot(Shot("canvas_frame.png"));
  SpriteAtlasRequests::Unsubscribe(atlasSubscription);
  EXPECT_TRUE(MatchesReference(Shot("canvas_frame.png"), TARVIK_PRESENT_REFERENCES "/canvas_frame.png"));

  // What a click reaches is what the window shows on top: where the squares overlap, and on the
  // turned bar past the corner an upright one would have.
  const PixelImage shot = ReadPngFile(Shot("canvas_frame.png"));
  const Vector2 centre{200, 150};
  for (const Vector2 at : {Vector2{-130, 60}, Vector2{-90, 50}, Vector2{-150, 30}, Vector2{145, 115}}) {
    const std::vector<Graphic*> hits = Canvas::RaycastAll(centre + at);
    ASSERT_FALSE(hits.empty()) << at.x << ", " << at.y;
    const Color shown = PixelColor(shot, centre + at);
    const Color top = hits.front()->GetColor();
    EXPECT_NEAR(shown.r, top.r, 0.02f) << hits.front()->Owner().Name();
    EXPECT_NEAR(shown.g, top.g, 0.02f) << hits.front()->Owner().Name();
    EXPECT_NEAR(shown.b, top.b, 0.02f) << hits.front()->Owner().Name();
  }
}

TEST_F(WindowPresenterTest, AClickInTheWindowReachesTheButtonUnderItThroughTheEventRouter) {
  // The button's centre is 100 px right of the screen's centre: window pixel (300, 150).
  SceneObject* object = MakeImage("Button", canvasObject, {100, 0}, {120, 60});
  int clicks = 0;
  object->AddComponent<Button>()->AddClickListener([&] { ++clicks; });
  Open();
  player->Step(kFrame);
  PushClick(60, 150);  // beside it
  PushClick(300, 150);
  // The frame that takes the events feeds Input; the next frame's router delivers them.
  player->Step(kFrame);
  player->Step(kFrame);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowPresenterTest, AMouseDragInTheWindowScrollsAScrollView) {
  // A 200 x 100 view at the screen's centre over content twice as high.
  SceneObject* view = MakeImage("View", canvasObject, {0, 0}, {200, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  SceneObject* content = MakePanel("Content", view, {0, 0}, {200, 200});
  scroll->SetContent(content->GetComponent<RectTransform>());
  scroll->SetHorizontal(false);
  Open();
  scroll->SetNormalizedPosition({0, 1});
  player->Step(kFrame);
  auto push = [](Uint32 type, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = 200;
      event.motion.y = y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = 200;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  };
  // Down at the view's centre, then 50 window pixels upwards in two moves (drags start past 10).
  push(SDL_MOUSEBUTTONDOWN, 150);
  for (const int y : {130, 100}) {
    player->Step(kFrame);
    push(SDL_MOUSEMOTION, y);
  }
  player->Step(kFrame);
  push(SDL_MOUSEBUTTONUP, 100);
  player->Step(kFrame);
  player->Step(kFrame);
  // Content 100 higher than the view: moving it up by 50 goes half-way down it.
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-3f);
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(WindowPresenterTest, TouchesInTheWindowBecomeEngineTouchesInScreenPixels) {
  Open();
  player->Step(kFrame);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 123456789;
  finger.tfinger.x = 0.75f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  player->Step(kFrame);  // taken at the frame's end
  player->Step(kFrame);  // the next frame's input has it
  ASSERT_EQ(Input::TouchCount(), 1);
  const Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.fingerId, 0);  // SDL's large ids become small ones
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  ExpectNear(touch.position, {300, 225});
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  player->Step(kFrame);
  player->Step(kFrame);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowPresenterTest, AResizeChangesTheScreenAndTheCanvasFollows) {
  Open();
  player->Step(kFrame);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.windowID = 1;
  resize.window.data1 = 500;
  resize.window.data2 = 320;
  SDL_PushEvent(&resize);
  player->Step(kFrame);
  player->Step(kFrame);
  EXPECT_EQ(Screen::Width(), 500);
  EXPECT_EQ(Screen::Height(), 320);
  ExpectRect(canvasObject->GetComponent<RectTransform>()->GetRect(), {-250, -160, 500, 320});
}

TEST_F(WindowPresenterTest, ClosingTheWindowQuitsCleanlyAtTheEndOfTheFrame) {
  Open();
  player->Step(kFrame);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The presenter takes the event in the frame's end hook; the player quits at the end of that frame.
  player->Step(kFrame);
  EXPECT_TRUE(player->HasQuit());
}

}  // namespace
}  // namespace Engine::Testing
