// UI components, the camera and pointer input as a script uses them (widgets_test.cpp).
using System;
using System.Collections.Generic;
using System.Globalization;
using Engine;

namespace HotFix_Tarvik
{
    public static class WidgetTests
    {
        static readonly List<string> heard = new List<string>();
        static Text heldText;
        static Button heldButton;
        static Slider heldSlider;
        static RectTransform heldLabelRect;

        static T Find<T>(string name) where T : Component { return SceneObject.Find(name).GetComponent<T>(); }
        static string Number(float value) { return value.ToString("F2", CultureInfo.InvariantCulture); }

        // One property written and read back by the script, for the test's table of round trips.
        static readonly Dictionary<string, Func<string>> writes = new Dictionary<string, Func<string>>
        {
            { "RectTransform.AnchorMin", () => { var r = Find<RectTransform>("Panel"); r.AnchorMin = new Vector2(0.1f, 0.2f); return r.AnchorMin.ToString(); } },
            { "RectTransform.AnchorMax", () => { var r = Find<RectTransform>("Panel"); r.AnchorMax = new Vector2(0.9f, 0.8f); return r.AnchorMax.ToString(); } },
            { "RectTransform.AnchoredPosition", () => { var r = Find<RectTransform>("Panel"); r.AnchoredPosition = new Vector2(12, -7); return r.AnchoredPosition.ToString(); } },
            { "RectTransform.SizeDelta", () => { var r = Find<RectTransform>("Panel"); r.SizeDelta = new Vector2(300, 40); return r.SizeDelta.ToString(); } },
            { "RectTransform.Pivot", () => { var r = Find<RectTransform>("Panel"); r.Pivot = new Vector2(0, 1); return r.Pivot.ToString(); } },
            { "RectTransform.OffsetMin", () => { var r = Find<RectTransform>("Panel"); r.OffsetMin = new Vector2(-10, -20); return r.OffsetMin.ToString(); } },
            { "RectTransform.SetSizeWithCurrentAnchors", () => { var r = Find<RectTransform>("Label"); r.SetSizeWithCurrentAnchors(RectTransform.Axis.Vertical, 64); return Number(r.Rect.height); } },
            { "Canvas.SortingOrder", () => { var c = Find<Canvas>("Canvas"); c.SortingOrder = 7; return c.SortingOrder.ToString(); } },
            { "Canvas.Camera", () => { var c = Find<Canvas>("Canvas"); c.Camera = Camera.Main; return c.Camera.SceneObject.Name + " " + c.IsOverlay; } },
            { "Graphic.Color", () => { var g = Find<Graphic>("Panel"); g.Color = new Color(1, 0.5f, 0.25f, 0.5f); return g.Color.ToString(); } },
            { "Graphic.RaycastTarget", () => { var g = Find<Graphic>("Panel"); g.RaycastTarget = false; return g.RaycastTarget.ToString(); } },
            { "Image.SpriteName", () => { var i = Find<Image>("Panel"); i.SpriteName = "Common/ButtonOk"; return i.SpriteName; } },
            { "Image.Filled", () => { var i = Find<Image>("Panel"); i.Filled = true; return i.Filled.ToString(); } },
            { "Image.FillAmount", () => { var i = Find<Image>("Panel"); i.FillAmount = 1.5f; return Number(i.FillAmount); } },
            { "Text.Value", () => { var t = Find<Text>("Label"); t.Value = "Héllo <color=#FF0000>wörld</color> 你好"; return t.Value; } },
            { "Text.FontSize", () => { var t = Find<Text>("Label"); t.FontSize = 32; return t.FontSize.ToString(); } },
            { "Text.RichText", () => { var t = Find<Text>("Label"); t.RichText = false; return t.RichText.ToString(); } },
            { "Text.Alignment", () => { var t = Find<Text>("Label"); t.Alignment = TextAnchor.LowerRight; return ((int)t.Alignment).ToString(); } },
            { "Button.Interactable", () => { var b = Find<Button>("Ok"); b.Interactable = false; return b.Interactable.ToString(); } },
            { "Slider.Bounds", () => { var s = Find<Slider>("Slider"); s.MinValue = -5; s.MaxValue = 5; s.Value = 12; return Number(s.Value); } },
            { "Slider.NormalizedValue", () => { var s = Find<Slider>("Slider"); s.NormalizedValue = 0.75f; return Number(s.NormalizedValue); } },
            { "Slider.WholeNumbers", () => { var s = Find<Slider>("Slider"); s.WholeNumbers = true; s.Value = 2.6f; return Number(s.Value); } },
            { "Slider.Interactable", () => { var s = Find<Slider>("Slider"); s.Interactable = false; return s.Interactable.ToString(); } },
            { "Slider.FillRect", () => { var s = Find<Slider>("Slider"); s.FillRect = Find<RectTransform>("Fill"); return s.FillRect.SceneObject.Name; } },
            { "ScrollRect.Content", () => { var s = Find<ScrollRect>("Scroll"); s.Content = Find<RectTransform>("Content"); return s.Content.SceneObject.Name; } },
            { "ScrollRect.VerticalNormalizedPosition", () => { var s = Find<ScrollRect>("Scroll"); s.VerticalNormalizedPosition = 0.25f; return s.NormalizedPosition.ToString(); } },
            { "ScrollRect.Horizontal", () => { var s = Find<ScrollRect>("Scroll"); s.Horizontal = false; return s.Horizontal.ToString(); } },
            { "ScrollRect.Movement", () => { var s = Find<ScrollRect>("Scroll"); s.Movement = ScrollMovement.Unrestricted; return ((int)s.Movement).ToString(); } },
            { "Camera.OrthographicSize", () => { var c = Camera.Main; c.OrthographicSize = 7.5f; return Number(c.OrthographicSize); } },
        };

