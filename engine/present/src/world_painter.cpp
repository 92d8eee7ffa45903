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

void PaintSprite(PaintContext& context, const Camera& camera, const SpriteRenderer& renderer, float pixelsPerUnit) {
  const SpriteReference& reference = renderer.Sprite();
  if (reference.IsEmpty()) return;
  const SpriteSource sprite = context.sprites->Find(reference.atlasTag, reference.spriteName);
  if (!sprite.known) return;
  const Transform& transform = renderer.Owner().GetTransform();
  const Vector3 scale = transform.WorldScale();
  const Vector3 centre = camera.WorldToScreenPoint(transform.Position());
  const float width = static_cast<float>(sprite.rect.w) / WindowPresenter::kPixelsPerUnit * std::abs(scale.x) * pixelsPerUnit;
  const float height = static_cast<float>(sprite.rect.h) / WindowPresenter::kPixelsPerUnit * std::abs(scale.y) * pixelsPerUnit;
  const Rect onScreen{centre.x - width / 2, centre.y - height / 2, width, height};
  // A negative scale mirrors, as a flip does; both together cancel out.
  const bool flipX = renderer.FlipX() != (scale.x < 0);
  const bool flipY = renderer.FlipY() != (scale.y < 0);
  const auto flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
  PaintQuad(context, context.ToWindow(onScreen), renderer.GetColor(), sprite, nullptr, flip);
}

void PaintLabel(PaintContext& context, const Camera& camera, const TextLabel& label) {
  const Vector3 centre = camera.WorldToScreenPoint(label.Owner().GetTransform().Position());
  const auto height = static_cast<float>(label.FontSize()) * 2;
  const Rect box{centre.x - kLabelWidth / 2, centre.y - height / 2, kLabelWidth, height};
  const TextLook look{label.Text(), label.FontSize(), context.scale, label.GetColor(), true, TextAnchor::MiddleCenter};
  context.texts->Draw(label.Id(), look, context.ToWindow(box), context.frame);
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
  for (const Scene* scene : SceneManager::LoadedScenes()) collectRoots(*scene);
  collectRoots(SceneManager::PersistentScene());
  std::ranges::sort(m_items, [](const Item& a, const Item& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  // Screen pixels per world unit: the view is twice the orthographic size high.
  const float pixelsPerUnit = static_cast<float>(Screen::Height()) / (2 * camera->OrthographicSize());
  for (const Item& item : m_items) {
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.renderer)) {
      PaintSprite(context, *camera, *sprite, pixelsPerUnit);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(item.renderer)) {
      PaintLabel(context, *camera, *label);
    }
  }
}

}  // namespace Engine::Internal
