// RichTextAlphaUpdater: colour tags' alpha follows the label's alpha through the label's
// vertices-dirty callback.
#include <gtest/gtest.h>

#include <string>

#include "ui/rich_text_alpha_updater.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// Changes a label's colour or text and checks that the updater rewrites the alpha digits inside
// the colour tags. Either change marks the label's vertices dirty, which runs the updater at once,
// so the tests read the new text without stepping a frame. The sample mixes upper and lower case
// in tag names and digits. Its last tag has six digits, so there is no alpha to replace and it
// must stay as it is.
constexpr const char* kRich = "<color=#FF0000FF>red</color> <COLOR=#00ff0080>green</COLOR> <color=#0000ff>blue</color>";

class RichTextAlphaTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    label = MakePanel("Label", canvasObject, {0, 0}, {200, 40});
    text = label->AddComponent<Text>();
    text->SetText(kRich);
  }
  void SetAlpha(float alpha) { text->SetColor({1, 1, 1, alpha}); }

  SceneObject* label = nullptr;
  Text* text = nullptr;
};

TEST_F(RichTextAlphaTest, EightDigitTagsTakeTheLabelsAlpha) {
  auto* updater = label->AddComponent<RichTextAlphaUpdater>();
  // Txt was left unset, so the updater took the Text on its own object.
  EXPECT_EQ(updater->Txt.Get(), text);
  // Alpha is limited to 0..1, multiplied by 255 and cut to a whole number: 0.5 gives 127.5, so 7f,
  // and 0.05 gives 12.75, so 0c. The new digits are lower case, while the colour digits keep their
  // case.
  const struct {
    float alpha;
    const char* expected;
  } cases[] = {
      {0.5f, "<color=#FF00007f>red</color> <COLOR=#00ff007f>green</COLOR> <color=#0000ff>blue</color>"},
      {0.0f, "<color=#FF000000>red</color> <COLOR=#00ff0000>green</COLOR> <color=#0000ff>blue</color>"},
      {0.05f, "<color=#FF00000c>red</color> <COLOR=#00ff000c>green</COLOR> <color=#0000ff>blue</color>"},
      {1.0f, "<color=#FF0000ff>red</color> <COLOR=#00ff00ff>green</COLOR> <color=#0000ff>blue</color>"},
      {1.5f, "<color=#FF0000ff>red</color> <COLOR=#00ff00ff>green</COLOR> <color=#0000ff>blue</color>"},
      {-0.2f, "<color=#FF000000>red</color> <COLOR=#00ff0000>green</COLOR> <color=#0000ff>blue</color>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    SetAlpha(c.alpha);
    EXPECT_EQ(text->GetText(), c.expected);
  }
}

TEST_F(RichTextAlphaTest, NewTextIsRewrittenAndTheRewriteDoesNotLoop) {
  label->AddComponent<RichTextAlphaUpdater>();
  int dirty = 0;
  text->AddVerticesDirtyListener([&] { ++dirty; });
  SetAlpha(0.5f);
  // The updater changes the text from within the dirty callback. A count of one shows that this
  // write doesn't announce another change, which would call the updater again.
  EXPECT_EQ(dirty, 1);
  text->SetText("<color=#123456FF>hp</color>");
  EXPECT_EQ(text->GetText(), "<color=#1234567f>hp</color>");
  EXPECT_EQ(dirty, 2);
}

TEST_F(RichTextAlphaTest, AnAssignedLabelIsUsedAndDisablingStopsTheRewrite) {
  SceneObject* other = MakePanel("Fixer", canvasObject, {0, 0}, {10, 10});
  // Added inactive, so that Txt is set before the updater is enabled.
  other->SetActive(false);
  auto* updater = other->AddComponent<RichTextAlphaUpdater>();
  updater->Txt = text;
  other->SetActive(true);
  SetAlpha(0.5f);
  // The first 17 characters are exactly the first tag.
  EXPECT_EQ(text->GetText().substr(0, 17), "<color=#FF00007f>");

  updater->SetEnabled(false);
  SetAlpha(0.0f);
  // The label's alpha is now 0, but the tag keeps the digits from the last rewrite while the
  // updater is disabled.
  EXPECT_EQ(text->GetText().substr(0, 17), "<color=#FF00007f>");
  updater->SetEnabled(true);
  SetAlpha(1.0f);
  EXPECT_EQ(text->GetText().substr(0, 17), "<color=#FF0000ff>");
}

TEST_F(RichTextAlphaTest, WithoutLabelNothingIsRegistered) {
  SceneObject* bare = MakePanel("Bare", canvasObject, {0, 0}, {10, 10});
  auto* updater = bare->AddComponent<RichTextAlphaUpdater>();
  EXPECT_FALSE(updater->Txt);
  // Disabling must also work when there was no label to register with.
  updater->SetEnabled(false);
  SetAlpha(0.5f);
  EXPECT_EQ(text->GetText(), kRich);
}

}  // namespace
}  // namespace Engine::Testing
