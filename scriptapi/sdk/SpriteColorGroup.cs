// Switches a group of world sprites together to the n-th sprite of each one's list (the lists are
// set in the template).
using System.Runtime.CompilerServices;
using Engine;

public sealed class SpriteColorGroup : Component
{
    internal SpriteColorGroup() {}

    // Every entry's renderer takes sprite `index` of its list, in list order. An index outside an
    // entry's list raises ArgumentOutOfRangeException there, with the entries before it switched.
    public void SetColorIndex(int index)
    {
        SetColorIndexOf(id, index);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetColorIndexOf(ulong id, int index);
}
