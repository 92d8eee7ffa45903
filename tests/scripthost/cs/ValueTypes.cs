// A hot-fix assembly that hands the engine's value types to the shell and back through internal
// calls the test binds: by reference (ref, out) and by value.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using Engine;

namespace HotFix_Tarvik
{
    public static class ValueTests
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Scale(ref Vector3 v, float factor);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Fill(out Vector2 a, out Vector4 b, out Quaternion c, out Rect d, out Color e);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Sum(Vector4 v);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 Twice(Vector3 v);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect Grow(Rect r, Vector2 by);

        public static string RoundTrip()
        {
            var v = new Vector3(1, 2, 3);
            Scale(ref v, 2);
            Vector2 a; Vector4 b; Quaternion c; Rect d; Color e;
            Fill(out a, out b, out c, out d, out e);
            return v + " " + a + " " + b + " " + c + " " + d + " " + e + " " + Sum(new Vector4(1, 2, 3, 4)) + " " +
                   Twice(new Vector3(0.5f, 1, 1.5f)) + " " + Grow(new Rect(1, 2, 3, 4), new Vector2(10, 20));
        }

        public static string Sizes()
        {
            return Marshal.SizeOf(typeof(Vector2)) + " " + Marshal.SizeOf(typeof(Vector3)) + " " +
                   Marshal.SizeOf(typeof(Vector4)) + " " + Marshal.SizeOf(typeof(Quaternion)) + " " +
                   Marshal.SizeOf(typeof(Rect)) + " " + Marshal.SizeOf(typeof(Color));
        }
    }

    public static class Main
    {
        public static void Start() {}
        public static void Update(float deltaTime) {}
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }
}
