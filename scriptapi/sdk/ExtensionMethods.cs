// Showing, hiding and re-layering scene objects. Visibility is carried by the local scale, not by
// activation: a hidden object stays active, so its components keep running and a tween can scale
// it back in.
using System;
using System.Runtime.CompilerServices;
using Engine;

public static class ExtensionMethods
{
    // Activates the object when its own flag is off, then sets its local scale to one or zero.
    public static void SetVisible(this SceneObject obj, bool isVisible)
    {
        SetVisibleOf(IdOf(obj), isVisible);
    }

    // Whether the object's local scale is not (about) zero; activation is not looked at.
    public static bool IsVisible(this SceneObject obj)
    {
        return IsVisibleOf(IdOf(obj));
    }

    // World position zero, local rotation identity, local scale one.
    public static void ResetTransformation(this Transform trans)
    {
        ResetTransformationOf(IdOf(trans));
    }

    // Sets the object's layer and, with `isAllchild`, every descendant's, depth first.
    public static void SetLayer(this SceneObject obj, int layer, bool isAllchild = true)
    {
        SetLayerOf(IdOf(obj), layer, isAllchild);
    }

    static ulong IdOf(Engine.Object obj)
    {
        if (ReferenceEquals(obj, null)) throw new ArgumentNullException("obj");
        return obj.id;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetVisibleOf(ulong id, bool isVisible);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool IsVisibleOf(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ResetTransformationOf(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetLayerOf(ulong id, int layer, bool isAllchild);
}
