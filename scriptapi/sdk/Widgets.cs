// The engine's UI components and the camera as scripts see them.
namespace Engine
{
    // A UI object's rectangle within its parent's: anchors, pivot, position and size.
    public sealed class RectTransform : Component
    {
        internal RectTransform() {}
    }

    // The root of a UI tree, drawn in its sorting order.
    public sealed class Canvas : Component
    {
        internal Canvas() {}
    }

    // A drawn UI element with a colour.
    public class Graphic : Component
    {
        internal Graphic() {}
    }

    public sealed class Image : Graphic
    {
        internal Image() {}
    }

    public sealed class Text : Graphic
    {
        internal Text() {}
    }

    public sealed class Button : Component
    {
        internal Button() {}
    }

    public sealed class Slider : Component
    {
        internal Slider() {}
    }

    public sealed class ScrollRect : Component
    {
        internal ScrollRect() {}
    }

    public sealed class Camera : Component
    {
        internal Camera() {}
    }
}
