// Keeps a UI element over a world object: after every frame's updates the element's anchored
// position becomes the screen point of Target's position plus OffSet, in its parent rect's space.
using System.Runtime.CompilerServices;
using Engine;

public sealed class UIFollowTarget : Component
{
    internal UIFollowTarget() {}

    // The followed world object; the element stays where it is while this is null.
    public Transform Target
    {
        get
        {
            SceneObject target = GetTarget(id);
            return target == null ? null : target.Transform;
        }
        set { SetTarget(id, ReferenceEquals(value, null) ? 0 : value.id); }
    }

    // World offset added to the target's position.
    public Vector3 OffSet
    {
        get { Vector3 value; GetOffSet(id, out value); return value; }
        set { SetOffSet(id, ref value); }
    }

    // Takes the current main camera again, after the scene's camera changed.
    public void ResetMainCamera()
    {
        ResetCamera(id);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SceneObject GetTarget(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetTarget(ulong id, ulong target);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetOffSet(ulong id, out Vector3 offset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOffSet(ulong id, ref Vector3 offset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ResetCamera(ulong id);
}
