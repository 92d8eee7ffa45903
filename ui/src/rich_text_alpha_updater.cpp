/*
 * Rewrites the alpha digits of colour tags whenever the label reports dirty vertices, between
 * OnEnable and OnDisable. UpdateAlpha relies on m_registered, which is set before the callback is
 * added and cleared after it is removed.
 */
#include "ui/rich_text_alpha_updater.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"

namespace {

// Two lower-case hexadecimal digits of alpha × 255, truncated and clamped.
std::string AlphaDigits(float alpha) {
  // Alpha 0.5 gives 127.5, cut to 127, written as "7f".
  const int value = std::clamp(static_cast<int>(alpha * RichTextAlphaUpdater::ColorMax), 0, RichTextAlphaUpdater::ColorMax);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", value);
  return digits;
}

}  // namespace

void RichTextAlphaUpdater::OnEnable() {
  if (!Txt) Txt = Owner().GetComponent<Engine::Text>();
  if (!Txt) return;
  m_registered = Txt;
  m_listenerId = Txt->AddVerticesDirtyListener([this] { UpdateAlpha(); });
}

void RichTextAlphaUpdater::OnDisable() {
  if (m_registered) m_registered->RemoveVerticesDirtyListener(m_listenerId);
  m_registered = {};
}

void RichTextAlphaUpdater::UpdateAlpha() {
  Engine::Text& text = *m_registered;
  const std::string digits = AlphaDigits(text.GetColor().a);
  std::string rewritten = text.GetText();
  const std::string& original = text.GetText();
  // Matches are found in the untouched original; two digits replace two, so their positions also
  // hold in the copy.
  for (auto it = std::sregex_iterator(original.begin(), original.end(), RichColorReg); it != std::sregex_iterator(); ++it) {
    // The alpha pair of RRGGBBAA.
    rewritten.replace(static_cast<size_t>(it->position(1)) + 6, 2, digits);
  }
  text.SetText(std::move(rewritten));
}
