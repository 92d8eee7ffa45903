#pragma once
// Makes the alpha of every eight-digit colour tag in a text label follow the label's own alpha, so
// that a fading label fades its coloured runs too. The label's vertices-dirty callback rewrites the
// tags; the rewrite does not run the callbacks again, so it cannot loop.
#include <regex>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

class RichTextAlphaUpdater : public Engine::Component {
 public:
  static inline const std::regex RichColorReg{"<color=#([a-f0-9]{8})>", std::regex::icase};
  static constexpr int ColorMax = 255;

  // The label; the text on this object when not set.
  Engine::Ref<Engine::Text> Txt;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateAlpha();

  // The label the callback was registered on, so a later change of Txt unregisters the right one.
  Engine::Ref<Engine::Text> m_registered;
  int m_listenerId = 0;
};
