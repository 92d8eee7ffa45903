// The engine's UI components and the camera as scripts see them.
//
// Listeners: AddClickListener / AddValueChangedListener return an id for RemoveXListener(id);
// RemoveAllXListeners removes every listener scripts added to that widget (never the engine's or
// the shell's own). Listeners run on the main thread, inside the frame in which the engine's widget
// raises its event; an exception a listener throws is written to the error log and the event goes
// on to the other listeners.
using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    // A UI object's rectangle within its parent's: anchors, pivot, position and size. Every setter
    // lays out the object and everything below it at once.
    public sealed class RectTransform : Component
    {
        public enum Axis { Horizontal = 0, Vertical = 1 }

        internal RectTransform() {}

        // Two points in the parent's rect, 0..1 on each axis (min is the bottom-left one). Equal
        // anchors pin the rect to a point; apart, the rect stretches with the parent.
        public Vector2 AnchorMin
        {
            get { Vector2 value; GetAnchorMin(id, out value); return value; }
            set { SetAnchorMin(id, ref value); }
        }

        public Vector2 AnchorMax
        {
            get { Vector2 value; GetAnchorMax(id, out value); return value; }
            set { SetAnchorMax(id, ref value); }
        }

        // The pivot's offset from the anchors' reference point.
        public Vector2 AnchoredPosition
        {
            get { Vector2 value; GetAnchoredPosition(id, out value); return value; }
            set { SetAnchoredPosition(id, ref value); }
        }

        // The rect's size minus the size of the area between the anchors.
        public Vector2 SizeDelta
        {
            get { Vector2 value; GetSizeDelta(id, out value); return value; }
            set { SetSizeDelta(id, ref value); }
        }

        // The point of the own rect, 0..1, that the transform's position stands on.
        public Vector2 Pivot
        {
            get { Vector2 value; GetPivot(id, out value); return value; }
            set { SetPivot(id, ref value); }
        }

        // The bottom-left corner relative to the bottom-left anchor; setting it keeps the other corner.
        public Vector2 OffsetMin
        {
            get { Vector2 value; GetOffsetMin(id, out value); return value; }
            set { SetOffsetMin(id, ref value); }
        }

        // The top-right corner relative to the top-right anchor; setting it keeps the other corner.
        public Vector2 OffsetMax
        {
            get { Vector2 value; GetOffsetMax(id, out value); return value; }
            set { SetOffsetMax(id, ref value); }
        }

        // The rect in the object's own space: its origin is the pivot.
        public Rect Rect
        {
            get { Rect value; GetRect(id, out value); return value; }
        }

        // Sets the size along one axis whatever the anchors, keeping the pivot where it is.
        public void SetSizeWithCurrentAnchors(Axis axis, float size)
        {
            SetSizeWithCurrentAnchors(id, (int)axis, size);
        }

        // Fills `corners` (at least 4) with the world corners: bottom-left, top-left, top-right,
        // bottom-right. Under an overlay canvas world space is screen pixels.
        public void GetWorldCorners(Vector3[] corners)
        {
            if (corners == null || corners.Length < 4) throw new ArgumentException("GetWorldCorners needs an array of 4 or more", "corners");
            GetWorldCorners(id, out corners[0], out corners[1], out corners[2], out corners[3]);
        }

        public bool ContainsScreenPoint(Vector2 screenPoint)
        {
            return ContainsScreenPoint(id, ref screenPoint);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetAnchorMin(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAnchorMin(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetAnchorMax(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAnchorMax(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetAnchoredPosition(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAnchoredPosition(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSizeDelta(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSizeDelta(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetPivot(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPivot(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetOffsetMin(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetOffsetMin(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetOffsetMax(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetOffsetMax(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRect(ulong id, out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetWorldCorners(ulong id, out Vector3 bottomLeft, out Vector3 topLeft, out Vector3 topRight, out Vector3 bottomRight);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool ContainsScreenPoint(ulong id, ref Vector2 screenPoint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSizeWithCurrentAnchors(ulong id, int axis, float size);
    }

    // The root of a UI tree. Canvases are drawn and hit in sorting order, higher on top.
    public sealed class Canvas : Component
    {
        internal Canvas() {}

        public int SortingOrder
        {
            get { return GetSortingOrder(id); }
            set { SetSortingOrder(id, value); }
        }

        // The camera the canvas is drawn through; null: an overlay over the screen.
        public Camera Camera
        {
            get { return GetCamera(id); }
            set { SetCamera(id, ReferenceEquals(value, null) ? 0 : value.id); }
        }

        public bool IsOverlay
        {
            get { return GetIsOverlay(id); }
        }

        // The factor of the canvas scaler on the canvas's object, or 1.
        public float ScaleFactor
        {
            get { return GetScaleFactor(id); }
        }

        // No enabled canvas above this one.
        public bool IsRootCanvas
        {
            get { return GetIsRootCanvas(id); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetSortingOrder(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSortingOrder(ulong id, int order);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Camera GetCamera(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetCamera(ulong id, ulong camera);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsOverlay(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetScaleFactor(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsRootCanvas(ulong id);
    }

    // A drawn UI element with a colour; its alpha is the colour's.
    public class Graphic : Component
    {
        internal Graphic() {}

        public Color Color
        {
            get { Color value; GetColor(id, out value); return value; }
            set { SetColor(id, ref value); }
        }

        // Whether pointer events can hit it.
        public bool RaycastTarget
        {
            get { return GetRaycastTarget(id); }
            set { SetRaycastTarget(id, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetColor(ulong id, out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetColor(ulong id, ref Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetRaycastTarget(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRaycastTarget(ulong id, bool target);
    }

    public sealed class Image : Graphic
    {
        internal Image() {}

        // The sprite shown, as the engine names it: "atlas tag/sprite name" ("" for none).
        public string SpriteName
        {
            get { return GetSpriteName(id); }
            set { SetSpriteName(id, value); }
        }

        // Shows the sprite asset `value` (null: no sprite), found by its atlas tag and its name
        // without the folders it was loaded from. Write-only: the engine's image holds its sprite by
        // name, not as an asset; SpriteName tells what it shows.
        public Sprite Sprite
        {
            set { SetSpriteAsset(id, ReferenceEquals(value, null) ? 0 : value.id); }
        }

        // Shows the sprite `spriteName` of `atlas`; an ArgumentException when the atlas has none.
        public void SetSprite(SpriteAtlas atlas, string spriteName)
        {
            if (ReferenceEquals(atlas, null)) throw new ArgumentNullException("atlas");
            SetSpriteFromAtlas(id, atlas.id, spriteName);
        }

        // A filled image shows the part FillAmount (0..1) of its sprite.
        public bool Filled
        {
            get { return GetFilled(id); }
            set { SetFilled(id, value); }
        }

        // Clamped to 0..1.
        public float FillAmount
        {
            get { return GetFillAmount(id); }
            set { SetFillAmount(id, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetSpriteName(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSpriteName(ulong id, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSpriteAsset(ulong id, ulong sprite);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetSpriteFromAtlas(ulong id, ulong atlas, string spriteName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetFilled(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFilled(ulong id, bool filled);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetFillAmount(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFillAmount(ulong id, float amount);
    }

    // Where a text's lines sit in its rect: vertical position first, then horizontal.
    public enum TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight }

    public sealed class Text : Graphic
    {
        internal Text() {}

        // The text shown (with colour tags while RichText is on).
        public string Value
        {
            get { return GetText(id); }
            set { SetText(id, value); }
        }

        public int FontSize
        {
            get { return GetFontSize(id); }
            set { SetFontSize(id, value); }
        }

        public bool RichText
        {
            get { return GetRichText(id); }
            set { SetRichText(id, value); }
        }

        public TextAnchor Alignment
        {
            get { return (TextAnchor)GetAlignment(id); }
            set { SetAlignment(id, (int)value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetText(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetText(ulong id, string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetFontSize(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFontSize(ulong id, int size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetRichText(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRichText(ulong id, bool richText);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetAlignment(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAlignment(ulong id, int alignment);
    }

    public sealed class Button : Component
    {
        internal Button() {}

        // A button that is not interactable ignores clicks.
        public bool Interactable
        {
            get { return GetInteractable(id); }
            set { SetInteractable(id, value); }
        }

        // Runs `listener` on every click routed to the button while it is interactable and enabled.
        public int AddClickListener(Action listener)
        {
            return AddClickListenerOf(id, listener);
        }

        public void RemoveClickListener(int listenerId)
        {
            RemoveClickListenerOf(id, listenerId);
        }

        public void RemoveAllClickListeners()
        {
            RemoveAllClickListenersOf(id);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetInteractable(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetInteractable(ulong id, bool interactable);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int AddClickListenerOf(ulong id, Action listener);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveClickListenerOf(ulong id, int listenerId);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveAllClickListenersOf(ulong id);
    }

    // A value between MinValue and MaxValue, set by a script or by pressing and dragging on it.
    public sealed class Slider : Component
    {
        internal Slider() {}

        // Rounded with WholeNumbers and clamped between the bounds; the listeners hear a change.
        public float Value
        {
            get { return GetValue(id); }
            set { SetValue(id, value); }
        }

        public void SetValueWithoutNotify(float value)
        {
            SetValueWithoutNotify(id, value);
        }

        public float MinValue
        {
            get { return GetMinValue(id); }
            set { SetMinValue(id, value); }
        }

        public float MaxValue
        {
            get { return GetMaxValue(id); }
            set { SetMaxValue(id, value); }
        }

        public bool WholeNumbers
        {
            get { return GetWholeNumbers(id); }
            set { SetWholeNumbers(id, value); }
        }

        // 0 at MinValue, 1 at MaxValue.
        public float NormalizedValue
        {
            get { return GetNormalizedValue(id); }
            set { SetNormalizedValue(id, value); }
        }

        public bool Interactable
        {
            get { return GetInteractable(id); }
            set { SetInteractable(id, value); }
        }

        // The rect that shows the value, spanning its parent's left part up to it.
        public RectTransform FillRect
        {
            get { return GetFillRect(id); }
            set { SetFillRect(id, ReferenceEquals(value, null) ? 0 : value.id); }
        }

        // Runs `listener` with the new value whenever the value changes.
        public int AddValueChangedListener(Action<float> listener)
        {
            return AddValueChangedListenerOf(id, listener);
        }

        public void RemoveValueChangedListener(int listenerId)
        {
            RemoveValueChangedListenerOf(id, listenerId);
        }

        public void RemoveAllValueChangedListeners()
        {
            RemoveAllValueChangedListenersOf(id);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetValue(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetValue(ulong id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetValueWithoutNotify(ulong id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetMinValue(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetMinValue(ulong id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetMaxValue(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetMaxValue(ulong id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetWholeNumbers(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetWholeNumbers(ulong id, bool wholeNumbers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetNormalizedValue(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetNormalizedValue(ulong id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetInteractable(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetInteractable(ulong id, bool interactable);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern RectTransform GetFillRect(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFillRect(ulong id, ulong rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int AddValueChangedListenerOf(ulong id, Action<float> listener);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveValueChangedListenerOf(ulong id, int listenerId);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveAllValueChangedListenersOf(ulong id);
    }

    // How a scroll view's content follows a drag: held inside the viewport, or freely.
    public enum ScrollMovement { Clamped = 0, Unrestricted = 1 }

    // A viewport showing part of a larger content rect, moved by dragging.
    public sealed class ScrollRect : Component
    {
        internal ScrollRect() {}

        public RectTransform Content
        {
            get { return GetContent(id); }
            set { SetContent(id, ReferenceEquals(value, null) ? 0 : value.id); }
        }

        // The visible area; the scroll view's own rect unless one is set.
        public RectTransform Viewport
        {
            get { return GetViewport(id); }
            set { SetViewport(id, ReferenceEquals(value, null) ? 0 : value.id); }
        }

        // Whether dragging moves the content along x.
        public bool Horizontal
        {
            get { return GetHorizontal(id); }
            set { SetHorizontal(id, value); }
        }

        // Whether dragging moves the content along y.
        public bool Vertical
        {
            get { return GetVertical(id); }
            set { SetVertical(id, value); }
        }

        public ScrollMovement Movement
        {
            get { return (ScrollMovement)GetMovement(id); }
            set { SetMovement(id, (int)value); }
        }

        // (0, 0) with the content's bottom-left corner at the viewport's, (1, 1) with the top-right
        // corners together; each clamped to 0..1. Along an axis where the content is no larger than
        // the viewport it reads 0 and setting it does nothing.
        public Vector2 NormalizedPosition
        {
            get { Vector2 value; GetNormalizedPosition(id, out value); return value; }
            set { SetNormalizedPosition(id, ref value); }
        }

        public float HorizontalNormalizedPosition
        {
            get { return NormalizedPosition.x; }
            set { NormalizedPosition = new Vector2(value, NormalizedPosition.y); }
        }

        public float VerticalNormalizedPosition
        {
            get { return NormalizedPosition.y; }
            set { NormalizedPosition = new Vector2(NormalizedPosition.x, value); }
        }

        public bool IsDragging
        {
            get { return GetIsDragging(id); }
        }

        // Runs `listener` with the normalized position whenever a drag moves the content.
        public int AddValueChangedListener(Action<Vector2> listener)
        {
            return AddValueChangedListenerOf(id, listener);
        }

        public void RemoveValueChangedListener(int listenerId)
        {
            RemoveValueChangedListenerOf(id, listenerId);
        }

        public void RemoveAllValueChangedListeners()
        {
            RemoveAllValueChangedListenersOf(id);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern RectTransform GetContent(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetContent(ulong id, ulong rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern RectTransform GetViewport(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetViewport(ulong id, ulong rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetHorizontal(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetHorizontal(ulong id, bool horizontal);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetVertical(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetVertical(ulong id, bool vertical);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetMovement(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetMovement(ulong id, int movement);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetNormalizedPosition(ulong id, out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetNormalizedPosition(ulong id, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsDragging(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int AddValueChangedListenerOf(ulong id, Action<Vector2> listener);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveValueChangedListenerOf(ulong id, int listenerId);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RemoveAllValueChangedListenersOf(ulong id);
    }

    // An orthographic 2D camera centred on its transform's position. Screen points are pixels from
    // the bottom-left corner, viewport points fractions of the screen; z passes through unchanged.
    public sealed class Camera : Component
    {
        internal Camera() {}

        // The camera the game draws with: the first enabled camera flagged primary, else the first
        // enabled one; null when there is none.
        public static Camera Main
        {
            get { return GetMain(); }
        }

        // Half the view's height in world units.
        public float OrthographicSize
        {
            get { return GetOrthographicSize(id); }
            set { SetOrthographicSize(id, value); }
        }

        public bool IsPrimary
        {
            get { return GetIsPrimary(id); }
            set { SetIsPrimary(id, value); }
        }

        // Screen width over height.
        public float Aspect
        {
            get { return GetAspect(id); }
        }

        // The part of the world the camera shows.
        public Rect WorldView
        {
            get { Rect value; GetWorldView(id, out value); return value; }
        }

        public Vector3 ScreenToWorldPoint(Vector3 screenPoint)
        {
            Vector3 world; ScreenToWorld(id, ref screenPoint, out world); return world;
        }

        public Vector3 WorldToScreenPoint(Vector3 worldPoint)
        {
            Vector3 screen; WorldToScreen(id, ref worldPoint, out screen); return screen;
        }

        public Vector3 ScreenToViewportPoint(Vector3 screenPoint)
        {
            Vector3 viewport; ScreenToViewport(id, ref screenPoint, out viewport); return viewport;
        }

        public Vector3 ViewportToScreenPoint(Vector3 viewportPoint)
        {
            Vector3 screen; ViewportToScreen(id, ref viewportPoint, out screen); return screen;
        }

        public Vector3 ViewportToWorldPoint(Vector3 viewportPoint)
        {
            Vector3 world; ViewportToWorld(id, ref viewportPoint, out world); return world;
        }

        public Vector3 WorldToViewportPoint(Vector3 worldPoint)
        {
            Vector3 viewport; WorldToViewport(id, ref worldPoint, out viewport); return viewport;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Camera GetMain();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetOrthographicSize(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetOrthographicSize(ulong id, float size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsPrimary(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetIsPrimary(ulong id, bool primary);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetAspect(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetWorldView(ulong id, out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScreenToWorld(ulong id, ref Vector3 point, out Vector3 converted);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WorldToScreen(ulong id, ref Vector3 point, out Vector3 converted);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScreenToViewport(ulong id, ref Vector3 point, out Vector3 converted);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ViewportToScreen(ulong id, ref Vector3 point, out Vector3 converted);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ViewportToWorld(ulong id, ref Vector3 point, out Vector3 converted);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WorldToViewport(ulong id, ref Vector3 point, out Vector3 converted);
    }
}
