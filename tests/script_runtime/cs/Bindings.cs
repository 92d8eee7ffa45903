// Internal-call declarations for the load check: one of every parameter kind a binding can have,
// one the tests never bind, and one bound to a C++ function of another signature.
using System.Runtime.CompilerServices;

namespace HotFix.Tests {
  public static class Bindings {
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int EveryKind(bool b, int i, uint u, long l, ulong ul, float f, double d, char c,
                                       string s, object[] array, object o, ref int byRef, out double outValue);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void NeverBound();
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void OtherSignature(int value);
  }
}
