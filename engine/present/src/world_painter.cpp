// Drawing the world through the primary camera: renderers collected from every loaded scene and the
// persistent set, sorted, each placed by its transform.
#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/present/window_presenter.h"
#include "engine/render/camera.h"
#include "paint_context.h"

namespace Engine::Internal {
namespace {

// World-space labels are laid out on one line up to this many screen pixels.
constexpr float kLabelWidth = 2048;

// Where a point in the transform's own space lands on the screen.
Vector2 OnScreen(const Camera& camera, const Transform& transform, float x, float y) {
  const Vector3 point = camera.WorldToScreenPoint(transform.LocalToWorld({x, y, 0}));
  return {point.x, point.y};
}

// The sprite's rect in world units about its pivot (the centre), placed by its transform and seen
// through the camera: position, rotation, scale and mirrors of the whole chain of parents.
void PaintSprite(PaintContext& context, const Camera& camera, const SpriteRenderer& renderer) {
  const SpriteReference& reference = renderer.Sprite();
  if (reference.IsEmpty()) return;
  const SpriteSource sprite = context.sprites->Find(reference.atlasTag, reference.spriteName);
  if (!sprite.known) return;
  const Transform& transform = renderer.Owner().GetTransform();
  const float halfWidth = static_cast<float>(sprite.rect.w) / WindowPresenter::kPixelsPerUnit / 2;
  const float halfHeight = static_cast<float>(sprite.rect.h) / WindowPresenter::kPixelsPerUnit / 2;
  const Placement placement = Placement::FromCorners(OnScreen(camera, transform, -halfWidth, -halfHeight),
                                                     OnScreen(camera, transform, -halfWidth, halfHeight),
                                                     OnScreen(camera, transform, halfWidth, -halfHeight));
  const auto flip = static_cast<SDL_RendererFlip>((renderer.FlipX() ? SDL_FLIP_HORIZONTAL : 0) | (renderer.FlipY() ? SDL_FLIP_VERTICAL : 0));
  PaintQuad(context, placement, renderer.GetColor(), sprite, nullptr, flip);
}

// A label is laid out on one line at its own font size, centred on its position, and turned as its
// transform's axes land on the screen.
void PaintLabel(PaintContext& context, const Camera& camera, const TextLabel& label) {
  const Transform& transform = label.Owner().GetTransform();
  const Vector2 centre = OnScreen(camera, transform, 0, 0);
  const auto height = static_cast<float>(label.FontSize()) * 2;
  Placement placement = Placement::Of({centre.x - kLabelWidth / 2, centre.y - height / 2, kLabelWidth, height});
  placement.angle = Placement::FromCorners(centre, OnScreen(camera, transform, 0, 1), OnScreen(camera, transform, 1, 0)).angle;
  const TextLook look{label.Text(), label.FontSize(), context.scale, label.GetColor(), true, TextAnchor::MiddleCenter};
  context.texts->Draw(label.Id(), look, context.ToWindow(placement), RendererAngle(placement), context.frame);
}

}  // namespace

int WorldPainter::LayerRank(const std::string& layer) const {
  const auto found = std::ranges::find(m_sortingLayers, layer);
  return static_cast<int>(found - m_sortingLayers.begin());
}

void WorldPainter::Collect(const SceneObject& object) {
  if (object.IsDestroyed() || !object.IsActiveInHierarchy()) return;
  object.ForEachComponent<Renderer>([&](const Renderer& renderer) {
    if (!renderer.IsEnabled()) return;
    m_items.push_back({&renderer, LayerRank(renderer.SortingLayer()), renderer.SortingOrder(), static_cast<int>(m_items.size())});
  });
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i));
}

void WorldPainter::Paint(PaintContext& context) {
  const Camera* camera = Camera::Primary();
  if (!camera || Screen::Height() <= 0) return;
  m_items.clear();
  const auto collectRoots = [this](const Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i));
  };
  for (size_t i = 0; i < SceneManager::LoadedSceneCount(); ++i) collectRoots(SceneManager::LoadedScene(i));
  collectRoots(SceneManager::PersistentScene());
  std::ranges::sort(m_items, [](const Item& a, const Item& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  for (const Item& item : m_items) {
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.renderer)) {
      PaintSprite(context, *camera, *sprite);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(item.renderer)) {
      PaintLabel(context, *camera, *label);
    }
  }
}

}  // namespace Engine::Internal