        public static string Write(string property) { return writes[property](); }

        // ---- listeners -------------------------------------------------------------------------

        public static int ListenToAll()
        {
            Find<Slider>("Slider").AddValueChangedListener(value => heard.Add("slider " + Number(value)));
            Find<ScrollRect>("Scroll").AddValueChangedListener(position => heard.Add("scroll " + position));
            return Find<Button>("Ok").AddClickListener(() => heard.Add("click"));
        }

        // What the listeners heard since the last call.
        public static string Heard()
        {
            string text = string.Join("; ", heard);
            heard.Clear();
            return text;
        }

        // Two click listeners, the first removed by its id; `foreign` is a listener the script did
        // not add, which it cannot remove.
        public static void AddTwoRemoveOne(int foreign)
        {
            Button ok = Find<Button>("Ok");
            int first = ok.AddClickListener(() => heard.Add("first"));
            ok.AddClickListener(() => heard.Add("second"));
            ok.RemoveClickListener(first);
            ok.RemoveClickListener(foreign);
        }

        public static void MoveSlider(float value) { Find<Slider>("Slider").Value = value; }

        public static void RemoveAllClickListeners() { Find<Button>("Ok").RemoveAllClickListeners(); }

        public static void ThrowOnClickThenListen()
        {
            Button ok = Find<Button>("Ok");
            ok.AddClickListener(() => { throw new InvalidOperationException("the click handler failed"); });
            ok.AddClickListener(() => heard.Add("after the failure"));
        }

        public static void DestroyOnClick()
        {
            Button ok = Find<Button>("Ok");
            ok.AddClickListener(() => { heard.Add("destroying"); Engine.Object.Destroy(ok.SceneObject); });
        }

        // ---- destroyed components ----------------------------------------------------------------

        public static void Hold()
        {
            heldText = Find<Text>("Label");
            heldButton = Find<Button>("Ok");
            heldSlider = Find<Slider>("Slider");
            heldLabelRect = Find<RectTransform>("Label");
        }

        public static string HeldState() { return "text null " + (heldText == null) + ", button null " + (heldButton == null); }

        public static string UseText() { return heldText.Value; }
        public static void ListenToHeldButton() { heldButton.AddClickListener(() => {}); }
        public static void FillWithHeldLabel() { heldSlider.FillRect = heldLabelRect; }

        // ---- sprites, layout, camera, input --------------------------------------------------

        public static string ShowSprites(Image image, Sprite sprite, SpriteAtlas atlas)
        {
            image.Sprite = sprite;
            string seen = image.SpriteName;
            image.SetSprite(atlas, "ButtonOk");
            seen += ", " + image.SpriteName;
            try { image.SetSprite(atlas, "Missing"); }
            catch (ArgumentException e) { seen += ", " + e.Message; }
            image.Sprite = null;
            return seen + ", '" + image.SpriteName + "'";
        }

        static string Corners(RectTransform rect)
        {
            var corners = new Vector3[4];
            rect.GetWorldCorners(corners);
            return corners[0] + " " + corners[2];
        }

        // Moves `name` under `parent` keeping it where it is on screen; its corners before and after.
        public static string Reparent(string name, string parent)
        {
            RectTransform rect = Find<RectTransform>(name);
            string before = Corners(rect);
            rect.Transform.SetParent(SceneObject.Find(parent).Transform);
            return before + " / " + Corners(rect) + " at " + rect.AnchoredPosition;
        }

        public static string MainCamera()
        {
            Camera main = Camera.Main;
            if (main == null) return "none";
            Vector3 screen = main.WorldToScreenPoint(new Vector3(11, 1, 0));
            return main.SceneObject.Name + " " + Number(main.OrthographicSize) + " " + main.WorldView + " " + screen + " " +
                   main.ScreenToWorldPoint(screen) + " " + main.ViewportToWorldPoint(new Vector3(1, 1, 0));
        }

        public static string PointerState()
        {
            string text = "mouse " + Input.MousePosition + " present " + Input.MousePresent + " held " + Input.GetMouseButton(0) +
                          " down " + Input.GetMouseButtonDown(0) + " up " + Input.GetMouseButtonUp(0) + " right " + Input.GetMouseButton(1) +
                          " over UI " + Input.IsPointerOverUI() + "; touches " + Input.TouchCount;
            foreach (Touch touch in Input.Touches)
                text += ": " + touch.FingerId + " " + touch.Phase + " " + touch.Position + " " + touch.DeltaPosition + " over UI " + Input.IsPointerOverUI(touch.FingerId);
            return text;
        }

        public static bool AskForMouseButton(int button) { return Input.GetMouseButton(button); }
        public static void AskForTouch(int index) { Input.GetTouch(index); }
        public static void AlignLabel(int alignment) { Find<Text>("Label").Alignment = (TextAnchor)alignment; }
    }
}
